#pragma once

#include "game/ui/Dialog.h"

#include <functional>

namespace game {

// A question with a yes and a no button. Each button runs its callback, if one is set, and
// then closes the dialog.
class YesNoDialog : public Dialog {
public:
    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    engine::Ref<engine::Object> title;   // carries a text label
    engine::Ref<engine::Object> message; // carries a text label

    virtual void OnYesClick();
    virtual void OnNoClick();
};

} // namespace game
