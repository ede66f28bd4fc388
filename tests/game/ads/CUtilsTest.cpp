// The action timer: first-time rules, the device clock set back, stored values that are not
// numbers, and whole seconds that saturate.
#include "game/ads/CUtils.h"

#include "engine/Time.h"
#include "services/prefs/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <limits>

using game::CUtils;
using services::SecurePrefs;

namespace {

// Gives each test open stores and a wall clock at a fixed value, so recorded times can be compared
// exactly and time passes only when a test moves the clock.
class ActionTimer : public ::testing::Test {
protected:
    void SetUp() override {
        world.OpenStores();
        engine::Time::SetWallClock(1767225600.0);
    }
    testing_support::QuietLog quiet;
    testing_support::TestWorld world;
};

} // namespace

TEST_F(ActionTimer, TheFirstTimeIsFreeOrStartsThePeriodNow) {
    // The third argument decides what happens with no time recorded: true allows the action at
    // once, false records the present time and makes the caller wait a full period.
    EXPECT_TRUE(CUtils::IsActionAvailable("a", 300, true));
    EXPECT_FALSE(SecurePrefs::HasKey("a_time")) << "asking records nothing";
    EXPECT_EQ(CUtils::GetActionTime("a"), 0);
    EXPECT_EQ(CUtils::GetActionDeltaTime("a"), 0);

    EXPECT_FALSE(CUtils::IsActionAvailable("b", 300, false));
    EXPECT_DOUBLE_EQ(SecurePrefs::GetDouble("b_time"), 1767225600.0);
    engine::Time::MoveWallClock(299.9);
    EXPECT_FALSE(CUtils::IsActionAvailable("b", 300, false)) << "299.9 s are 299 whole seconds";
    engine::Time::MoveWallClock(0.1);
    EXPECT_TRUE(CUtils::IsActionAvailable("b", 300, false));
    // Compared loosely because adding 299.9 and then 0.1 to so large a double rounds.
    EXPECT_NEAR(CUtils::GetActionDeltaTime("b"), 300, 1e-6);
}

TEST_F(ActionTimer, AClockSetBackKeepsTheActionWaitingUntilItPassesTheStoredTimeByThePeriod) {
    CUtils::SetActionTime("rewarded_video");
    engine::Time::MoveWallClock(-1000);
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 300, true));
    // The clock now stands at -1000 + 1299 = 299 seconds past the stored time, one short of the
    // period.
    engine::Time::MoveWallClock(1299);
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 300, true));
    engine::Time::MoveWallClock(1);
    EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video", 300, true));
}

// A stored value that is not a finite number counts as none, so the action is never locked
// for ever by it; a readable but far-off value saturates instead of overflowing.
TEST_F(ActionTimer, StoredValuesThatAreNotNumbersCountAsNoTimeRecorded) {
    struct Case {
        double stored;
        bool firstTime;
        bool available;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The infinities count as no time, so firstTime decides. With -1e300 the elapsed time
    // saturates high and the action is free; with 1e300 it saturates low and the action waits,
    // even with firstTime true, because a time is recorded.
    const Case cases[] = {
        {nan, true, true},   {inf, true, true},     {-inf, true, true},
        {nan, false, false}, {-1e300, false, true}, {1e300, true, false},
    };
    for (const Case& c : cases) {
        // Written anew for each case, since asking with firstTime false replaces an unusable value
        // with the present time.
        SecurePrefs::SetDouble("x_time", c.stored);
        EXPECT_EQ(CUtils::IsActionAvailable("x", 60, c.firstTime), c.available) << c.stored;
    }
    SecurePrefs::SetDouble("x_time", nan);
    EXPECT_FALSE(CUtils::IsActionAvailable("x", 60, false));
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("x"), 1767225600.0) << "now recorded in its place";
    SecurePrefs::SetString("y_time", "not a number");
    EXPECT_TRUE(CUtils::IsActionAvailable("y", 60, true));
}

TEST(WholeSeconds, CutTowardZeroAndSaturate) {
    EXPECT_EQ(CUtils::WholeSeconds(299.99), 299);
    EXPECT_EQ(CUtils::WholeSeconds(-0.5), 0);
    EXPECT_EQ(CUtils::WholeSeconds(-3.7), -3);
    // Converting a double that is out of range, or NaN, to an integer is undefined in C++, so
    // these inputs need a defined answer before any cast: the nearest limit, or 0 for NaN.
    EXPECT_EQ(CUtils::WholeSeconds(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(CUtils::WholeSeconds(-1e300), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(CUtils::WholeSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
}
