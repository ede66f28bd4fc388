/*
 * Drives a scenario runner with randomly chosen actions until the time budget is spent or a check
 * fails, then prints the coverage and, on a failure, the seed and step. One round is an action
 * through Act, a comparison with the snapshot from the round before through Check, then a new
 * snapshot and a look at the scene. Most actions go as script lines through Do; button presses and
 * restarts call the runner directly. The random choices share one generator, so adding, removing
 * or reordering a draw changes the run that a seed gives.
 */
#include "app/crawl/Crawler.h"

#include "app/scenario/Runner.h"
#include "app/scenario/Script.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Pointer.h"
#include "game/core/CurrencyController.h"
#include "game/core/PrefKeys.h"
#include "game/shell/GameMaster.h"
#include "game/ui/DialogController.h"
#include "services/prefs/PlainPrefs.h"
#include "services/story/Flowchart.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace app::crawl {
namespace {

using scenario::Command;
using scenario::Failure;
using services::story::StoryRunner;

// High scores that the menu's repair lowers on purpose, and what it lowers them to.
constexpr std::array<std::pair<int, int>, 2> scoreRepairs{{{210, 55}, {193, 36}}};

// The state that Check compares across one step. Balances are indexed by the currency number that
// CurrencyController takes.
struct Snapshot {
    std::array<int, 2> balances{};
    int hiScore = 0;
};

Snapshot Take() {
    Snapshot s;
    for (int i = 0; i < 2; ++i) {
        s.balances[static_cast<std::size_t>(i)] = game::CurrencyController::GetBalance(i);
    }
    s.hiScore = services::PlainPrefs::GetInt(game::PrefKeys::HI_SCORE_LEVEL, 0);
    return s;
}

// Keeps the runner, the options and the stream by reference, so the three must outlive it.
class Crawler {
public:
    Crawler(scenario::Runner& runner, const CrawlOptions& options, std::ostream& out)
        : runner(runner), options(options), out(out), random(options.seed) {
        // The names serve twice: Check refuses an active scene outside them, and Report lists
        // those that were not visited.
        for (const auto& scene : runner.GetEngine().Content().scenes) {
            buildList.insert(scene.name);
        }
    }

    // Gives the exit code from Report: 0 when the time ran out, 1 at a broken rule. The budget is
    // real time and is looked at between steps, so a long step can overrun it, and a faster
    // machine gets further with the same seed.
    int Run() {
        const auto start = std::chrono::steady_clock::now();
        const auto budget = std::chrono::duration<double>(options.seconds);
        Snapshot before = Take();
        // Lines logged while the game was starting are left out of the first check.
        logMark = engine::Log::LastSequence();
        // Counts the scene the game starts in, before an action can leave it.
        Visit();
        while (std::chrono::steady_clock::now() - start < budget) {
            ++step;
            restarted = false;
            // False here means the crawler could not go on (a script line that did not parse, a
            // restart that failed), and failure then holds the reason.
            if (!Act()) {
                return Report("a step that runs: " + failure.expected + ", found " + failure.found);
            }
            std::string broken;
            if (!Check(before, broken)) {
                return Report(broken);
            }
            // Taken anew after a restart too, so the step after it is compared with the restarted
            // game.
            before = Take();
            Visit();
        }
        return Report({});
    }

private:
    scenario::Runner& runner;
    const CrawlOptions& options;
    std::ostream& out;
    std::mt19937_64 random;
    std::set<std::string> buildList;
    std::uint64_t step = 0;
    // Sequence number of the last log line already read; Check moves it forward.
    std::uint64_t logMark = 0;
    std::string lastAction;
    Failure failure;
    // True for the one step that restarted the game. Check then accepts a balance that moved
    // without a logged cause and excuses error lines, but still compares the high score.
    bool restarted = false;
    // Knobs away from their defaults: the errors they cause are provoked, not found.
    bool networkOff = false;
    bool primaryFillOff = false;
    bool secondaryFillOff = false;
    // Checks left in which error lines are excused after a store or failed-show knob. Check reads
    // the counter before lowering it, so 5 covers the step that set it and the four after it.
    int storeTroubleSteps = 0;
    int provokedSteps = 0;
    // Coverage.
    std::map<std::string, int> scenesVisited;
    // Keyed by scene and object path, so the same path in two scenes counts as two buttons.
    std::set<std::string> buttonsPressed;
    std::map<std::string, int> actions;
    int endingsSuccess = 0;
    int endingsGameOver = 0;
    std::string lastScene;

