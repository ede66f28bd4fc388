// Timed tasks: once after a delay of game time, owned by the component they run on.
#include "game/kit/Timer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using game::Timer;
using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// Does nothing itself; it is there to own tasks, as Schedule ties each one to a component.
class TimerHost : public engine::Component {};
// The name must match the "type" in the scene text below, which is how the scene gets its
// components.
const auto registration = engine::Register<TimerHost>("TimerHost");

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "TimerHost"}]},
                                             {"name": "B", "components": [{"type": "TimerHost"}]}]})");
        world.Boot();
        world.Frames(1);
    }
    TimerHost* Host(const char* name) {
        return world.GetEngine().FindObject(name)->GetComponent<TimerHost>();
    }
    // All tasks add to the same counter, so it tells how many ran but not on which host.
    Timer::Task Count() {
        return [this] { ++runs; };
    }

    TestWorld world;
    int runs = 0;
};

} // namespace

TEST_F(TimerTest, ATaskRunsOnceAfterItsDelayOfGameTime) {
    engine::Time::SetTimeScale(0.5);
    Timer::Schedule(Host("A"), 0.5, Count());
    // At half speed 0.98 s is 0.49 s of game time, just short of the delay; the 0.04 s after it
    // bring that to 0.51.
    world.Seconds(0.98);
    EXPECT_EQ(runs, 0) << "half a second of game time takes a second at half speed";
    world.Seconds(0.04);
    EXPECT_EQ(runs, 1);
    world.Seconds(2);
    EXPECT_EQ(runs, 1);
    // The scale is set through a static call and isn't part of this world, so it is put back for
    // the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST_F(TimerTest, AZeroDelayRunsOnTheNextFrame) {
    Timer::Schedule(Host("A"), 0, Count());
    EXPECT_EQ(runs, 0);
    world.Frames(1);
    EXPECT_EQ(runs, 1);

    // Scheduled inside a frame, it waits for the frame after.
    world.GetEngine().Post([this] { Timer::Schedule(Host("A"), 0, Count()); });
    // This frame runs the posted call, which only schedules the task; the count moves a frame
    // later.
    world.Frames(1);
    EXPECT_EQ(runs, 1);
    world.Frames(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(TimerTest, ATaskOnAComponentDestroyedBeforeItsDelayNeverRuns) {
    Timer::Schedule(Host("A"), 0.5, Count());
    Timer::Schedule(Host("B"), 0.5, Count());
    world.Seconds(0.25);
    world.GetEngine().Destroy(world.GetEngine().FindObject("A"));
    world.Seconds(1);
    EXPECT_EQ(runs, 1) << "only the task on B ran";
}

TEST_F(TimerTest, ATaskOnAnObjectDeactivatedBeforeItsDelayNeverRuns) {
    Timer::Schedule(Host("A"), 0.5, Count());
    world.Seconds(0.25);
    world.GetEngine().FindObject("A")->SetActive(false);
    world.Seconds(0.1);
    // Active again after 0.35 s, before the task was due, yet it doesn't run: deactivating drops a
    // task for good and doesn't pause it.
    world.GetEngine().FindObject("A")->SetActive(true);
    world.Seconds(1);
    EXPECT_EQ(runs, 0);

    QuietLog quiet;
    world.GetEngine().FindObject("A")->SetActive(false);
    // The host is active again before a frame passes, so only a drop inside Schedule itself
    // explains that nothing runs.
    Timer::Schedule(Host("A"), 0, Count());
    world.GetEngine().FindObject("A")->SetActive(true);
    world.Seconds(0.5);
    EXPECT_EQ(runs, 0) << "scheduled while inactive, it is dropped at once";
}

TEST_F(TimerTest, RemembersTheComponentOfTheLatestTask) {
    Timer::Schedule(Host("A"), 1, Count());
    Timer::Schedule(Host("B"), 1, Count());
    // The task on A is still waiting; the field follows the latest call, not the next task due.
    EXPECT_EQ(Timer::behaviour.Get(), Host("B"));
    world.GetEngine().Destroy(world.GetEngine().FindObject("B"));
    world.Frames(1);
    EXPECT_FALSE(Timer::behaviour) << "it does not dangle";

    QuietLog quiet;
    Timer::Schedule(nullptr, 0, Count());
    world.Frames(2);
    EXPECT_EQ(runs, 0);
}
