/*
 * Registers the dialog's fields and button handler with the engine, and runs the callback before
 * Close, so the callback starts with the dialog not yet closed.
 */
#include "game/ui/OkDialog.h"

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<OkDialog>("OkDialog")
        .Base<Dialog>()
        .Field("title", &OkDialog::title)
        .Field("message", &OkDialog::message)
        .Method("OnOkClick", &OkDialog::OnOkClick);
}();

} // namespace

void OkDialog::OnOkClick() {
    if (onOkClick) {
        auto callback = onOkClick; // the callback may replace itself
        callback();
    }
    Close();
}

} // namespace game
