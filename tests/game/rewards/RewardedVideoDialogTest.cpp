// The reward notice's amount and message.
#include "game/rewards/RewardedVideoDialog.h"

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Boots a scene with a single notice and checks how SetAmount writes a number into its two labels,
// one showing just the amount and one a sentence with placeholders.
class RewardNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Scene("screen", R"({"objects": [
          {"name": "Notice", "components": [
             {"type": "RewardedVideoDialog", "amountText": "Notice/Amount", "messageText": "Notice/Message"}],
           "children": [{"name": "Amount", "components": [{"type": "Text", "text": "x0"}]},
                        {"name": "Message", "components": [{"type": "Text", "text": "Kamu dapat {0} koin! {1} {0}"}]}]}]})");
        world.UseShippedAssets();
        world.Boot();
        world.Frames(1);
    }
    TestWorld world;
};

} // namespace

TEST_F(RewardNoticeTest, TheAmountFillsOnlyTheLiteralPlaceholder) {
    auto* notice =
        world.GetEngine().FindObject("Notice")->GetComponent<game::RewardedVideoDialog>();
    notice->SetAmount(20);
    EXPECT_EQ(world.TextOf("Notice/Amount"), "x20");
    // Both {0} are replaced although they stand apart, while {1} stays as written, so text that
    // merely resembles the placeholder is left alone.
    EXPECT_EQ(world.TextOf("Notice/Message"), "Kamu dapat 20 koin! {1} 20");
    EXPECT_EQ(notice->amount, 20);
}
