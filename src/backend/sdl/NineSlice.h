#pragma once
// Nine-slice placement: the corners keep their size, the edges stretch along one axis and the
// middle along both. When the target is smaller than two opposite borders together, those
// borders shrink in proportion so the corners never overlap.

#include "engine/Geometry.h"

#include <array>

namespace backend {

struct SliceBorders {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

struct SlicePiece {
    engine::Rect source; // in the sprite's pixels
    engine::Rect target; // in the target's units
};

struct SlicePieces {
    std::array<SlicePiece, 9> pieces;
    int count = 0; // empty pieces (zero width or height) are left out
};

// `bordersScale`: target units per source pixel for the borders.
SlicePieces NineSlice(float sourceWidth, float sourceHeight, const SliceBorders& borders,
                      const engine::Rect& target, float bordersScale);

} // namespace backend
