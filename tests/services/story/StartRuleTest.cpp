/*
 * Runs DecideStart on a small episode 3 story and an in-memory host, and checks both its decision
 * and what it leaves in the saved preferences. Each table row fills the preferences, makes the
 * decision once and compares the block, the detour, the hand-over key and the number of warnings.
 * Together the rows fix the order of the sources: "SkipIntroBlock", then the episode's own
 * "SkipIntroBlock3", then the wardrobe detour, then the story's start. A separate test fixes the
 * exact words of the warning about a stale block.
 */
#include "services/story/StartRule.h"

#include "StoryFixture.h"

#include <gtest/gtest.h>

namespace story_test {
namespace {

// One row of the table: the saved state and the story's wardrobe flag going in, then the expected
// results. `block` is "" in a detour, since no block is chosen yet.
struct StartCase {
    const char* name;
    std::map<std::string, engine::Value, std::less<>> prefs; // before the start
    bool wardrobe;
    bool detour;
    const char* block;
    const char* handOverAfter; // "SkipIntroBlock" afterwards ("-" when never written)
    int warnings;
};

class StartRule : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartRule, PicksTheBlockAndRecordsIt) {
    const StartCase& c = GetParam();
    // Episode 3 makes "SkipIntroBlock3" this story's own key. The three blocks are the valid
    // targets; a row that names "GoneBlock" is therefore stale.
    auto story =
        ParseStory(std::string(R"({"episode": 3, "wardrobe": )") + (c.wardrobe ? "true" : "false") +
                   R"(, "start": "Opening", "blocks": {"Opening": [{"end": true}],
                               "Chapter2": [{"end": true}], "Retry": [{"end": true}]}})");
    MemoryStoryHost host;
    host.prefs = c.prefs;
    const StartDecision d = DecideStart(*story, host);
    EXPECT_EQ(d.detour, c.detour);
    EXPECT_EQ(d.block, c.block);
    // HasPref tells a key that was emptied ("") from one that was never there ("-").
    EXPECT_EQ(host.HasPref("SkipIntroBlock") ? host.GetPrefString("SkipIntroBlock", "?") : "-",
              std::string(c.handOverAfter));
    EXPECT_EQ(static_cast<int>(host.warnings.size()), c.warnings);
    if (c.detour) {
        // The mark that the wardrobe was visited. The row "AfterTheWardrobeItStarts" begins with
        // it set and gets "Opening", so without it the detour would repeat.
        EXPECT_EQ(host.GetPrefInt("SkipIntro", 0), 1);
        // The wardrobe returns to the episode that sent the player, whatever was chosen last.
        EXPECT_EQ(host.GetPrefInt("currentWorld", -1), 3);
        // A detour starts no scene, so none is recorded.
        EXPECT_FALSE(host.HasPref("currentSceneName"));
    } else {
        // "scene1" is the name ParseStory gives every story here.
        EXPECT_EQ(host.GetPrefString("currentSceneName", ""), "scene1");
        EXPECT_EQ(host.GetPrefString("CurrBlockName", ""), c.block);
    }
    EXPECT_GT(host.saves, 0);
}

using P = std::map<std::string, engine::Value, std::less<>>;

// A saved block also passes over the wardrobe: the rows with "Retry" and "Chapter2" have the
// wardrobe on and no "SkipIntro", yet expect no detour, and so does the stale continue.
INSTANTIATE_TEST_SUITE_P(
    Table, StartRule,
    ::testing::Values(
        StartCase{"AFreshStoryStartsAtItsStart", {}, false, false, "Opening", "-", 0},
        StartCase{"TheLoadersHandOverComesFirstAndIsEmptied",
                  P{{"SkipIntroBlock", engine::Value("Retry")},
                    {"SkipIntroBlock3", engine::Value("Chapter2")}},
                  true, false, "Retry", "", 0},
        StartCase{"ContinueFromTheMapUsesThisEpisodesKey",
                  P{{"SkipIntroBlock3", engine::Value("Chapter2")},
                    {"SkipIntroBlock4", engine::Value("Retry")}},
                  true, false, "Chapter2", "-", 0},
        StartCase{"AnEmptyHandOverIsNotHonoured",
                  P{{"SkipIntroBlock", engine::Value("")}, {"SkipIntro", engine::Value(1)}}, true,
                  false, "Opening", "", 0},
        StartCase{"AStoryThatDressesFirstDetoursOnce",
                  P{{"SkipIntro", engine::Value(0)}, {"currentWorld", engine::Value(7)}}, true,
                  true, "", "-", 0},
        StartCase{"AfterTheWardrobeItStarts", P{{"SkipIntro", engine::Value(1)}}, true, false,
                  "Opening", "-", 0},
        StartCase{"AStaleHandOverWarnsAndStartsAtTheStart",
                  P{{"SkipIntroBlock", engine::Value("GoneBlock")}}, false, false, "Opening", "",
                  1},
        StartCase{"AStaleContinueWarnsAndStartsAtTheStart",
                  P{{"SkipIntroBlock3", engine::Value("GoneBlock")}}, true, false, "Opening", "-",
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartRuleWarning, NamesTheStaleBlockAndItsKey) {
    auto story =
        ParseStory(R"({"episode": 3, "start": "Opening", "blocks": {"Opening": [{"end": true}]}})");
    MemoryStoryHost host;
    host.SetPrefString("SkipIntroBlock3", "Bab9");
    DecideStart(*story, host);
    // Stops the test here when there is no warning, as the next line reads the first one.
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings[0],
              "content/stories/scene1.json: saved block \"Bab9\" (from "
              "\"SkipIntroBlock3\") is not in this story; starting at \"Opening\"");
}

} // namespace
} // namespace story_test
