/*
 * Measures stories in two ways: by counting what their blocks contain, and by playing them many
 * times without a screen. Each play drives a StoryRunner from its own seed, so the same story,
 * seed and number of plays give the same picks and answers. When too few random plays reach the
 * success ending, the plays are repeated with a guide made of the blocks that can still lead
 * there. The results of each story go into one record, which can be summed into a total and
 * printed as a table or as JSON.
 */
#include "services/story/StoryStats.h"

#include "engine/Reflection.h"
#include "services/story/HeadlessStory.h"
#include "services/story/StoryRunner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <unordered_set>

namespace services::story {
namespace {

// Words: runs of letters or digits ("Nggak", "10", "don't" is one).
int Words(std::string_view text) {
    int words = 0;
    bool inWord = false;
    for (unsigned char c : text) {
        // Bytes from 0x80 up are the parts of multi-byte UTF-8 characters; counting them as word
        // parts keeps an accented letter from splitting its word. The unsigned type matters
        // because isalnum is undefined for negative values.
        const bool part = std::isalnum(c) || c >= 0x80 || c == '\'';
        words += part && !inWord;
        inWord = part;
    }
    return words;
}

void CountText(const StoryText& text, StoryStats& stats) {
    stats.wordsId += Words(text.id);
    // A text without English counts its id words here too, so the two totals cover the same texts.
    stats.wordsEn += Words(text.hasEnglish ? text.en : text.id);
}

// Looks for a payment call that runs before the player sees anything or the story moves elsewhere.
// A set followed by a payment counts; a line followed by a payment does not. Branches are not
// followed: the scan carries on as if the condition were false. A missing target or an unset
// isPayment gives false.
bool PaysFirst(const Story& story, std::string_view target,
               const StoryStatistics::IsPayment& isPayment) {
    const Block* block = story.FindBlock(target);
    if (!block || !isPayment) {
        return false;
    }
    for (const Command& c : block->commands) {
        if (c.Is<op::Say>() || c.Is<op::Menu>() || c.Is<op::Jump>() || c.Is<op::Load>() ||
            c.Is<op::End>()) {
            return false;
        }
        if (c.Is<op::Call>() && isPayment(c)) {
            return true;
        }
    }
    return false;
}

// The one scene whose load counts as success, both for the guide and for judging a finished play.
constexpr std::string_view successScene = "gameSuccess";

using BlockSet = std::unordered_set<std::string_view>;

// Whether running `block` can get to the success ending, given the blocks known to: it loads
// the ending, or goes (by a jump, a branch or one of its menu's options) to one that can.
bool CanSucceed(const Block& block, const BlockSet& known) {
    // Commands are taken in order, and the first one that surely leaves the block decides;
    // whatever stands after it cannot run.
    for (const Command& c : block.commands) {
        if (const auto* load = c.Find<op::Load>()) {
            return load->scene == successScene;
        }
        if (const auto* jump = c.Find<op::Jump>()) {
            return known.contains(jump->target);
        }
        if (const auto* branch = c.Find<op::If>()) {
            if (known.contains(branch->target) ||
                (!branch->elseTarget.empty() && known.contains(branch->elseTarget))) {
                return true;
            }
            if (!branch->elseTarget.empty()) {
                return false;
            }
            continue; // no else: a false condition carries on in this block
        }
        if (const auto* menu = c.Find<op::Menu>()) {
            // An option counts even if its own condition might hide it in a real play.
            return std::any_of(menu->choices.begin(), menu->choices.end(),
                               [&](const Choice& choice) { return known.contains(choice.target); });
        }
        if (c.Is<op::End>()) {
            return false;
        }
    }
    // The block runs out, which ends the story without loading a scene.
    return false;
}

// The blocks from which some choices can still reach the success ending. Conditions are not
// judged: a branch either way counts, so a walk may still miss the ending.
BlockSet LeadToSuccess(const Story& story) {
    // Holds views of the block names, so the story must outlive the set.
    BlockSet known;
    // Repeats until a pass adds nothing. With A jumping to B, B jumping to C and C loading the
    // ending, pass 1 adds C, pass 2 adds B, pass 3 adds A and pass 4 finds nothing new. Names are
    // only ever added, so it must finish, and blocks that merely circle among themselves stay out.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Block& block : story.blocks) {
            if (!known.contains(block.name) && CanSucceed(block, known)) {
                known.insert(block.name);
                grew = true;
            }
        }
    }
    return known;
}

