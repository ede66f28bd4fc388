/*
 * Turns a click into a ShowDialog request from two registered fields. MyButton::Start attaches the
 * listener, so only the click step is replaced; without a controller the click shows nothing.
 */
#include "game/ui/ButtonOpenDialog.h"

#include "game/ui/DialogController.h"

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<ButtonOpenDialog>("ButtonOpenDialog")
        .Base<MyButton>()
        .Field("dialogType", &ButtonOpenDialog::dialogType)
        .Field("dialogShow", &ButtonOpenDialog::dialogShow);
}();

} // namespace

void ButtonOpenDialog::OnButtonClick() {
    if (DialogController* controller = DialogController::Require("ButtonOpenDialog")) {
        controller->ShowDialog(dialogType, dialogShow);
    }
}

} // namespace game
