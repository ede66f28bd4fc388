// The story checks of `kisah --check`: one small story per probable mistake, each caught,
// and a well-made story that draws none.
#include "services/story/StoryLint.h"

#include "StoryFixture.h"
#include "services/story/StoryCast.h"

#include <gtest/gtest.h>

namespace story_test {
namespace {

// Episode 0 of a made-up game: success records 7, a game over 0 to 6; Raka and Rini speak;
// CoinUse charges its argument; the panels hold 40 characters, a button 24.
struct LintSetup {
    // Builds the cast first, then the context that refers to it. The cast must draw no finding of
    // its own, or the cases would be judged against a faulty one. "Mama" has an empty picture
    // list: she may speak, but only without a picture.
    LintSetup() {
        FakeEnvironment env;
        std::vector<Finding> findings;
        cast.Read(engine::Value::ParseJson(R"({"speakers": {"Raka": {"pictures": ["player/*"]},
                  "Rini": {"pictures": ["characters/rini/*"]}, "Mama": {"pictures": []}}})"),
                  "content/cast.json", env, findings);
        EXPECT_TRUE(findings.empty());
        context.episodeOfName = 0;
        context.levels = LevelRule{0, 7, 6};
        // Points at the member beside it, so a LintSetup must stay where it was made and outlive
        // the check; a copy's context would still point at the first one's cast.
        context.cast = &cast;
        // Gives the price of a paid command and nothing for any other, including calls of other
        // methods. The price is the first argument, read without looking at the count, so each
        // CoinUse in these stories must have one: "args": [10] gives 10.
        context.priceOf = [](const Command& command) -> std::optional<int> {
            const auto* call = command.Find<op::Call>();
            if (!call || call->callName != "GameController.CoinUse") {
                return std::nullopt;
            }
            return static_cast<int>(call->arguments[0].value.AsInt());
        };
        // An empty result means that the text fits. Length stands in for measuring the real panel:
        // "This English line is far too long to fit the panel" has 50 characters and is refused,
        // as 40 is the most allowed.
        context.sayFit = [](const std::string& text) {
            return text.size() > 40 ? std::string("too long for the say panel") : std::string();
        };
        // The same rule for a button: "Buy iced tea: 10 coins" has 22 characters and fits,
        // "Pilihan yang amat sangat panjang" has 32 and does not.
        context.choiceFit = [](const std::string& text) {
            return text.size() > 24 ? std::string("too long for its button") : std::string();
        };
    }
    StoryCast cast;
    StoryCheckContext context;
};

// Parses and checks one story and returns all findings as text, one to a line, each led by "parse:
// ", "error: " or "warning: ". An empty string therefore means that neither the parser nor the
// checks had anything to say.
std::string Lint(const std::string& json) {
    std::vector<std::string> parseFindings;
    auto story = ParseStory(json, &parseFindings);
    std::string all;
    for (const auto& f : parseFindings) {
        all += "parse: " + f + "\n";
    }
    // Without a story there is nothing to check, so the parser's findings are the whole answer and
    // show up in the failing test's message.
    if (!story) {
        return all;
    }
    LintSetup setup;
    std::vector<Finding> findings;
    StoryLint::Check(*story, setup.context, findings);
    for (const Finding& f : findings) {
        all += (f.level == Finding::Level::Error ? "error: " : "warning: ") + f.text + "\n";
    }
    return all;
}

// The endings every case shares: "Win" records 7, "Lose" 3.
const std::string endings =
    R"("Win": [{"set": "level", "value": 7}, {"pref": "set", "key": "CurrScoreLevel", "var": "level"},
               {"load": "gameSuccess"}],
       "Lose": [{"set": "level", "value": 3}, {"pref": "set", "key": "CurrScoreLevel", "var": "level"},
                {"load": "gameOver"}])";

// A story of episode 0 starting at "A", with `variables` (besides "level") and `blocks`.
std::string StoryOf(const std::string& blocks, const std::string& variables = "") {
    // Adds the two shared endings after `blocks`, so `blocks` must hold at least one block and no
    // trailing comma; `variables` likewise brings no comma of its own. "level" is declared here
    // because both endings set it. A story that leads to only one of the endings leaves the other
    // unreached, which draws a finding of its own.
    return R"({"episode": 0, "variables": {"Lang": "id", "level": 0)" +
           (variables.empty() ? "" : ", " + variables) + R"(}, "start": "A", "blocks": {)" +
           blocks + ", " + endings + "}}";
}

// One say command with both languages and no speaker, so it can't touch the cast checks. The texts
// go into the JSON unescaped and must contain no quotes.
std::string Say(const std::string& id, const std::string& en) {
    return R"({"say": {"id": ")" + id + R"(", "en": ")" + en + R"("}})";
}

// A menu on to "Win" (or `to`) and "Lose" with `first` as the first choice's text.
std::string WinOrLose(const std::string& first = R"({"id": "Ya", "en": "Yes"})",
                      const std::string& to = "Win") {
    // One menu command to place in a block's list. `first` is JSON, either an object with both
    // languages or a quoted string, while `to` is a bare block name. The second choice leads to
    // "Lose", so a block that ends with this menu has a way to the game over and, with the default
    // `to`, to success as well.
    return R"({"menu": [{"text": )" + first + R"(, "goto": ")" + to +
           R"("}, {"text": {"id": "Tidak", "en": "No"}, "goto": "Lose"}]})";
}

// The counterpart of the table below: it comes close to many of the mistakes and makes none. The
// loop back to "A" has lines and a choice in it, the checkpoint key ends in this episode's 0, both
// texts of the paid choice show the 10, and a refused payment returns to "A" instead of losing.
// "hi" starts at 0 but is read from a saved key, so "hi > 100" must count as possible. A check
// that becomes too strict fails here first.
TEST(StoryLint, AWellMadeStoryDrawsNoFinding) {
    const std::string story = StoryOf(
        R"("A": [{"set": "level", "value": 2},
                 {"pref": "set", "key": "CurrBlockName", "value": "A"},
                 {"pref": "set", "key": "SkipIntroBlock0", "value": "A"},
                 {"pref": "get", "key": "HiScoreLevel", "var": "hi", "default": 0},
                 {"if": "hi > 100", "then": "Veteran"},
                 {"say": {"id": "Halo, apa kabar?", "en": "Hello, how are you?"}, "who": "Rini",
                  "picture": "characters/rini/smile", "slot": "right"},
                 {"say": {"id": "Baik!", "en": "Fine!"}, "who": "Raka"},
                 {"set": "tries", "add": 1},
                 {"menu": [{"text": {"id": "Beli es teh: 10 koin", "en": "Buy iced tea: 10 coins"}, "goto": "Buy"},
                           {"text": {"id": "Lagi", "en": "Again"}, "goto": "A", "if": "tries < 3"},
                           {"text": {"id": "Pergi", "en": "Leave"}, "goto": "Lose"}]}],
           "Veteran": [{"say": {"id": "Kamu lagi!", "en": "You again!"}, "who": "Mama"}, {"jump": "Win"}],
           "Buy": [{"call": "GameController.CoinUse", "args": [10], "result": "paid"},
                   {"if": "paid == 1", "then": "Win", "else": "A"}])",
        R"("hi": 0, "paid": 0, "tries": 0)");
    // Compared with the empty string, so even a single warning fails the test.
    EXPECT_EQ(Lint(story), "");
}

// One mistake and the finding it must draw. `finding` begins with the place in the story as a path
// of names and positions from 0, so "/blocks/A/0/menu/1" is the second choice of the menu that
// opens block "A".
struct LintCase {
    const char* name;
    std::string story;
    std::string finding; // expected among the findings, after the file's name
};

class StoryLintCatches : public ::testing::TestWithParam<LintCase> {};

TEST_P(StoryLintCatches, EachMistake) {
    const LintCase& c = GetParam();
    const std::string all = Lint(c.story);
    // Only the start of the finding has to match, and others may stand beside it, since one
    // mistake can draw several. The level is not compared: a case passes whether its finding is an
    // error or a warning. On a failure the whole list is printed.
    EXPECT_NE(all.find("content/stories/scene1.json: " + c.finding), std::string::npos) << all;
}

// The checks follow values along the story. In "BranchNeverTaken" mood starts at 0 and is raised
// once, so it is 1 at the condition and "mood > 5" can't hold. In "TwoChoicesOnePlace" the block
// "On" does nothing but jump to "Win", so choices 1 and 2 end alike; the message counts choices
// from 1, the path from 0. In "PriceNotShown" the English text has the 10 and only the Indonesian
// lacks it, so each language is checked by itself. A new case should hold one mistake and be
// otherwise well made.
INSTANTIATE_TEST_SUITE_P(
    Table, StoryLintCatches,
    ::testing::Values(
        LintCase{"NeverReached", StoryOf(R"("A": [)" + WinOrLose() + R"(], "B": [{"jump": "A"}])"),
                 "/blocks/B: block \"B\" is never reached from \"A\""},
        LintCase{"DeadEnd", StoryOf(R"("A": [{"jump": "B"}], "B": [)" + Say("Hai", "Hi") + "]"),
                 "/blocks/B: block \"B\" ends without end, load or jump"},
        LintCase{"SilentCycle",
                 StoryOf(R"("A": [{"jump": "B"}], "B": [{"show": "player/smile", "slot": "left"},
                                  {"jump": "A"}])"),
                 "/blocks/A: blocks \"A\", \"B\" reach each other with no line and no choice"},
        LintCase{"NoEnglish",
                 StoryOf(R"("A": [{"say": "Hanya bahasa kita"}, )" + WinOrLose() + "]"),
                 "/blocks/A/0/say: \"Hanya bahasa kita\" has no English form"},
        LintCase{"EmptyEnglish",
                 StoryOf(R"("A": [)" + Say("Apa kabar", "") + ", " + WinOrLose() + "]"),
                 "/blocks/A/0/say/en: the English form is empty"},
        LintCase{"EnglishCopiesIndonesian",
                 StoryOf(R"("A": [)" + Say("Ayo pulang sekarang", "Ayo pulang sekarang") + ", " +
                         WinOrLose() + "]"),
                 "/blocks/A/0/say/en: the English form copies the Indonesian"},
        LintCase{"LineTooLong",
                 StoryOf(R"("A": [)" +
                         Say("Pendek", "This English line is far too long to fit the panel") +
                         ", " + WinOrLose() + "]"),
                 "/blocks/A/0/say/en: too long for the say panel"},
        LintCase{"ChoiceTooLong",
                 StoryOf(R"("A": [)" +
                         WinOrLose(R"({"id": "Pilihan yang amat sangat panjang", "en": "Yes"})") +
                         "]"),
                 "/blocks/A/0/menu/0/text/id: too long for its button"},
        LintCase{"ChoiceNeverShown",
                 StoryOf(R"("A": [{"set": "mood", "value": 1}, {"menu": [
                           {"text": {"id": "Ya", "en": "Yes"}, "goto": "Win", "if": "mood == 2"},
                           {"text": {"id": "Tidak", "en": "No"}, "goto": "Lose"}]}])",
                         R"("mood": 0)"),
                 "/blocks/A/1/menu/0/if: the condition is never true here"},
        LintCase{"BranchNeverTaken",
                 StoryOf(R"("A": [{"set": "mood", "add": 1}, {"if": "mood > 5", "then": "Win"},
                                  {"jump": "Lose"}])",
                         R"("mood": 0)"),
                 "/blocks/A/1/if: the condition is never true here"},
        LintCase{"MenuNeverEnabled",
                 StoryOf(R"("A": [{"menu": [
                           {"text": {"id": "Ya", "en": "Yes"}, "goto": "Win", "if": "mood == 1"},
                           {"text": {"id": "Tidak", "en": "No"}, "goto": "Lose", "if": "mood == 2"}]}])",
                         R"("mood": 0)"),
                 "/blocks/A/0/menu: no choice of this menu can ever be enabled"},
        LintCase{
            "SetNeverRead",
            StoryOf(R"("A": [{"set": "mood", "value": 1}, )" + WinOrLose() + "]", R"("mood": 0)"),
            "/variables/mood: variable \"mood\" is set but never read"},
        LintCase{"DeclaredNeverUsed", StoryOf(R"("A": [)" + WinOrLose() + "]", R"("mood": 0)"),
                 "/variables/mood: variable \"mood\" is declared and never used"},
        LintCase{"CheckpointOfAnotherEpisode",
                 StoryOf(R"("A": [{"pref": "set", "key": "SkipIntroBlock3", "value": "A"}, )" +
                         WinOrLose() + "]"),
                 "/blocks/A/0/key: a checkpoint under \"SkipIntroBlock3\": this is episode 0"},
        LintCase{"CheckpointNamesNoBlock",
                 StoryOf(R"("A": [{"pref": "set", "key": "CurrBlockName", "value": "Nowhere"}, )" +
                         WinOrLose() + "]"),
                 "/blocks/A/0/value: a checkpoint names a block; \"Nowhere\" is none"},
        LintCase{"EpisodeNotOfTheSceneName",
                 R"({"episode": 4, "variables": {"level": 0}, "start": "A", "blocks": {"A": [)" +
                     WinOrLose() + "], " + endings + "}}",
                 "/episode: is 4, the scene name \"scene1\" gives 0"},
        LintCase{
            "SuccessRecordsTooLittle", StoryOf(R"("A": [{"set": "level", "value": 5},
                                  {"pref": "set", "key": "CurrScoreLevel", "var": "level"},
                                  {"load": "gameSuccess"}])"),
            "/blocks/A/2/load: \"gameSuccess\" here may record level 5; this episode's success "
            "records 7"},
        LintCase{"GameOverOpensTheNextEpisode",
                 StoryOf(R"("A": [{"pref": "set", "key": "CurrScoreLevel", "value": 9},
                                  {"load": "gameOver"}])"),
                 "/blocks/A/1/load: \"gameOver\" here may record level 9; this episode's game over "
                 "records 0 to 6"},
        LintCase{
            "EndingRecordsNoLevel",
            StoryOf(R"("A": [{"menu": [{"text": {"id": "Ya", "en": "Yes"}, "goto": "Win"},
                                  {"text": {"id": "Tidak", "en": "No"}, "goto": "Quit"}]}],
                           "Quit": [{"load": "gameOver"}])"),
            "/blocks/Quit/0/load: a way to \"gameOver\" writes no level to \"CurrScoreLevel\""},
        LintCase{
            "SpeakerNotInTheCast",
            StoryOf(R"("A": [{"say": {"id": "Halo semua", "en": "Hello all"}, "who": "Ujang"}, )" +
                    WinOrLose() + "]"),
            "/blocks/A/0/who: speaker \"Ujang\" is not in the cast"},
        LintCase{"AnotherSpeakersPicture",
                 StoryOf(R"("A": [{"say": {"id": "Halo semua", "en": "Hello all"}, "who": "Rini",
                                   "picture": "player/smile", "slot": "right"}, )" +
                         WinOrLose() + "]"),
                 "/blocks/A/0/picture: \"Rini\" speaks with \"Raka\"'s picture \"player/smile\""},
        LintCase{"TwoChoicesOnePlace",
                 StoryOf(R"("A": [{"menu": [{"text": {"id": "Ya", "en": "Yes"}, "goto": "Win"},
                                  {"text": {"id": "Tentu", "en": "Sure"}, "goto": "On"},
                                  {"text": {"id": "Tidak", "en": "No"}, "goto": "Lose"}]}],
                           "On": [{"jump": "Win"}])"),
                 "/blocks/A/0/menu/1: choices 1 and 2 both lead to \"Win\" with nothing different"},
        LintCase{
            "RefusalOnlyLoses",
            StoryOf(
                R"("A": [)" +
                    WinOrLose(R"({"id": "Beli: 10 koin", "en": "Buy: 10 coins"})", "Buy") +
                    R"(], "Buy": [{"call": "GameController.CoinUse", "args": [10], "result": "paid"},
                                  {"if": "paid == 1", "then": "Win", "else": "Lose"}])",
                R"("paid": 0)"),
            "/blocks/A/0/menu/0: a refused payment here leads only to a game over"},
        LintCase{
            "PriceNotShown",
            StoryOf(
                R"("A": [)" +
                    WinOrLose(R"({"id": "Beli es teh", "en": "Buy iced tea: 10 coins"})", "Buy") +
                    R"(], "Buy": [{"call": "GameController.CoinUse", "args": [10], "result": "paid"},
                                  {"if": "paid == 1", "then": "Win", "else": "A"}])",
                R"("paid": 0)"),
            "/blocks/A/0/menu/0/text: a paid choice (10) whose text does not show its price"},
        LintCase{"NoGameOverEnding",
                 R"({"episode": 0, "variables": {"level": 0}, "start": "A", "blocks": {"A": [
                      {"set": "level", "value": 7}, {"pref": "set", "key": "CurrScoreLevel", "var": "level"},
                      {"load": "gameSuccess"}]}})",
                 "/blocks: the story has no \"gameOver\" ending"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case breaks the cast file in one way, from the outermost value inwards: no object at all,
// an unknown field, a speaker that is a bare list, a picture that doesn't exist, a picture that
// isn't a string. "characters/rini/smil" has no star, so it has to name a sprite exactly, and the
// fake set has only "characters/rini/smile".
TEST(StoryCast, TheCastFileIsCheckedWhenRead) {
    FakeEnvironment env;
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "content/cast.json: /speakers: expected an object of speakers"},
        {R"({"speakers": {}, "extras": 1})", "content/cast.json: /extras: unknown field"},
        {R"({"speakers": {"Rini": ["characters/rini/*"]}})",
         "content/cast.json: /speakers/Rini: a speaker is {\"pictures\""},
        {R"({"speakers": {"Rini": {"pictures": ["characters/rini/smil"]}}})",
         "content/cast.json: /speakers/Rini/pictures/0: no sprite \"characters/rini/smil\""},
        {R"({"speakers": {"Rini": {"pictures": [3]}}})",
         "content/cast.json: /speakers/Rini/pictures/0: expected a sprite name"},
    };
    for (const auto& [json, want] : cases) {
        // A new cast and list in every round, so that no case sees the findings of the one before.
        StoryCast cast;
        std::vector<Finding> findings;
        // Read must both return false and say why; a refusal without a finding would leave the
        // author of the file with no hint.
        EXPECT_FALSE(cast.Read(engine::Value::ParseJson(json), "content/cast.json", env, findings));
        ASSERT_FALSE(findings.empty()) << json;
        // Only the first finding is compared, so the expected mistake has to be reported before
        // any that follow from it.
        EXPECT_NE(findings[0].text.find(want), std::string::npos) << findings[0].text;
    }
}

// Block "A" raises n to 1, 2 and 3; the condition sends it back at 1 and 2, and at 3 it falls
// through to the jump to "Win". The loop shows nothing but ends, unlike the table's "SilentCycle",
// whose two blocks jump to each other without a condition.
TEST(StoryLint, ACountedLoopWithoutLinesIsAWarningNotAnError) {
    const std::string all = Lint(
        StoryOf(R"("A": [{"set": "n", "add": 1}, {"if": "n < 3", "then": "A"}, {"jump": "Win"}])",
                R"("n": 0)"));
    // The level is part of the expected text here, which the table's cases leave open, and so is
    // the closing explanation that belongs to a counted loop.
    EXPECT_NE(all.find("warning: content/stories/scene1.json: /blocks/A: blocks \"A\" reach each "
                       "other with no line and no choice on the way: the story screen stays "
                       "empty while they count"),
              std::string::npos)
        << all;
}

} // namespace
} // namespace story_test
