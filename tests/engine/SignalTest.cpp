// Signals: raised by their owner only, connected through the signal or a Sink; a throwing
// listener ends only itself.
#include "engine/Signal.h"

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "support/LogText.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <stdexcept>

using testing_support::LogSince;
using testing_support::Probe;
using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// Counter is named as the signal's owner, so the test raises it through Add and otherwise only
// connects.
class Counter {
public:
    engine::Signal<Counter, int> changed;
    void Add(int n) { changed.Raise(n); }
};

} // namespace

TEST(Signal, AThrowingListenerIsLoggedWithItsOwnersPathAndTheOthersStillRun) {
    TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    auto& engine = world.Boot();
    Probe* probe = engine.FindObject("A")->GetComponent<Probe>();
    Counter counter;
    std::vector<int> heard;
    engine::Sink<int> sink = counter.changed; // code that only connects takes a sink
    // The probe is passed as the listener's owner, which is where A@Probe in the expected log line
    // comes from. The thrower is connected ahead of the recording listener, and heard must still
    // receive both numbers.
    engine::Connection first =
        sink.Connect(probe, [](int) { throw std::runtime_error("listener broke"); });
    engine::Connection second = sink.Connect([&](int n) { heard.push_back(n); });
    QuietLog quiet;
    // Taken before the first raise, so LogSince returns only lines logged from here on.
    const auto mark = engine::Log::LastSequence();
    counter.Add(3);
    counter.Add(4);
    EXPECT_EQ(heard, (std::vector<int>{3, 4}));
    // Raises are counted, not listener calls: two Adds with two listeners connected give 2, not 4.
    EXPECT_EQ(counter.changed.RaiseCount(), 2u);
    EXPECT_NE(LogSince(mark).find("signal listener threw std::runtime_error at A@Probe: "
                                  "listener broke"),
              std::string::npos)
        << LogSince(mark);
}

TEST(Signal, AButtonListenerThatThrowsEndsOnlyThatListenerNotTheFrame) {
    TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
        {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Ping"}]}]}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    auto* button = engine.FindObject("A")->GetComponent<engine::Button>();
    int after = 0;
    button->AddListener(nullptr, [] { throw std::logic_error("tap handler broke"); });
    button->AddListener(nullptr, [&] { ++after; });
    QuietLog quiet;
    // The click is only queued here. Its listeners run inside the next frame, so the exception
    // check wraps Frames(1).
    engine.QueueButtonClick(button);
    // Cleared after the earlier frame, so the "Update:" entry found below must come from the frame
    // that handles the click.
    Probe::Journal().clear();
    EXPECT_NO_THROW(world.Frames(1));
    EXPECT_EQ(after, 1);
    EXPECT_NE(std::find(Probe::Journal().begin(), Probe::Journal().end(), "Update:"),
              Probe::Journal().end())
        << "the frame went on after the listener threw";
}
