/*
 * Checks SparklesAt, which computes a burst from its area, seed, count and progress alone.
 * Progress runs from 0 up to, but not including, 1. With no state kept between calls, any moment
 * can be asked for directly.
 */
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/Sparkles.h"

#include <gtest/gtest.h>

namespace {

// Its middle is (200, 200), the point the spread is measured from.
const engine::Rect area{100, 100, 200, 200};

TEST(Sparkles, TheSameBurstLooksTheSameEveryTime) {
    const auto a = backend::SparklesAt(area, 7, 24, 0.3f);
    const auto b = backend::SparklesAt(area, 7, 24, 0.3f);
    ASSERT_EQ(a.size(), 24u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].center, b[i].center);
    }
    // Another seed must move the sparkles.
    EXPECT_NE(backend::SparklesAt(area, 8, 24, 0.3f)[0].center, a[0].center);
}

TEST(Sparkles, TheyStartInTheMiddleFlyOutwardsAndFade) {
    const auto start = backend::SparklesAt(area, 1, 32, 0.01f);
    const auto late = backend::SparklesAt(area, 1, 32, 0.9f);
    float startSpread = 0;
    float lateSpread = 0;
    float lateAlpha = 0;
    for (std::size_t i = 0; i < start.size(); ++i) {
        EXPECT_TRUE(area.Contains(start[i].center));
        startSpread += std::abs(start[i].center.x - 200) + std::abs(start[i].center.y - 200);
        lateSpread += std::abs(late[i].center.x - 200) + std::abs(late[i].center.y - 200);
        lateAlpha = std::max(lateAlpha, late[i].alpha);
    }
    EXPECT_GT(lateSpread, startSpread * 2);
    // At progress 0.9 a tenth of the time is left, so hardly any alpha may remain.
    EXPECT_LE(lateAlpha, 0.11f);
}

TEST(Sparkles, NoneBeforeTheStartAfterTheEndOrWithoutACount) {
    // Progress 1 already counts as over.
    EXPECT_TRUE(backend::SparklesAt(area, 1, 24, 1).empty());
    EXPECT_TRUE(backend::SparklesAt(area, 1, 24, -0.1f).empty());
    EXPECT_TRUE(backend::SparklesAt(area, 1, 0, 0.5f).empty());
    EXPECT_EQ(backend::SparklesAt(area, 1, 100000, 0.5f).size(), 512u); // a sane cap
}

} // namespace

#endif