    // A number from 0 to n - 1; n must be at least 1. How the distribution maps the generator's
    // output is up to the standard library, so a seed is tied to the library it ran with.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    // Runs one script line as a step. The count goes under the first word, so "ads finish" and
    // "ads primary fill off" both add to "ads".
    bool Do(const std::string& line) {
        lastAction = line;
        ++actions[line.substr(0, line.find(' '))];
        std::vector<Command> commands;
        std::string error;
        // A bad line is the crawler's own mistake rather than the game's, so it ends the crawl
        // instead of being skipped.
        if (!scenario::ParseScript(line, commands, error) || commands.size() != 1) {
            failure = Failure{"a command", line};
            return false;
        }
        // A command whose moment has not come (no line to tap yet) is a step not taken.
        if (!runner.Execute(commands.front(), failure)) {
            // Comes on top of the count under the command's own word, which therefore includes the
            // attempts that did nothing.
            ++actions["not taken"];
        }
        return true;
    }

    // Counts changes of scene, not steps: ten steps spent in gameOver add one ending. A scene left
    // and entered again within one step is not noticed, since the name is the same at both looks.
    void Visit() {
        const std::string& scene = runner.GetEngine().ActiveScene().name;
        if (scene != lastScene) {
            ++scenesVisited[scene];
            if (scene == "gameSuccess") {
                ++endingsSuccess;
            } else if (scene == "gameOver") {
                ++endingsGameOver;
            }
            lastScene = scene;
        }
    }

    // Buttons a player could press now: active, interactable and on top at their middle.
    std::vector<engine::Button*> ReachableButtons() {
        std::vector<engine::Button*> found;
        engine::Engine& engine = runner.GetEngine();
        engine.ForEachObject([&](engine::Object& object) {
            auto* button = object.GetComponent<engine::Button>();
            if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) {
                return;
            }
            const engine::Vec2 middle = engine::Layout::WorldRect(object).Center();
            if (engine::ui::ButtonAt(engine, middle) == button) {
                found.push_back(button);
            }
        });
        return found;
    }

    // Null when the scene has no flowchart or the flowchart has no runner; Act then goes on to the
    // buttons.
    StoryRunner* Story() {
        auto* flowchart = runner.GetEngine().FindComponent<services::story::Flowchart>();
        return flowchart ? flowchart->Runner() : nullptr;
    }

    bool Press(engine::Button& button) {
        // Built before the click, because the frame below can change the active scene and the name
        // should tell where the press was made.
        const std::string name =
            runner.GetEngine().ActiveScene().name + ":" + button.GetObject().Path();
        lastAction = "press " + name;
        ++actions["press"];
        buttonsPressed.insert(name);
        runner.Session().GetBackend().InjectClick(runner.GetEngine(), button);
        runner.RunFrames(1);
        return true;
    }

    bool Restart(bool crash) {
        lastAction = crash ? "restart crash" : "restart";
        ++actions[lastAction];
        restarted = true;
        std::string error;
        if (!runner.Restart(crash, error)) {
            failure = Failure{"the game to start again", error};
            return false;
        }
        // A fresh start: the device's knobs are as the test harness sets them by default.
        networkOff = primaryFillOff = secondaryFillOff = false;
        runner.RunFrames(1);
        return true;
    }

