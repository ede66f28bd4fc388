#pragma once

#include "game/kit/MyButton.h"
#include "game/ui/DialogShow.h"
#include "game/ui/DialogType.h"

namespace game {

// A button that shows a new dialog of its kind with its show policy.
class ButtonOpenDialog : public MyButton {
public:
    DialogType dialogType = DialogType::PromoteQuit;
    DialogShow dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;

    void OnButtonClick() override;
};

} // namespace game
