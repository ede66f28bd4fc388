/*
 * Checks the conversion of floating-point values to three integer types at the edges where a plain
 * cast would be undefined.
 */
#include "engine/Saturate.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::SaturatingCast;

TEST(SaturateTest, ValuesBeyondTheRangeGiveItsEndsAndNanGivesZero) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int asInt;
        std::int64_t asInt64;
        std::uint64_t asUnsigned;
    };
    // Fractions are cut toward zero, so -1.5 gives -1, or 0 when unsigned. The value
    // 9223372036854775808 is one above the largest signed 64-bit integer, so it is held there but
    // fits the unsigned type exactly.
    const Case cases[] = {
        {nan, 0, 0, 0},
        {inf, INT32_MAX, INT64_MAX, UINT64_MAX},
        {-inf, INT32_MIN, INT64_MIN, 0},
        {1e300, INT32_MAX, INT64_MAX, UINT64_MAX},
        {9223372036854775808.0, INT32_MAX, INT64_MAX, 9223372036854775808ull},
        {-1.5, -1, -1, 0},
        {2147483647.9, INT32_MAX, 2147483647, 2147483647},
        {42.99, 42, 42, 42},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingCast<int>(c.value), c.asInt) << c.value;
        EXPECT_EQ(SaturatingCast<std::int64_t>(c.value), c.asInt64) << c.value;
        EXPECT_EQ(SaturatingCast<std::uint64_t>(c.value), c.asUnsigned) << c.value;
    }
}

} // namespace
