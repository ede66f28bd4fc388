#pragma once

#include "engine/Assets.h"
#include "game/kit/MyButton.h"

namespace game {

// A two-state button: shows the `on` picture while on and `off` otherwise, on the image of
// its own object; a click flips it.
class TButton : public MyButton {
public:
    bool isOn = false;
    const engine::Sprite* on = nullptr;
    const engine::Sprite* off = nullptr;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void UpdateButtons();
    void OnButtonClick() override;
};

} // namespace game
