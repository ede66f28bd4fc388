// The engine's contract on hooks, frames, destruction, routines, clocks and scene loads.
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

using testing_support::Probe;
using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// Boots small scenes in a TestWorld, advances them by frames or seconds, and checks what the hooks
// did. Probe components write each hook with their label into one journal shared by the whole
// process, so tests clear it before the part they want to judge. Scenes and templates are given
// before Boot, and the scene named first is the one that comes up. Callbacks set on a Probe let a
// test act from inside a hook, while the Ticker types near the end count their calls instead. The
// scene text here holds three Probes: a on root A, b on its child B, and c on root C.
const char* twoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a"}],
   "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]},
  {"name": "C", "components": [{"type": "Probe", "label": "c"}]}
]})";

// Reports the first occurrence only, so tests that care about repeats use std::count. Position 0
// is a valid hit, which is why presence is tested as at least 0; an absent entry gives -1 and
// compares below every real position.
std::ptrdiff_t IndexOf(const std::string& entry) {
    auto& journal = Probe::Journal();
    auto it = std::find(journal.begin(), journal.end(), entry);
    return it == journal.end() ? -1 : it - journal.begin();
}

class Lifecycle : public ::testing::Test {
protected:
    // Clearing happens before a test and not after it, because the world is destroyed later than
    // the test body and its last hooks still write to the journal.
    void SetUp() override { Probe::Journal().clear(); }
    // As a fixture member it outlives the locals of the test body. A callback that can still run
    // during teardown must therefore not capture those locals.
    TestWorld world;
};

// Gives null both when the path leads nowhere and when the object has no Probe. The pointer is a
// plain one, so a test that looks at a Probe after its object may be gone holds a Ref instead.
Probe* ProbeAt(engine::Engine& engine, const char* path) {
    engine::Object* object = engine.FindObject(path);
    return object ? object->GetComponent<Probe>() : nullptr;
}

} // namespace

TEST_F(Lifecycle, EveryWakeOfASceneRunsBeforeAnyStart) {
    world.Scene("first", twoProbes);
    world.Boot();
    world.Frames(1);
    // Awake and OnEnable come as a pair for one component before the next component wakes, parent
    // before child. Start and Update are separate passes over the whole tree, so Start:a has to
    // wait for Awake:c.
    const std::vector<std::string> expected{"Awake:a", "OnEnable:a", "Awake:b",  "OnEnable:b",
                                            "Awake:c", "OnEnable:c", "Start:a",  "Start:b",
                                            "Start:c", "Update:a",   "Update:b", "Update:c"};
    EXPECT_EQ(Probe::Journal(), expected);
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstUpdateAlsoForObjectsCreatedLater) {
    world.Scene("first", twoProbes);
    world.Template("late",
                   R"({"name": "Late", "components": [{"type": "Probe", "label": "late"}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    // The callback stays in place for the following frame and may make another copy there. IndexOf
    // reads the first entry of each hook, so the checks below follow the first copy.
    ProbeAt(engine, "A")->onUpdate = [&](Probe&) { engine.Instantiate("late"); };
    world.Frames(1);
    EXPECT_GE(IndexOf("Awake:late"), 0);
    EXPECT_EQ(IndexOf("Start:late"), -1) << "created during Update: starts in the next frame";
    world.Frames(1);
    EXPECT_LT(IndexOf("Start:late"), IndexOf("Update:late"));
    EXPECT_GE(IndexOf("Update:late"), 0);
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    world.Frames(1);
    // Taken while C is alive, so that the test can ask after the frame whether the reference has
    // noticed the destruction; a plain pointer would dangle by then.
    engine::Ref<Probe> c(ProbeAt(engine, "C"));
    // A updates before C, so the request is made while C's own Update in this frame is still to
    // come. An immediate destruction would leave Update:c out of the journal.
    ProbeAt(engine, "A")->onUpdate = [&](Probe&) { engine.Destroy(engine.FindObject("C")); };
    Probe::Journal().clear();
    world.Frames(1);
    // C still ran its Update in the frame it was destroyed in, then went away at its end.
    const std::vector<std::string> expected{"Update:a", "Update:b", "Update:c", "OnDisable:c",
                                            "OnDestroy:c"};
    EXPECT_EQ(Probe::Journal(), expected);
    EXPECT_FALSE(c) << "a reference reads as none once its object is gone";
    EXPECT_EQ(engine.FindObject("C"), nullptr);
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildrenWithHooks) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    world.Frames(1);
    Probe::Journal().clear();
    // Only A is named. B has to go because it hangs below A, and its component must get its own
    // OnDestroy rather than vanish silently.
    engine.Destroy(engine.FindObject("A"));
    world.Frames(1);
    EXPECT_GE(IndexOf("OnDestroy:a"), 0);
    EXPECT_GE(IndexOf("OnDestroy:b"), 0);
    EXPECT_EQ(engine.FindObject("A/B"), nullptr);
}

