/*
 * Works out from a story's commands what its runs can vary, then plays each run from its own seed
 * and folds the outcomes into one report. Run builds the plan once and shares it among the runs;
 * PlayOnce drives a StoryRunner against an in-memory host until the runner stops or a limit is
 * passed. The runs also share one flag per block, set through the runner's onBlock callback. All
 * the random draws of a run come from a single generator, so their order matters: adding, removing
 * or moving a draw changes what a reported seed replays.
 */
#include "services/story/Playtest.h"

#include "engine/Reflection.h"
#include "services/story/HeadlessStory.h"
#include "services/story/StoryRunner.h"

#include <algorithm>
#include <random>
#include <set>

namespace services::story {
namespace {

// One run: where it starts, what the saved state holds, a coin and a diamond balance, a
// language, and choices, all from the run's own seed.
struct RunOutcome {
    std::string start;
    std::string ending;
    std::vector<std::string> errors;
};

// The prefix test takes in both the bare key and the one with an episode index, such as
// "SkipIntroBlock3".
bool IsResumeKey(std::string_view key) {
    return key == "CurrBlockName" || key.starts_with("SkipIntroBlock");
}

// Walks a condition recursively: a comparison gives its literal operands, other kinds contribute
// only through their parts.
void Literals(const Condition& c, std::set<std::int64_t>& numbers, std::set<std::string>& texts) {
    for (const Operand* o : {&c.left, &c.right}) {
        if (c.kind != Condition::Kind::Compare) {
            break;
        }
        if (o->kind == Operand::Kind::Integer) {
            // The neighbours let a saved value fall on either side of the literal: a comparison
            // with 10 adds 9, 10 and 11.
            numbers.insert({o->number - 1, o->number, o->number + 1});
        } else if (o->kind == Operand::Kind::Text) {
            texts.insert(o->name);
        }
    }
    for (const Condition& part : c.parts) {
        Literals(part, numbers, texts);
    }
}

} // namespace

PlaytestPlan PlaytestPlan::Of(const Story& story) {
    PlaytestPlan plan;
    plan.starts.push_back(story.start);
    // Both sets begin with a value because PlayOnce draws with a modulo by the size of each list,
    // which must not be zero.
    std::set<std::int64_t> numbers{0, 1};
    std::set<std::string> texts{""};
    std::map<std::string, bool, std::less<>> keys; // key -> read into a text variable
    for (const Block& block : story.blocks) {
        for (const Command& c : block.commands) {
            // A checkpoint counts only when a literal text is written and names a block of this
            // story; a key set from a variable is not followed. The search keeps each block once,
            // the start included, so that checkpoints share the runs evenly.
            if (const auto* set = c.Find<op::PrefSet>();
                set && set->hasValue && set->value.IsString() && IsResumeKey(set->key) &&
                story.FindBlock(set->value.AsString()) &&
                std::find(plan.starts.begin(), plan.starts.end(), set->value.AsString()) ==
                    plan.starts.end()) {
                plan.starts.push_back(set->value.AsString());
            } else if (const auto* get = c.Find<op::PrefGet>()) {
                const auto declared = story.variables.find(get->variable);
                // When several commands read the same key, the last in file order decides its
                // type. A variable the story does not declare counts as an integer.
                keys[std::string(get->key)] =
                    declared != story.variables.end() && declared->second.IsString();
            } else if (const auto* branch = c.Find<op::If>()) {
                Literals(*branch->condition, numbers, texts);
            } else if (const auto* menu = c.Find<op::Menu>()) {
                for (const Choice& choice : menu->choices) {
                    Literals(choice.condition, numbers, texts);
                }
            }
        }
    }
    for (const auto& [key, isText] : keys) {
        plan.savedKeys.push_back({key, isText});
    }
    // The sets hand over their values sorted and without duplicates, so an index drawn from a seed
    // means the same value each time while the story is unchanged.
    plan.numbers.assign(numbers.begin(), numbers.end());
    plan.texts.assign(texts.begin(), texts.end());
    return plan;
}

namespace {

// The story and plan are only read; `reached` needs one element per block and only gains true
// values, so it adds up over the runs.
RunOutcome PlayOnce(const std::shared_ptr<const Story>& story, const PlaytestPlan& plan,
                    std::uint64_t seed, std::vector<bool>& reached) {
    std::mt19937_64 rng(seed);
    MemoryStoryHost host;
    // Every other run starts at the start (its choices reach the most); the others start at
    // each checkpoint in turn, as consecutive seeds come.
    const std::size_t checkpoints = plan.starts.size() - 1;
    // With three checkpoints, seeds 1, 3, 5 and 7 take starts 1, 2, 3 and 1 again. The test for no
    // checkpoints comes first, so the modulo never divides by zero.
    const std::string& start = seed % 2 == 0 || checkpoints == 0
                                   ? plan.starts[0]
                                   : plan.starts[1 + (seed / 2) % checkpoints];
    // A quarter of the runs replay an episode already finished: the high score lies above it.
    const bool replay = rng() % 4 == 0;
    if (replay) {
        host.prefs["HiScoreLevel"] = engine::Value(plan.replayHiScore);
    }
    // Half the runs find the keys the story reads saved by earlier episodes, at random.
    if (rng() % 2 == 0) {
        for (const auto& key : plan.savedKeys) {
            // Keeps the high score set above; a random value here could undo the replay.
            if (replay && key.key == "HiScoreLevel") {
                continue;
            }
            if (rng() % 4 == 0) {
                continue; // never saved
            }
            host.prefs[key.key] = key.isText
                                      ? engine::Value(plan.texts[rng() % plan.texts.size()])
                                      : engine::Value(plan.numbers[rng() % plan.numbers.size()]);
        }
    }
    // Each balance lies between 0 and 200. A braced list is evaluated left to right, so the two
    // draws have a fixed order.
    const int balances[2] = {static_cast<int>(rng() % 201), static_cast<int>(rng() % 201)};
    // Balances stay constant through the run: a payment that succeeds takes nothing off.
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
    // The index is the block's distance from the first one, so the runner must pass the story's
    // own block, not a copy. Set before Start, so that blocks entered there count too.
    runner.onBlock = [&](const Block& block) {
        reached[static_cast<std::size_t>(&block - story->blocks.data())] = true;
    };
    runner.SetVariable("Lang", engine::Value(rng() % 2 ? "en" : "id"));
    runner.Start(start);
    int interactions = 0;
    // Both limits are tested between interactions only, so one step may carry the command count
    // past its limit.
    while (runner.IsRunning() && ++interactions <= Playtest::maxInteractions &&
           runner.CommandsRun() <= Playtest::maxCommands) {
        switch (runner.GetState()) {
        case StoryRunner::State::Saying:
            runner.LineDone();
            break;
        case StoryRunner::State::Choosing:
            // Relies on the Choosing state offering at least one choice, as the modulo divides by
            // their number.
            runner.Choose(static_cast<std::size_t>(rng() % runner.CurrentChoices().size()));
            break;
        case StoryRunner::State::Waiting:
            runner.Tick(3600);
            break;
        // A running state not handled above is left alone, and the interaction limit ends the
        // loop.
        default:
            break;
        }
    }
    RunOutcome outcome;
    outcome.start = start == story->start ? start + " (start)" : start + " (checkpoint)";
    if (replay) {
        outcome.start += ", replayed";
    }
    outcome.errors = host.errors;
    for (const std::string& warning : host.warnings) {
        outcome.errors.push_back(warning); // a dead end strands the player: a failure here
    }
    // Still running here means that one of the two limits ended the loop.
    if (runner.IsRunning()) {
        outcome.errors.push_back(story->file + ": the story did not end after " +
                                 std::to_string(Playtest::maxInteractions) +
                                 " lines and choices or " + std::to_string(Playtest::maxCommands) +
                                 " commands (block \"" + runner.CurrentBlock() + "\")");
    }
    // Being part of the ending's text, the block keeps apart two routes that load the same scene.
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

// With `runs` zero or below nothing is played, and every block is reported as never reached.
PlaytestReport Playtest::Run(const std::shared_ptr<const Story>& story, int runs,
                             std::uint64_t seed, int replayHiScore) {
    PlaytestPlan plan = PlaytestPlan::Of(*story);
    plan.replayHiScore = replayHiScore;
    PlaytestReport report;
    report.story = story->name;
    report.runs = runs;
    std::vector<bool> reached(story->blocks.size(), false);
    std::set<std::string> seen;
    for (int r = 0; r < runs; ++r) {
        const std::uint64_t runSeed = seed + static_cast<std::uint64_t>(r);
        RunOutcome outcome = PlayOnce(story, plan, runSeed, reached);
        ++report.endings[outcome.ending];
        ++report.starts[outcome.start];
        for (std::string& line : outcome.errors) {
            // The size is tested first, so once 20 lines are held nothing more is stored. A
            // repeated line keeps the seed of the first run that showed it; the set takes its copy
            // before the line is moved.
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

// Starts and endings print sorted by their text, as the maps hold them; blocks and failures keep
// the order in which Run added them.
void Playtest::Print(const PlaytestReport& report, std::ostream& out) {
    out << report.story << ": " << report.runs << " runs\n";
    for (const auto& [start, count] : report.starts) {
        out << "  from " << start << ": " << count << "\n";
    }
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
