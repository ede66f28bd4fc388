// The random playtester reaches what a player reaches only by coming back: a resume at a
// checkpoint (variables at their initial values), keys saved by earlier episodes, and a
// replay with a high score above the episode.
#include "services/story/Playtest.h"

#include "StoryFixture.h"

#include <gtest/gtest.h>

namespace story_test {
namespace {

const char* const comebacks = R"({"variables": {"mood": 0, "flag": 0, "hi": 0}, "start": "A",
  "blocks": {
    "A": [{"set": "mood", "value": 1},
          {"pref": "set", "key": "CurrBlockName", "value": "Mid"},
          {"say": {"id": "Mulai.", "en": "Start."}}, {"jump": "Mid"}],
    "Mid": [{"if": "mood == 0", "then": "Resumed", "else": "Memory"}],
    "Resumed": [{"say": {"id": "Lagi.", "en": "Again."}}, {"jump": "Memory"}],
    "Memory": [{"pref": "get", "key": "s1_flag", "var": "flag", "default": 0},
               {"if": "flag == 3", "then": "Remembered", "else": "Score"}],
    "Remembered": [{"say": {"id": "Ingat?", "en": "Remember?"}}, {"jump": "Score"}],
    "Score": [{"pref": "get", "key": "HiScoreLevel", "var": "hi", "default": 0},
              {"if": "hi > 500", "then": "Replayed", "else": "Win"}],
    "Replayed": [{"say": {"id": "Sudah tamat.", "en": "Finished before."}}, {"jump": "Win"}],
    "Win": [{"load": "gameSuccess"}]}})";

TEST(Playtest, ReachesBlocksBehindCheckpointsSavedKeysAndReplays) {
    const auto story = ParseStory(comebacks);
    ASSERT_TRUE(story);
    const PlaytestReport report = Playtest::Run(story, 80, 1, 600);
    EXPECT_TRUE(report.neverReached.empty()) << testing::PrintToString(report.neverReached);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_GT(report.starts.at("Mid (checkpoint)"), 0);
    EXPECT_GT(report.starts.at("A (start), replayed"), 0);
    // Every ending is named by the block it is reached through.
    EXPECT_EQ(report.endings.size(), 1u);
    EXPECT_EQ(report.endings.begin()->first, "load gameSuccess (block Win)");

    // The plan behind it: the start first, then the checkpoint; the saved keys it reads with
    // the values its conditions compare with.
    const PlaytestPlan plan = PlaytestPlan::Of(*story);
    EXPECT_EQ(plan.starts, (std::vector<std::string>{"A", "Mid"}));
    ASSERT_EQ(plan.savedKeys.size(), 2u);
    EXPECT_NE(std::find(plan.numbers.begin(), plan.numbers.end(), 3), plan.numbers.end());
}

} // namespace
} // namespace story_test
