// The reward notice's amount and message, and the countdown's timing.
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardedVideoDialog.h"
#include "game/ui/TimerText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

class RewardNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Scene("screen", R"({"objects": [
          {"name": "Notice", "components": [
             {"type": "RewardedVideoDialog", "amountText": "Notice/Amount", "messageText": "Notice/Message"}],
           "children": [{"name": "Amount", "components": [{"type": "Text", "text": "x0"}]},
                        {"name": "Message", "components": [{"type": "Text", "text": "Kamu dapat {0} koin! {1} {0}"}]}]},
          {"name": "Clock", "components": [{"type": "Text", "text": ""}, {"type": "TimerText"}]}]})");
        world.UseShippedAssets();
        world.Boot();
        world.Frames(1);
    }
    // Both the object and its Text component must exist, as neither result is checked for null.
    std::string TextOf(const char* path) {
        return world.GetEngine().FindObject(path)->GetComponent<engine::Text>()->text;
    }
    TestWorld world;
};

} // namespace

// The amount label has no placeholder and is rewritten whole, from "x0" to "x20". In the message
// both {0} marks become 20, while {1} stays as it is.
TEST_F(RewardNoticeTest, TheAmountFillsOnlyTheLiteralPlaceholder) {
    auto* notice =
        world.GetEngine().FindObject("Notice")->GetComponent<game::RewardedVideoDialog>();
    notice->SetAmount(20);
    EXPECT_EQ(TextOf("Notice/Amount"), "x20");
    EXPECT_EQ(TextOf("Notice/Message"), "Kamu dapat 20 koin! {1} 20");
    EXPECT_EQ(notice->amount, 20);
}

TEST_F(RewardNoticeTest, ACountdownOfNSecondsCompletesNPlusOneSecondsLater) {
    auto* clock = world.GetEngine().FindObject("Clock")->GetComponent<game::TimerText>();
    int completed = 0;
    auto connection = clock->onCountDownComplete.Connect([&] { ++completed; });
    clock->SetTime(3);
    clock->UpdateText();
    clock->Run();
    EXPECT_EQ(TextOf("Clock"), "00:03");
    world.Seconds(3.05);
    EXPECT_EQ(TextOf("Clock"), "00:00");
    EXPECT_EQ(completed, 0);
    world.Seconds(1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(clock->isRunning);
    clock->SetTime(0);
    clock->Run();
    EXPECT_EQ(completed, 2) << "0 while not running completes at once";
}

// Run() on a clock that is already running does not complete at once, even at zero. The change
// comes at 2.5 s, between two ticks, so completion is still outstanding then and has arrived by
// 3.5 s.
TEST_F(RewardNoticeTest, SettingZeroWhileRunningEndsAtTheNextTick) {
    auto* clock = world.GetEngine().FindObject("Clock")->GetComponent<game::TimerText>();
    int completed = 0;
    auto connection = clock->onCountDownComplete.Connect([&] { ++completed; });
    clock->SetTime(300);
    clock->Run();
    world.Seconds(2.5);
    clock->SetTime(0);
    clock->Run();
    EXPECT_EQ(completed, 0);
    world.Seconds(1.0);
    EXPECT_EQ(completed, 1);
}
