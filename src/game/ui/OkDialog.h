#pragma once

#include "game/ui/Dialog.h"

#include <functional>

namespace game {

// A message with an ok button, which runs its callback, if one is set, and then closes the
// dialog.
class OkDialog : public Dialog {
public:
    std::function<void()> onOkClick;
    engine::Ref<engine::Object> title;   // carries a text label
    engine::Ref<engine::Object> message; // carries a text label

    virtual void OnOkClick();
};

} // namespace game
