// The high-contrast palette measured from its colours, as the accessibility guidelines
// measure text against its background.
#include "game/comfort/Contrast.h"

#include <gtest/gtest.h>

using game::Contrast;

TEST(Contrast, TheRatioFollowsRelativeLuminance) {
    constexpr engine::Color black{0, 0, 0, 1};
    constexpr engine::Color white{1, 1, 1, 1};
    constexpr engine::Color grey{0.4667f, 0.4667f, 0.4667f, 1}; // #777777, about 4.48:1 on white
    EXPECT_NEAR(Contrast::Ratio(black, white), 21.0f, 0.01f);
    EXPECT_NEAR(Contrast::Ratio(white, black), 21.0f, 0.01f) << "the order does not matter";
    EXPECT_NEAR(Contrast::Ratio(white, white), 1.0f, 0.001f);
    EXPECT_NEAR(Contrast::Ratio(grey, white), 4.48f, 0.02f);
}

TEST(Contrast, ThePaletteReachesSevenToOne) {
    // Dark text on the light panels and light text on the dark buttons are the same pair.
    EXPECT_GE(Contrast::Ratio(Contrast::dark, Contrast::light), Contrast::leastRatio);
    // White labels on the game's own teal buttons do not, which is why the option exists.
    constexpr engine::Color teal{0.373f, 0.8f, 0.69f, 1};
    EXPECT_LT(Contrast::Ratio(engine::Color{1, 1, 1, 1}, teal), Contrast::leastRatio);
}
