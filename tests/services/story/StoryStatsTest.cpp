// The figures of `kisah --stats` on a small story whose plays can be counted by hand.
#include "services/story/StoryStats.h"

#include "StoryFixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace story_test {
namespace {

// Two lines, then a choice: a paid way (one more line, a success) or a free one (a game over
// after three lines). A play has 3 or 5 lines and always one choice.
const char* const story = R"({"variables": {"paid": 0}, "start": "A", "blocks": {
  "A": [{"say": {"id": "Halo, Raka!", "en": "Hello, Raka!"}, "who": "Rini"},
        {"say": "Mau es teh?"},
        {"menu": [{"text": {"id": "Beli: 10 koin", "en": "Buy: 10 coins"}, "goto": "Buy"},
                  {"text": {"id": "Tidak", "en": "No"}, "goto": "Walk"}]}],
  "Buy": [{"call": "GameController.CoinUse", "args": [10], "result": "paid"},
          {"if": "paid == 1", "then": "Win", "else": "Walk"}],
  "Win": [{"say": {"id": "Enak!", "en": "Lovely!"}}, {"load": "gameSuccess"}],
  "Walk": [{"say": {"id": "Satu", "en": "One"}}, {"say": {"id": "Dua", "en": "Two"}},
           {"say": {"id": "Tiga", "en": "Three"}}, {"load": "gameOver"}]}})";

StoryStatistics::IsPayment CoinUse() {
    return [](const Command& c) { return c.Get<op::Call>().callName == "GameController.CoinUse"; };
}

TEST(StoryStats, CountsWhatTheStoryHoldsAndHowItPlays) {
    const auto parsed = ParseStory(story);
    ASSERT_TRUE(parsed);
    const StoryStats s = StoryStatistics::Measure(parsed, 200, 1, CoinUse());
    EXPECT_EQ(s.blocks, 4);
    EXPECT_EQ(s.lines, 6);
    EXPECT_EQ(s.wordsId, 2 + 3 + 3 + 1 + 1 + 3); // lines and choices; "10" is a word
    EXPECT_EQ(s.wordsEn, 2 + 3 + 3 + 1 + 1 + 3); // a plain string counts in both
    EXPECT_EQ(s.menus, 1);
    EXPECT_EQ(s.options, 2);
    EXPECT_EQ(s.paidChoices, 1);
    EXPECT_EQ(s.endings, (std::map<std::string, int>{{"gameOver", 1}, {"gameSuccess", 1}}));
    EXPECT_EQ(s.plays, 200);
    EXPECT_EQ(s.fewestLines, 3);
    EXPECT_EQ(s.mostLines, 5);
    EXPECT_GT(s.meanLines, 3);
    EXPECT_LT(s.meanLines, 5);
    EXPECT_EQ(s.fewestChoices, 1);
    EXPECT_EQ(s.mostChoices, 1);
    EXPECT_EQ(s.longestRun, 3); // the three lines after the choice

    const StoryStats total = StoryStats::Total({s, s});
    EXPECT_EQ(total.lines, 12);
    EXPECT_EQ(total.endings.at("gameOver"), 2);
    EXPECT_EQ(total.mostLines, 5);
    EXPECT_DOUBLE_EQ(total.meanLines, s.meanLines);

    std::ostringstream table;
    StoryStatistics::PrintTable({s}, table);
    EXPECT_NE(table.str().find("\ntotal "), std::string::npos) << table.str();
    std::ostringstream json;
    StoryStatistics::PrintJson({s}, json);
    const engine::Value read = engine::Value::ParseJson(json.str());
    ASSERT_TRUE(read.Find("total")) << json.str();
    EXPECT_EQ(read.Find("stories")->Items().at(0).Find("linesPerPlay")->Find("max")->AsInt(), 5);
}

} // namespace
} // namespace story_test
