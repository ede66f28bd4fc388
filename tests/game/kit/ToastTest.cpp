// Toasts: one at a time in request order, each on screen for its duration plus its hiding,
// stale ones dropped, the background fitted to the text.
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/ui/DialogWorld.h"

#include <gtest/gtest.h>
#include <vector>

using dialog_test::DialogWorld;

namespace {

// Each delay ends on the first frame at or after it: a toast's two delays may each round up.
constexpr int frameSlack = 2;

// One unbroken stretch of frames with the same text on screen.
struct Shown {
    std::string text;
    int firstFrame = 0;
    int frames = 0;
};

// Watch samples the screen after every frame and builds a list of appearances, from which the
// tests read order, start and length.
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override { world.Boot(); }

    // Runs frames, noting which toast is on screen in each.
    void Watch(double seconds) {
        // Counts 60 frames to the second; the added half rounds to the nearest frame, where the
        // cast alone would cut off.
        const int count = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < count; ++i) {
            world.Frames(1);
            ++frame;
            const std::string text = world.Toasts().MessageOnScreen();
            if (text.empty()) {
                continue;
            }
            // The last appearance goes on only if it was seen in the frame just before: one that
            // began at frame 10 and was seen 3 times continues at 13. After a gap, even the same
            // text starts a new entry.
            if (shown.empty() || shown.back().text != text ||
                shown.back().firstFrame + shown.back().frames != frame) {
                // Starts at 0 because the increment below counts this frame as well.
                shown.push_back(Shown{text, frame, 0});
            }
            ++shown.back().frames;
        }
    }

    engine::Object* Background() {
        return world.World().GetEngine().FindObject("Holder/Toast/Background");
    }
    engine::Text* Message() {
        engine::Object* message =
            world.World().GetEngine().FindObject("Holder/Toast/Background/Message");
        return message ? message->GetComponent<engine::Text>() : nullptr;
    }

    DialogWorld world;
    std::vector<Shown> shown;
    // Runs on across several calls of Watch, so first frames can be compared; frames run directly
    // on the world aren't counted.
    int frame = 0;
};

} // namespace

// Each toast holds the screen for 2 s and 0.75 s of hiding, 165 frames in all. The others were
// asked for at the same moment, so they are past the two second limit when it ends.
TEST_F(ToastTest, ToastsAskedForTogetherShowInTurnAndStaleOnesAreDropped) {
    world.Toasts().ShowMessage("Satu", 2);
    world.Toasts().ShowMessage("Dua", 2);
    world.Toasts().ShowMessage("Tiga", 2);
    Watch(8);
    ASSERT_EQ(shown.size(), 1u) << "the other two had waited 2.75 s when their turn came";
    EXPECT_EQ(shown[0].text, "Satu");
    EXPECT_NEAR(shown[0].frames, 165, frameSlack) << "2 s on screen and 0.75 s of hiding";
    EXPECT_TRUE(world.Toasts().queue.empty());
    EXPECT_FALSE(world.Toasts().isShowing);
}

// The second is asked for after 1 s and the first is done at 1.25 s, so it has waited only about
// 0.25 s and is kept. Each takes 0.5 s plus 0.75 s, which is 75 frames.
TEST_F(ToastTest, AToastThatWaitedLessThanTwoSecondsFollowsTheOneBefore) {
    world.Toasts().ShowMessage("Pertama", 0.5f);
    Watch(1);
    world.Toasts().ShowMessage("Kedua", 0.5f);
    Watch(3);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Pertama");
    EXPECT_EQ(shown[1].text, "Kedua");
    EXPECT_NEAR(shown[1].firstFrame - shown[0].firstFrame, 75, frameSlack) << "1.25 s later";
    EXPECT_NEAR(shown[0].frames, 75, frameSlack);
    EXPECT_NEAR(shown[1].frames, 75, frameSlack);
}

// The flag and isShowing end at different times: the flag drops after the 1 s duration, while
// isShowing holds until the hiding is over at 1.75 s, and so still keeps back the next toast.
TEST_F(ToastTest, TheShowFlagIsSetWhileTheToastIsUpAndClearedForItsHiding) {
    auto* animator = world.Toasts().GetObject().GetComponent<engine::Animator>();
    world.Toasts().ShowMessage("Halo", 1);
    EXPECT_TRUE(animator->GetBool("show"));
    world.Seconds(1.05);
    EXPECT_FALSE(animator->GetBool("show"));
    EXPECT_TRUE(world.Toasts().isShowing) << "still sliding out";
    world.Seconds(0.75);
    EXPECT_FALSE(world.Toasts().isShowing);
}

TEST_F(ToastTest, TheBackgroundIsThirtyUnitsWiderThanTheTextAFrameLater) {
    engine::Object* background = Background();
    engine::Text* label = Message();
    ASSERT_TRUE(background && label);
    world.Toasts().ShowMessage("Koin kamu tidak cukup", 2);
    EXPECT_EQ(label->text, "Koin kamu tidak cukup");
    EXPECT_FLOAT_EQ(background->rect.size.x, 100) << "sized once the label has been laid out";
    world.Frames(1);
    EXPECT_FLOAT_EQ(background->rect.size.x, label->PreferredWidth() + 30);
    // Makes sure the text is wider than the old background of 100, so the fitted width is a real
    // change.
    EXPECT_GT(label->PreferredWidth(), 100);
    EXPECT_FLOAT_EQ(background->rect.size.y, 84) << "the height is kept";
}

TEST_F(ToastTest, AMessageTooLongForTheScreenWrapsInABackgroundAsWideAsTheScreenAllows) {
    engine::Object* background = Background();
    engine::Text* label = Message();
    ASSERT_TRUE(background && label);
    // Read before the message is shown, because the background is resized for it.
    const float oneLineHeight = background->rect.size.y;
    const std::string longMessage =
        "Silakan membeli gaya rambut baru dengan diamond terlebih dahulu ya, teman";
    world.Toasts().ShowMessage(longMessage, 2);
    world.Frames(1);
    // Stops the test if the text would fit after all, as the checks on wrapping would then mean
    // nothing.
    ASSERT_GT(label->PreferredWidth() + 30, 680) << "the message must be too long for one line";
    EXPECT_TRUE(label->wrap);
    EXPECT_FLOAT_EQ(background->rect.size.x, 680);
    // Wrapped text gets 620 units, 60 less than the background at its widest.
    const int lines = label->LineCount(680 - 60);
    EXPECT_GE(lines, 2);
    // Only the lines after the first add height, so three lines make it two line heights taller.
    EXPECT_FLOAT_EQ(background->rect.size.y,
                    oneLineHeight + static_cast<float>(lines - 1) * label->LineHeight());

    // The next, short message is one line again at the template's height.
    world.Frames(60 * 3 + 60);
    // Four seconds have run, more than the 2.75 s of the long toast, so this one doesn't have to
    // wait its turn.
    world.Toasts().ShowMessage("Koin kamu tidak cukup", 2);
    world.Frames(1);
    // Both messages use the same label, so wrapping has to be switched off again.
    EXPECT_FALSE(label->wrap);
    EXPECT_FLOAT_EQ(background->rect.size.y, oneLineHeight);
    EXPECT_FLOAT_EQ(background->rect.size.x, label->PreferredWidth() + 30);
}
