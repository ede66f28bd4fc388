/*
 * Plays short stories on the runner and checks what the view and the host get to see. Each story
 * is parsed from JSON, started at a block and driven with taps, choices and game time; a recording
 * view keeps the events in order, and a host in memory keeps errors, calls, scene loads and saved
 * keys. The runner goes from command to command by itself until a line, a menu or a wait holds it
 * or the story stops. The last tests let the view answer from inside the runner's own call.
 */
#include "StoryFixture.h"

#include <gtest/gtest.h>

namespace story_test {
namespace {

// Both arguments are the members of an object without its braces, so an empty variables text gives
// an empty object. The start is fixed, so blocks must hold an A.
std::string StoryJson(const std::string& variables, const std::string& blocks) {
    return R"({"episode": 0, "variables": {)" + variables + R"(}, "start": "A", "blocks": {)" +
           blocks + "}}";
}

// Plays `steps` ("tap", "choose N" from 1, "tick SECONDS") and returns the view's events.
std::vector<std::string> Play(Played& p, const std::vector<std::string>& steps) {
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(p.findings.empty()) << p.findings.front();
    if (!p.runner) {
        return {};
    }
    p.runner->Start(p.story->start);
    for (const std::string& step : steps) {
        if (step == "tap") {
            p.runner->LineDone();
        } else if (step.rfind("choose ", 0) == 0) {
            // Steps count from 1, the runner from 0, and only among the choices shown: with Mahal
            // hidden, "choose 1" becomes 0 and takes Murah.
            EXPECT_TRUE(p.runner->Choose(std::stoul(step.substr(7)) - 1)) << step;
        } else if (step.rfind("tick ", 0) == 0) {
            p.runner->Tick(std::stod(step.substr(5)));
        }
    }
    return p.view.events;
}

// One story with its steps and outcome. The state tells apart what the events cannot: a finished
// story and a failed one both end in "stopped".
struct RunCase {
    const char* name;
    std::string variables;
    std::string blocks;
    std::vector<std::string> steps;
    std::vector<std::string> events;
    const char* state;
};

class StoryCommands : public ::testing::TestWithParam<RunCase> {};

TEST_P(StoryCommands, PlayAsWritten) {
    const RunCase& c = GetParam();
    Played p(StoryJson(c.variables, c.blocks));
    EXPECT_EQ(Play(p, c.steps), c.events);
    EXPECT_STREQ(StateName(p.runner->GetState()), c.state);
}

// In the two wait rows, 1 + 0.4 = 1.4 seconds is short of 1.5 and leaves the story waiting, while
// 1 + 0.6 = 1.6 lets it speak. In the or row, a is 1 and b is 0: "and" binds first, so (false and
// false) or true goes to Yes, where true and false falls through to the line. An if without else
// goes on with the next command when false. A block that runs out ends normally; a menu with no
// choice left and a jump loop fail.
INSTANTIATE_TEST_SUITE_P(
    Table, StoryCommands,
    ::testing::Values(
        RunCase{
            "SayWaitsForEachLineAndShowsItsPictureFirst",
            "",
            R"("A": [{"say": "Halo.", "who": "Rini", "picture": "characters/rini/smile", "slot": "left"},
                          {"say": "Sunyi."}, {"end": true}])",
            {"tap"},
            {"show left characters/rini/smile", "say Rini: Halo.", "say Sunyi."},
            "saying"},
        RunCase{"MenuHidesChoicesWhoseConditionIsFalseAndFollowsTheOneTaken",
                R"("coins": 5)",
                R"("A": [{"menu": [{"text": "Mahal", "goto": "B", "if": "coins >= 10"},
                                   {"text": "Murah", "goto": "C"},
                                   {"text": "Pulang", "goto": "B"}]}],
                   "B": [{"say": "b"}, {"end": true}], "C": [{"say": "c"}, {"end": true}])",
                {"choose 1", "tap"},
                {"menu Murah|Pulang", "say c", "stopped"},
                "ended"},
        RunCase{
            "JumpAndIfWithAndWithoutElse",
            R"("n": 3, "name": "x")",
            R"("A": [{"if": "n > 5", "then": "Big"}, {"if": "n == 3 and name == 'x'", "then": "Three", "else": "Big"}],
                   "Big": [{"say": "big"}, {"end": true}],
                   "Three": [{"say": "three"}, {"jump": "Big"}])",
            {"tap", "tap"},
            {"say three", "say big", "stopped"},
            "ended"},
        RunCase{"OrBindsLooserThanAndAndParenthesesGroup",
                R"("a": 1, "b": 0)",
                R"("A": [{"if": "a == 0 and b == 0 or a == 1", "then": "Yes", "else": "No"}],
                   "Yes": [{"if": "(a == 0 or a == 1) and b == 1", "then": "No"}, {"say": "yes"}, {"end": true}],
                   "No": [{"say": "no"}, {"end": true}])",
                {},
                {"say yes"},
                "saying"},
        RunCase{"WaitPassesOnGameTime",
                "",
                R"("A": [{"wait": 1.5}, {"say": "later"}, {"end": true}])",
                {"tick 1", "tick 0.4"},
                {},
                "waiting"},
        RunCase{"WaitEndsOnceItsTimeIsUp",
                "",
                R"("A": [{"wait": 1.5}, {"say": "later"}, {"end": true}])",
                {"tick 1", "tick 0.6"},
                {"say later"},
                "saying"},
        RunCase{"ShowAndHidePictures",
                "",
                R"("A": [{"show": "backgrounds/classroom", "slot": "background"},
                          {"show": "player/smile", "slot": "right"}, {"hide": "right"}, {"end": true}])",
                {},
                {"show background backgrounds/classroom", "show right player/smile", "hide right",
                 "stopped"},
                "ended"},
        RunCase{"ABlockThatRunsOutStopsTheStory",
                "",
                R"("A": [{"say": "x"}])",
                {"tap"},
                {"say x", "stopped"},
                "ended"},
        RunCase{
            "AMenuWithNoChoiceEnabledStopsTheStory",
            R"("n": 0)",
            R"("A": [{"menu": [{"text": "a", "goto": "A", "if": "n == 1"}, {"text": "b", "goto": "A", "if": "n == 2"}]}])",
            {},
            {"stopped"},
            "failed"},
        RunCase{"AJumpLoopWithoutALineIsStopped",
                "",
                R"("A": [{"jump": "B"}], "B": [{"jump": "A"}])",
                {},
                {"stopped"},
                "failed"}),
    [](const auto& info) { return std::string(info.param.name); });