namespace {

// Never ends by itself, so only the engine can stop it. It waits before it counts, which makes the
// counter equal to the number of frames it was resumed in. The counter is held by reference and
// must outlive the last of those frames.
engine::Routine Count(int& counter) {
    for (;;) {
        co_await engine::NextFrame();
        ++counter;
    }
}

// Kind 0 waits on game time, 1 on unscaled time and any other value on real time. The flag is set
// only after the wait has resumed, so it stays false for as long as the routine is suspended.
engine::Routine WaitThen(double seconds, int kind, bool& done) {
    if (kind == 0) {
        co_await engine::WaitSeconds(seconds);
    } else if (kind == 1) {
        co_await engine::WaitUnscaledSeconds(seconds);
    } else {
        co_await engine::WaitRealSeconds(seconds);
    }
    done = true;
}

// The wait comes first so that the exception leaves a routine resumed during a frame, and not the
// first stretch of its body.
engine::Routine Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("routine failure");
}

} // namespace

TEST_F(Lifecycle, ARoutineStopsWithItsObjectsDeactivationOrDestruction) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    world.Frames(1);
    int onA = 0, onC = 0;
    ProbeAt(engine, "A/B")->StartRoutine(Count(onA)); // owned by B, a child of A
    ProbeAt(engine, "C")->StartRoutine(Count(onC));
    world.Frames(2);
    EXPECT_EQ(onA, 2);
    EXPECT_EQ(onC, 2);
    // Deactivation acts at once, whereas Destroy waits for the end of the frame. Both counters
    // stand at 2 here, so over the next three frames A/B stays at 2 and C gains exactly one.
    engine.FindObject("A")->SetActive(false);
    engine.Destroy(engine.FindObject("C"));
    world.Frames(3);
    EXPECT_EQ(onA, 2) << "deactivating a parent stops the routines below it";
    EXPECT_EQ(onC, 3) << "C's routine ran in the frame of its destruction, then stopped";
    engine.FindObject("A")->SetActive(true);
    world.Frames(2);
    EXPECT_EQ(onA, 2) << "a stopped routine does not come back with reactivation";
    // Only two routines were started, so a count of zero shows that both were removed from the
    // scheduler, not merely left suspended.
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u);
}

