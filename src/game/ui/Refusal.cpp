/*
 * Refuses a purchase in three independent steps, so a missing toast or dialog controller drops
 * only its own step and the refusal sound plays either way.
 */
#include "game/ui/Refusal.h"

#include "game/audio/SoundCues.h"
#include "game/kit/Toast.h"
#include "game/ui/DialogController.h"

namespace game {

void RefuseAndOpenShop(std::string_view caller, const std::string& message, DialogType shop,
                       float toastSeconds) {
    if (Toast* toast = Toast::Require(caller)) {
        toast->ShowMessage(message, toastSeconds);
    }
    SoundCues::PlayRefusal();
    if (DialogController* dialogs = DialogController::Require(caller)) {
        dialogs->ShowDialog(shop, DialogShow::REPLACE_CURRENT);
    }
}

} // namespace game
