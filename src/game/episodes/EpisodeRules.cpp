/*
 * Holds the arithmetic behind the episode map and the status lines. DecideTile weighs payment
 * against progress to give a tile its state, and the threshold functions relate high scores to
 * episodes. StageLabel turns a level into a stage word and step, and HighLine and CurrentLine wrap
 * that label, with their own answers for levels outside its range.
 */
#include "game/episodes/EpisodeRules.h"

namespace game {
namespace {

constexpr int lastLevel = 159;
// The first level of stages 2, 3 and 4; stage 1 starts at level 1.
constexpr std::array<int, 4> stageStarts{1, 7, 66, 99};

const ScoreWords indonesian{"BARU SAMPE", {"Pdkt", "Pacaran", "Jomblo", "Jadian"}};
const ScoreWords english{"STUCK AT", {"Approach", "Relationship", "Single", "Relationship"}};

} // namespace

int EpisodeRules::ThresholdOf(int episode) {
    if (episode < firstBuyableEpisode || episode > lastBuyableEpisode) {
        return 0;
    }
    // Episodes count from 1 and the array from 0, so episode 1 reads index 0 and gives 7.
    return thresholds[static_cast<std::size_t>(episode - 1)];
}

std::string EpisodeRules::SceneOfEpisode(int episode) {
    if (episode >= 0 && episode < episodeSceneCount) {
        return "scene" + std::to_string(episode + 1);
    }
    return std::string(fallbackScene);
}

int EpisodeRules::OpenEpisodesForScore(int hiScore) {
    int open = 0;
    for (int i = 0; i < countedThresholds; ++i) {
        // Reaching a threshold exactly counts: a score of 28 opens 4 episodes, 27 opens 3.
        if (thresholds[static_cast<std::size_t>(i)] <= hiScore) {
            ++open;
        }
    }
    return open;
}

TileState DecideTile(const TileInputs& in) {
    const bool paid = in.world < EpisodeRules::firstPaidEpisode || in.paidFlag != 0;
    // World is compared first and subWorld only within the same world. With 3/2 unlocked, 2/9 and
    // 3/2 are reached but 3/3 is not.
    const bool reached = in.world < in.unlockedWorld ||
                         (in.world == in.unlockedWorld && in.subWorld <= in.unlockedSubWorld);
    if ((paid && reached) || in.paidFlag != 0) {
        return in.hasContinue ? TileState::Continue : TileState::Open;
    }
    // A paid episode without its flag is for sale even when progress has reached it.
    return paid ? TileState::LockedByProgress : TileState::ForSale;
}

bool IsOpen(TileState state) {
    return state == TileState::Open || state == TileState::Continue;
}

const ScoreWords& ScoreWords::For(std::string_view langPref) {
    return langPref == "en" ? english : indonesian;
}

std::string ScoreLines::StageLabel(int level, const ScoreWords& words) {
    if (level < 1 || level > lastLevel) {
        return {};
    }
    std::size_t stage = stageStarts.size() - 1;
    // Searches from the last stage down and must stop by stage 1, as level is at least 1. Level 70
    // skips the start at 99 and stops at 66, giving step 5 and "Jomblo 5".
    while (level < stageStarts[stage]) {
        --stage;
    }
    const std::string word(words.stages[stage]);
    // Stage 1 counts from its first level; the later stages show their word alone there.
    const int step = level - stageStarts[stage] + 1;
    if (stage > 0 && step == 1) {
        return word;
    }
    return word + " " + std::to_string(step);
}

std::string ScoreLines::HighLine(int hiScore, const ScoreWords& words) {
    std::string text;
    if (hiScore >= 1 && hiScore <= lastLevel) {
        text = StageLabel(hiScore, words);
    } else if (hiScore <= 0) {
        // Gives the bare word, whereas level 1 gives "Pdkt 1".
        text = words.stages[0];
    } else {
        text = std::to_string(hiScore);
    }
    return "Status : " + text;
}

std::string ScoreLines::CurrentLine(int currScore, const ScoreWords& words) {
    std::string text = StageLabel(currScore, words);
    // An empty label is StageLabel's sign for a level out of range.
    if (text.empty()) {
        text = words.stages[0];
    }
    return std::string(words.prefix) + " : " + text;
}

} // namespace game