TEST_F(Lifecycle, AZeroSecondWaitResumesOnTheNextFrame) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    bool done = false;
    // A wait of zero seconds still gives up the current frame. The flag is checked directly after
    // the start and again one frame later, so both resuming at once and resuming a frame late
    // would be caught.
    ProbeAt(engine, "A")->StartRoutine(WaitThen(0, 0, done));
    EXPECT_FALSE(done) << "never in the same frame";
    world.Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(Lifecycle, GameTimeWaitsStallAtTimeScaleZeroWhileUnscaledAndRealWaitsGoOn) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    bool game = false, unscaled = false, real = false;
    Probe* probe = ProbeAt(engine, "A");
    probe->StartRoutine(WaitThen(0.5, 0, game));
    probe->StartRoutine(WaitThen(0.5, 1, unscaled));
    probe->StartRoutine(WaitThen(0.5, 2, real));
    // With game time standing still, one second is enough for the two 0.5 s waits on the other
    // clocks, while the game wait makes no progress at all.
    engine::Time::SetTimeScale(0);
    world.Seconds(1);
    EXPECT_FALSE(game);
    EXPECT_TRUE(unscaled);
    EXPECT_TRUE(real);
    engine::Time::SetTimeScale(1);
    // The game wait still has its full 0.5 s to go once the scale is back at 1, so 0.6 s brings it
    // due with a little to spare.
    world.Seconds(0.6);
    EXPECT_TRUE(game);
}

TEST_F(Lifecycle, AThrowInAHookOrRoutineIsLoggedAndTheFrameGoesOn) {
    QuietLog quiet;
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    ProbeAt(engine, "A")->throwInUpdate = true;
    ProbeAt(engine, "C")->StartRoutine(Throws());
    // The log is shared by the whole process, so the search below starts from this mark and cannot
    // match a line from an earlier test.
    const auto mark = engine::Log::LastSequence();
    // The routine passes its one-frame wait within these frames and then throws. A throws ahead of
    // C in the update order, so an Update:c entry shows that the pass carried on.
    world.Frames(2);
    EXPECT_GE(IndexOf("Update:c"), 0) << "the frame went on after A threw";
    bool hook = false, routine = false;
    for (const auto& line : engine::Log::Since(mark)) {
        hook |= line.text.find("Update threw std::runtime_error at A@Probe: probe failure") !=
                std::string::npos;
        routine |=
            line.text.find("routine threw std::runtime_error at C@Probe") != std::string::npos;
    }
    EXPECT_TRUE(hook);
    EXPECT_TRUE(routine);
    // A routine that threw is dropped from the scheduler and is not resumed again.
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u);
}

