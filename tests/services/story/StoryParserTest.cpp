/*
 * Checks what the story parser refuses, how it words the reason and what a good story keeps. Short
 * JSON texts, or one real file on disk, go through the parser; a refused one gives a null story
 * and findings that name the file, a JSON pointer to the spot and the reason. A table holds faults
 * inside blocks, a loop holds faults at the top level of a file, and single tests cover the rest.
 * No story is played here, so a block may jump to itself without harm.
 */
#include "StoryFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace story_test {
namespace {

// One refused story and the message it must bring. An empty finding would be found in every text,
// so a row needs a real piece of the message.
struct BadCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique in the table and
    // made of letters and digits.
    const char* name;
    std::string blocks;  // the "blocks" object's members; the start block is "A"
    std::string finding; // expected in the findings
};

class StoryValidation : public ::testing::TestWithParam<BadCase> {};

TEST_P(StoryValidation, NamesTheFilePointerAndReason) {
    const BadCase& c = GetParam();
    std::vector<std::string> findings;
    // The wrapper declares n as an integer and name as a text, so that rows can break type rules
    // too. A row supplies only the members of blocks; the two closing braces end blocks and then
    // the file.
    auto story = ParseStory(R"({"variables": {"n": 0, "name": "x"}, "start": "A", "blocks": {)" +
                                c.blocks + "}}",
                            &findings);
    EXPECT_EQ(story, nullptr);
    std::string all;
    // All findings are joined before the search, so a row passes wherever its message stands in
    // the list, and further findings beside it do no harm.
    for (const auto& f : findings) {
        all += f + "\n";
    }
    // A finding with a pointer is expected right after the file's name.
    const std::string want =
        c.finding[0] == '/' ? "content/stories/scene1.json: " + c.finding : c.finding;
    // A row with /blocks/A/0/jump must match with the file name, a colon and a space straight
    // before the slash. A row such as "is never closed" is only a piece of the message and may
    // match anywhere.
    EXPECT_NE(all.find(want), std::string::npos) << all;
}

