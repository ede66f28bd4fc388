#pragma once

#include "game/audio/TButton.h"

namespace game {

// The mute button: silences music and effects together through the master listener volume
// and remembers it under "Mute". The new state follows the stored value; the picture follows
// the button's own flag.
class ButtonMusicToggle : public TButton {
public:
    static constexpr const char* muteKey = "Mute";

    void Start() override;
    void OnButtonClick() override;
};

} // namespace game
