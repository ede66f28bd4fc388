#pragma once
// Where the 720x1280 portrait canvas sits in the window: scaled to fit, centred, with bars
// on the sides that do not match its shape. Pure arithmetic, so it is tested without a window.

#include "engine/Geometry.h"

namespace backend {

// Canvas units to output pixels: pixel = origin + canvas * scale.
struct Viewport {
    float originX = 0;
    float originY = 0;
    float scale = 1;

    engine::Vec2 ToOutput(engine::Vec2 canvas) const;
    engine::Vec2 ToCanvas(engine::Vec2 output) const;
    engine::Rect ToOutput(const engine::Rect& canvas) const;
};

// The largest canvas that fits the output, centred.
Viewport FitCanvas(int outputWidth, int outputHeight);

// Whole pixels for a rectangle, each edge rounded on its own so that rectangles sharing an
// edge (the pieces of a nine-slice) meet without a gap or an overlap.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PixelRect Snap(const engine::Rect& rect);

// Window points and output pixels differ on high-DPI screens.
struct PointScale {
    float x = 1;
    float y = 1;
};
PointScale PixelsPerPoint(int windowWidth, int windowHeight, int outputWidth, int outputHeight);

struct WindowSize {
    int width = 405;
    int height = 720;
};
// The opening size: portrait, the largest of a few clean fractions of the canvas that leaves
// room on the usable screen area; 405x720 when the screen is unknown (zero or negative).
WindowSize InitialWindowSize(int usableWidth, int usableHeight);

} // namespace backend
