// Calls by name: one resolution and one converter for content, the story and scripts.
#include "engine/Call.h"

#include "engine/LoadContext.h"
#include "engine/Log.h"
#include "support/LogText.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::CallByName;
using engine::Value;
using testing_support::LogSince;
using testing_support::Probe;
using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// A stands before B, which decides who answers a call without a target. B also carries a Text,
// used below as a target of the wrong type.
const char* const twoProbes = R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b"}, {"type": "Text"}]}]})";

} // namespace

TEST(CallByName, ReachesClassLevelOperationsTheFirstLiveComponentOrTheTargetGiven) {
    TestWorld world;
    world.Scene("first", twoProbes);
    auto& engine = world.Boot();
    EXPECT_EQ(CallByName("Probe.Twice", std::vector<Value>{21}).value.AsInt(), 42);

    // The journal is shared by all Probes and outlives a test, so it is emptied to make the exact
    // comparison below count this one call.
    Probe::Journal().clear();
    ASSERT_TRUE(CallByName("Probe.Ping", {}).ok);
    EXPECT_EQ(Probe::Journal(), std::vector<std::string>{"Ping:a"}) << "first in tree order";

    Probe* b = engine.FindObject("B")->GetComponent<Probe>();
    // Without the target this call would go to A. The text "LowerRight" is converted to the enum
    // value on the way in.
    ASSERT_TRUE(CallByName("Probe.Align", std::vector<Value>{"LowerRight"}, b).ok);
    EXPECT_EQ(b->align, engine::TextAlign::LowerRight);

    // A target of another type is refused, not cast.
    auto* text = engine.FindObject("B")->GetComponent<engine::Text>();
    // B has a Probe right beside this Text, yet the call fails: the target given is taken as it
    // is, with no search among its neighbours.
    const engine::CallResult wrong = CallByName("Probe.Ping", {}, text);
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.error, "Probe.Ping: B@Text is not a Probe");
}

TEST(CallByName, FailsAsAValueNamingWhatIsWrong) {
    TestWorld world;
    // The scene has a Probe but no Button, so the Button case below fails for want of a live
    // component and not for an unknown type.
    world.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    world.Boot();
    struct Case {
        const char* call;
        std::vector<Value> args;
        const char* error;
    };
    // Arguments count from 1 in these messages. An enum takes a number or a name, each checked
    // against its values, and 3000000000 fits the 64-bit Value but not a 32-bit int, whose maximum
    // is 2147483647.
    const Case cases[] = {
        {"Prob.Ping", {}, "unknown type \"Prob\""},
        {"Probe", {}, "expected \"Type.Method\", found \"Probe\""},
        {"Probe.Pong", {}, "Probe has no bindable method \"Pong\""},
        {"Probe.Add", {1}, "Probe.Add takes no 1 argument"},
        {"Probe.Align", {9}, "Probe.Align: argument 1: 9 is out of range for this enum"},
        {"Probe.Align", {"Middle"}, "argument 1: \"Middle\" is not a value of this enum"},
        {"Probe.Add",
         {1, std::int64_t{3000000000}},
         "argument 2: integer 3000000000 is out of range"},
        {"Probe.Echo", {12}, "argument 1: expected a text, found integer 12"},
        {"Button.Click", {}, "Button.Click: there is no live Button"},
    };
    for (const Case& c : cases) {
        const engine::CallResult result = CallByName(c.call, c.args);
        EXPECT_FALSE(result.ok) << c.call;
        // The expected text need only occur somewhere in the message, so some cases leave out the
        // leading call name.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.call << ": " << result.error;
    }
    // Script words may stand for texts; content values may not.
    engine::CallOptions words;
    words.wordsMayBeText = true;
    // The same call with the same 12 is refused in the table above; only the option differs. The
    // null target leaves the choice to the first live Probe.
    EXPECT_EQ(CallByName("Probe.Echo", std::vector<Value>{12}, nullptr, words).value.AsString(),
              "12");
}

TEST(CallByName, AThrowEndsOnlyThatCallAndIsLoggedWithTypeAndPath) {
    TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    world.Boot();
    QuietLog quiet;
    // Taken before the call, so LogSince returns only what the call itself logged.
    const auto mark = engine::Log::LastSequence();
    const engine::CallResult result = CallByName("Probe.Fail", {});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(LogSince(mark).find("call Probe.Fail threw std::runtime_error at A@Probe: probe "
                                  "failed on purpose"),
              std::string::npos)
        << LogSince(mark);
}

TEST(CheckCall, DryRunsACallAtLoadNamingTheFileAndPointerAndCallsNothing) {
    struct Case {
        const char* call;
        std::vector<Value> args;
        const char* error; // empty: the call checks
    };
    // Here the argument's place is a JSON pointer counted from 0: in the Add case the text "2" is
    // the second argument, hence args/1.
    const Case cases[] = {
        {"Probe.Add", {1, 2}, ""},
        {"Probe.Twice", {4}, ""},
        {"Probe.Align", {"UpperCenter"}, ""},
        {"Probe.Ad", {1, 2}, "ep.json: /blocks/A/3/call: Probe has no bindable method \"Ad\""},
        {"Probe.Add", {1, "2"}, "ep.json: /blocks/A/3/args/1: expected an integer, found text"},
        {"Probe.Align", {"Upper"}, "ep.json: /blocks/A/3/args/0: \"Upper\" is not a value"},
    };
    // No world is booted in this test, so the checks have to work from the types alone, without a
    // live Probe.
    Probe::Journal().clear();
    for (const Case& c : cases) {
        // A fresh context for each case keeps one case's error from showing up in the next.
        engine::LoadContext ctx;
        ctx.file = "ep.json";
        ctx.pointer = "/blocks/A/3";
        const bool ok = engine::CheckCall(c.call, c.args, ctx);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.call << ": " << ctx.error;
        // An empty expected text is found in any string, so the cases that should pass are decided
        // by the comparison above.
        EXPECT_NE(ctx.error.find(c.error), std::string::npos) << c.call << ": " << ctx.error;
        EXPECT_EQ(ctx.pointer, "/blocks/A/3") << "the pointer is left as it was";
    }
    // The journal was emptied before the loop, so a single entry would mean that a check had
    // really made its call.
    EXPECT_TRUE(Probe::Journal().empty());
}