TEST_F(Lifecycle, SurvivorsKeepLivingAcrossLoadsWhileEverythingElseIsReplaced) {
    world.Scene("first", twoProbes);
    world.Scene("second",
                R"({"objects": [{"name": "D", "components": [{"type": "Probe", "label": "d"}]}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    // Has to come before the load, since the load decides by this mark which roots stay.
    engine.MarkSurvivor(engine.FindObject("C"));
    int counter = 0;
    ProbeAt(engine, "C")->StartRoutine(Count(counter));
    engine::Ref<Probe> a(ProbeAt(engine, "A"));
    Probe::Journal().clear();
    // Only queues the load and reports whether the name was accepted; the scene changes during the
    // next frame.
    ASSERT_TRUE(engine.RequestLoad("second"));
    world.Frames(1);
    EXPECT_EQ(engine.ActiveScene().name, "second");
    EXPECT_FALSE(a);
    EXPECT_NE(ProbeAt(engine, "C"), nullptr);
    EXPECT_NE(ProbeAt(engine, "D"), nullptr);
    EXPECT_EQ(IndexOf("OnDestroy:c"), -1);
    EXPECT_GE(IndexOf("OnDestroy:a"), 0);
    world.Frames(2);
    // One frame carried out the load and two followed, which gives 3. The routine therefore kept
    // its turn even in the frame in which the scene changed.
    EXPECT_EQ(counter, 3) << "a survivor's routine keeps running across the load";
}

TEST_F(Lifecycle, TwoLoadRequestsInOneFrameLoadTheLaterOneOnce) {
    world.Scene("first", twoProbes);
    world.Scene("second",
                R"({"objects": [{"name": "D", "components": [{"type": "Probe", "label": "d"}]}]})");
    world.Scene("third",
                R"({"objects": [{"name": "E", "components": [{"type": "Probe", "label": "e"}]}]})");
    auto& engine = world.Boot();
    Probe::Journal().clear();
    engine.RequestLoad("second");
    // Replaces the request before it. The missing Awake:d shows that the second scene was not even
    // built for a moment, and the single Awake:e over two frames shows that the request was used
    // up by one load.
    engine.RequestLoad("third");
    world.Frames(2);
    EXPECT_EQ(engine.ActiveScene().name, "third");
    EXPECT_EQ(IndexOf("Awake:d"), -1);
    EXPECT_EQ(std::count(Probe::Journal().begin(), Probe::Journal().end(), "Awake:e"), 1);
}

TEST_F(Lifecycle, AnUnknownSceneNameLogsAnErrorAndTheSceneStays) {
    QuietLog quiet;
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    // The scene called first does exist, so this refusal shows that a name is matched as it stands
    // and not resolved like a path. The number below is refused because only one scene is
    // registered.
    EXPECT_FALSE(engine.RequestLoad("../first"));
    EXPECT_FALSE(engine.RequestLoad(7));
    world.Frames(1);
    EXPECT_EQ(engine.ActiveScene().name, "first");
}

TEST_F(Lifecycle, WorkQueuedFromAnotherThreadRunsOnTheMainThreadInOrder) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) {
            // The index is captured by value because the loop moves on before the work runs; the
            // rest is captured by reference and outlives it. The vector and the flag need no lock
            // as long as the work runs on the main thread, which is the very thing checked.
            engine.Post([&, i] {
                allOnMain &= std::this_thread::get_id() == mainThread;
                order.push_back(i);
            });
        }
    });
    // Joining first makes sure that all 100 pieces are queued, so a single frame has to run every
    // one of them.
    other.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the next frame";
    world.Frames(1);
    ASSERT_EQ(order.size(), 100u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_TRUE(allOnMain);
}

TEST_F(Lifecycle, AnObjectThatDestroysItselfInItsWakeWakesNothingMore) {
    // A duplicate service holder: its first component destroys the object while waking.
    world.Scene("first", R"({"objects": [{"name": "Holder", "components": [
        {"type": "Probe", "label": "first", "destroyInAwake": true}, {"type": "Probe", "label": "second"}],
        "children": [{"name": "Child", "components": [{"type": "Probe", "label": "child"}]}]}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    EXPECT_GE(IndexOf("Awake:first"), 0);
    // Destruction is only carried out at the end of the frame, yet the request already stops the
    // later component and the child from waking, and the first component from starting.
    EXPECT_EQ(IndexOf("Awake:second"), -1);
    EXPECT_EQ(IndexOf("Awake:child"), -1);
    EXPECT_EQ(IndexOf("Start:first"), -1);
    EXPECT_EQ(engine.FindObject("Holder"), nullptr);
}

TEST_F(Lifecycle, PauseReachesEveryActiveComponent) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    int saves = 0;
    // Adds 1 for a pause and 0 for a resume, so the total counts pause notices alone.
    auto connection = engine.pauseChanged.Connect([&](bool paused) { saves += paused; });
    Probe::Journal().clear();
    engine.SetPaused(true);
    // Repeating the current state is no change. Each component must hear of the pause once, and
    // the handler above must not be called for it again.
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(std::count(Probe::Journal().begin(), Probe::Journal().end(), "Pause:b"), 1);
    EXPECT_EQ(std::count(Probe::Journal().begin(), Probe::Journal().end(), "Resume:c"), 1);
    EXPECT_EQ(saves, 1);
}

TEST_F(Lifecycle, QuitIsCarriedOutAtTheEndOfTheFrameAfterTheQuitHandlers) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    bool saved = false;
    auto connection = engine.beforeQuit.Connect([&] { saved = true; });
    // Quits from the first Update of the frame, so that the Update of C can show whether the frame
    // was cut short.
    ProbeAt(engine, "A")->onUpdate = [](Probe&) { engine::Application::Quit(); };
    world.Frames(1);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(engine.QuitDone());
    EXPECT_GE(IndexOf("Update:c"), 0) << "the rest of the frame still ran";
}

