#pragma once
// The sparkle burst of a particle effect: each sparkle starts near the middle of the effect's
// rectangle, flies outwards, slowing down, twinkles and fades out by the end. The same seed
// and progress always give the same picture.

#include "engine/Geometry.h"

#include <cstdint>
#include <vector>

namespace backend {

struct Sparkle {
    engine::Vec2 center; // canvas units
    float size = 0;      // canvas units, the star's full width
    float alpha = 0;     // 0..1, times the effect's colour
};

// `progress` runs from 0 (just played) to 1 (over).
std::vector<Sparkle> SparklesAt(const engine::Rect& rect, std::uint32_t seed, int count,
                                float progress);

} // namespace backend