// Pointers count from 0: in MissingChoiceTarget, /blocks/A/0/menu/1/goto is the goto of the second
// choice in the first command of block A. The result rows set a method's answer against the
// declared type of the variable: true or false, for one, does not fit a text. SetBeyond32Bits uses
// 9999999999, above the 32-bit top of 2147483647, and must be refused rather than cut down.
// EmptyBlock has a good block A so that only B is at fault.
INSTANTIATE_TEST_SUITE_P(
    Table, StoryValidation,
    ::testing::Values(
        BadCase{"UnknownCommand", R"("A": [{"dance": true}])",
                "/blocks/A/0: unknown command \"dance\""},
        BadCase{"UnknownField", R"("A": [{"say": "x", "mood": "sad"}])",
                "/blocks/A/0/mood: unknown field \"mood\" for say"},
        BadCase{"UnknownTextForm", R"("A": [{"say": {"id": "x", "fr": "y"}}])",
                "/blocks/A/0/say/fr: unknown field \"fr\""},
        BadCase{"BadLineId", R"("A": [{"say": {"id": "x", "key": "two words"}}, {"end": true}])",
                "/blocks/A/0/say/key: a line id is 1 to 64 letters, digits, '-', '_' or '.', not "
                "\"two words\""},
        BadCase{"TwoCommandsInOne", R"("A": [{"say": "x", "jump": "A"}])",
                "/blocks/A/0: one command per object"},
        BadCase{"MissingJumpTarget", R"("A": [{"jump": "Nowhere"}])",
                "/blocks/A/0/jump: no block \"Nowhere\""},
        BadCase{"MissingChoiceTarget",
                R"("A": [{"menu": [{"text": "a", "goto": "A"}, {"text": "b", "goto": "B"}]}])",
                "/blocks/A/0/menu/1/goto: no block \"B\""},
        BadCase{"MissingElseTarget", R"("A": [{"if": "n == 1", "then": "A", "else": "Z"}])",
                "/blocks/A/0/else: no block \"Z\""},
        BadCase{"MenuOfOneChoice", R"("A": [{"menu": [{"text": "a", "goto": "A"}]}])",
                "/blocks/A/0/menu: a menu is an array of two or more choices"},
        BadCase{"UndeclaredVariableInSet", R"("A": [{"set": "ghost", "value": 1}])",
                "/blocks/A/0/set: variable \"ghost\" is not declared"},
        BadCase{"UndeclaredVariableInCondition", R"("A": [{"if": "ghost == 1", "then": "A"}])",
                "/blocks/A/0/if: malformed condition \"ghost == 1\": variable \"ghost\" is not "
                "declared"},
        BadCase{"ConditionWithoutComparison", R"("A": [{"if": "n", "then": "A"}])",
                "/blocks/A/0/if: malformed condition \"n\": expected a comparison"},
        BadCase{"ConditionComparingTypes", R"("A": [{"if": "name > 3", "then": "A"}])",
                "compares a text with an integer"},
        BadCase{"ConditionUnclosedText", R"("A": [{"if": "name == 'x", "then": "A"}])",
                "is never closed"},
        BadCase{"ConditionDanglingAnd", R"("A": [{"if": "n == 1 and", "then": "A"}])",
                "expected a variable, an integer or a 'text', found end of condition"},
        BadCase{"SetOfTheWrongType", R"("A": [{"set": "name", "value": 3}])",
                "/blocks/A/0/value: variable \"name\" holds a text, not an integer"},
        BadCase{"AddToAText", R"("A": [{"set": "name", "add": 1}])",
                "holds a text; add needs an integer"},
        BadCase{"SetBeyond32Bits", R"("A": [{"set": "n", "value": 9999999999}])",
                "/blocks/A/0/value: integer 9999999999 is out of range (a variable holds a "
                "32-bit integer)"},
        BadCase{"ANegativeDiamondPrice",
                R"("A": [{"call": "GameController.DiamondUse", "args": [-1000]}])",
                "/blocks/A/0/call: argument 1 of GameController.DiamondUse: integer -1000 is "
                "below zero"},
        BadCase{"UnknownCallType", R"("A": [{"call": "Nobody.Does", "args": []}])",
                "/blocks/A/0/call: unknown type \"Nobody\""},
        BadCase{"UnknownMethod", R"("A": [{"call": "CurrencyController.Steal", "args": [0]}])",
                "/blocks/A/0/call: CurrencyController has no bindable method \"Steal\""},
        BadCase{"WrongArgumentCount",
                R"("A": [{"call": "CurrencyController.GetBalance", "args": [0, 1]}])",
                "/blocks/A/0/call: CurrencyController.GetBalance takes no 2 argument(s)"},
        BadCase{
            "WrongArgumentType",
            R"("A": [{"call": "CurrencyController.GetBalance", "args": ["coins"]}])",
            "/blocks/A/0/call: argument 1 of CurrencyController.GetBalance: expected an integer, "
            "found text"},
        BadCase{"UndeclaredResult",
                R"("A": [{"call": "CurrencyController.GetBalance", "args": [0], "result": "r"}])",
                "/blocks/A/0/result: variable \"r\" is not declared"},
        BadCase{
            "ResultOfAMethodAnsweringNothing",
            R"("A": [{"call": "CurrencyController.SetBalance", "args": [0, 5], "result": "n"}])",
            "/blocks/A/0/result: CurrencyController.SetBalance answers nothing to put in "
            "\"n\""},
        BadCase{
            "AnIntegerResultIntoAText",
            R"("A": [{"call": "CurrencyController.GetBalance", "args": [0], "result": "name"}])",
            "/blocks/A/0/result: CurrencyController.GetBalance answers an integer; variable "
            "\"name\" holds a text"},
        BadCase{"ATextResultIntoAnInteger",
                R"("A": [{"call": "Probe.Echo", "args": ["hi"], "result": "n"}])",
                "/blocks/A/0/result: Probe.Echo answers a text; variable \"n\" holds an integer"},
        BadCase{
            "ATrueOrFalseResultIntoAText",
            R"("A": [{"call": "CurrencyController.DebitBalance", "args": [0, 1], "result": "name"}])",
            "/blocks/A/0/result: CurrencyController.DebitBalance answers true or false; "
            "variable \"name\" holds a text"},
        BadCase{"SceneNotInTheBuildList", R"("A": [{"load": "secretRoom"}])",
                "/blocks/A/0/load: scene \"secretRoom\" is not in the build list"},
        BadCase{"MissingSprite", R"("A": [{"show": "characters/ghost", "slot": "left"}])",
                "/blocks/A/0/show: no sprite \"characters/ghost\""},
        BadCase{"MissingSayPicture",
                R"("A": [{"say": "x", "picture": "characters/ghost", "slot": "left"}])",
                "/blocks/A/0/picture: no sprite \"characters/ghost\""},
        BadCase{"UnknownSlot", R"("A": [{"hide": "top"}])", "/blocks/A/0/slot: expected a slot"},
        BadCase{"UnknownDressStyle",
                R"("A": [{"show": "player/smile", "slot": "left", "dress": "tuxedo"}])",
                "/blocks/A/0/dress: expected one of casual, jersey, home, school"},
        BadCase{"DressOnACastPicture",
                R"("A": [{"show": "characters/rini/smile", "slot": "right", "dress": "home"}])",
                "/blocks/A/0/dress: \"dress\" goes with the player character"},
        BadCase{"PrefWithoutKey", R"("A": [{"pref": "set", "value": 1}])",
                "/blocks/A/0/key: expected the saved key's name"},
        BadCase{"NegativeWait", R"("A": [{"wait": -1}])",
                "/blocks/A/0/wait: expected seconds of game time"},
        BadCase{"EmptyBlock", R"("A": [{"end": true}], "B": [])",
                "/blocks/B: block \"B\" has no commands"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoryValidation, TheFileItselfIsChecked) {
    struct FileCase {
        std::string json;
        std::string finding;
    };
    for (const FileCase& c : {
             FileCase{R"({"start": "A", "blocks": {"A": [{"end": true}]}, "title": "x"})",
                      "/title: unknown field \"title\""},
             FileCase{R"({"start": "B", "blocks": {"A": [{"end": true}]}})",
                      "/start: no block \"B\""},
             FileCase{R"({"blocks": {"A": [{"end": true}]}})",
                      "/start: expected the name of the block"},
             FileCase{R"({"start": "A", "blocks": {}})",
                      "/blocks: expected an object of named blocks"},
             FileCase{R"({"start": "A", "dressStyle": "formal", "blocks": {"A": [{"end": true}]}})",
                      "/dressStyle: expected one of casual, jersey, home, school"},
             FileCase{
                 R"({"start": "A", "variables": {"x": 1.5}, "blocks": {"A": [{"end": true}]}})",
                 "/variables/x: a variable starts as an integer or a text"},
             FileCase{
                 R"({"start": "A", "variables": {"a b": 1}, "blocks": {"A": [{"end": true}]}})",
                 "/variables/a b: a variable name is letters"},
             FileCase{
                 R"({"start": "A", "variables": {"Lang": 1}, "blocks": {"A": [{"end": true}]}})",
                 "/variables/Lang: \"Lang\" is the language, a text"},
         }) {
        std::vector<std::string> findings;
        EXPECT_EQ(ParseStory(c.json, &findings), nullptr) << c.json;
        // Reading findings[0] of an empty list is undefined, so the test stops here if nothing was
        // reported.
        ASSERT_FALSE(findings.empty()) << c.json;
        // Only the first finding is looked at, unlike in the table above, so the fault a row is
        // about must be reported first.
        EXPECT_NE(findings[0].find(c.finding), std::string::npos) << findings[0];
    }
}

TEST(StoryValidation, EveryProblemOfAFileIsReportedNotOnlyTheFirst) {
    std::vector<std::string> findings;
    ParseStory(
        R"({"start": "A", "blocks": {"A": [{"jump": "X"}, {"load": "nowhere"}], "B": [{"sing": 1}]}})",
        &findings);
    // The three faults are the jump to X, the scene nowhere and the command sing. They lie in two
    // blocks, so the parser has to go on after a bad command and into the next block.
    EXPECT_EQ(findings.size(), 3u);
}

TEST(StoryValidation, BlockNamesWithSlashesAreEscapedInPointers) {
    std::vector<std::string> findings;
    ParseStory(R"({"start": "a/b", "blocks": {"a/b": [{"jump": "none"}]}})", &findings);
    ASSERT_EQ(findings.size(), 1u);
    // A slash separates the steps of a JSON pointer, so one inside a name is written ~1: block a/b
    // gives a~1b. Left as it is, it would read as block a with a member b.
    EXPECT_NE(findings[0].find("/blocks/a~1b/0/jump"), std::string::npos) << findings[0];
}

// Both an integer and a true or false answer may go into the integer paid, while the text answer
// goes into who. Lang is not in the JSON's variables, yet the story holds it with the start value
// id.
TEST(StoryValidation, AGoodStoryKeepsItsSettingsAndDeclaresLang) {
    auto story = ParseStory(R"({"episode": 4, "dressStyle": "school", "wardrobe": true,
        "variables": {"paid": 0, "who": "x"}, "start": "A",
        "blocks": {"A": [{"call": "CurrencyController.GetBalance", "args": [0], "result": "paid"},
                         {"call": "CurrencyController.DebitBalance", "args": [0, 1], "result": "paid"},
                         {"call": "Probe.Echo", "args": ["hi"], "result": "who"}, {"end": true}]}})");
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->episode, 4);
    EXPECT_EQ(story->dressStyle, "school");
    EXPECT_TRUE(story->wardrobe);
    EXPECT_EQ(story->variables.at("Lang").AsString(), "id");
    EXPECT_NE(story->blocks[0].commands[0].Get<op::Call>().method, nullptr);
}

} // namespace
} // namespace story_test

