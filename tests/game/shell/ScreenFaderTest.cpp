// The screen fader on the service holder: after a scene load that finds it covered it fades
// in, hides its first child at once and stops drawing its cover 0.37 s later.
#include "game/shell/ScreenFader.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using game::ScreenFader;
using testing_support::TestWorld;

namespace {

// A holder template carries the fader with its image, animator and one child, and the first
// scene's BaseController creates it during Boot. The tests then step time to either side of the
// 0.37 s clip and look at the cover, the child and the animator. What counts as covered is the
// animator state ScreenFader_Out, not whether the image is enabled. The fader is reached through
// the static ScreenFader::instance and stays the same object across scene loads.
class ScreenFaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.File(
            "animations/clips/in.json",
            R"({"length": 0.37, "tracks": [{"target": ".", "property": "alpha", "keys": [[0, 1], [0.37, 0]]}]})");
        // The default state makes a new fader start out covered. No transition leads back from
        // ScreenFader_In, so a test that needs the covered state again has to play it directly.
        world.File("animations/controllers/fader.json",
                   R"({"default": "ScreenFader_Out", "triggers": ["fade_in"],
          "states": [{"name": "ScreenFader_Out"}, {"name": "ScreenFader_In", "clip": "in"}],
          "transitions": [{"from": "ScreenFader_Out", "to": "ScreenFader_In", "trigger": "fade_in"}]})");
        world.Template("Holder",
                       R"({"name": "Holder", "components": [{"type": "GameMaster"}], "children": [
          {"name": "Fader", "components": [{"type": "Image"}, {"type": "Animator", "controller": "fader"}, {"type": "ScreenFader"}],
           "children": [{"name": "Spinner"}]}]})");
        const char* scene =
            R"({"objects": [{"name": "Controller", "components": [{"type": "BaseController", "gameMaster": "Holder"}]}]})";
        world.Scene("first", scene);
        world.Scene("second", scene);
        world.Boot();
    }
    ScreenFader& Fader() { return *ScreenFader::instance; }
    engine::Image& Cover() {
        return *world.GetEngine().FindObject("Holder/Fader")->GetComponent<engine::Image>();
    }
    engine::Object& Spinner() { return *world.GetEngine().FindObject("Holder/Fader/Spinner"); }

    TestWorld world;
};

} // namespace

TEST_F(ScreenFaderTest, ALoadThatFindsItCoveredFadesItIn) {
    ASSERT_TRUE(ScreenFader::instance);
    // No time has been stepped since Boot, so the child is hidden when the fade begins, not when
    // it ends.
    EXPECT_FALSE(Spinner().ActiveSelf()) << "the first scene's load found it covered";
    world.Seconds(0.35);
    EXPECT_TRUE(Cover().enabled);
    EXPECT_EQ(Fader().animator->CurrentStateName(), "ScreenFader_In");
    // 0.35 + 0.05 = 0.40 s, just past the clip's 0.37 s.
    world.Seconds(0.05);
    EXPECT_FALSE(Cover().enabled);
}

TEST_F(ScreenFaderTest, ALoadThatFindsItUncoveredLeavesItAlone) {
    world.Seconds(0.5);
    // The first fade is over and the animator rests in ScreenFader_In. Cover and child are
    // switched on by hand so that an unwanted second fade would show by switching them off.
    Cover().SetEnabled(true);
    Spinner().SetActive(true);
    world.GetEngine().RequestLoad("second");
    world.Seconds(0.5);
    EXPECT_TRUE(Cover().enabled);
    EXPECT_TRUE(Spinner().ActiveSelf());

    // Only the animator state changes here, and that alone makes the next load fade.
    Fader().animator->Play("ScreenFader_Out");
    world.GetEngine().RequestLoad("first");
    world.Seconds(0.5);
    EXPECT_FALSE(Cover().enabled);
    EXPECT_FALSE(Spinner().ActiveSelf());
}

TEST_F(ScreenFaderTest, FadingInRunsTheCompletionOnceTheCoverIsGone) {
    world.Seconds(0.5);
    Cover().SetEnabled(true);
    int completed = 0;
    bool coverGone = false;
    // Called directly, without a load. The callback notes the cover's state at the moment it runs,
    // which checks the order and not just the end result.
    Fader().FadeIn([&] {
        ++completed;
        coverGone = !Cover().enabled;
    });
    world.Seconds(0.35);
    EXPECT_EQ(completed, 0);
    world.Seconds(0.05);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(coverGone);
}