TEST_F(Lifecycle, DelayedCallsByNameRunOnGameTimeAndDieWithTheirObject) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    world.Frames(1);
    ProbeAt(engine, "A")->Invoke("Ping", 0.5);
    // The first call is due at 0.1 s and the others follow every 0.1 s, so about five fall within
    // the 0.55 s run below. The check asks for four, which leaves room for where the frame
    // boundaries fall.
    ProbeAt(engine, "C")->InvokeRepeating("Ping", 0.1, 0.1);
    Probe::Journal().clear();
    world.Seconds(0.45);
    EXPECT_EQ(IndexOf("Ping:a"), -1);
    world.Seconds(0.1);
    EXPECT_EQ(std::count(Probe::Journal().begin(), Probe::Journal().end(), "Ping:a"), 1);
    const auto repeats = std::count(Probe::Journal().begin(), Probe::Journal().end(), "Ping:c");
    EXPECT_GE(repeats, 4);
    engine.Destroy(engine.FindObject("C"));
    // Destruction needs the end of a frame. The journal is cleared only after it, so a call made
    // during that last frame does not count against C.
    world.Frames(1);
    Probe::Journal().clear();
    world.Seconds(0.5);
    EXPECT_EQ(IndexOf("Ping:c"), -1);
}

TEST_F(Lifecycle, AnObjectDeactivatedInAWakeWakesTheRestWhenItIsActiveAgain) {
    world.Scene("first", R"({"objects": [{"name": "Holder", "components": [
        {"type": "Probe", "label": "first", "deactivateInAwake": true}, {"type": "Probe", "label": "second"}],
        "children": [{"name": "Child", "components": [{"type": "Probe", "label": "child"}]}]}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    EXPECT_GE(IndexOf("Awake:first"), 0);
    EXPECT_EQ(IndexOf("Awake:second"), -1);
    EXPECT_EQ(IndexOf("Awake:child"), -1);
    // Start is held back as well, although the Awake of this component has already run.
    EXPECT_EQ(IndexOf("Start:first"), -1);
    // Picks up where the first wake stopped: the second component and then the child wake now, and
    // the first gets the Start it was still owed without a second Awake.
    engine.FindObject("Holder")->SetActive(true);
    world.Frames(1);
    EXPECT_LT(IndexOf("Awake:second"), IndexOf("Awake:child"));
    EXPECT_EQ(std::count(Probe::Journal().begin(), Probe::Journal().end(), "Awake:first"), 1)
        << "Awake runs once";
    EXPECT_GE(IndexOf("Start:first"), 0);
}

// A component added inside an Awake wakes inside AddComponent; the adding component's
// OnEnable still waits for its Awake to return, and the rest of the object and its children
// wake after it in their order.
TEST_F(Lifecycle, AComponentAddedInAnAwakeKeepsTheHookOrderOfItsObject) {
    // The holder begins inactive so that nothing wakes during Boot, which leaves time to attach
    // the callback before its Awake runs.
    world.Scene("first", R"({"objects": [{"name": "Holder", "active": false, "components": [
        {"type": "Probe", "label": "a"}, {"type": "Probe", "label": "second"}],
        "children": [{"name": "Child", "components": [{"type": "Probe", "label": "child"}]}]}]})");
    auto& engine = world.Boot();
    engine::Object& holder = *engine.FindObject("Holder");
    holder.GetComponent<Probe>()->onAwake = [](Probe& a) {
        // Made in code without a label, so its journal entries end at the colon.
        a.GetObject().AddComponent<Probe>();
        // Marks the moment at which the callback ends. In the expected list the new Probe's two
        // hooks stand before it, and the OnEnable of a stands after it.
        Probe::Journal().push_back("AwakeReturns:a");
    };
    Probe::Journal().clear();
    holder.SetActive(true);
    const std::vector<std::string> expected{
        "Awake:a",      "Awake:",          "OnEnable:",   "AwakeReturns:a", "OnEnable:a",
        "Awake:second", "OnEnable:second", "Awake:child", "OnEnable:child"};
    EXPECT_EQ(Probe::Journal(), expected);
}