namespace story_test {
namespace {

// Thirty nested pairs must still parse, and 100000 must be turned down by a depth limit; a parser
// that calls itself for each parenthesis could otherwise run out of stack.
TEST(StoryConditions, DeepNestingIsRefusedNotRecursedWithoutEnd) {
    // Serves twice: its types check the condition and its values decide it. With n at 1, n == 1 is
    // true however many parentheses surround it.
    Variables declared{{"n", engine::Value(1)}};
    Condition c;
    std::string why;
    EXPECT_TRUE(
        ParseCondition(std::string(30, '(') + "n == 1" + std::string(30, ')'), declared, c, why))
        << why;
    EXPECT_TRUE(Evaluate(c, declared));
    EXPECT_FALSE(ParseCondition(std::string(100000, '(') + "n == 1", declared, c, why));
    // The long text never closes its parentheses, so it would be refused in any case. The message
    // shows that depth was the reason.
    EXPECT_NE(why.find("nested more than"), std::string::npos) << why;
}

} // namespace
} // namespace story_test

namespace story_test {
namespace {

TEST(StoryValidation, ABlockNameGivenTwiceStopsTheFile) {
    // The process id keeps test processes running at the same time from writing and removing each
    // other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("kisah-story-twice-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ParseFile opens it.
    std::ofstream(file) << R"({"start": "Opening", "blocks": {
        "Opening": [{"jump": "Next"}], "Next": [{"end": true}], "Opening": [{"end": true}]}})";
    FakeEnvironment env;
    std::vector<Finding> findings;
    // The path on disk and the path for messages are separate arguments: the finding below shows
    // the second, not the temporary one.
    EXPECT_EQ(StoryParser::ParseFile(file.string(), "scene1", "content/stories/scene1.json", env,
                                     findings),
              nullptr);
    // Removed before the assertion that can end the test early, so a failure there leaves no file
    // behind.
    std::filesystem::remove(file);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].text, "content/stories/scene1.json: /blocks/Opening: the key "
                                "\"Opening\" is given twice in this object");
}

} // namespace
} // namespace story_test
