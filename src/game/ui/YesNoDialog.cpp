/*
 * Both buttons take the same path: Run calls the stored callback, or skips an empty one, and Close
 * follows once it has returned.
 */
#include "game/ui/YesNoDialog.h"

namespace game {
namespace {

const auto registration = engine::Register<YesNoDialog>("YesNoDialog")
                              .Base<Dialog>()
                              .Field("title", &YesNoDialog::title)
                              .Field("message", &YesNoDialog::message)
                              .Method("OnYesClick", &YesNoDialog::OnYesClick)
                              .Method("OnNoClick", &YesNoDialog::OnNoClick);

void Run(const std::function<void()>& callback) {
    if (callback) {
        // Assigning to the stored function while it runs would destroy it mid-call; the copy lives
        // until the call ends.
        auto copy = callback; // the callback may replace itself
        copy();
    }
}

} // namespace

void YesNoDialog::OnYesClick() {
    Run(onYesClick);
    Close();
}

void YesNoDialog::OnNoClick() {
    Run(onNoClick);
    Close();
}

} // namespace game
