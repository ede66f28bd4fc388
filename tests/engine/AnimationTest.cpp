// Animator controllers from content: triggers, flags, clip ends.
#include "engine/Animation.h"

#include "engine/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Writes animator content into a TestWorld, boots an engine on it and steps time by frames or
// seconds to check how controller states change. DialogContent supplies two clips, a controller
// and a scene, which the first three tests share; the last test brings a looping clip of its own.
// A trigger or flag is set first and the state is read after a frame has run, because transitions
// are taken while time advances. The time scale is set through a static call, so a test that
// changes it must put it back.
void DialogContent(TestWorld& world) {
    world.File(
        "animations/clips/grow.json",
        R"({"length": 0.5, "tracks": [{"target": "Panel", "property": "scale", "keys": [[0, 0], [0.5, 1]]}]})");
    world.File(
        "animations/clips/fade.json",
        R"({"length": 0.25, "tracks": [{"property": "alpha", "keys": [[0, 1], [0.25, 0]]}]})");
    world.File("animations/controllers/dialog.json",
               R"({"default": "Idle", "triggers": ["show", "hide"], "bools": ["open"],
        "states": [{"name": "Idle"}, {"name": "show", "clip": "grow", "next": "Idle"}, {"name": "hide", "clip": "fade"},
                   {"name": "opened"}],
        "transitions": [{"from": "Idle", "to": "show", "trigger": "show"}, {"from": "*", "to": "hide", "trigger": "hide"},
                        {"from": "Idle", "to": "opened", "bool": "open"}]})");
    world.Scene(
        "first",
        R"({"objects": [{"name": "Dialog", "components": [{"type": "Animator", "controller": "dialog"}],
        "children": [{"name": "Panel"}]}]})");
}

} // namespace

TEST(Animation, ATriggerPlaysItsStateAndAClipEndMovesOn) {
    TestWorld world;
    DialogContent(world);
    auto& engine = world.Boot();
    auto* animator = engine.FindObject("Dialog")->GetComponent<engine::Animator>();
    world.Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("show");
    world.Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "show");
    // The clip takes the scale from 0 at 0 s to 1 at 0.5 s, so one frame in it must still be in
    // the lower half.
    const float early = engine.FindObject("Dialog/Panel")->rect.scale.x;
    EXPECT_LT(early, 0.5f);
    world.Seconds(0.6);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "show moves on to Idle when its clip ends";
    // Idle names no clip, so nothing drives the scale any more. It is 1 only if the last key was
    // applied before the state moved on.
    EXPECT_FLOAT_EQ(engine.FindObject("Dialog/Panel")->rect.scale.x, 1.0f);
}

TEST(Animation, ATriggerIsUsedUpAndAFlagHoldsItsState) {
    TestWorld world;
    DialogContent(world);
    auto& engine = world.Boot();
    auto* animator = engine.FindObject("Dialog")->GetComponent<engine::Animator>();
    animator->SetTrigger("hide");
    world.Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "hide");
    world.Seconds(0.5);
    EXPECT_EQ(animator->CurrentStateName(), "hide") << "a clip without next stays at its end";
    EXPECT_FLOAT_EQ(engine.FindObject("Dialog")->rect.alpha, 0.0f);
    // The "open" transition starts from Idle only, so the flag would have no effect while the
    // animator is still in "hide".
    animator->Play("Idle");
    animator->SetBool("open", true);
    world.Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "opened");
}

TEST(Animation, GameTimeAnimationsStallAtTimeScaleZero) {
    TestWorld world;
    DialogContent(world);
    auto& engine = world.Boot();
    auto* animator = engine.FindObject("Dialog")->GetComponent<engine::Animator>();
    animator->SetTrigger("show");
    engine::Time::SetTimeScale(0);
    // At normal speed one second is twice the 0.5 s clip and would have moved on to Idle. Still
    // being in "show" proves that clip time stood still.
    world.Seconds(1);
    EXPECT_EQ(animator->CurrentStateName(), "show");
    engine::Time::SetTimeScale(1);
}

TEST(Animation, AVeryShortLoopingClipStillAdvancesEachFrame) {
    TestWorld world;
    // Around 0.016, neighbouring floats lie about 2e-9 apart, so taking 1e-10 off such a time
    // leaves it unchanged.
    world.File(
        "animations/clips/blink.json",
        R"({"length": 1e-10, "loop": true, "tracks": [{"property": "alpha", "keys": [[0, 1], [1e-10, 0]]}]})");
    world.File("animations/controllers/blink.json",
               R"({"states": [{"name": "Blink", "clip": "blink"}]})");
    world.Scene(
        "first",
        R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "blink"}]}]})");
    auto& engine = world.Boot();
    auto* animator = engine.FindObject("A")->GetComponent<engine::Animator>();
    // Used to spin forever subtracting a length lost in rounding; now each frame wraps the
    // time into one clip length and samples the clip.
    for (int frame = 0; frame < 10; ++frame) {
        world.Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), "Blink");
        EXPECT_GE(animator->StateTime(), 0.0f);
        EXPECT_LE(animator->StateTime(), 1e-10f);
        const float alpha = engine.FindObject("A")->rect.alpha;
        EXPECT_TRUE(alpha >= 0.0f && alpha <= 1.0f) << alpha;
    }
}
