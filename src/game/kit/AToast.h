#pragma once

#include <string>

namespace game {

// A toast waiting for its turn.
struct AToast {
    std::string msg;
    float duration = 0;    // seconds on screen before it slides out
    float requestTime = 0; // the game clock when it was asked for
};

} // namespace game
