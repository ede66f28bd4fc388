#pragma once
// Floating-point to integer conversion that never has undefined behaviour: NaN gives 0, and a
// value beyond the integer's range gives its nearest end. Times and sizes read from content,
// scripts or the stores may be "nan" or "inf"; a plain cast of those is undefined.

#include <cmath>
#include <limits>

namespace engine {

template <class Int> constexpr Int SaturatingCast(double value) {
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(value)) {
        return 0;
    }
    // Both ends as doubles: the upper one may round up to a power of two, which is then
    // itself out of range, hence >=.
    if (value <= static_cast<double>(Limits::lowest())) {
        return Limits::lowest();
    }
    if (value >= static_cast<double>(Limits::max())) {
        return Limits::max();
    }
    return static_cast<Int>(value);
}

} // namespace engine