struct Play {
    int lines = 0;
    int choices = 0;
    // The most lines shown with no menu in between; a wait does not break the run.
    int longestRun = 0;
    bool success = false; // ended by loading the success ending
};

// The option a play picks from the menu on screen: any at random, or, when guided, one at
// random of those that can still lead to success (any when none can).
std::size_t Pick(const StoryRunner& runner, std::mt19937_64& rng, const BlockSet* guide) {
    // Must not be 0, since a remainder by 0 is undefined. That holds while the runner is choosing,
    // because it fails a menu with no enabled option instead of showing it.
    const std::size_t shown = runner.CurrentChoices().size();
    if (guide) {
        std::vector<std::size_t> good;
        for (std::size_t i = 0; i < shown; ++i) {
            if (guide->contains(runner.CurrentChoiceTarget(i))) {
                good.push_back(i);
            }
        }
        if (!good.empty()) {
            return good[rng() % good.size()];
        }
    }
    // The C++ standard fixes the numbers this engine gives but not those of its distributions, so
    // a plain remainder makes the same pick on every platform. Guided or not, one pick uses up one
    // random number.
    return static_cast<std::size_t>(rng() % shown);
}

// One play: a language, balances and the answers of calls, and the choices, all from the
// play's own seed.
Play PlayOnce(const std::shared_ptr<const Story>& story, std::uint64_t seed,
              const BlockSet* guide = nullptr) {
    std::mt19937_64 rng(seed);
    MemoryStoryHost host;
    // Each call succeeds and answers 0 or 1. The answers come from the same random stream as the
    // choices, so an added or removed draw anywhere shifts all that follow it in the play.
    host.answer = [&](const Command&, std::span<const engine::Value>) {
        return engine::CallResult{true, engine::Value(static_cast<int>(rng() % 2)), {}};
    };
    RecordingView view;
    StoryRunner runner(story, host, view);
    // Set before Start, which keeps the variables and at once runs up to the first stop, perhaps
    // past conditions on the language. A story that declares no such text refuses the value and
    // plays on without it.
    runner.SetVariable("Lang", engine::Value(rng() % 2 ? "en" : "id"));
    // If the start block does not exist the runner stays idle, the loop below is skipped and the
    // play counts as 0 lines and 0 choices.
    runner.Start(story->start);
    Play play;
    int run = 0;
    // One step is one answer to the runner. The limit ends a play that goes round through lines or
    // menus for ever; its lines and choices so far still count, but it is no success.
    for (int steps = 0; runner.IsRunning() && steps < 20000; ++steps) {
        switch (runner.GetState()) {
        case StoryRunner::State::Saying:
            ++play.lines;
            // With 3 lines, a menu and 5 lines, the run goes 1 to 3, back to 0 and then up to 5,
            // so 5 is kept.
            play.longestRun = std::max(play.longestRun, ++run);
            runner.LineDone();
            break;
        case StoryRunner::State::Choosing:
            ++play.choices;
            run = 0;
            runner.Choose(Pick(runner, rng, guide));
            break;
        case StoryRunner::State::Waiting:
            // Ends any wait of up to an hour in one step; a wait of 7200 seconds takes two.
            runner.Tick(3600);
            break;
        default:
            break;
        }
    }
    // Other scenes, such as a lost game, also leave the runner in Left, so the last scene loaded
    // has to be checked as well.
    play.success = runner.GetState() == StoryRunner::State::Left && !host.loads.empty() &&
                   host.loads.back() == successScene;
    return play;
}

