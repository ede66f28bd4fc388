#pragma once
// The random playtester: plays a story many times headless, with random choices, random
// balances and both languages, and reports the blocks never reached, the endings reached and
// every error line with the seed that replays it. Run r of a playtest with seed S plays with
// seed S + r, so `--playtest 1 --seed S+r` plays that run again, exactly.

#include "services/story/Story.h"

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace services::story {

struct PlaytestReport {
    std::string story;
    int runs = 0;
    std::vector<std::string> neverReached; // block names, in file order
    std::map<std::string, int> endings;    // "load gameSuccess (block Win)" -> runs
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

    static PlaytestReport Run(const std::shared_ptr<const Story>& story, int runs,
                              std::uint64_t seed);
    static void Print(const PlaytestReport& report, std::ostream& out);
};

} // namespace services::story