// A `show` with a dress puts the player in that style until another one does, across blocks;
// a story started (or resumed) at a block wears the story's own style until the block says.
TEST(StoryRunner, ThePlayerWearsTheLastDressShownUntilTheStoryStartsAgain) {
    Played p(StoryJson("", R"("A": [{"show": "player/smile", "slot": "left", "dress": "school"},
                                    {"say": "Senin."}, {"show": "player/smile", "slot": "right"},
                                    {"say": "Masih Senin."}, {"jump": "B"}],
                              "B": [{"say": "Kamis."},
                                    {"show": "player/smile", "slot": "left", "dress": "home"},
                                    {"say": "Malam."}])"));
    ASSERT_TRUE(p.runner);
    EXPECT_EQ(p.runner->DressStyle(), "casual");
    std::vector<std::string> worn;
    p.runner->Start("A");
    // Each round reads the style while a line is up, after the shows before it have run. The
    // second show names no dress and keeps school; Kamis, in block B, still has it; home comes
    // only before Malam.
    for (int line = 0; line < 4; ++line) {
        worn.emplace_back(p.runner->DressStyle());
        p.runner->LineDone();
    }
    EXPECT_EQ(worn, (std::vector<std::string>{"school", "school", "school", "home"}));
    // Started at B, the story says Kamis before any dress is named, so the home left from the
    // first run must be gone.
    p.runner->Start("B");
    EXPECT_EQ(p.runner->DressStyle(), "casual");
}