    // The flags are flipped before the command is built, so they hold the state being asked for,
    // and Check can tell from them whether errors are provoked.
    bool Knob() {
        switch (Pick(6)) {
        case 0:
            networkOff = !networkOff;
            return Do(networkOff ? "network off" : "network on");
        case 1:
            primaryFillOff = !primaryFillOff;
            return Do(primaryFillOff ? "ads primary fill off" : "ads primary fill on");
        case 2:
            secondaryFillOff = !secondaryFillOff;
            return Do(secondaryFillOff ? "ads secondary fill off" : "ads secondary fill on");
        case 3:
            // Opened for each of the four answers, approve included, and long because the answer
            // waits for a later purchase. Drawing this knob again starts the 120 over.
            storeTroubleSteps = 120;
            return Do(std::array{"store next decline", "store next fail", "store next pending",
                                 "store next approve"}[static_cast<std::size_t>(Pick(4))]);
        case 4:
            provokedSteps = 5;
            return Do("ads fail-show");
        default:
            return Do("store prompt " + std::string(Chance(0.5) ? "on" : "off"));
        }
    }

    // Picks and carries out one step. The order matters: a game that has quit must be restarted
    // before its scene, story or buttons are looked at.
    bool Act() {
        if (runner.GetEngine().QuitDone() || !runner.Session().IsRunning()) {
            return Restart(false);
        }
        if (runner.GetEngine().IsOverlayOpen() && Chance(0.2)) {
            // A full-screen ad: watched to the end or closed early (its close control is
            // also among the buttons).
            return Do(Chance(0.5) ? "ads finish" : "ads skip");
        }
        // One roll is shared out by the limits below: 0-5 restart, 6-49 turn a knob, 50-79 press
        // escape, 80-159 wait, 160-699 go to the story, and the rest press a button. Moving a
        // limit changes the share of both its neighbours.
        const int roll = Pick(1000);
        if (roll < 6) {
            // Rolls 0 to 2 restart as after a crash, 3 to 5 in the ordinary way.
            return Restart(roll < 3);
        }
        if (roll < 50) {
            return Knob();
        }
        if (roll < 80) {
            // Both commands make up one step, so the key has had a frame before Check looks.
            return Do("key escape") && Do("frames 1");
        }
        if (roll < 160) {
            // From 0.25 to 4 seconds in quarters: a pick of 0 gives 0.25, a pick of 15 gives 4.
            return Do("wait " + std::to_string(0.25 * (1 + Pick(16))));
        }
        StoryRunner* story = Story();
        // A story that is neither saying a line nor offering choices falls through to the buttons.
        // Rolls from 700 up go there even while it speaks, so menus over the story get pressed
        // too.
        if (story && roll < 700) {
            if (story->GetState() == StoryRunner::State::Saying) {
                return Do("tap");
            }
            if (story->GetState() == StoryRunner::State::Choosing &&
                !story->CurrentChoices().empty()) {
                const int n = static_cast<int>(story->CurrentChoices().size());
                // Choices are numbered from 1 in scripts: with three on offer this gives 1, 2 or
                // 3.
                return Do("choose " + std::to_string(1 + Pick(n)));
            }
        }
        std::vector<engine::Button*> buttons = ReachableButtons();
        if (buttons.empty()) {
            // Nothing can be pressed, perhaps during a transition, so some frames pass instead.
            return Do("frames 10");
        }
        return Press(*buttons[static_cast<std::size_t>(Pick(static_cast<int>(buttons.size())))]);
    }

