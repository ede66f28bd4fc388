/*
 * Computes one frame of a sparkle burst from scratch: the effect's rectangle, a seed and the
 * progress go in, a list of positions, sizes and opacities comes out. No state is kept between
 * calls; replaying the same seed through Random01 is what lets a sparkle continue its own path
 * from frame to frame.
 */
#include "backend/sdl/Sparkles.h"

#include <algorithm>
#include <cmath>

namespace backend {
namespace {

// A small, fast, well-mixed generator (splitmix32); quality needs are modest.
float Random01(std::uint32_t& state) {
    std::uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(z >> 8) / static_cast<float>(1u << 24);
}

} // namespace

std::vector<Sparkle> SparklesAt(const engine::Rect& rect, std::uint32_t seed, int count,
                                float progress) {
    std::vector<Sparkle> sparkles;
    if (count <= 0 || progress < 0 || progress >= 1) {
        return sparkles;
    }
    count = std::min(count, 512);
    const float t = progress;
    // At half time this is 1 - 0.5 * 0.5 = 0.75, so three quarters of the way is already covered.
    const float travel = 1 - (1 - t) * (1 - t); // eases out
    const float reach = std::max(rect.width, rect.height) * 0.6f;
    const float baseSize = std::clamp(std::min(rect.width, rect.height) * 0.18f, 12.0f, 56.0f);
    const engine::Vec2 middle = rect.Center();
    std::uint32_t state = seed;
    sparkles.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A sparkle takes six draws in a fixed order; adding, removing or moving one changes the
        // picture for a given seed.
        const float startX = (Random01(state) - 0.5f) * rect.width * 0.3f;
        const float startY = (Random01(state) - 0.5f) * rect.height * 0.3f;
        const float angle = Random01(state) * 6.2831853f;
        const float speed = 0.35f + 0.65f * Random01(state);
        const float sizeFactor = 0.5f + 0.5f * Random01(state);
        const float phase = Random01(state) * 6.2831853f;
        Sparkle s;
        s.center = {middle.x + startX + std::cos(angle) * reach * speed * travel,
                    middle.y + startY + std::sin(angle) * reach * speed * travel};
        // Grows quickly, then shrinks towards the end.
        s.size = baseSize * sizeFactor * std::min(1.0f, t * 8) * (1 - 0.6f * t);
        const float twinkle = 0.7f + 0.3f * std::sin(phase + t * 18);
        s.alpha = std::clamp((1 - t) * twinkle, 0.0f, 1.0f);
        sparkles.push_back(s);
    }
    return sparkles;
}

} // namespace backend
