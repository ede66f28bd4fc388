#pragma once
// The figures of a story for writers (`kisah --stats`): what it holds (blocks, lines, words in
// each language, menus, choices, endings of each kind, paid choices) and how it plays over
// random plays (lines and choices a play, their mean and range, the longest run of lines
// between two choices), and the lines and choices of a play that reaches the success ending.
// Plain text as a table with a total row, or JSON for tools.

#include "services/story/Story.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace services::story {

// Where the figures of a play to success come from. None: no play reached it; Mixed: a total
// over stories of both sources.
enum class SuccessSource { None, Random, Guided, Mixed };
const char* SuccessSourceName(SuccessSource source);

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
    // A play from the start to the success ending: the random plays that get there, or, when
    // too few do, walks that take at each menu only the options that can still lead there.
    SuccessSource successFrom = SuccessSource::None;
    int successPlays = 0; // the plays the figures below are over
    double medianSuccessLines = 0;
    double medianSuccessChoices = 0;
    int fewestSuccessLines = 0, mostSuccessLines = 0;
    int fewestSuccessChoices = 0, mostSuccessChoices = 0;

    // The sums of a set of stories; over plays, the mean of the means and the widest range;
    // to success, the median of the medians of the stories that get there.
    static StoryStats Total(const std::vector<StoryStats>& all);
};

class StoryStatistics {
public:
    // Whether a call takes a payment (a choice whose block pays first is a paid choice).
    using IsPayment = std::function<bool(const Command& call)>;

    // Play p of `plays` uses seed + p, as the playtester's runs do; so does walk p to success
    // when fewer than a tenth of the random plays get there.
    static StoryStats Measure(const std::shared_ptr<const Story>& story, int plays,
                              std::uint64_t seed, const IsPayment& isPayment);
    static void PrintTable(const std::vector<StoryStats>& stories, std::ostream& out);
    static void PrintJson(const std::vector<StoryStats>& stories, std::ostream& out);
};

} // namespace services::story