// The old scene's last hooks may still make objects (a notice in an OnDestroy): such a root
// belongs to the next scene, lives there with every hook, and goes with it.
TEST_F(Lifecycle, ARootMadeWhileTheOldSceneIsTornDownLivesInTheNextScene) {
    world.Scene(
        "first",
        R"({"objects": [{"name": "Maker", "components": [{"type": "Probe", "label": "maker"}]}]})");
    world.Scene(
        "second",
        R"({"objects": [{"name": "Plain", "components": [{"type": "Probe", "label": "plain"}]}]})");
    world.Template("late",
                   R"({"name": "Late", "components": [{"type": "Probe", "label": "late"}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    // Runs while LoadNow is taking the first scene down, at a point where the old scene is ending
    // and the new one is not yet up.
    ProbeAt(engine, "Maker")->onDestroy = [&engine](Probe&) { engine.Instantiate("late"); };
    ASSERT_TRUE(engine.LoadNow("second"));
    engine::Object* late = engine.FindObject("Late");
    ASSERT_NE(late, nullptr);
    // Checked before any frame has run, so the load itself must have placed the object in the new
    // scene.
    EXPECT_EQ(late->GetScene(), &engine.ActiveScene());
    world.Frames(1);
    EXPECT_GE(IndexOf("Start:late"), 0);
    // Loading once more shows that the late object is an ordinary part of the second scene and no
    // survivor. The Maker built by this load is a new one without the callback, so it makes no
    // further copy.
    ASSERT_TRUE(engine.LoadNow("first"));
    EXPECT_EQ(engine.FindObject("Late"), nullptr);
    EXPECT_LT(IndexOf("OnDisable:late"), IndexOf("OnDestroy:late"));
    EXPECT_GE(IndexOf("OnDisable:late"), 0);
}

// At the application's end there is no next scene: what the last hooks make is torn down
// with its hooks too, after everything else.
TEST_F(Lifecycle, ARootMadeWhileTheApplicationEndsIsTornDownWithItsHooks) {
    {
        // A world of its own, so that the closing brace ends the application while the test can
        // still read the journal afterwards. The fixture's world is never booted here.
        TestWorld ending;
        ending.Scene(
            "first",
            R"({"objects": [{"name": "Maker", "components": [{"type": "Probe", "label": "maker"}]}]})");
        ending.Template("late",
                        R"({"name": "Late", "components": [{"type": "Probe", "label": "late"}]})");
        auto& engine = ending.Boot();
        ending.Frames(1);
        ProbeAt(engine, "Maker")->onDestroy = [&engine](Probe&) { engine.Instantiate("late"); };
        // Empties the journal just before the world ends, so that every entry checked below comes
        // from the teardown.
        Probe::Journal().clear();
    }
    EXPECT_GE(IndexOf("Awake:late"), 0);
    EXPECT_GT(IndexOf("OnDisable:late"), IndexOf("Awake:late"));
    EXPECT_GT(IndexOf("OnDestroy:late"), IndexOf("OnDisable:late"));
}

TEST_F(Lifecycle, ObjectsAreFoundByPathNameAndTagInTreeOrder) {
    world.Scene("first", R"({"objects": [
      {"name": "A", "tag": "Root", "children": [{"name": "Deep", "tag": "Marked", "children": [{"name": "X"}]}]},
      {"name": "B", "children": [{"name": "X", "tag": "Marked"}]}]})");
    auto& engine = world.Boot();
    // Tree order goes down before it goes sideways: the X two levels below A comes before the one
    // directly below B, because A is the earlier root.
    EXPECT_EQ(engine.FindObject("A/Deep/X"), engine.FindByName("X")) << "the first X in tree order";
    EXPECT_EQ(engine.FindWithTag("Marked"), engine.FindObject("A/Deep"));
    EXPECT_EQ(engine.FindAllWithTag("Marked").size(), 2u);
    // Several objects here have no tag, yet asking for an empty tag must not return one of them.
    EXPECT_EQ(engine.FindWithTag(""), nullptr);
    // No frame follows, so A is still waiting to be destroyed. Searches must already pass over it
    // and everything below it, which leaves the X under B as the first match.
    engine.Destroy(engine.FindObject("A"));
    EXPECT_EQ(engine.FindByName("X"), engine.FindObject("B/X"))
        << "an object waiting for destruction is skipped";
}

