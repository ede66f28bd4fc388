#pragma once

#include "game/ui/DialogType.h"

#include <string>
#include <string_view>

namespace game {

// What every "not enough coins / diamonds" path does: a toast of the reason for 2 seconds, a
// soft refusal sound, and the coin or diamond shop in place of the dialog in front.
void RefuseAndOpenShop(std::string_view caller, const std::string& message, DialogType shop,
                       float toastSeconds = 2.0f);

} // namespace game
