/*
 * Converts between canvas units, output pixels and window points, and picks the opening window
 * size. FitCanvas makes the Viewport that the conversions use, and Snap turns its fractional
 * rectangles into whole pixels.
 */
#include "backend/sdl/Letterbox.h"

#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace backend {

using engine::Layout;

engine::Vec2 Viewport::ToOutput(engine::Vec2 canvas) const {
    return {originX + canvas.x * scale, originY + canvas.y * scale};
}

// The inverse of ToOutput. It divides by the scale, which FitCanvas keeps above zero.
engine::Vec2 Viewport::ToCanvas(engine::Vec2 output) const {
    return {(output.x - originX) / scale, (output.y - originY) / scale};
}

engine::Rect Viewport::ToOutput(const engine::Rect& canvas) const {
    return {originX + canvas.x * scale, originY + canvas.y * scale, canvas.width * scale,
            canvas.height * scale};
}

// For a 1920x1080 output the scale is min(2.667, 0.84375) = 0.84375, the canvas is 607.5 pixels
// wide and originX is floor(656.25) = 656. Sizes below 1 count as 1.
Viewport FitCanvas(int outputWidth, int outputHeight) {
    const float width = static_cast<float>(std::max(outputWidth, 1));
    const float height = static_cast<float>(std::max(outputHeight, 1));
    const float scale = std::min(width / Layout::canvasWidth, height / Layout::canvasHeight);
    Viewport viewport;
    viewport.scale = scale;
    viewport.originX = std::floor((width - Layout::canvasWidth * scale) / 2);
    viewport.originY = std::floor((height - Layout::canvasHeight * scale) / 2);
    return viewport;
}

// With x = 0.4 and width = 1.2 the edges round to 0 and 2, giving width 2; rounding the width
// itself would give 1.
PixelRect Snap(const engine::Rect& rect) {
    const int left = static_cast<int>(std::lround(rect.x));
    const int top = static_cast<int>(std::lround(rect.y));
    const int right = static_cast<int>(std::lround(rect.x + rect.width));
    const int bottom = static_cast<int>(std::lround(rect.y + rect.height));
    return {left, top, right - left, bottom - top};
}

PointScale PixelsPerPoint(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        return {};
    }
    return {static_cast<float>(outputWidth) / static_cast<float>(windowWidth),
            static_cast<float>(outputHeight) / static_cast<float>(windowHeight)};
}

WindowSize InitialWindowSize(int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) {
        return {};
    }
    // Sizes where the canvas scale is a simple fraction (1, 3/4, 5/8, 9/16, 1/2), so sprites
    // and text scale cleanly; the largest that leaves a fifth of the screen free for a title
    // bar and panels.
    static constexpr WindowSize sizes[] = {
        {720, 1280}, {540, 960}, {450, 800}, {405, 720}, {360, 640}};
    // A usable area of 1920x1080 allows a height of 864, so 450x800 is chosen.
    for (const WindowSize& size : sizes) {
        if (size.height <= usableHeight * 0.8 && size.width <= usableWidth * 0.8) {
            return size;
        }
    }
    // A very small screen: fill most of its height.
    const int h =
        std::max(160, static_cast<int>(std::min(usableHeight * 0.9, usableWidth * 0.9 * 16 / 9)));
    // For 480x700 even 360x640 is too tall: h is min(630, 768) = 630 and the width 354.
    return {static_cast<int>(std::lround(h * 9.0 / 16.0)), h};
}

} // namespace backend
