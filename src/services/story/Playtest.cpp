#include "services/story/Playtest.h"

#include "engine/Reflection.h"
#include "services/story/HeadlessStory.h"
#include "services/story/StoryRunner.h"

#include <random>
#include <set>

namespace services::story {
namespace {

// One run: a fresh store, a coin and a diamond balance, a language, and choices, all from
// the run's own seed.
struct RunOutcome {
    std::string ending;
    std::vector<std::string> errors;
};

RunOutcome PlayOnce(const std::shared_ptr<const Story>& story, std::uint64_t seed,
                    std::vector<bool>& reached) {
    std::mt19937_64 rng(seed);
    MemoryStoryHost host;
    const int balances[2] = {static_cast<int>(rng() % 201), static_cast<int>(rng() % 201)};
    host.answer = [&](const Command& call, std::span<const engine::Value> args) {
        const engine::MethodInfo* callee = call.Get<op::Call>().method;
        const std::string method = callee ? callee->name : std::string();
        if (method == "GetBalance" && args.size() == 1 && args[0].IsInt()) {
            const auto index = args[0].AsInt();
            return engine::CallResult{
                true, engine::Value(index == 1 ? balances[1] : balances[0]), {}};
        }
        // Anything else that answers (a payment, a check) succeeds or is refused at random.
        return engine::CallResult{true, engine::Value(static_cast<int>(rng() % 2)), {}};
    };
    RecordingView view;
    StoryRunner runner(story, host, view);
    runner.onBlock = [&](const Block& block) {
        reached[static_cast<std::size_t>(&block - story->blocks.data())] = true;
    };
    runner.SetVariable("Lang", engine::Value(rng() % 2 ? "en" : "id"));
    runner.Start(story->start);
    int interactions = 0;
    while (runner.IsRunning() && ++interactions <= Playtest::maxInteractions &&
           runner.CommandsRun() <= Playtest::maxCommands) {
        switch (runner.GetState()) {
        case StoryRunner::State::Saying:
            runner.LineDone();
            break;
        case StoryRunner::State::Choosing:
            runner.Choose(static_cast<std::size_t>(rng() % runner.CurrentChoices().size()));
            break;
        case StoryRunner::State::Waiting:
            runner.Tick(3600);
            break;
        default:
            break;
        }
    }
    RunOutcome outcome;
    outcome.errors = host.errors;
    for (const std::string& warning : host.warnings) {
        outcome.errors.push_back(warning); // a dead end strands the player: a failure here
    }
    if (runner.IsRunning()) {
        outcome.errors.push_back(story->file + ": the story did not end after " +
                                 std::to_string(Playtest::maxInteractions) +
                                 " lines and choices or " + std::to_string(Playtest::maxCommands) +
                                 " commands (block \"" + runner.CurrentBlock() + "\")");
    }
    const std::string where = " (block " + runner.CurrentBlock() + ")";
    switch (runner.GetState()) {
    case StoryRunner::State::Left:
        outcome.ending =
            "load " + (host.loads.empty() ? std::string("?") : host.loads.back()) + where;
        break;
    case StoryRunner::State::Ended:
        outcome.ending = "end" + where;
        break;
    case StoryRunner::State::Failed:
        outcome.ending = "failed" + where;
        break;
    default:
        outcome.ending = "unfinished" + where;
        break;
    }
    return outcome;
}

} // namespace

PlaytestReport Playtest::Run(const std::shared_ptr<const Story>& story, int runs,
                             std::uint64_t seed) {
    PlaytestReport report;
    report.story = story->name;
    report.runs = runs;
    std::vector<bool> reached(story->blocks.size(), false);
    std::set<std::string> seen;
    for (int r = 0; r < runs; ++r) {
        const std::uint64_t runSeed = seed + static_cast<std::uint64_t>(r);
        RunOutcome outcome = PlayOnce(story, runSeed, reached);
        ++report.endings[outcome.ending];
        for (std::string& line : outcome.errors) {
            if (report.failures.size() < 20 && seen.insert(line).second) {
                report.failures.push_back({runSeed, std::move(line)});
            }
        }
    }
    for (std::size_t b = 0; b < reached.size(); ++b) {
        if (!reached[b]) {
            report.neverReached.push_back(story->blocks[b].name);
        }
    }
    return report;
}

void Playtest::Print(const PlaytestReport& report, std::ostream& out) {
    out << report.story << ": " << report.runs << " runs\n";
    for (const auto& [ending, count] : report.endings) {
        out << "  ending " << ending << ": " << count << "\n";
    }
    if (report.neverReached.empty()) {
        out << "  every block reached\n";
    } else {
        out << "  never reached:";
        for (const auto& name : report.neverReached) {
            out << " " << name;
        }
        out << "\n";
    }
    for (const auto& failure : report.failures) {
        out << "  error (seed " << failure.seed << "): " << failure.line << "\n";
    }
}

} // namespace services::story