// Takes a copy, so sorting leaves the caller's list in order. An even count averages the two
// middle values: 30 and 31 give 30.5. An empty list gives 0.
template <class T> double Median(std::vector<T> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// The list must not be empty: the smallest and largest are read straight from it. Both callers in
// Measure check this first.
void SetSuccess(StoryStats& stats, SuccessSource from, const std::vector<Play>& plays) {
    stats.successFrom = from;
    stats.successPlays = static_cast<int>(plays.size());
    std::vector<int> lines;
    std::vector<int> choices;
    for (const Play& play : plays) {
        lines.push_back(play.lines);
        choices.push_back(play.choices);
    }
    stats.medianSuccessLines = Median(lines);
    stats.medianSuccessChoices = Median(choices);
    stats.fewestSuccessLines = *std::min_element(lines.begin(), lines.end());
    stats.mostSuccessLines = *std::max_element(lines.begin(), lines.end());
    stats.fewestSuccessChoices = *std::min_element(choices.begin(), choices.end());
    stats.mostSuccessChoices = *std::max_element(choices.begin(), choices.end());
}

// "31 (26-40)", or "30.5 (26-40)" for a median between two plays; "-" when no play counts.
std::string MedianRange(int plays, double median, int low, int high) {
    if (plays == 0) {
        return "-";
    }
    // snprintf cuts a longer text to fit and still closes it with a zero byte.
    char text[64];
    // A whole median prints without a decimal. One between two values takes the other form, with
    // one decimal place.
    if (median == static_cast<int>(median)) {
        std::snprintf(text, sizeof text, "%d (%d-%d)", static_cast<int>(median), low, high);
    } else {
        std::snprintf(text, sizeof text, "%.1f (%d-%d)", median, low, high);
    }
    return text;
}

std::string Range(double mean, int low, int high) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%d-%d)", mean, low, high);
    return text;
}

nlohmann::json ToJson(const StoryStats& s) {
    // The library turns a braced list of pairs that each begin with a string into an object, so
    // the nesting of the braces is the shape of the output. When "from" is "none", no play reached
    // success and the other "toSuccess" figures say nothing.
    return nlohmann::json{
        {"story", s.story},
        {"blocks", s.blocks},
        {"lines", s.lines},
        {"words", {{"id", s.wordsId}, {"en", s.wordsEn}}},
        {"menus", s.menus},
        {"options", s.options},
        {"endings", s.endings},
        {"paidChoices", s.paidChoices},
        {"longestRunOfLines", s.longestRun},
        {"plays", s.plays},
        {"linesPerPlay", {{"mean", s.meanLines}, {"min", s.fewestLines}, {"max", s.mostLines}}},
        {"choicesPerPlay",
         {{"mean", s.meanChoices}, {"min", s.fewestChoices}, {"max", s.mostChoices}}},
        {"toSuccess",
         {{"from", SuccessSourceName(s.successFrom)},
          {"plays", s.successPlays},
          {"lines",
           {{"median", s.medianSuccessLines},
            {"min", s.fewestSuccessLines},
            {"max", s.mostSuccessLines}}},
          {"choices",
           {{"median", s.medianSuccessChoices},
            {"min", s.fewestSuccessChoices},
            {"max", s.mostSuccessChoices}}}}},
    };
}

// An ending the story does not have is missing from the map and reads as 0.
int Ending(const StoryStats& s, const char* kind) {
    auto it = s.endings.find(kind);
    return it == s.endings.end() ? 0 : it->second;
}

} // namespace

const char* SuccessSourceName(SuccessSource source) {
    switch (source) {
    case SuccessSource::Random:
        return "random";
    case SuccessSource::Guided:
        return "guided";
    case SuccessSource::Mixed:
        return "mixed";
    case SuccessSource::None:
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration.
        break;
    }
    return "none";
}

