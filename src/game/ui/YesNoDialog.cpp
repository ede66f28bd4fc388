#include "game/ui/YesNoDialog.h"

namespace game {
namespace {

const engine::TypeInfo& registration = YesNoDialog::Reflect();

void Run(const std::function<void()>& callback) {
    if (callback) {
        auto copy = callback; // the callback may replace itself
        copy();
    }
}

} // namespace

const engine::TypeInfo& YesNoDialog::Reflect() {
    Dialog::Reflect();
    static const engine::TypeInfo& type = engine::Register<YesNoDialog>("YesNoDialog")
                                              .Base<Dialog>()
                                              .Field("title", &YesNoDialog::title)
                                              .Field("message", &YesNoDialog::message)
                                              .Method("OnYesClick", &YesNoDialog::OnYesClick)
                                              .Method("OnNoClick", &YesNoDialog::OnNoClick)
                                              .Info();
    return type;
}

void YesNoDialog::OnYesClick() {
    Run(onYesClick);
    Close();
}

void YesNoDialog::OnNoClick() {
    Run(onNoClick);
    Close();
}

} // namespace game
