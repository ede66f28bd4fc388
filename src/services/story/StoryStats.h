#pragma once
// The figures of a story for writers (`kisah --stats`): what it holds (blocks, lines, words in
// each language, menus, choices, endings of each kind, paid choices) and how it plays over
// random plays (lines and choices a play, their mean and range, the longest run of lines
// between two choices). Plain text as a table with a total row, or JSON for tools.

#include "services/story/Story.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace services::story {

struct StoryStats {
    std::string story;
    int blocks = 0;
    int lines = 0;
    int wordsId = 0;
    int wordsEn = 0;
    int menus = 0;
    int options = 0;
    int paidChoices = 0;
    std::map<std::string, int> endings; // "gameSuccess", "gameOver", "end", ... -> commands
    // Over the plays:
    int plays = 0;
    int longestRun = 0; // most lines between two choices (or the start or the end)
    double meanLines = 0;
    double meanChoices = 0;
    int fewestLines = 0, mostLines = 0;
    int fewestChoices = 0, mostChoices = 0;

    // The sums of a set of stories; over plays, the mean of the means and the widest range.
    static StoryStats Total(const std::vector<StoryStats>& all);
};

class StoryStatistics {
public:
    // Whether a call takes a payment (a choice whose block pays first is a paid choice).
    using IsPayment = std::function<bool(const Command& call)>;

    // Play p of `plays` uses seed + p, as the playtester's runs do.
    static StoryStats Measure(const std::shared_ptr<const Story>& story, int plays,
                              std::uint64_t seed, const IsPayment& isPayment);
    static void PrintTable(const std::vector<StoryStats>& stories, std::ostream& out);
    static void PrintJson(const std::vector<StoryStats>& stories, std::ostream& out);
};

} // namespace services::story