    // Tries the rules in turn and stops at the first broken one, putting its description in
    // broken.
    bool Check(const Snapshot& before, std::string& broken) {
        if (runner.GetEngine().QuitDone()) {
            // Leaves logMark alone, so this step's lines are read at a later check, after the
            // restart that Act makes next.
            return true; // the player quit; the next step starts the game again
        }
        const Snapshot now = Take();
        const std::vector<engine::LogLine> lines = engine::Log::Since(logMark);
        logMark = engine::Log::LastSequence();
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string name(game::CurrencyController::CURRENCY[i]);
            if (now.balances[i] < 0) {
                broken = "the " + name + " balance is " + std::to_string(now.balances[i]);
                return false;
            }
            if (!restarted && now.balances[i] != before.balances[i]) {
                // The line must start from the old balance: after a move from 100 to 150, one
                // beginning "Balance NAME: 100 -> " is looked for. The value after the arrow is
                // not compared, so several changes within one step pass on the first one's line.
                const std::string logged =
                    "Balance " + name + ": " + std::to_string(before.balances[i]) + " -> ";
                const bool caused = std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
                    return l.text.rfind(logged, 0) == 0;
                });
                if (!caused) {
                    broken = "the " + name + " balance moved from " +
                             std::to_string(before.balances[i]) + " to " +
                             std::to_string(now.balances[i]) + " with no logged cause";
                    return false;
                }
            }
        }
        // Exactly one live object may carry the GameMaster: none is as wrong as two, which a scene
        // load could leave behind.
        int holders = 0;
        runner.GetEngine().ForEachLiveObject([&](engine::Object& object) {
            if (object.GetComponent<game::GameMaster>()) {
                ++holders;
            }
        });
        if (holders != 1) {
            broken = std::to_string(holders) + " service holders";
            return false;
        }
        if (auto* dialogs = game::DialogController::instance.Get()) {
            for (const auto& dialog : dialogs->dialogs) {
                if (!dialog) {
                    broken = "a destroyed dialog on the dialog stack";
                    return false;
                }
            }
        }
        const std::string& scene = runner.GetEngine().ActiveScene().name;
        if (!buildList.contains(scene)) {
            broken = "the scene \"" + scene + "\" is not in the build list";
            return false;
        }
        // The stored score may rise or stay, and fall only by a listed repair: 210 to 55 passes,
        // 210 to 54 does not.
        if (now.hiScore < before.hiScore &&
            std::none_of(scoreRepairs.begin(), scoreRepairs.end(), [&](const auto& r) {
                return r.first == before.hiScore && r.second == now.hiScore;
            })) {
            broken = "HiScoreLevel went down from " + std::to_string(before.hiScore) + " to " +
                     std::to_string(now.hiScore);
            return false;
        }
        // Worked out before the counters go down, so the last step of a window is still excused.
        const bool provoked = networkOff || primaryFillOff || secondaryFillOff ||
                              storeTroubleSteps > 0 || provokedSteps > 0 || restarted;
        storeTroubleSteps = std::max(0, storeTroubleSteps - 1);
        provokedSteps = std::max(0, provokedSteps - 1);
        for (const auto& line : lines) {
            if (line.level == engine::LogLevel::Error && !provoked) {
                broken = "an error line: " + line.text;
                return false;
            }
        }
        return true;
    }

    // Prints the coverage in both cases. An empty text means that no rule broke and gives 0;
    // otherwise the violation is added and the result is 1.
    int Report(const std::string& broken) {
        out << "crawl: seed " << options.seed << ", " << step << " steps, "
            << engine::Time::UnscaledTime() << " s of game time in this run\n";
        out << "scenes visited (" << scenesVisited.size() << " of " << buildList.size() << "):";
        for (const auto& [scene, times] : scenesVisited) {
            out << " " << scene << "x" << times;
        }
        out << "\nscenes never visited:";
        for (const auto& scene : buildList) {
            if (!scenesVisited.contains(scene)) {
                out << " " << scene;
            }
        }
        out << "\nbuttons pressed: " << buttonsPressed.size() << " different\n";
        out << "endings reached: success " << endingsSuccess << ", game over " << endingsGameOver
            << "\nactions:";
        for (const auto& [action, times] : actions) {
            out << " " << action << "=" << times;
        }
        out << "\n";
        if (broken.empty()) {
            out << "no violation\n";
            return 0;
        }
        out << "VIOLATION at step " << step << " (replay: kisah --crawl SECONDS --seed "
            << options.seed << "), after \"" << lastAction << "\" in scene "
            << runner.GetEngine().ActiveScene().name << ": " << broken << "\n";
        return 1;
    }
};

} // namespace

int Crawl(const SessionOptions& session, std::shared_ptr<const engine::ContentStore> content,
          engine::Backend& backend, const CrawlOptions& options, std::ostream& out,
          std::ostream& err) {
    scenario::Runner runner(session, std::move(content), backend, out, err);
    std::string error;
    if (!runner.Begin(error)) {
        err << "kisah: " << error << "\n";
        // Begin failed, so there is no run to crawl or to end.
        return 2;
    }
    Crawler crawler(runner, options, out);
    const int code = crawler.Run();
    // Ends the run after the report, which still reads the clock and the active scene.
    runner.End();
    return code;
}

} // namespace app::crawl
