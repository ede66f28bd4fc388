// Routines that await routines: results, outcomes and cancellation along the chain; resumes
// only from the scheduler; the scheduler's walks over lists that change under them.
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <stdexcept>

using engine::Awaited;
using engine::RoutineEnd;
using testing_support::Probe;
using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// Starts coroutine routines on a probe, steps the world frame by frame and compares the order in
// which they ran with an expected trace. Ask awaits a child routine, either Answer or Breaks, and
// both write to one Trace, so a single list shows who ran when. The child's result and the way it
// ended reach the test through an Awaited that Ask fills when it resumes. Starting a routine runs
// it at once up to its first wait; later steps need a frame. The last two tests check waiting on a
// condition and delayed calls by name.
const char* const scene = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a"}, {"type": "Button"}]},
  {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})";

// Routines hold it by reference, so it must outlive any routine that may still resume.
struct Trace {
    std::vector<std::string> steps;
    void Add(const std::string& step) { steps.push_back(step); }
};

// Waits the given number of frames, then returns the value. With 0 it never suspends, so it ends
// within the run that started it.
engine::RoutineOf<int> Answer(Trace& trace, int frames, int value) {
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame();
    }
    trace.Add("answered");
    co_return value;
}

engine::RoutineOf<int> Breaks(Trace& trace) {
    // Waiting first means the throw comes during a frame step, when the awaiter is already
    // suspended, and not inside StartRoutine.
    co_await engine::NextFrame();
    trace.Add("breaks");
    throw std::runtime_error("awaited routine broke");
}

// Takes over the child and writes out only on being resumed, so an awaiter that is stopped leaves
// out untouched. The wait after "heard" puts "after" in a later frame.
engine::Routine Ask(Trace& trace, engine::RoutineOf<int> child, Awaited<int>& out) {
    trace.Add("asks");
    out = co_await std::move(child);
    trace.Add("heard");
    co_await engine::NextFrame();
    trace.Add("after");
}

class Routines : public ::testing::Test {
protected:
    engine::Engine& Boot() {
        world.Scene("first", scene);
        auto& engine = world.Boot();
        world.Frames(1);
        a = engine.FindObject("A")->GetComponent<Probe>();
        return engine;
    }
    TestWorld world;
    Probe* a = nullptr;
    Trace trace;
    Awaited<int> out;
};

} // namespace

TEST_F(Routines, AnAwaiterGetsTheResultInTheFrameTheAwaitedRoutineFinishes) {
    auto& engine = Boot();
    a->StartRoutine(Ask(trace, Answer(trace, 2, 42), out));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"asks"}));
    world.Frames(1);
    // The first frame uses up only the first of Answer's two waits.
    EXPECT_EQ(trace.steps.size(), 1u);
    world.Frames(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"asks", "answered", "heard"}));
    EXPECT_TRUE(out.Finished());
    EXPECT_EQ(out.value, 42);
    world.Frames(1);
    EXPECT_EQ(trace.steps.back(), "after");
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u);

    // One that finishes without waiting answers at once, in the same run of its awaiter.
    trace.steps.clear();
    // Zero waits: the trace is complete when StartRoutine returns, with no frame stepped.
    a->StartRoutine(Ask(trace, Answer(trace, 0, 7), out));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"asks", "answered", "heard"}));
    EXPECT_EQ(out.value, 7);
}

