/*
 * Checks the arithmetic that places a 720x1280 canvas in an output of another size. FitCanvas
 * yields a scale and an origin, which the viewport uses to map points both ways. Snap,
 * PixelsPerPoint and InitialWindowSize cover whole-pixel rectangles, dense screens and the opening
 * size.
 */
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using backend::FitCanvas;
using backend::InitialWindowSize;

TEST(Letterbox, TheCanvasFitsTheOutputCentredWithBarsOnTheSidesThatDoNotMatch) {
    struct Case {
        int width, height;
        float originX, originY, scale;
    };
    // The smaller ratio sets the scale: for 1000x1000 it is 1000/1280 = 0.78125, the canvas is
    // 562.5 wide, and half of the remaining 437.5 is 218.75, cut to 218.
    const Case cases[] = {
        {720, 1280, 0, 0, 1},          // exactly the canvas
        {405, 720, 0, 0, 0.5625f},     // the same shape, smaller
        {1440, 1280, 360, 0, 1},       // wider: bars left and right
        {720, 1600, 0, 160, 1},        // taller: bars above and below
        {1000, 1000, 218, 0, 0.78125f} // square: half-pixel origins round down
    };
    for (const Case& c : cases) {
        const auto viewport = FitCanvas(c.width, c.height);
        EXPECT_FLOAT_EQ(viewport.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(viewport.originX, c.originX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(viewport.originY, c.originY) << c.width << "x" << c.height;
    }
}

TEST(Letterbox, CanvasPointsGoToTheOutputAndBack) {
    const auto viewport = FitCanvas(1000, 700);
    for (const engine::Vec2 p :
         {engine::Vec2{0, 0}, engine::Vec2{360, 640}, engine::Vec2{719, 1279}}) {
        const engine::Vec2 back = viewport.ToCanvas(viewport.ToOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // A point in the bar lies outside the canvas.
    EXPECT_LT(viewport.ToCanvas({10, 350}).x, 0);
}

TEST(Letterbox, ADegenerateOutputStillGivesAUsableViewport) {
    // The scale must stay above zero, since mapping back to the canvas has to undo it.
    const auto viewport = FitCanvas(0, -5);
    EXPECT_GT(viewport.scale, 0);
}

TEST(Letterbox, SnappedRectanglesThatShareAnEdgeMeetExactly) {
    const engine::Rect left{10.4f, 3.6f, 20.3f, 7.7f};
    // The shared edge at 30.7 snaps to 31 for both, so the left one runs from 10 to 31. Rounding
    // its width of 20.3 by itself would end it at 30 and leave a gap.
    const engine::Rect right{left.x + left.width, 3.6f, 11.1f, 7.7f};
    const auto a = backend::Snap(left);
    const auto b = backend::Snap(right);
    EXPECT_EQ(a.x + a.width, b.x);
    EXPECT_EQ(a.y, 4);
    EXPECT_EQ(a.height, 7); // 4 .. 11
}

TEST(Letterbox, HighDensityScreensHaveMorePixelsThanWindowPoints) {
    const auto scale = backend::PixelsPerPoint(405, 720, 810, 1440);
    EXPECT_FLOAT_EQ(scale.x, 2);
    EXPECT_FLOAT_EQ(scale.y, 2);
    // A window size of zero falls back to 1 instead of dividing by it.
    const auto unknown = backend::PixelsPerPoint(0, 0, 810, 1440);
    EXPECT_FLOAT_EQ(unknown.x, 1);
}

TEST(Letterbox, TheWindowOpensAtTheLargestCleanSizeThatLeavesRoomOnTheScreen) {
    struct Case {
        int usableWidth, usableHeight, width, height;
    };
    // The sizes keep the canvas's 9:16 shape: 540 is nine tenths of 600, and 540 * 720 / 1280 =
    // 303.75 rounds to 304.
    const Case cases[] = {
        {0, 0, 405, 720},        // unknown screen
        {1920, 1040, 450, 800},  // a 1080p desktop
        {1600, 1400, 540, 960},  // the test X server
        {3840, 2100, 720, 1280}, // never larger than the canvas
        {800, 600, 304, 540},    // a small screen: most of its height
    };
    for (const Case& c : cases) {
        const auto size = InitialWindowSize(c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(size.height, c.height) << c.usableWidth << "x" << c.usableHeight;
    }
}

} // namespace

#endif
