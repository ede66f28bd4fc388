#pragma once
// The high-contrast palette and the contrast ratio it is held to: the relative luminance of
// two colours compared as the web's accessibility guidelines do (1:1 for the same colour,
// 21:1 for black on white). Players who read poorly need at least 7:1.

#include "engine/Geometry.h"

namespace game {

struct Contrast {
    static constexpr float leastRatio = 7.0f;
    // Plain light panels carry dark text; plain dark buttons and plates carry light text.
    static constexpr engine::Color light{1.0f, 0.992f, 0.965f, 1};  // #FFFDF6
    static constexpr engine::Color dark{0.114f, 0.059f, 0.125f, 1}; // #1D0F20

    static float Luminance(engine::Color colour);
    static float Ratio(engine::Color a, engine::Color b);
};

} // namespace game
