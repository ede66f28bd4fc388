#pragma once
// The rules of the episode map and the status lines, kept free of scenes and stores so that
// they can be read (and tested) on their own.

#include <array>
#include <string>
#include <string_view>

namespace game {

struct EpisodeRules {
    EpisodeRules() = delete;

    // Episodes 0 to 11 are free; from 12 on an episode also needs its "paidWorld_" flag.
    static constexpr int firstPaidEpisode = 12;
    // Unlocking an episode early costs 15 coins, whatever the configuration says.
    static constexpr int unlockPrice = 15;
    // Only episodes 1 to 24 can be bought (the thresholds below).
    static constexpr int firstBuyableEpisode = 1;
    static constexpr int lastBuyableEpisode = 24;
    // The story scenes "scene1" to "scene32" belong to episodes 0 to 31.
    static constexpr int episodeSceneCount = 32;
    static constexpr std::string_view fallbackScene = "scene_zevan";

    // "HiScoreLevel" at which episodes 1 to 24 open by progress.
    static constexpr std::array<int, 24> thresholds{7,   14,  21,  28,  34,  40,  46,  53,
                                                    59,  66,  73,  80,  86,  92,  99,  105,
                                                    112, 119, 126, 132, 139, 146, 153, 159};
    // The status lines count open episodes over the first 23 thresholds only (159 gives 23).
    static constexpr int countedThresholds = 23;

    // The threshold of a buyable episode (1 to 24); 0 for any other index.
    static int ThresholdOf(int episode);
    // "scene1" for 0 ... "scene32" for 31; "scene_zevan" for every other index.
    static std::string SceneOfEpisode(int episode);
    // How many of the counted thresholds a high score reaches.
    static int OpenEpisodesForScore(int hiScore);
};

// What a lockable tile shows.
enum class TileState {
    Open,             // play, no continuation point
    Continue,         // play continues at the saved block; restart offered
    LockedByProgress, // not reached yet; may be bought one episode ahead
    ForSale,          // a paid episode without its flag
};

struct TileInputs {
    int world = 0;
    int subWorld = 0;
    int unlockedWorld = 0;
    int unlockedSubWorld = 0;
    int paidFlag = 0;         // "paidWorld_" + world
    bool hasContinue = false; // "SkipIntroBlock" + world is not empty
};

// A tile is open when its episode is free or paid for and progress has reached it. A tile paid
// for is open whatever progress says: the status lines recount only 23 thresholds, so an
// episode 24 bought for coins would otherwise lock again at the next menu start.
TileState DecideTile(const TileInputs& in);
bool IsOpen(TileState state);

// The words of the status lines in one language.
struct ScoreWords {
    std::string_view prefix; // of the second line
    std::array<std::string_view, 4> stages;

    static const ScoreWords& For(std::string_view langPref); // "en" is English, else Indonesian
};

struct ScoreLines {
    // The stage label of a level from 1 to 159 ("Pacaran 2", "Jomblo"); empty outside.
    static std::string StageLabel(int level, const ScoreWords& words);
    // "Status : " and the high score's label (its number from 160 on, the first stage word at
    // 0 and below).
    static std::string HighLine(int hiScore, const ScoreWords& words);
    // The prefix, " : " and the current score's label (the first stage word outside 1..159).
    static std::string CurrentLine(int currScore, const ScoreWords& words);
};

} // namespace game
