#pragma once

#include "engine/Component.h"

namespace game {

// Marks a text label whose words the code writes (a balance, "#N", "x20", a status line, a
// speaker's name), so the content check does not ask it for a localization key.
class FilledByCode : public engine::Component {};

} // namespace game
