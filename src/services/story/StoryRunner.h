#pragma once
// Plays a story: runs its commands in order until one waits (a line, a menu, a wait) or the
// story stops (end, a scene load, a block that runs out, an error). The owner feeds it what
// the player does: LineDone after a line, Choose for a menu, Tick for game time.

#include "services/story/Story.h"
#include "services/story/StoryView.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace services::story {

class StoryRunner {
public:
    enum class State { Idle, Running, Saying, Choosing, Waiting, Ended, Left, Failed };

    StoryRunner(std::shared_ptr<const Story> story, StoryHost& host, StoryView& view);

    // Starts (or restarts) at `block`, which must exist; variables keep their values.
    bool Start(std::string_view block);
    // The view finished the line on screen.
    void LineDone();
    // The player picked the N-th enabled choice (from 0); false when not choosing or out of
    // range.
    bool Choose(std::size_t index);
    // Game time passes (only a `wait` cares).
    void Tick(double seconds);
    // Game seconds until a running `wait` ends; infinity when none runs.
    double WaitLeft() const {
        return state == State::Waiting ? waitLeft : std::numeric_limits<double>::infinity();
    }

    State GetState() const { return state; }
    bool IsRunning() const {
        return state == State::Saying || state == State::Choosing || state == State::Waiting;
    }
    const std::string& CurrentBlock() const { return block ? block->name : empty; }
    const StoryLine& CurrentLine() const { return line; }
    const std::vector<std::string>& CurrentChoices() const { return choiceTexts; }
    // The block the N-th enabled choice leads to; empty when not choosing or out of range.
    std::string_view CurrentChoiceTarget(std::size_t index) const {
        return index < choicesShown.size() ? choicesShown[index]->target : std::string_view();
    }
    const Story& GetStory() const { return *story; }
    // The player character's clothes now: the story's dress style, or the one the last
    // `show` with a `dress` put on since the story (re)started.
    std::string_view DressStyle() const { return dressStyle; }
    bool English() const;

    // Variables by name; setting one the story does not declare (or of the other type) is
    // refused with a false.
    const engine::Value* GetVariable(std::string_view name) const;
    bool SetVariable(std::string_view name, const engine::Value& value);
    const Variables& AllVariables() const { return variables; }

    // Called with every block the story enters (the playtester's coverage).
    std::function<void(const Block&)> onBlock;

    // Commands run since the runner was made (benchmarks, runaway checks).
    std::uint64_t CommandsRun() const { return commandsRun; }
    // A story stops when it runs this many commands without waiting (a line, a choice, a
    // wait), whether or not it would come to one; a story proven to go round in a loop stops
    // as soon as it is.
    static constexpr std::uint64_t maxStepsWithoutWaiting = 100000;

private:
    class LoopWatch;
    void Run();
    void Execute(const Command& command);
    void Goto(std::string_view target);
    engine::Value& Variable(std::string_view name);
    void Stop(State how);
    void Fail(const Command& command, const std::string& why);
    std::string TextOf(const StoryText& text) const { return std::string(text.For(English())); }

    std::shared_ptr<const Story> story;
    StoryHost& host;
    StoryView& view;
    Variables variables;
    const Block* block = nullptr;
    std::size_t next = 0; // index of the next command in block
    State state = State::Idle;
    double waitLeft = 0;
    StoryLine line;
    std::vector<std::string> choiceTexts;
    std::vector<const Choice*> choicesShown;
    std::uint64_t commandsRun = 0;
    std::string_view dressStyle; // points into the story
    bool running = false;        // inside Run: re-entrant calls only queue
    static inline const std::string empty;
};

const char* StateName(StoryRunner::State state);

} // namespace services::story