// Counts are summed, while minimums, maximums and means are combined across stories. The success
// figures take a second pass, because stories without a success must not enter them.
StoryStats StoryStats::Total(const std::vector<StoryStats>& all) {
    StoryStats total;
    total.story = "total";
    // Marks the first story, whose minimums are taken as they are; compared with the total's
    // starting value, a higher minimum could be lost.
    bool first = true;
    for (const StoryStats& s : all) {
        total.blocks += s.blocks;
        total.lines += s.lines;
        total.wordsId += s.wordsId;
        total.wordsEn += s.wordsEn;
        total.menus += s.menus;
        total.options += s.options;
        total.paidChoices += s.paidChoices;
        for (const auto& [kind, count] : s.endings) {
            total.endings[kind] += count;
        }
        total.plays += s.plays;
        total.longestRun = std::max(total.longestRun, s.longestRun);
        // A mean of the stories' means, each story weighing the same however many plays it had: 20
        // and 40 give 30. Dividing inside the loop means an empty list divides nothing.
        total.meanLines += s.meanLines / static_cast<double>(all.size());
        total.meanChoices += s.meanChoices / static_cast<double>(all.size());
        total.fewestLines = first ? s.fewestLines : std::min(total.fewestLines, s.fewestLines);
        total.mostLines = std::max(total.mostLines, s.mostLines);
        total.fewestChoices =
            first ? s.fewestChoices : std::min(total.fewestChoices, s.fewestChoices);
        total.mostChoices = std::max(total.mostChoices, s.mostChoices);
        first = false;
    }
    std::vector<double> lines;
    std::vector<double> choices;
    for (const StoryStats& s : all) {
        if (s.successFrom == SuccessSource::None) {
            continue;
        }
        // The first story with a success sets the source, and a different one turns it into Mixed,
        // which then stays: random, guided, random ends as mixed.
        total.successFrom =
            total.successFrom == SuccessSource::None || total.successFrom == s.successFrom
                ? s.successFrom
                : SuccessSource::Mixed;
        // An empty list marks the first story with a success, for lines and for choices alike. The
        // medians must therefore be added at the end of the pass, after both minimums are taken.
        total.fewestSuccessLines = lines.empty()
                                       ? s.fewestSuccessLines
                                       : std::min(total.fewestSuccessLines, s.fewestSuccessLines);
        total.mostSuccessLines = std::max(total.mostSuccessLines, s.mostSuccessLines);
        total.fewestSuccessChoices =
            lines.empty() ? s.fewestSuccessChoices
                          : std::min(total.fewestSuccessChoices, s.fewestSuccessChoices);
        total.mostSuccessChoices = std::max(total.mostSuccessChoices, s.mostSuccessChoices);
        total.successPlays += s.successPlays;
        lines.push_back(s.medianSuccessLines);
        choices.push_back(s.medianSuccessChoices);
    }
    // The median of the stories' medians, not of all their plays, since the records hold no single
    // plays.
    total.medianSuccessLines = Median(lines);
    total.medianSuccessChoices = Median(choices);
    return total;
}

// Counts the commands of every block first, whether or not a play can reach it, and then runs the
// plays. The means and ranges come from the random plays alone; guided ones feed only the success
// figures.
StoryStats StoryStatistics::Measure(const std::shared_ptr<const Story>& story, int plays,
                                    std::uint64_t seed, const IsPayment& isPayment) {
    StoryStats stats;
    stats.story = story->name;
    stats.blocks = static_cast<int>(story->blocks.size());
    for (const Block& block : story->blocks) {
        for (const Command& c : block.commands) {
            if (const auto* say = c.Find<op::Say>()) {
                ++stats.lines;
                CountText(say->text, stats);
            } else if (const auto* menu = c.Find<op::Menu>()) {
                ++stats.menus;
                for (const Choice& choice : menu->choices) {
                    ++stats.options;
                    CountText(choice.text, stats);
                    // Adds 1 for an option whose target block pays before anything else is shown.
                    stats.paidChoices += PaysFirst(*story, choice.target, isPayment);
                }
            } else if (const auto* load = c.Find<op::Load>()) {
                // Counts the places in the story that load each scene, not how often plays arrive
                // there.
                ++stats.endings[std::string(load->scene)];
            } else if (c.Is<op::End>()) {
                ++stats.endings["end"];
            }
        }
    }
    // A negative number of plays is taken as 0, which leaves just the counts above.
    stats.plays = std::max(plays, 0);
    long long lines = 0;
    long long choices = 0;
    std::vector<Play> successes;
    for (int p = 0; p < stats.plays; ++p) {
        // Play p depends on seed + p alone, so asking for more plays repeats the earlier ones and
        // adds to them.
        const Play play = PlayOnce(story, seed + static_cast<std::uint64_t>(p));
        if (play.success) {
            successes.push_back(play);
        }
        lines += play.lines;
        choices += play.choices;
        stats.longestRun = std::max(stats.longestRun, play.longestRun);
        // The first play sets the minimum; later ones can only lower it.
        stats.fewestLines = p == 0 ? play.lines : std::min(stats.fewestLines, play.lines);
        stats.mostLines = std::max(stats.mostLines, play.lines);
        stats.fewestChoices = p == 0 ? play.choices : std::min(stats.fewestChoices, play.choices);
        stats.mostChoices = std::max(stats.mostChoices, play.choices);
    }
    if (stats.plays > 0) {
        stats.meanLines = static_cast<double>(lines) / stats.plays;
        stats.meanChoices = static_cast<double>(choices) / stats.plays;
    }
    // Random plays are enough when at least a tenth succeed: 10 of 100 pass, 9 of 100 do not.
    // Multiplying keeps this in whole numbers. The second test matters with 0 plays, where 0 >= 0
    // holds but there is nothing to summarise.
    if (successes.size() * 10 >= static_cast<std::size_t>(stats.plays) && !successes.empty()) {
        SetSuccess(stats, SuccessSource::Random, successes);
        return stats;
    }
    // Too few random plays get there (a random player takes the fatal options often): walk
    // to it instead, as many times, with the same seeds.
    const BlockSet guide = LeadToSuccess(*story);
    std::vector<Play> walks;
    for (int p = 0; p < stats.plays; ++p) {
        const Play walk = PlayOnce(story, seed + static_cast<std::uint64_t>(p), &guide);
        if (walk.success) {
            walks.push_back(walk);
        }
    }
    // Guided successes replace the few random ones instead of mixing with them. The random ones
    // serve only if no walk got there, and with neither the success source is left unset.
    if (!walks.empty()) {
        SetSuccess(stats, SuccessSource::Guided, walks);
    } else if (!successes.empty()) {
        SetSuccess(stats, SuccessSource::Random, successes);
    }
    return stats;
}