TEST_F(Lifecycle, ARootThatBecomesASurvivorInItsWakeDoesNotMakeTheNextRootMissItsWake) {
    // Marking A a survivor takes it out of the scene's roots while they are being woken. B then
    // moves into A's place, and a walk that simply went on to the next index would step over it.
    world.Scene("first", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "label": "a", "surviveInAwake": true}]},
      {"name": "B", "components": [{"type": "Probe", "label": "b"}]},
      {"name": "C", "components": [{"type": "Probe", "label": "c"}]}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    for (const char* hook : {"Awake:b", "Start:b", "Update:b"}) {
        EXPECT_GE(IndexOf(hook), 0) << hook;
    }
    // A has moved to the survivors, which leaves B and C as the two roots of the scene.
    EXPECT_EQ(engine.Survivors().roots.size(), 1u);
    EXPECT_EQ(engine.ActiveScene().roots.size(), 2u);
}

TEST_F(Lifecycle, AFrameFarBehindDropsItsFixedStepBacklogAndSaysSo) {
    // A Ticker is used because it has a FixedUpdate: the backlog only matters when something runs
    // on the fixed clock. Its registration further down happens before any test starts, so the
    // scene can name it.
    world.Scene("first", R"({"objects": [{"name": "T", "components": [{"type": "Ticker"}]}]})");
    auto& engine = world.Boot();
    QuietLog quiet;
    const auto mark = engine::Log::LastSequence();
    engine.Step(1.0); // a stall, clamped to 0.25 s: 12 fixed steps due, 10 run
    bool said = false;
    for (const auto& line : engine::Log::Since(mark)) {
        said |= line.text.find("fixed steps dropped after 10 in one frame") != std::string::npos;
    }
    EXPECT_TRUE(said);
}

// The frame after a window slept through a still screen covers the whole sleep: its timers
// come due on time, and with nothing on the fixed clock no backlog is dropped.
TEST_F(Lifecycle, AFrameAfterAnIdleSleepCountsTheSleepInFull) {
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    world.Frames(1);
    QuietLog quiet;
    const auto mark = engine::Log::LastSequence();
    const double before = engine::Time::UnscaledTime();
    const double fixedBefore = engine::Time::FixedTime();
    engine.Step(30.2, 30.0); // 30 s slept on purpose, 0.2 s of work (not clamped either)
    EXPECT_NEAR(engine::Time::UnscaledTime() - before, 30.2, 1e-9);
    // The fixed clock moves in whole steps and can lag behind by less than one, so the tolerance
    // is wider than for unscaled time.
    EXPECT_NEAR(engine::Time::FixedTime() - fixedBefore, 30.2, 0.02);
    // Of the 31 s, 30 were slept and count in full; the remaining 1 s is cut to 0.25, which adds
    // 30.25 to the 30.2 from the step before.
    engine.Step(31.0, 30.0); // a stall beyond the sleep is clamped as ever
    EXPECT_NEAR(engine::Time::UnscaledTime() - before, 30.2 + 30.25, 1e-9);
    EXPECT_TRUE(engine::Log::Since(mark).empty());
}