// A story that goes round without a line is stopped: as a loop when it comes back to where it
// was with the same variables (it never gets out), at the command limit when it only runs long.
TEST(StoryRunner, ALoopAndALongRunWithoutALineAreStoppedEachWithItsOwnMessage) {
    struct Case {
        const char* name;
        std::string variables;
        std::string blocks;
        const char* message;
    };
    // In the second row n grows by 1 from 2147483000 and is held at 2147483647 after 647 rounds;
    // from then on block A begins with the same variables, which makes it a loop. In the third row
    // n changes each time, so it is no loop, but a round takes two commands and the limit of
    // 100000 comes after about 50000 rounds, well before n reaches 200000.
    const Case cases[] = {
        {"two blocks jumping to each other", "", R"("A": [{"jump": "B"}], "B": [{"jump": "A"}])",
         "the story runs in a loop without a line or a choice (block \"B\")"},
        {"a count that stops moving at its top", R"("n": 2147483000)",
         R"("A": [{"set": "n", "add": 1}, {"if": "n > 0", "then": "A"}, {"say": "never"}])",
         "the story runs in a loop without a line or a choice"},
        {"a count that would end after 200,000 rounds", R"("n": 0)",
         R"("A": [{"set": "n", "add": 1}, {"if": "n < 200000", "then": "A"}, {"say": "done"}])",
         "the story ran 100000 commands without a line or a choice, the limit; it stops here "
         "(block \"A\")"},
    };
    for (const Case& c : cases) {
        Played p(StoryJson(c.variables, c.blocks));
        ASSERT_TRUE(p.runner) << c.name;
        p.runner->Start(p.story->start);
        EXPECT_STREQ(StateName(p.runner->GetState()), "failed") << c.name;
        ASSERT_EQ(p.host.errors.size(), 1u) << c.name;
        EXPECT_NE(p.host.errors[0].find(c.message), std::string::npos)
            << c.name << ": " << p.host.errors[0];
    }
}

TEST(StoryRunner, SetChangesVariablesAndHoldsThemInRange) {
    // The commands run in order, so m reads the new n: 1 + 4 = 5, then 5 - 10 = -5. The sum for
    // big would be 2147484600, above the 32-bit top, and is held at 2147483647 instead of wrapping
    // round.
    Played p(StoryJson(R"("n": 1, "m": 0, "big": 2147483600, "who": "a")",
                       R"("A": [{"set": "n", "add": 4}, {"set": "m", "from": "n", "add": -10},
                                {"set": "who", "value": "b"}, {"set": "big", "add": 1000},
                                {"say": "x"}])"));
    Play(p, {});
    EXPECT_EQ(p.runner->GetVariable("n")->AsInt(), 5);
    EXPECT_EQ(p.runner->GetVariable("m")->AsInt(), -5);
    EXPECT_EQ(p.runner->GetVariable("who")->AsString(), "b");
    EXPECT_EQ(p.runner->GetVariable("big")->AsInt(), 2147483647);
}

TEST(StoryRunner, PrefWritesAndSavesAndReadsWithDefaults) {
    Played p(StoryJson(R"("hi": 7, "got": 0, "kept": 3, "block": "")",
                       R"("A": [{"pref": "set", "key": "CurrBlockName", "value": "A"},
                                {"pref": "set", "key": "HiScoreLevel", "var": "hi"},
                                {"pref": "get", "key": "Stored", "var": "got"},
                                {"pref": "get", "key": "Missing", "var": "kept"},
                                {"pref": "get", "key": "Absent", "var": "block", "default": "none"},
                                {"say": "x"}])"));
    // Put in through the host before play starts, so that the first get finds it.
    p.host.SetPrefInt("Stored", 42);
    Play(p, {});
    EXPECT_EQ(p.host.GetPrefString("CurrBlockName", ""), "A");
    EXPECT_EQ(p.host.GetPrefInt("HiScoreLevel", 0), 7);
    EXPECT_EQ(p.host.saves, 2); // each write is saved
    EXPECT_EQ(p.runner->GetVariable("got")->AsInt(), 42);
    // A missing key without a default leaves the variable as it was; with one, as for Absent, the
    // default goes in.
    EXPECT_EQ(p.runner->GetVariable("kept")->AsInt(), 3);
    EXPECT_EQ(p.runner->GetVariable("block")->AsString(), "none");
}

