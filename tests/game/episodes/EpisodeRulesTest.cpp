// The rules behind the episode map and the status lines, as tables.
#include "game/episodes/EpisodeRules.h"

#include <gtest/gtest.h>

using game::DecideTile;
using game::EpisodeRules;
using game::ScoreLines;
using game::ScoreWords;
using game::TileInputs;
using game::TileState;

// Checks plain function calls against fixed numbers, with no engine or saved data set up first. A
// score becomes a count of open episodes through thresholds, a tile's state comes from progress,
// payment and a saved point taken together, and a level becomes a stage label that also appears
// inside the status lines. Many cases sit on both sides of a boundary, so moving a limit by one
// fails here.
TEST(EpisodeRules, EachEpisodeHasItsStoryScene) {
    // Episodes count from 0 but scene names from 1, so episode 11 gives scene12. The numbered
    // scenes end at episode 31; 32, negative numbers and far larger ones share one fallback name.
    const std::pair<int, const char*> cases[] = {{0, "scene1"},       {11, "scene12"},
                                                 {31, "scene32"},     {32, "scene_zevan"},
                                                 {-1, "scene_zevan"}, {1000, "scene_zevan"}};
    for (const auto& [episode, scene] : cases) {
        EXPECT_EQ(EpisodeRules::SceneOfEpisode(episode), scene) << "episode " << episode;
    }
}

TEST(EpisodeRules, OnlyEpisodesOneToTwentyFourHaveAThreshold) {
    EXPECT_EQ(EpisodeRules::ThresholdOf(0), 0);
    EXPECT_EQ(EpisodeRules::ThresholdOf(1), 7);
    EXPECT_EQ(EpisodeRules::ThresholdOf(5), 34);
    EXPECT_EQ(EpisodeRules::ThresholdOf(12), 80);
    EXPECT_EQ(EpisodeRules::ThresholdOf(24), 159);
    EXPECT_EQ(EpisodeRules::ThresholdOf(25), 0);
}

TEST(EpisodeRules, OpenEpisodesCountTwentyThreeThresholds) {
    // Reaching a threshold exactly is enough: 6 opens nothing, 7 opens one. Episode 24 has a
    // threshold of 159, yet a score of 159 or 160 still gives 23, because that last threshold is
    // not counted.
    const std::pair<int, int> cases[] = {{-5, 0},   {0, 0},    {6, 0},   {7, 1},    {13, 1},
                                         {14, 2},   {55, 8},   {66, 10}, {100, 15}, {153, 23},
                                         {158, 23}, {159, 23}, {160, 23}};
    for (const auto& [score, open] : cases) {
        EXPECT_EQ(EpisodeRules::OpenEpisodesForScore(score), open) << "score " << score;
    }
}

TEST(EpisodeRules, TileStatesFollowProgressPaymentsAndTheContinuationPoint) {
    struct Case {
        const char* what;
        TileInputs in;
        // For a paid episode the payment decides before progress does: unpaid gives ForSale
        // whether or not it was reached, and paid episode 24 is Open even with unlockedWorld at 0.
        TileState state;
    };
    // world, subWorld, unlockedWorld, unlockedSubWorld, paidFlag, hasContinue
    const Case cases[] = {
        {"first run, first tile", {0, 0, 0, 0, 0, false}, TileState::Open},
        {"first run, second tile of the first group",
         {0, 1, 0, 0, 0, false},
         TileState::LockedByProgress},
        {"first run, next episode", {1, 0, 0, 0, 0, false}, TileState::LockedByProgress},
        {"reached, free", {4, 0, 5, 0, 0, false}, TileState::Open},
        {"reached, with a saved block", {4, 0, 5, 0, 0, true}, TileState::Continue},
        {"the episode progress points at", {5, 0, 5, 0, 0, false}, TileState::Open},
        {"paid episode reached but not paid", {12, 0, 15, 0, 0, false}, TileState::ForSale},
        {"paid episode not reached", {13, 0, 5, 0, 0, false}, TileState::ForSale},
        {"paid episode paid and reached", {12, 0, 15, 0, 1, true}, TileState::Continue},
        {"episode 24 paid, recount says 23", {24, 0, 23, 0, 1, false}, TileState::Open},
        {"episode 24 paid, status lines never shown", {24, 0, 0, 0, 1, false}, TileState::Open},
        {"next season, not paid", {25, 0, 30, 0, 0, false}, TileState::ForSale},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideTile(c.in), c.state) << c.what;
    }
}

TEST(ScoreLines, StageLabelsInBothLanguages) {
    const ScoreWords& id = ScoreWords::For("id");
    const ScoreWords& en = ScoreWords::For("en");
    // Numbering restarts in each stage and its first level carries no number: level 8 is 8 - 6 =
    // 2, level 98 is 98 - 65 = 33, level 159 is 159 - 98 = 61. Levels 0 and 160 lie just outside
    // and give an empty label.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "Pdkt 1", "Approach 1"},
        {6, "Pdkt 6", "Approach 6"},
        {7, "Pacaran", "Relationship"},
        {8, "Pacaran 2", "Relationship 2"},
        {65, "Pacaran 59", "Relationship 59"},
        {66, "Jomblo", "Single"},
        {98, "Jomblo 33", "Single 33"},
        {99, "Jadian", "Relationship"},
        {100, "Jadian 2", "Relationship 2"},
        {159, "Jadian 61", "Relationship 61"},
        {0, "", ""},
        {160, "", ""}};
    for (const auto& [level, indonesian, english] : cases) {
        EXPECT_EQ(ScoreLines::StageLabel(level, id), indonesian) << "level " << level;
        EXPECT_EQ(ScoreLines::StageLabel(level, en), english) << "level " << level;
    }
    // Compares addresses, so an unknown language must return the very same word set as "id", not
    // an equal copy.
    EXPECT_EQ(&ScoreWords::For(""), &id) << "anything but \"en\" is Indonesian";
    EXPECT_EQ(&ScoreWords::For("EN"), &id);
}

TEST(ScoreLines, LinesOutsideTheKnownLevels) {
    const ScoreWords& id = ScoreWords::For("id");
    EXPECT_EQ(ScoreLines::HighLine(0, id), "Status : Pdkt");
    EXPECT_EQ(ScoreLines::HighLine(-3, id), "Status : Pdkt");
    // Above the last level the two lines differ: this one shows the bare number, while CurrentLine
    // falls back to the first stage's name.
    EXPECT_EQ(ScoreLines::HighLine(160, id), "Status : 160");
    EXPECT_EQ(ScoreLines::HighLine(55, id), "Status : Pacaran 49");
    EXPECT_EQ(ScoreLines::CurrentLine(0, id), "BARU SAMPE : Pdkt");
    EXPECT_EQ(ScoreLines::CurrentLine(160, id), "BARU SAMPE : Pdkt");
    EXPECT_EQ(ScoreLines::CurrentLine(36, ScoreWords::For("en")), "STUCK AT : Relationship 30");
}