TEST_F(Lifecycle, AVisitorThatMarksASurvivorOrLoadsASceneHasItDoneWhenTheWalkEnds) {
    world.Scene("first", twoProbes);
    world.Scene("second", R"({"objects": [{"name": "D"}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    QuietLog quiet;
    // Covers both walks below, so the two warnings are expected together and in the order in which
    // the requests were made.
    const auto mark = engine::Log::LastSequence();
    std::vector<std::string> visited;
    engine.ForEachObject([&](engine::Object& o) {
        visited.push_back(o.name);
        if (o.name == "A") {
            engine.MarkSurvivor(&o); // would take A out of the roots under the walk
        }
    });
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "B", "C"})) << "nothing skipped or twice";
    EXPECT_EQ(engine.Survivors().roots.size(), 1u) << "marked once the walk ended";

    engine.ForEachLiveObject([&](engine::Object& o) {
        if (o.name == "C") {
            // Carried out at once, this would destroy the very object the visitor is holding. Put
            // off to the end of the walk, it still takes effect before ForEachLiveObject returns,
            // so no frame is needed before the checks.
            engine.LoadNow("second");
        }
    });
    EXPECT_EQ(engine.ActiveScene().name, "second");
    EXPECT_NE(engine.FindObject("A"), nullptr) << "the survivor stayed";

    std::vector<std::string> warnings;
    for (const auto& line : engine::Log::Since(mark)) {
        // Only warnings are collected, so that lines of another level cannot upset the count of
        // two.
        if (line.level == engine::LogLevel::Warning) {
            warnings.push_back(line.text);
        }
    }
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "MarkSurvivor of \"A\" during a walk of the tree: done when the walk ends");
    EXPECT_EQ(warnings[1],
              "LoadNow of \"second\" during a walk of the tree: done when the walk ends");
}

namespace {

// Hooks reached through a base class: the frame's passes pick components by whether their
// type has its own Update / FixedUpdate, and one inherited from a base must count.
class Ticker : public engine::Component {
public:
    int updates = 0;
    int fixedUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};
// Overrides nothing itself. A check that looks only at what the type declares would take it for a
// component without hooks and leave it out of the passes.
class InheritsTicks : public Ticker {};
// Has no hooks and shares an object with a ticking component, once ahead of it and once behind, so
// that picking must go by component and not by object or position.
class Quiet : public engine::Component {};

const auto tickerRegistration = engine::Register<Ticker>("Ticker");
// Objects in one source file are initialised from top to bottom, so Ticker is already registered
// when it is named as the base here.
const auto inheritsRegistration = engine::Register<InheritsTicks>("InheritsTicks").Base<Ticker>();
const auto quietRegistration = engine::Register<Quiet>("Quiet");

} // namespace

TEST_F(Lifecycle, HooksInheritedFromABaseRunEveryFrameAndFixedStep) {
    world.Scene("first", R"({"objects": [
      {"name": "Own", "components": [{"type": "Quiet"}, {"type": "Ticker"}]},
      {"name": "Inherited", "components": [{"type": "InheritsTicks"}, {"type": "Quiet"}]}]})");
    world.Boot();
    // Three frames must give exactly three updates. The number of fixed steps depends on how the
    // frame length relates to the step length, so the check only asks for at least one.
    world.Frames(3);
    for (const char* name : {"Own", "Inherited"}) {
        // Asking for Ticker on the second object finds the InheritsTicks component through its
        // base class, so both objects can be checked in the same way.
        const auto* ticker = world.GetEngine().FindObject(name)->GetComponent<Ticker>();
        ASSERT_NE(ticker, nullptr) << name;
        EXPECT_EQ(ticker->updates, 3) << name;
        EXPECT_GT(ticker->fixedUpdates, 0) << name;
    }
}
