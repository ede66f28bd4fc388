// The countdown's text and timing.
#include "game/kit/TimerText.h"

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Runs a real clock in a world for the countdown tests; the formatting test at the end needs no
// world and calls Format directly.
class TimerTextCountdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Scene("screen", R"({"objects": [
          {"name": "Clock", "components": [{"type": "Text", "text": ""}, {"type": "TimerText"}]}]})");
        world.UseShippedAssets();
        world.Boot();
        world.Frames(1);
    }
    TestWorld world;
};

} // namespace

// From 3 the clock takes three ticks to reach 00:00, and completing is a tick of its own. So
// nothing has completed after 3.05 s, and it has after 4.05 s.
TEST_F(TimerTextCountdownTest, ACountdownOfNSecondsCompletesNPlusOneSecondsLater) {
    auto* clock = world.GetEngine().FindObject("Clock")->GetComponent<game::TimerText>();
    int completed = 0;
    auto connection = clock->onCountDownComplete.Connect([&] { ++completed; });
    clock->SetTime(3);
    clock->UpdateText();
    clock->Run();
    EXPECT_EQ(world.TextOf("Clock"), "00:03");
    world.Seconds(3.05);
    EXPECT_EQ(world.TextOf("Clock"), "00:00");
    EXPECT_EQ(completed, 0);
    world.Seconds(1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(clock->isRunning);
    clock->SetTime(0);
    clock->Run();
    // No frame runs between Run and this check, so the signal must fire inside the call.
    EXPECT_EQ(completed, 2) << "0 while not running completes at once";
}

TEST_F(TimerTextCountdownTest, SettingZeroWhileRunningEndsAtTheNextTick) {
    auto* clock = world.GetEngine().FindObject("Clock")->GetComponent<game::TimerText>();
    int completed = 0;
    auto connection = clock->onCountDownComplete.Connect([&] { ++completed; });
    clock->SetTime(300);
    clock->Run();
    world.Seconds(2.5);
    clock->SetTime(0);
    // A second Run during a countdown must not complete on the spot, unlike one on a stopped
    // clock. The tick due at 3 s ends it, and the count of 1 shows that it fires just once.
    clock->Run();
    EXPECT_EQ(completed, 0);
    world.Seconds(1.0);
    EXPECT_EQ(completed, 1);
}

TEST(TimerTextTest, MinutesAndSecondsOrHoursWhenAsked) {
    EXPECT_EQ(game::TimerText::Format(300, false, true, true), "05:00");
    // 3725 s is 1 h 2 min 5 s. With the hours switched off they are left out and not added to the
    // minutes, so the text is 02:05 and not 62:05.
    EXPECT_EQ(game::TimerText::Format(3725, false, true, true), "02:05")
        << "each field is its component of the time span";
    EXPECT_EQ(game::TimerText::Format(3725, true, true, true), "01:02:05");
    EXPECT_EQ(game::TimerText::Format(3725, true, true, false), "01:02");
    // Time below zero shows as zero, without a minus sign.
    EXPECT_EQ(game::TimerText::Format(-4, false, true, true), "00:00");
}