TEST(StoryRunner, ACallsResultIsBranchedOn) {
    Played p(StoryJson(
        R"("coins": 0)",
        R"("A": [{"call": "CurrencyController.GetBalance", "args": [0], "result": "coins"},
                                {"if": "coins >= 25", "then": "Rich", "else": "Poor"}],
                          "Rich": [{"say": "rich"}, {"end": true}], "Poor": [{"say": "poor"}, {"end": true}])"));
    int balance = 30;
    // Holds balance by reference, so the copy given to the second host sees the change to 24. With
    // 30 and 24 the two stories fall on either side of 25.
    p.host.answer = [&](const Command&, std::span<const engine::Value>) {
        return engine::CallResult{true, engine::Value(balance), {}};
    };
    EXPECT_EQ(Play(p, {}), std::vector<std::string>{"say rich"});
    EXPECT_EQ(p.host.calls, std::vector<std::string>{"CurrencyController.GetBalance(0)"});

    Played poor(StoryJson(
        R"("coins": 0)",
        R"("A": [{"call": "CurrencyController.GetBalance", "args": [0], "result": "coins"},
                                {"if": "coins >= 25", "then": "Rich", "else": "Poor"}],
                          "Rich": [{"say": "rich"}, {"end": true}], "Poor": [{"say": "poor"}, {"end": true}])"));
    balance = 24;
    poor.host.answer = p.host.answer;
    EXPECT_EQ(Play(poor, {}), std::vector<std::string>{"say poor"});
}

TEST(StoryRunner, AFailingCallIsReportedAndTheStoryGoesOn) {
    Played p(StoryJson(
        R"("r": 5)",
        R"("A": [{"call": "CurrencyController.GetBalance", "args": [0], "result": "r"}, {"say": "on"}])"));
    p.host.answer = [](const Command&, std::span<const engine::Value>) {
        return engine::CallResult::Fail("no ledger");
    };
    EXPECT_EQ(Play(p, {}), std::vector<std::string>{"say on"});
    ASSERT_EQ(p.host.errors.size(), 1u);
    // The report gives the command's pointer, the method and the reason, so the call can be found
    // in the JSON.
    EXPECT_NE(p.host.errors[0].find("/blocks/A/0: CurrencyController.GetBalance failed: no ledger"),
              std::string::npos);
    // A failed call writes no result, so r keeps its 5.
    EXPECT_EQ(p.runner->GetVariable("r")->AsInt(), 5);
}

TEST(StoryRunner, LoadLeavesForTheSceneAndStops) {
    Played p(StoryJson("", R"("A": [{"load": "gameSuccess"}, {"say": "never"}])"));
    EXPECT_EQ(Play(p, {}), std::vector<std::string>{"stopped"});
    EXPECT_EQ(p.host.loads, std::vector<std::string>{"gameSuccess"});
    // Leaving for a scene has its own state, apart from ended and failed, though the view is told
    // "stopped" in each case.
    EXPECT_EQ(p.runner->GetState(), StoryRunner::State::Left);
}

TEST(StoryRunner, TextsFollowTheLanguageVariable) {
    const std::string json =
        StoryJson(R"("Lang": "id")", R"("A": [{"say": {"id": "Halo", "en": "Hello"}, "who": "Rini"},
                                              {"say": "Hanya bahasa Indonesia"},
                                              {"menu": [{"text": {"id": "Ya", "en": "Yes"}, "goto": "A"},
                                                        {"text": "Tidak", "goto": "A"}]}])");
    struct LangCase {
        const char* lang;
        std::vector<std::string> events;
    };
    // A plain text has no English form, so it stays the same under en. The language is matched
    // with its case, so EN does not count as English and gives the Indonesian texts.
    for (const LangCase& c :
         {LangCase{"en", {"say Rini: Hello", "say Hanya bahasa Indonesia", "menu Yes|Tidak"}},
          LangCase{"id", {"say Rini: Halo", "say Hanya bahasa Indonesia", "menu Ya|Tidak"}},
          LangCase{"EN", {"say Rini: Halo", "say Hanya bahasa Indonesia", "menu Ya|Tidak"}}}) {
        Played p(json);
        // Set before Start, because Start already shows the first line.
        ASSERT_TRUE(p.runner->SetVariable("Lang", engine::Value(c.lang)));
        EXPECT_EQ(Play(p, {"tap", "tap"}), c.events) << c.lang;
        // Two taps lead to the menu, and the last line said is still the current one there.
        EXPECT_EQ(p.runner->CurrentLine().id, "Hanya bahasa Indonesia");
    }
}

