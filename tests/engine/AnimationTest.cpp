// Animator controllers from content: triggers, flags, clip ends.
#include "engine/Animation.h"

#include "engine/Motion.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Shared fixture for the tests that need a Dialog with a Panel child. Each of them writes it
// before Boot, so the clips, the controller and the scene are all in place when the engine starts.
void DialogContent(TestWorld& world) {
    // This track names a target, so the scale lands on the child Panel. The fade clip below names
    // none, so its alpha lands on Dialog, the object that carries the Animator.
    world.File(
        "animations/clips/grow.json",
        R"({"length": 0.5, "tracks": [{"target": "Panel", "property": "scale", "keys": [[0, 0], [0.5, 1]]}]})");
    world.File(
        "animations/clips/fade.json",
        R"({"length": 0.25, "tracks": [{"property": "alpha", "keys": [[0, 1], [0.25, 0]]}]})");
    // The states end in different ways: show has a next and leaves by itself, hide has none and
    // stays. The "*" lets hide start from whatever state is current, while show and opened can be
    // entered only from Idle.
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
    // One frame into a half-second clip the scale has barely left its first key, 0, so a value
    // under 0.5 shows the clip is playing rather than jumping to its end.
    const float early = engine.FindObject("Dialog/Panel")->rect.scale.x;
    EXPECT_LT(early, 0.5f);
    // 0.6 seconds outlasts the 0.5 second clip. Idle has no clip of its own, so Panel keeps the
    // last key's scale of 1 afterwards.
    world.Seconds(0.6);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "show moves on to Idle when its clip ends";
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
    // Twice the length of the 0.25 second fade, so the clip has ended well before the state is
    // checked again.
    world.Seconds(0.5);
    EXPECT_EQ(animator->CurrentStateName(), "hide") << "a clip without next stays at its end";
    EXPECT_FLOAT_EQ(engine.FindObject("Dialog")->rect.alpha, 0.0f);
    // The flag's transition starts at Idle and hide never moves on, so Idle has to be entered by
    // hand. If the hide trigger were still set here, the "*" transition could take the animator
    // back to hide instead of opened.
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
    // The trigger is still taken while time stands still, as the state becomes show. At scale 1
    // the second that follows would outlast the 0.5 second clip and the state would be back at
    // Idle.
    engine::Time::SetTimeScale(0);
    world.Seconds(1);
    EXPECT_EQ(animator->CurrentStateName(), "show");
    // The scale is set on the class, not on this world, so it goes back to 1 for whatever runs
    // next.
    engine::Time::SetTimeScale(1);
}

TEST(Animation, AVeryShortLoopingClipStillAdvancesEachFrame) {
    TestWorld world;
    // The length is far below a float's precision at ordinary frame times: near 0.016 neighbouring
    // floats lie about 1.9e-9 apart, so 0.016 minus 1e-10 is still 0.016.
    world.File(
        "animations/clips/blink.json",
        R"({"length": 1e-10, "loop": true, "tracks": [{"property": "alpha", "keys": [[0, 1], [1e-10, 0]]}]})");
    // No default is given, and the test expects the only state, Blink, to be the one that runs.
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
        // Both ends are allowed, since a wrapped time may land exactly on 0 or on the clip length.
        EXPECT_LE(animator->StateTime(), 1e-10f);
        const float alpha = engine.FindObject("A")->rect.alpha;
        // A NaN from dividing by a tiny key distance would fail here too, because both comparisons
        // are false for it.
        EXPECT_TRUE(alpha >= 0.0f && alpha <= 1.0f) << alpha;
    }
}

// Calm motion: a panel coming in is at its resting scale from the first frame, a fade takes a
// tenth of a second at most, and a panel going away fades where it stood.
TEST(Animation, CalmMotionKeepsOnlyShortFades) {
    TestWorld world;
    // As written, the scale starts at 0.7, overshoots to 1.1 and settles at 1, while alpha needs
    // the full 0.3 seconds. Calm motion has to change both tracks.
    world.File(
        "animations/clips/pop.json",
        R"({"length": 0.3, "tracks": [{"target": "Panel", "property": "scale", "keys": [[0, 0.7], [0.2, 1.1], [0.3, 1]]},
                  {"target": "Panel", "property": "alpha", "keys": [[0, 0], [0.3, 1]]}]})");
    world.File(
        "animations/clips/away.json",
        R"({"length": 0.3, "tracks": [{"target": "Panel", "property": "y", "keys": [[0, 0], [0.3, 240]]},
                  {"target": "Panel", "property": "alpha", "keys": [[0, 1], [0.3, 0]]}]})");
    // Neither state has a next, so the "*" transitions are what let hide follow show, and show
    // follow hide at the end of the test.
    world.File("animations/controllers/calm.json",
               R"({"default": "Idle", "triggers": ["show", "hide"],
        "states": [{"name": "Idle"}, {"name": "show", "clip": "pop"}, {"name": "hide", "clip": "away"}],
        "transitions": [{"from": "*", "to": "show", "trigger": "show"}, {"from": "*", "to": "hide", "trigger": "hide"}]})");
    world.Scene(
        "first",
        R"({"objects": [{"name": "Dialog", "components": [{"type": "Animator", "controller": "calm"}],
        "children": [{"name": "Panel"}]}]})");
    auto& engine = world.Boot();
    auto* animator = engine.FindObject("Dialog")->GetComponent<engine::Animator>();
    engine::Object* panel = engine.FindObject("Dialog/Panel");
    engine::Motion::SetCalm(true);
    animator->SetTrigger("show");
    world.Frames(1);
    EXPECT_FLOAT_EQ(panel->rect.scale.x, 1.0f) << "no pop: the panel is at its resting scale";
    EXPECT_GT(panel->rect.alpha, 0.0f);
    EXPECT_LT(panel->rect.alpha, 1.0f) << "the fade is still a fade";
    // A third of the written 0.3 second fade, so full alpha here proves that the fade was
    // shortened and not merely started.
    world.Seconds(0.1);
    EXPECT_FLOAT_EQ(panel->rect.alpha, 1.0f) << "faded in within a tenth of a second";
    animator->SetTrigger("hide");
    world.Frames(2);
    // Played as written, y would already be on its way from 0 to 240 after two frames.
    EXPECT_FLOAT_EQ(panel->rect.position.y, 0.0f) << "it fades where it stood, no slide";
    world.Seconds(0.1);
    EXPECT_FLOAT_EQ(panel->rect.alpha, 0.0f);
    EXPECT_FLOAT_EQ(panel->rect.position.y, 0.0f);

    // Calm motion is also set on the class, so switching it off serves the comparison below and
    // leaves it off for later tests.
    engine::Motion::SetCalm(false);
    animator->SetTrigger("show");
    world.Frames(1);
    // The same clip now begins near its first key of 0.7, where the calm run showed 1 from the
    // first frame.
    EXPECT_LT(panel->rect.scale.x, 1.0f) << "without calm motion the clip plays as written";
}
