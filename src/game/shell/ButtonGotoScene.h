#pragma once

#include "game/kit/MyButton.h"

namespace game {

// Loads the scene at a build position when clicked, with no fade and no delay.
class ButtonGotoScene : public MyButton {
public:
    int sceneIndex = 0;

    void OnButtonClick() override;
};

} // namespace game
