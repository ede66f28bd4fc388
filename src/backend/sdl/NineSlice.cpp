/*
 * Cuts a sprite into up to nine source and target rectangles. Axis works out the cuts for one
 * direction, and NineSlice runs it for both and combines the results row by row.
 */
#include "backend/sdl/NineSlice.h"

#include <algorithm>

namespace backend {
namespace {

// The three spans of one axis: {start, length} in source and in target.
struct Spans {
    // Four edges bound three spans: span i runs from edge i to edge i + 1.
    float source[4];
    float target[4];
};

Spans Axis(float sourceLength, float borderStart, float borderEnd, float targetStart,
           float targetLength, float scale) {
    // The end border gets at most what the start border leaves, so no source span is negative.
    borderStart = std::clamp(borderStart, 0.0f, sourceLength);
    borderEnd = std::clamp(borderEnd, 0.0f, sourceLength - borderStart);
    float start = borderStart * scale;
    float end = borderEnd * scale;
    if (start + end > targetLength && start + end > 0) {
        // Borders of 20 and 20 in a target of 30 shrink by 0.75 to 15 each, leaving a middle of
        // zero length. The check for a positive sum above prevents a division by zero.
        const float shrink = std::max(targetLength, 0.0f) / (start + end);
        start *= shrink;
        end *= shrink;
    }
    Spans spans{};
    spans.source[0] = 0;
    spans.source[1] = borderStart;
    spans.source[2] = sourceLength - borderEnd;
    spans.source[3] = sourceLength;
    spans.target[0] = targetStart;
    spans.target[1] = targetStart + start;
    spans.target[2] = targetStart + std::max(targetLength, 0.0f) - end;
    spans.target[3] = targetStart + std::max(targetLength, 0.0f);
    return spans;
}

} // namespace

SlicePieces NineSlice(float sourceWidth, float sourceHeight, const SliceBorders& borders,
                      const engine::Rect& target, float bordersScale) {
    const Spans x =
        Axis(sourceWidth, borders.left, borders.right, target.x, target.width, bordersScale);
    const Spans y =
        Axis(sourceHeight, borders.top, borders.bottom, target.y, target.height, bordersScale);
    SlicePieces out;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float sourceW = x.source[column + 1] - x.source[column];
            const float sourceH = y.source[row + 1] - y.source[row];
            const float targetW = x.target[column + 1] - x.target[column];
            const float targetH = y.target[row + 1] - y.target[row];
            // The middle vanishes when borders fill the target, and a side without a border has no
            // span.
            if (sourceW <= 0 || sourceH <= 0 || targetW <= 0 || targetH <= 0) {
                continue;
            }
            out.pieces[static_cast<std::size_t>(out.count++)] =
                SlicePiece{{x.source[column], y.source[row], sourceW, sourceH},
                           {x.target[column], y.target[row], targetW, targetH}};
        }
    }
    return out;
}

} // namespace backend
