// What a window on a still screen sleeps by: how long the engine may go without a frame.
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// Checks how many seconds the engine says it can wait before its next frame, and the reason it
// gives. Each table case boots a scene with one object, runs a frame, sets the time scale,
// arranges some pending work and then asks SecondsUntilNextStep. Zero means a frame is needed now,
// and infinity means nothing is due. A separate test posts work from another thread and checks
// that the waker is called and the work runs in the next frame.
constexpr double never = engine::Component::never;

// Has no Update, so it asks for no frames itself; the cases use it to hold routines and delayed
// calls.
class IdleHolder : public engine::Component {
public:
    void Ping() {}
};
// Overrides Update but not NextUpdateDue, which makes a frame due at once.
class IdleEveryFrame : public engine::Component {
public:
    void Update() override {}
};
// Has an Update too, but declares that it is never due, so the engine may sleep in spite of it.
class IdleKeysOnly : public engine::Component {
public:
    void Update() override {}
    double NextUpdateDue() const override { return never; }
};

// Registered during static initialisation, before any test boots a scene that names the type.
// Invoke needs the method name "Ping" as well.
const auto holderRegistration =
    engine::Register<IdleHolder>("IdleHolder").Method("Ping", &IdleHolder::Ping);
const auto everyFrameRegistration = engine::Register<IdleEveryFrame>("IdleEveryFrame");
const auto keysOnlyRegistration = engine::Register<IdleKeysOnly>("IdleKeysOnly");

engine::Routine WaitGame(double s) {
    co_await engine::WaitSeconds(s);
}
engine::Routine WaitUnscaled(double s) {
    co_await engine::WaitUnscaledSeconds(s);
}
engine::Routine WaitFrame() {
    co_await engine::NextFrame();
}

struct Case {
    const char* name;
    const char* components; // of the object "O", besides an IdleHolder
    double timeScale;
    std::function<void(IdleHolder&)> arrange;
    double seconds;
    const char* why; // part of the reason given; "" when nothing is due
};

class EngineIdle : public ::testing::TestWithParam<Case> {
protected:
    // The time scale is global, so a case that sets it to 0 would otherwise stop game time for
    // later tests.
    void TearDown() override { engine::Time::SetTimeScale(1); }
    testing_support::TestWorld world;
};

TEST_P(EngineIdle, TheSoonestDueIsWhatTheFrameWouldRun) {
    const Case& c = GetParam();
    // The case's components are pasted after the IdleHolder, which is why their text starts with a
    // comma.
    world.Scene("first",
                std::string(R"({"objects": [{"name": "O", "components": [{"type": "IdleHolder"})") +
                    c.components + "]}]}");
    auto& engine = world.Boot();
    world.Frames(1); // started, lists built
    engine::Time::SetTimeScale(c.timeScale);
    c.arrange(*engine.FindObject("O")->GetComponent<IdleHolder>());
    std::string why;
    const double seconds = engine.SecondsUntilNextStep(&why);
    // Infinity needs its own branch: the difference of two infinities is NaN, so EXPECT_NEAR could
    // not pass.
    if (std::isinf(c.seconds)) {
        EXPECT_TRUE(std::isinf(seconds)) << seconds << ": " << why;
    } else {
        EXPECT_NEAR(seconds, c.seconds, 1e-9) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

const auto nothing = [](IdleHolder&) {};

// Game time is divided by the scale: a wait of 2 seconds at 0.5 takes 4 real seconds, and at 0 it
// never ends. An unscaled wait of 3 stays 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineIdle,
    ::testing::Values(
        Case{"OnlyKeysAndNoTimers", R"(, {"type": "IdleKeysOnly"})", 1, nothing, never, ""},
        Case{"AComponentThatNeedsEveryFrame", R"(, {"type": "IdleEveryFrame"})", 1, nothing, 0,
             "Update of IdleEveryFrame on O"},
        Case{"AGameTimeWaitAtHalfSpeed", "", 0.5,
             [](IdleHolder& h) { h.StartRoutine(WaitGame(2)); }, 4, "a routine of IdleHolder on O"},
        Case{"AGameTimeWaitWhileTimeStandsStill", "", 0,
             [](IdleHolder& h) { h.StartRoutine(WaitGame(2)); }, never, ""},
        Case{"AnUnscaledWaitIgnoresTheTimeScale", "", 0,
             [](IdleHolder& h) { h.StartRoutine(WaitUnscaled(3)); }, 3, "a routine"},
        Case{"TheSoonestOfTwo", R"(, {"type": "IdleKeysOnly"})", 1,
             [](IdleHolder& h) {
                 h.StartRoutine(WaitUnscaled(3));
                 // Due after 1.5 seconds, before the routine's 3, so this call sets both the time
                 // and the reason.
                 h.Invoke("Ping", 1.5);
             },
             1.5, "the delayed call Ping of IdleHolder on O"},
        Case{"ANextFrameWait", "", 1, [](IdleHolder& h) { h.StartRoutine(WaitFrame()); }, 0,
             "next frame"},
        Case{"AnObjectMadeSinceTheLastFrame", "", 1,
             [](IdleHolder& h) { engine::Engine::Get().CreateObject("New", &h.GetObject()); }, 0,
             "the tree changed"},
        Case{"AKeyPressQueued", "", 1, [](IdleHolder&) { engine::Engine::Get().QueueKeyDown(27); },
             0, "input"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineIdlePost, PostedWorkIsDueAndWakesTheSleeperFromAnyThread) {
    testing_support::TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "O"}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    // Atomic because the waker may run on the thread that posts.
    std::atomic<int> wakes{0};
    engine.SetPostWaker([&] { ++wakes; });
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextStep()));

    bool ran = false;
    // Joined before the checks, so the post has finished and its effects are visible here.
    std::thread([&] { engine.Post([&] { ran = true; }); }).join();
    EXPECT_EQ(wakes.load(), 1);
    std::string why;
    EXPECT_EQ(engine.SecondsUntilNextStep(&why), 0);
    EXPECT_EQ(why, "work was posted");
    world.Frames(1);
    EXPECT_TRUE(ran);

    // What the engine cannot see for itself (an ad network's clock) counts too.
    engine.SetOutsideDue([] { return 2.5; });
    // With the posted work done, the 2.5 seconds given from outside are the soonest due.
    EXPECT_EQ(engine.SecondsUntilNextStep(&why), 2.5);
    EXPECT_NE(why.find("outside the engine"), std::string::npos);
    // The waker holds a reference to wakes, which is destroyed before world, so it is taken out
    // first.
    engine.SetPostWaker(nullptr);
}

} // namespace
