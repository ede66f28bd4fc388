/*
 * Checks how NineSlice cuts a picture into pieces, each pairing a source rectangle with a target
 * rectangle. Borders are given as left, top, right, bottom, and the pieces come row by row from
 * the top left. Pieces without an area are left out, so an index names a fixed place only when the
 * count is known.
 */
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/NineSlice.h"

#include <gtest/gtest.h>

namespace {

using backend::NineSlice;
using backend::SliceBorders;

float Area(const engine::Rect& r) {
    return r.width * r.height;
}

// The button of the art kit: 256x96 with borders 44, 44, 44, 48.
const SliceBorders buttonBorders{44, 44, 44, 48};

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    const auto out = NineSlice(256, 96, buttonBorders, {100, 200, 440, 130}, 1);
    // Stops here on a wrong count, because the indices 4 and 8 below mean middle and bottom right
    // only among nine pieces.
    ASSERT_EQ(out.count, 9);
    const auto& topLeft = out.pieces[0];
    EXPECT_FLOAT_EQ(topLeft.target.x, 100);
    EXPECT_FLOAT_EQ(topLeft.target.width, 44);
    EXPECT_FLOAT_EQ(topLeft.target.height, 44);
    EXPECT_FLOAT_EQ(topLeft.source.width, 44);
    const auto& bottomRight = out.pieces[8];
    EXPECT_FLOAT_EQ(bottomRight.target.x + bottomRight.target.width, 540);
    EXPECT_FLOAT_EQ(bottomRight.target.height, 48);
    // The source corner starts at 256 - 44 = 212 and 96 - 48 = 48.
    EXPECT_FLOAT_EQ(bottomRight.source.x, 212);
    EXPECT_FLOAT_EQ(bottomRight.source.y, 48);
    const auto& middle = out.pieces[4];
    // Between the borders lie 256 - 88 = 168 source pixels, stretched over 440 - 88 = 352.
    EXPECT_FLOAT_EQ(middle.source.width, 168);
    EXPECT_FLOAT_EQ(middle.target.width, 352);
    EXPECT_FLOAT_EQ(middle.target.height, 38);
}

TEST(NineSlice, ThePiecesTileTheTargetWithoutGapsOrOverlaps) {
    const engine::Rect target{10, 20, 300, 150};
    const auto out = NineSlice(256, 256, {48, 48, 48, 56}, target, 0.75f);
    float area = 0;
    for (int i = 0; i < out.count; ++i) {
        area += Area(out.pieces[i].target);
        const auto& r = out.pieces[i].target;
        EXPECT_GE(r.x, target.x);
        EXPECT_LE(r.x + r.width, target.x + target.width + 1e-3f);
    }
    EXPECT_NEAR(area, Area(target), 1e-2);
    // Borders scale with the canvas: 48 source pixels are 36 output pixels at 3/4.
    EXPECT_FLOAT_EQ(out.pieces[0].target.width, 36);
}

TEST(NineSlice, ATargetSmallerThanItsBordersShrinksThemInProportion) {
    const auto out = NineSlice(256, 96, buttonBorders, {0, 0, 44, 46}, 1);
    // Width 44 for borders of 88: each side becomes 22; the stretched column vanishes.
    ASSERT_EQ(out.count, 4);
    EXPECT_FLOAT_EQ(out.pieces[0].target.width, 22);
    EXPECT_FLOAT_EQ(out.pieces[1].target.x, 22);
    // Height 46 for 92: 22 and 24, in the borders' proportion.
    EXPECT_FLOAT_EQ(out.pieces[0].target.height, 22);
    EXPECT_FLOAT_EQ(out.pieces[2].target.height, 24);
}

TEST(NineSlice, MissingBordersLeaveOutTheirPiecesAndEmptyTargetsGiveNone) {
    // Left and right borders alone give three columns in a single row.
    EXPECT_EQ(NineSlice(64, 64, {16, 0, 16, 0}, {0, 0, 200, 50}, 1).count, 3);
    EXPECT_EQ(NineSlice(64, 64, {16, 16, 16, 16}, {0, 0, 0, 50}, 1).count, 0);
    // Borders larger than the picture are clamped to it.
    const auto out = NineSlice(64, 64, {100, 0, 100, 0}, {0, 0, 200, 50}, 1);
    // Two borders of 100 on a picture 64 wide must together still read just its 64 pixels.
    float sourceWidth = 0;
    for (int i = 0; i < out.count; ++i) {
        sourceWidth += out.pieces[i].source.width;
    }
    EXPECT_FLOAT_EQ(sourceWidth, 64);
}

} // namespace

#endif