TEST_F(Routines, EndingEitherEndOfAChainEndsItTheWayItShould) {
    // One way of ending a chain of two routines: the action, the trace it must leave and the
    // outcome an awaiter that still runs must see.
    struct Case {
        const char* what;
        std::function<void(engine::Engine&, engine::RoutineId awaiter, Probe& owner)> end;
        std::vector<std::string> expected; // the trace after a few more frames
        RoutineEnd outcome;
    };
    const Case cases[] = {
        {"the owner deactivated ends both",
         [](engine::Engine&, engine::RoutineId, Probe& owner) {
             owner.GetObject().SetActive(false);
         },
         {"asks"},
         RoutineEnd::Stopped},
        {"the owner destroyed ends both",
         [](engine::Engine& engine, engine::RoutineId, Probe& owner) {
             engine.Destroy(&owner.GetObject());
         },
         {"asks"},
         RoutineEnd::Stopped},
        {"stopping the awaiter stops the routine it awaits",
         [](engine::Engine&, engine::RoutineId awaiter, Probe& owner) {
             owner.StopRoutine(awaiter);
         },
         {"asks"},
         RoutineEnd::Stopped},
        {"stopping the awaited routine wakes its awaiter with \"stopped\"",
         [](engine::Engine&, engine::RoutineId awaiter, Probe& owner) {
             // Relies on ids being handed out in sequence: Ask gets its id first, and its co_await
             // starts the child with the next one.
             owner.StopRoutine(awaiter + 1); // the awaited one was started right after
         },
         {"asks", "heard", "after"},
         RoutineEnd::Stopped},
    };
    for (const Case& c : cases) {
        TestWorld caseWorld;
        caseWorld.Scene("first", scene);
        auto& engine = caseWorld.Boot();
        caseWorld.Frames(1);
        Probe* owner = engine.FindObject("A")->GetComponent<Probe>();
        Trace t;
        Awaited<int> result;
        result.end = RoutineEnd::Finished; // so that "stopped" is seen to be written
        // Three waits keep the child suspended while the case's action runs.
        const engine::RoutineId id = owner->StartRoutine(Ask(t, Answer(t, 3, 1), result));
        c.end(engine, id, *owner);
        EXPECT_EQ(t.steps, std::vector<std::string>{"asks"})
            << c.what << ": nothing resumes inside the call that ends it";
        // Longer than an undisturbed chain needs, three frames to answer and one for "after", so a
        // routine wrongly left alive would show in the trace.
        caseWorld.Frames(5);
        EXPECT_EQ(t.steps, c.expected) << c.what;
        // A trace of "asks" alone means the awaiter never resumed and wrote no result, so there is
        // no outcome to compare.
        if (c.expected.size() > 1) {
            EXPECT_EQ(result.end, c.outcome) << c.what;
        }
        EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u) << c.what;
    }
}

TEST_F(Routines, AnAwaitedRoutineThatThrowsWakesItsAwaiterWithThatOutcome) {
    Boot();
    QuietLog quiet;
    a->StartRoutine(Ask(trace, Breaks(trace), out));
    // One frame covers the throw and the awaiter's wake-up, and the exception does not escape from
    // the step.
    world.Frames(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"asks", "breaks", "heard"}));
    EXPECT_EQ(out.end, RoutineEnd::Threw);
    EXPECT_FALSE(out.value.has_value());
}

TEST_F(Routines, ATapWakesAWaitingRoutineAtTheNextResumePointNotInsideTheListener) {
    auto& engine = Boot();
    auto* button = engine.FindObject("A")->GetComponent<engine::Button>();
    bool tapped = false;
    bool resumedInListener = false;
    bool inListener = false;
    button->AddListener(nullptr, [&] {
        // The flag is true only while the listener's body runs, so a routine resumed from within
        // it would copy true into resumedInListener.
        inListener = true;
        tapped = true;
        inListener = false;
    });
    // A coroutine lambda reads its captures through the lambda object, so it is kept in a named
    // local that outlives the routine; a temporary would leave the captures dangling.
    auto waitForTap = [&]() -> engine::Routine {
        co_await engine::WaitUntil([&] { return tapped; });
        resumedInListener = inListener;
        trace.Add("tapped");
    };
    a->StartRoutine(waitForTap());
    // Without a tap the condition stays false, so the routine keeps waiting.
    world.Frames(2);
    EXPECT_TRUE(trace.steps.empty());
    engine.QueueButtonClick(button);
    world.Frames(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"tapped"}));
    EXPECT_FALSE(resumedInListener);
}

TEST_F(Routines, ACancelInsideADelayedCallDoesNotMakeTheNextDueCallSlipAFrame) {
    Boot();
    a->Invoke("CancelNothing", 0.1);
    a->Invoke("Ping", 0.1);
    Probe::Journal().clear();
    // Steps until the first call is no longer pending, with 20 frames as the limit, and then no
    // further: a second call that slipped a frame would be counted 0 times.
    for (int i = 0; i < 20 && a->IsInvoking("CancelNothing"); ++i) {
        world.Frames(1);
    }
    // Tells running out of frames apart from the first call having come due.
    ASSERT_FALSE(a->IsInvoking("CancelNothing"));
    EXPECT_EQ(std::count(Probe::Journal().begin(), Probe::Journal().end(), "Ping:a"), 1)
        << "both calls were due in the same frame";
}