void StoryStatistics::PrintTable(const std::vector<StoryStats>& stories, std::ostream& out) {
    char row[512];
    // The widths here must match those of the row format below, or the headings drift away from
    // their columns.
    std::snprintf(row, sizeof row,
                  "%-12s %6s %6s %8s %8s %5s %7s %7s %8s %5s %4s %7s  %-18s %-18s %-18s %-18s "
                  "%s\n",
                  "story", "blocks", "lines", "words id", "words en", "menus", "options", "success",
                  "gameOver", "other", "paid", "longest", "lines a play", "choices a play",
                  "lines to success", "choices to success", "success plays");
    out << row;
    // The total row goes onto a copy, so the caller's list stays as it was.
    std::vector<StoryStats> rows = stories;
    rows.push_back(StoryStats::Total(stories));
    for (const StoryStats& s : rows) {
        int other = 0;
        for (const auto& [kind, count] : s.endings) {
            // Everything without a column of its own, plain ends included: 2 loads of gameSuccess,
            // 3 of gameOver and 1 end make other 1.
            other += kind == "gameSuccess" || kind == "gameOver" ? 0 : count;
        }
        const std::string from =
            s.successFrom == SuccessSource::None
                ? "-"
                : std::to_string(s.successPlays) + " " + SuccessSourceName(s.successFrom);
        // The strings made inside this call live until it has finished, so their c_str pointers
        // stay valid while the row is written. The arguments must keep the order of the headings.
        std::snprintf(
            row, sizeof row,
            "%-12s %6d %6d %8d %8d %5d %7d %7d %8d %5d %4d %7d  %-18s %-18s %-18s %-18s %s\n",
            s.story.c_str(), s.blocks, s.lines, s.wordsId, s.wordsEn, s.menus, s.options,
            Ending(s, "gameSuccess"), Ending(s, "gameOver"), other, s.paidChoices, s.longestRun,
            Range(s.meanLines, s.fewestLines, s.mostLines).c_str(),
            Range(s.meanChoices, s.fewestChoices, s.mostChoices).c_str(),
            MedianRange(s.successPlays, s.medianSuccessLines, s.fewestSuccessLines,
                        s.mostSuccessLines)
                .c_str(),
            MedianRange(s.successPlays, s.medianSuccessChoices, s.fewestSuccessChoices,
                        s.mostSuccessChoices)
                .c_str(),
            from.c_str());
        out << row;
    }
}

void StoryStatistics::PrintJson(const std::vector<StoryStats>& stories, std::ostream& out) {
    nlohmann::json all = nlohmann::json::array();
    for (const StoryStats& s : stories) {
        all.push_back(ToJson(s));
    }
    // The library's default object sorts its keys, so they come out in alphabetical order and not
    // as listed in ToJson. The 2 is the indent of each level.
    out << nlohmann::json{{"stories", all}, {"total", ToJson(StoryStats::Total(stories))}}.dump(2)
        << "\n";
}

} // namespace services::story
