#include "services/story/StoryStats.h"

#include "engine/Reflection.h"
#include "services/story/HeadlessStory.h"
#include "services/story/StoryRunner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

namespace services::story {
namespace {

// Words: runs of letters or digits ("Nggak", "10", "don't" is one).
int Words(std::string_view text) {
    int words = 0;
    bool inWord = false;
    for (unsigned char c : text) {
        const bool part = std::isalnum(c) || c >= 0x80 || c == '\'';
        words += part && !inWord;
        inWord = part;
    }
    return words;
}

void CountText(const StoryText& text, StoryStats& stats) {
    stats.wordsId += Words(text.id);
    stats.wordsEn += Words(text.hasEnglish ? text.en : text.id);
}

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

struct Play {
    int lines = 0;
    int choices = 0;
    int longestRun = 0;
};

// One random play: a language, balances and the answers of calls, and the choices, all from
// the play's own seed.
Play PlayOnce(const std::shared_ptr<const Story>& story, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    MemoryStoryHost host;
    host.answer = [&](const Command&, std::span<const engine::Value>) {
        return engine::CallResult{true, engine::Value(static_cast<int>(rng() % 2)), {}};
    };
    RecordingView view;
    StoryRunner runner(story, host, view);
    runner.SetVariable("Lang", engine::Value(rng() % 2 ? "en" : "id"));
    runner.Start(story->start);
    Play play;
    int run = 0;
    for (int steps = 0; runner.IsRunning() && steps < 20000; ++steps) {
        switch (runner.GetState()) {
        case StoryRunner::State::Saying:
            ++play.lines;
            play.longestRun = std::max(play.longestRun, ++run);
            runner.LineDone();
            break;
        case StoryRunner::State::Choosing:
            ++play.choices;
            run = 0;
            runner.Choose(static_cast<std::size_t>(rng() % runner.CurrentChoices().size()));
            break;
        case StoryRunner::State::Waiting:
            runner.Tick(3600);
            break;
        default:
            break;
        }
    }
    return play;
}

std::string Range(double mean, int low, int high) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%d-%d)", mean, low, high);
    return text;
}

nlohmann::json ToJson(const StoryStats& s) {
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
    };
}

int Ending(const StoryStats& s, const char* kind) {
    auto it = s.endings.find(kind);
    return it == s.endings.end() ? 0 : it->second;
}

} // namespace

StoryStats StoryStats::Total(const std::vector<StoryStats>& all) {
    StoryStats total;
    total.story = "total";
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
        total.meanLines += s.meanLines / static_cast<double>(all.size());
        total.meanChoices += s.meanChoices / static_cast<double>(all.size());
        total.fewestLines = first ? s.fewestLines : std::min(total.fewestLines, s.fewestLines);
        total.mostLines = std::max(total.mostLines, s.mostLines);
        total.fewestChoices =
            first ? s.fewestChoices : std::min(total.fewestChoices, s.fewestChoices);
        total.mostChoices = std::max(total.mostChoices, s.mostChoices);
        first = false;
    }
    return total;
}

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
                    stats.paidChoices += PaysFirst(*story, choice.target, isPayment);
                }
            } else if (const auto* load = c.Find<op::Load>()) {
                ++stats.endings[std::string(load->scene)];
            } else if (c.Is<op::End>()) {
                ++stats.endings["end"];
            }
        }
    }
    stats.plays = std::max(plays, 0);
    long long lines = 0;
    long long choices = 0;
    for (int p = 0; p < stats.plays; ++p) {
        const Play play = PlayOnce(story, seed + static_cast<std::uint64_t>(p));
        lines += play.lines;
        choices += play.choices;
        stats.longestRun = std::max(stats.longestRun, play.longestRun);
        stats.fewestLines = p == 0 ? play.lines : std::min(stats.fewestLines, play.lines);
        stats.mostLines = std::max(stats.mostLines, play.lines);
        stats.fewestChoices = p == 0 ? play.choices : std::min(stats.fewestChoices, play.choices);
        stats.mostChoices = std::max(stats.mostChoices, play.choices);
    }
    if (stats.plays > 0) {
        stats.meanLines = static_cast<double>(lines) / stats.plays;
        stats.meanChoices = static_cast<double>(choices) / stats.plays;
    }
    return stats;
}

void StoryStatistics::PrintTable(const std::vector<StoryStats>& stories, std::ostream& out) {
    char row[512];
    std::snprintf(row, sizeof row, "%-12s %6s %6s %8s %8s %5s %7s %7s %8s %5s %4s %7s  %-18s %s\n",
                  "story", "blocks", "lines", "words id", "words en", "menus", "options", "success",
                  "gameOver", "other", "paid", "longest", "lines a play", "choices a play");
    out << row;
    std::vector<StoryStats> rows = stories;
    rows.push_back(StoryStats::Total(stories));
    for (const StoryStats& s : rows) {
        int other = 0;
        for (const auto& [kind, count] : s.endings) {
            other += kind == "gameSuccess" || kind == "gameOver" ? 0 : count;
        }
        std::snprintf(row, sizeof row,
                      "%-12s %6d %6d %8d %8d %5d %7d %7d %8d %5d %4d %7d  %-18s %s\n",
                      s.story.c_str(), s.blocks, s.lines, s.wordsId, s.wordsEn, s.menus, s.options,
                      Ending(s, "gameSuccess"), Ending(s, "gameOver"), other, s.paidChoices,
                      s.longestRun, Range(s.meanLines, s.fewestLines, s.mostLines).c_str(),
                      Range(s.meanChoices, s.fewestChoices, s.mostChoices).c_str());
        out << row;
    }
}

void StoryStatistics::PrintJson(const std::vector<StoryStats>& stories, std::ostream& out) {
    nlohmann::json all = nlohmann::json::array();
    for (const StoryStats& s : stories) {
        all.push_back(ToJson(s));
    }
    out << nlohmann::json{{"stories", all}, {"total", ToJson(StoryStats::Total(stories))}}.dump(2)
        << "\n";
}

} // namespace services::story