TEST(StoryRunner, VariablesAreSetFromCodeOnlyByTheirDeclaredType) {
    Played p(StoryJson(R"("n": 1)", R"("A": [{"end": true}])"));
    EXPECT_TRUE(p.runner->SetVariable("Lang", engine::Value("en"))); // always declared
    EXPECT_TRUE(p.runner->English());
    EXPECT_FALSE(p.runner->SetVariable("n", engine::Value("text")));
    EXPECT_FALSE(p.runner->SetVariable("missing", engine::Value(1)));
    EXPECT_EQ(p.runner->GetVariable("n")->AsInt(), 1);
}

TEST(StoryRunner, AViewThatFinishesLinesAtOnceStillPlaysInOrder) {
    // A view may answer from inside ShowLine / ShowChoices (skip mode, a test double).
    class Eager : public RecordingView {
    public:
        // Filled in once both objects exist, since the runner's constructor needs the view first.
        StoryRunner* runner = nullptr;
        void ShowLine(const StoryLine& line) override {
            RecordingView::ShowLine(line);
            // Answers while the runner is still inside its own call to the view; the line is
            // recorded first, so the events keep the order shown.
            runner->LineDone();
        }
        void ShowChoices(const std::vector<std::string>& c) override {
            RecordingView::ShowChoices(c);
            // Takes the last choice, here y to B; x would lead back to A and the story would never
            // end.
            runner->Choose(c.size() - 1);
        }
    };
    auto story = ParseStory(StoryJson("", R"("A": [{"say": "1"}, {"say": "2"},
        {"menu": [{"text": "x", "goto": "A"}, {"text": "y", "goto": "B"}]}], "B": [{"say": "3"}, {"end": true}])"));
    MemoryStoryHost host;
    Eager view;
    StoryRunner runner(story, host, view);
    view.runner = &runner;
    runner.Start("A");
    EXPECT_EQ(view.events,
              (std::vector<std::string>{"say 1", "say 2", "menu x|y", "say 3", "stopped"}));
}

TEST(StoryRunner, AViewThatChoosesInsideShowChoicesStillReadsTheChoicesItWasGiven) {
    // The answer is taken inside the call; the view may still read its argument afterwards.
    class Answering : public RecordingView {
    public:
        StoryRunner* runner = nullptr;
        void ShowChoices(const std::vector<std::string>& c) override {
            RecordingView::ShowChoices(c);
            // Moves the story to B while the runner is still waiting for ShowChoices to return.
            // The next menu must hold until then: "after x|y" is expected before "menu p|q".
            runner->Choose(0);
            std::string after;
            // The argument is only a reference, so the list behind it must not be cleared or
            // refilled by Choose before this view returns; otherwise the wrong texts or freed ones
            // would be read here.
            for (const std::string& text : c) {
                after += (after.empty() ? "" : "|") + text;
            }
            events.push_back("after " + after);
        }
    };
    auto story = ParseStory(
        StoryJson("", R"("A": [{"menu": [{"text": "x", "goto": "B"}, {"text": "y", "goto": "B"}]}],
        "B": [{"menu": [{"text": "p", "goto": "C"}, {"text": "q", "goto": "C"}]}], "C": [{"end": true}])"));
    MemoryStoryHost host;
    Answering view;
    StoryRunner runner(story, host, view);
    view.runner = &runner;
    runner.Start("A");
    EXPECT_EQ(view.events, (std::vector<std::string>{"menu x|y", "after x|y", "menu p|q",
                                                     "after p|q", "stopped"}));
}

} // namespace
} // namespace story_test
