#pragma once
// The random playtester: plays a story many times headless, with random choices, random
// balances and both languages, from the start and from every checkpoint, with saved keys of
// earlier episodes and as a replay of a finished episode, and reports where the runs started,
// the blocks never reached (a failure), each ending (by the block it is reached through) with
// how often, and every error line with the seed that replays it. Run r of a playtest with seed S
// plays with seed S + r, so `--playtest 1 --seed S+r` plays that run again, exactly.

#include "services/story/Story.h"

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace services::story {

// What the runs of a story vary besides the choices: where they start (the start and every
// checkpoint the story writes, with the variables at their initial values as the game resets
// them), the keys the story reads with `pref get` (saved at random from the values its
// conditions compare with, as earlier episodes would have left them) and, for a replay of a
// finished episode, the high score saved above the episode's level.
struct PlaytestPlan {
    std::vector<std::string> starts; // the start first
    struct SavedKey {
        std::string key;
        bool isText = false;
    };
    std::vector<SavedKey> savedKeys;
    std::vector<std::int64_t> numbers; // values tried for a saved integer
    std::vector<std::string> texts;    // and for a saved text
    int replayHiScore = 1000;

    static PlaytestPlan Of(const Story& story);
};

struct PlaytestReport {
    std::string story;
    int runs = 0;
    std::vector<std::string> neverReached; // block names, in file order
    std::map<std::string, int> endings;    // "load gameSuccess (block Win)" -> runs
    std::map<std::string, int> starts;     // "Opening (start)", "Canteen (checkpoint), replayed"
    struct Failure {
        std::uint64_t seed = 0;
        std::string line;
    };
    std::vector<Failure> failures; // the first few distinct error lines
    bool Clean() const { return neverReached.empty() && failures.empty(); }
};

class Playtest {
public:
    // Interactions (lines, choices, waits) after which a run counts as stuck.
    static constexpr int maxInteractions = 20000;
    // Commands after which a run counts as stuck (a loop through lines that never ends).
    static constexpr std::uint64_t maxCommands = 1000000;

    // `replayHiScore` is the high score a replay finds saved: above every level the episode
    // records.
    static PlaytestReport Run(const std::shared_ptr<const Story>& story, int runs,
                              std::uint64_t seed, int replayHiScore = 1000);
    static void Print(const PlaytestReport& report, std::ostream& out);
};

} // namespace services::story
