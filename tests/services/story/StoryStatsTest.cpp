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
    // A quarter of the plays pay and get the extra line: enough to measure by.
    EXPECT_EQ(s.successFrom, SuccessSource::Random);
    EXPECT_GT(s.successPlays, 20);
    EXPECT_DOUBLE_EQ(s.medianSuccessLines, 3);
    EXPECT_EQ(s.mostSuccessLines, 3);
    EXPECT_DOUBLE_EQ(s.medianSuccessChoices, 1);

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
    const engine::Value* toSuccess = read.Find("stories")->Items().at(0).Find("toSuccess");
    ASSERT_TRUE(toSuccess) << json.str();
    EXPECT_EQ(toSuccess->Find("from")->AsString(), "random");
    EXPECT_EQ(toSuccess->Find("lines")->Find("max")->AsInt(), 3);
}

// `stages` menus in a row, each after two lines, with `fatal` options that end the play
// after one line and one that goes on; the last goes on to a line and the success ending.
// The way to success is 2 * stages + 1 lines and `stages` choices, whatever the seed.
std::string Gauntlet(int stages, int fatal) {
    std::string blocks;
    for (int i = 0; i < stages; ++i) {
        const std::string next = i + 1 < stages ? "S" + std::to_string(i + 1) : "Win";
        blocks += "\"S" + std::to_string(i) + "\": [{\"say\": \"Satu\"}, {\"say\": \"Dua\"}, " +
                  "{\"menu\": [";
        for (int f = 0; f < fatal; ++f) {
            blocks += "{\"text\": \"Salah\", \"goto\": \"Lose\"}, ";
        }
        blocks += "{\"text\": \"Benar\", \"goto\": \"" + next + "\"}]}], ";
    }
    return R"({"start": "S0", "blocks": {)" + blocks +
           R"("Win": [{"say": "Yes!"}, {"load": "gameSuccess"}],
               "Lose": [{"say": "Aduh."}, {"load": "gameOver"}]}})";
}

TEST(StoryStats, MeasuresThePlayToSuccessWhereRandomPlaysRarelyGetThere) {
    // A long way round or a short one to the same ending, behind two fatal menus.
    const std::string fatal = R"({"text": "Salah", "goto": "Lose"}, )";
    std::string fatalFive;
    for (int i = 0; i < 5; ++i) {
        fatalFive += fatal;
    }
    const std::string twoWays = R"({"start": "A", "blocks": {
      "A": [{"say": "Mulai"}, {"menu": [)" +
                                fatalFive + R"({"text": "Benar", "goto": "B"}]}],
      "B": [{"menu": [)" + fatalFive +
                                R"({"text": "Pendek", "goto": "Win"},
                      {"text": "Panjang", "goto": "Long"}]}],
      "Long": [{"say": "Satu"}, {"say": "Dua"}, {"say": "Tiga"}, {"jump": "Win"}],
      "Win": [{"say": "Yes!"}, {"load": "gameSuccess"}],
      "Lose": [{"say": "Aduh."}, {"load": "gameOver"}]}})";
    struct Case {
        const char* name;
        std::string json;
        SuccessSource from;
        int fewestLines, mostLines, fewestChoices, mostChoices;
    };
    const Case cases[] = {
        {"a fair coin: random plays", Gauntlet(1, 1), SuccessSource::Random, 3, 3, 1, 1},
        {"six fatal menus: walks", Gauntlet(6, 2), SuccessSource::Guided, 13, 13, 6, 6},
        {"two ways behind fatal menus: walks", twoWays, SuccessSource::Guided, 2, 5, 2, 2},
        {"no success ending", R"({"start": "A", "blocks": {
           "A": [{"say": "Aduh."}, {"load": "gameOver"}]}})",
         SuccessSource::None, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseStory(c.json);
        ASSERT_TRUE(parsed);
        const StoryStats s = StoryStatistics::Measure(parsed, 200, 1, CoinUse());
        EXPECT_EQ(s.successFrom, c.from);
        EXPECT_EQ(s.successPlays > 0, c.from != SuccessSource::None);
        EXPECT_EQ(s.fewestSuccessLines, c.fewestLines);
        EXPECT_EQ(s.mostSuccessLines, c.mostLines);
        EXPECT_EQ(s.fewestSuccessChoices, c.fewestChoices);
        EXPECT_EQ(s.mostSuccessChoices, c.mostChoices);
        EXPECT_GE(s.medianSuccessLines, c.fewestLines);
        EXPECT_LE(s.medianSuccessLines, c.mostLines);
    }

    // Where random plays mostly die early, their mean says little of the way to success.
    const StoryStats gauntlet = StoryStatistics::Measure(ParseStory(Gauntlet(6, 2)), 200, 1, {});
    EXPECT_LT(gauntlet.meanLines, 6);
    EXPECT_DOUBLE_EQ(gauntlet.medianSuccessLines, 13);

    // The total: the median of the stories' medians, over the stories that get there.
    const StoryStats coin = StoryStatistics::Measure(ParseStory(Gauntlet(1, 1)), 200, 1, {});
    const StoryStats never = StoryStatistics::Measure(ParseStory(cases[3].json), 200, 1, {});
    const StoryStats total = StoryStats::Total({coin, gauntlet, never});
    EXPECT_EQ(total.successFrom, SuccessSource::Mixed);
    EXPECT_DOUBLE_EQ(total.medianSuccessLines, 8);
    EXPECT_EQ(total.fewestSuccessLines, 3);
    EXPECT_EQ(total.mostSuccessLines, 13);
    EXPECT_EQ(total.successPlays, coin.successPlays + gauntlet.successPlays);

    std::ostringstream table;
    StoryStatistics::PrintTable({coin, never}, table);
    EXPECT_NE(table.str().find("3 (3-3)"), std::string::npos) << table.str();
    EXPECT_NE(table.str().find(" random"), std::string::npos) << table.str();
    std::ostringstream json;
    StoryStatistics::PrintJson({never}, json);
    const engine::Value read = engine::Value::ParseJson(json.str());
    EXPECT_EQ(read.Find("stories")->Items().at(0).Find("toSuccess")->Find("from")->AsString(),
              "none");
}

} // namespace
} // namespace story_test
