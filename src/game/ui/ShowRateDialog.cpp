/*
 * Opens the rating dialog from a timer callback that looks the controller up only when it fires,
 * so nothing opens if there is none by then.
 */
#include "game/ui/ShowRateDialog.h"

#include "game/kit/Timer.h"
#include "game/ui/DialogController.h"

namespace game {
namespace {

const auto registration =
    engine::Register<ShowRateDialog>("ShowRateDialog").Method("Show", &ShowRateDialog::Show);

} // namespace

void ShowRateDialog::Show() {
    Timer::Schedule(this, delaySeconds, [] {
        if (DialogController* controller = DialogController::Require("ShowRateDialog")) {
            controller->ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT);
        }
    });
}

} // namespace game
