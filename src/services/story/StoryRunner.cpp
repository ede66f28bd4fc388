/*
 * Carries out a story's commands one by one and hands control back when the player or the clock
 * has to act. Starting, finishing a line, choosing and ticking all set the state to Running and
 * enter one loop, which takes commands from the current block until one of them changes the state.
 * Commands act on the view, the host or the runner's own copy of the variables. The state for a
 * line, a menu or a stop is set before the view hears of it, because the view may call back from
 * inside that call. A step limit and a loop detector stop a story that runs on without waiting.
 */
#include "services/story/StoryRunner.h"

#include <algorithm>
#include <limits>

namespace services::story {
namespace {

// Clamps instead of wrapping: 2147483647 plus 1 stays 2147483647. Set commands that add and
// SetVariable both go through here, so their whole numbers keep to the 32-bit range.
engine::Value HoldToInt32(std::int64_t v) {
    return engine::Value(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

} // namespace

const char* StateName(StoryRunner::State state) {
    switch (state) {
    case StoryRunner::State::Idle:
        return "idle";
    case StoryRunner::State::Running:
        return "running";
    case StoryRunner::State::Saying:
        return "saying";
    case StoryRunner::State::Choosing:
        return "choosing";
    case StoryRunner::State::Waiting:
        return "waiting";
    case StoryRunner::State::Ended:
        return "ended";
    case StoryRunner::State::Left:
        return "left";
    case StoryRunner::State::Failed:
        return "failed";
    }
    return "?";
}

// The parameter has been moved from by the time the later members are set, so they read
// this->story. That works because story is declared first in the class, and members are built in
// declaration order. The variables are copied, so a play leaves the shared story unchanged.
StoryRunner::StoryRunner(std::shared_ptr<const Story> story, StoryHost& host, StoryView& view)
    : story(std::move(story)), host(host), view(view), variables(this->story->variables),
      dressStyle(this->story->dressStyle) {}

// False as well when the story has no Lang variable or when it is not a text. TextOf asks this for
// each text, so a change of Lang shows from the next text on.
bool StoryRunner::English() const {
    auto it = variables.find("Lang");
    return it != variables.end() && it->second.IsString() && it->second.AsString() == "en";
}

const engine::Value* StoryRunner::GetVariable(std::string_view name) const {
    auto it = variables.find(name);
    return it == variables.end() ? nullptr : &it->second;
}

// The variable's present kind decides what it accepts: a text takes only a text, and a value that
// is neither text nor whole number is refused. Nothing is added for an unknown name, so the set of
// names stays the one the story declared. A whole number is clamped: 3000000000 is stored as
// 2147483647.
bool StoryRunner::SetVariable(std::string_view name, const engine::Value& value) {
    auto it = variables.find(name);
    if (it == variables.end() || it->second.IsString() != value.IsString() ||
        (!value.IsString() && !value.IsInt())) {
        return false;
    }
    it->second = value.IsInt() ? HoldToInt32(value.AsInt()) : value;
    return true;
}

// An unknown block returns false before anything changes, so a story in progress carries on. True
// means only that the block was found: the commands run inside this call, and the story may
// already have ended or failed on return.
bool StoryRunner::Start(std::string_view blockName) {
    const Block* found = story->FindBlock(blockName);
    if (!found) {
        return false;
    }
    block = found;
    next = 0;
    dressStyle = story->dressStyle; // a block that wears another style says so itself
    if (onBlock) {
        onBlock(*block);
    }
    state = State::Running;
    Run();
    return true;
}

// Ignored unless a line is up, so a second call for the same line cannot skip a later menu or
// wait.
void StoryRunner::LineDone() {
    if (state != State::Saying) {
        return;
    }
    state = State::Running;
    Run();
}

bool StoryRunner::Choose(std::size_t index) {
    if (state != State::Choosing || index >= choicesShown.size()) {
        return false;
    }
    // The pointer leads into the story's own menu command, not into the list, so it still holds
    // after the lists are cleared.
    const Choice* choice = choicesShown[index];
    choicesShown.clear();
    choiceTexts.clear();
    state = State::Running;
    Goto(choice->target);
    Run();
    return true;
}

void StoryRunner::Tick(double seconds) {
    if (state != State::Waiting) {
        return;
    }
    // Time beyond the end of the wait is dropped: after a wait of 2, a tick of 5 resumes the
    // story, and the next wait starts from its own full length.
    waitLeft -= seconds;
    if (waitLeft <= 0) {
        state = State::Running;
        Run();
    }
}

namespace {

// Story variables hold whole numbers and texts.
bool SameVariables(const Variables& a, const Variables& b) {
    // Compares values by position and ignores names. This relies on both sides being copies of one
    // runner's variables, whose names do not change during a play.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        const engine::Value& u = x.second;
        const engine::Value& v = y.second;
        if (u.IsInt() && v.IsInt()) {
            return u.AsInt() == v.AsInt();
        }
        if (u.IsString() && v.IsString()) {
            return u.AsString() == v.AsString();
        }
        return u.IsNull() == v.IsNull() && u.ToDisplay() == v.ToDisplay();
    });
}

} // namespace

// Between two lines the story is a function of where it is and its variables, until a call
// or a preference read brings in something from outside. A story that comes back to the same
// block with the same variables, with nothing from outside in between, runs in a loop for
// ever. Brent's cycle finding: the state at a block entry is kept at every power of two of
// entries, and each later entry is compared with it.
class StoryRunner::LoopWatch {
public:
    // After each command: whether the story is proven to run in a loop.
    bool After(const Command& command, const Block* block, std::size_t next,
               const Variables& variables) {
        const CommandKind kind = command.Kind();
        if (kind == CommandKind::Call || kind == CommandKind::PrefGet) {
            // What came from outside may differ next time, so a return to an earlier state proves
            // nothing. Forgetting it makes the next jump or branch keep a fresh one.
            kept = nullptr;
            return false;
        }
        // Every cycle within a story passes through a jump or a branch, so looking only there is
        // enough and spares the comparison after other commands.
        if (kind != CommandKind::Jump && kind != CommandKind::If) {
            return false;
        }
        // Compared before the kept state is replaced; otherwise a match falling on a replacement
        // would be lost. The position counts too, since a branch not taken carries on in the
        // middle of a block.
        if (kept == block && keptNext == next && SameVariables(keptVariables, variables)) {
            return true;
        }
        // States are kept at entries 1, 3, 7, 15 and so on. For blocks A, B, C going round, A is
        // kept at entry 1 and C at entry 3, and the return to C at entry 6 is the match. The
        // growing gap lets a loop of any length fit in sooner or later.
        if (!kept || ++sinceKept == power) {
            kept = block;
            keptNext = next;
            keptVariables = variables;
            power *= 2;
            sinceKept = 0;
        }
        return false;
    }

private:
    const Block* kept = nullptr;
    std::size_t keptNext = 0;
    Variables keptVariables;
    std::uint64_t power = 1;
    std::uint64_t sinceKept = 0;
};

void StoryRunner::Run() {
    // A view or a call may hand control back while a command runs (a line done at once, a
    // choice made at once): the loop below then simply carries on.
    if (running) {
        return;
    }
    running = true;
    std::uint64_t steps = 0;
    // The step count and the watch belong to this one pass of Run, so both start afresh when the
    // story resumes after Run has returned.
    LoopWatch loop;
    while (state == State::Running) {
        // Tested before the command is read, so an empty block ends here too. Running out counts
        // as Ended, not Failed.
        if (next >= block->commands.size()) {
            host.Report(false, story->file + ": block \"" + block->name +
                                   "\" ends without end, load or jump; the story stops here");
            Stop(State::Ended);
            break;
        }
        // Exactly 100000 commands may run; the next one is stopped before it executes. This
        // catches what the watch cannot prove, such as a loop that raises a counter each time
        // round.
        if (++steps > maxStepsWithoutWaiting) {
            host.Report(true, story->file + ": the story ran " +
                                  std::to_string(maxStepsWithoutWaiting) +
                                  " commands without a line or a choice, the limit; it stops "
                                  "here (block \"" +
                                  block->name + "\")");
            Stop(State::Failed);
            break;
        }
        // The index moves on before the command runs, because Goto sets it to 0; moving it
        // afterwards would skip the first command of the target block.
        const Command& command = block->commands[next++];
        ++commandsRun;
        Execute(command);
        if (state == State::Running && loop.After(command, block, next, variables)) {
            host.Report(true, story->file +
                                  ": the story runs in a loop without a line or a "
                                  "choice (block \"" +
                                  block->name + "\")");
            Stop(State::Failed);
            break;
        }
    }
    running = false;
}

void StoryRunner::Goto(std::string_view target) {
    block = story->FindBlock(target); // every target was checked when the story loaded
    next = 0;
    // Told once the new position is set and before the block's first command runs, so CurrentBlock
    // already gives the new name.
    if (onBlock) {
        onBlock(*block);
    }
}

void StoryRunner::Stop(State how) {
    state = how;
    view.StoryStopped();
}

// Only reports and leaves the state alone. A menu with no options follows it with Stop, while a
// failed call lets the story go on.
void StoryRunner::Fail(const Command& command, const std::string& why) {
    host.Report(true, story->file + ": " + block->PointerOf(command) + ": " + why);
}

engine::Value& StoryRunner::Variable(std::string_view name) {
    // Every variable a command names was declared, and the runner starts with all of them.
    return variables.find(name)->second;
}

void StoryRunner::Execute(const Command& command) {
    switch (command.Kind()) {
    case CommandKind::Say: {
        const auto& c = command.Get<op::Say>();
        if (!c.picture.empty()) {
            view.ShowPicture(c.slot, c.picture);
        }
        line = StoryLine{std::string(c.who), TextOf(c.text), block->name, std::string(c.text.id),
                         std::string(c.text.key)};
        // Set before the view is told: a view that finishes the line at once calls LineDone from
        // inside ShowLine, which would be ignored in any other state, and the story would then
        // wait for a line already done.
        state = State::Saying;
        view.ShowLine(line);
        return;
    }
    case CommandKind::Menu:
        choicesShown.clear();
        choiceTexts.clear();
        // Both lists grow together, so one index serves for both. With three options and the
        // second disabled, index 1 means the third option.
        for (const Choice& choice : command.Get<op::Menu>().choices) {
            if (!choice.hasCondition || Evaluate(choice.condition, variables)) {
                choicesShown.push_back(&choice);
                choiceTexts.push_back(TextOf(choice.text));
            }
        }
        if (choicesShown.empty()) {
            Fail(command, "no choice of this menu is enabled; the story stops here");
            Stop(State::Failed);
            return;
        }
        state = State::Choosing;
        {
            // The view reads a copy: it may answer from inside the call, and Choose clears
            // the runner's list while the view may still be reading its argument.
            const std::vector<std::string> shown = choiceTexts;
            view.ShowChoices(shown);
        }
        return;
    case CommandKind::Jump:
        Goto(command.Get<op::Jump>().target);
        return;
    // Without an else, a false condition does nothing here, and the story goes on with the command
    // after this one.
    case CommandKind::If: {
        const auto& c = command.Get<op::If>();
        if (Evaluate(*c.condition, variables)) {
            Goto(c.target);
        } else if (!c.elseTarget.empty()) {
            Goto(c.elseTarget);
        }
        return;
    }
    case CommandKind::Set: {
        const auto& c = command.Get<op::Set>();
        if (c.hasValue) {
            Variable(c.variable) = c.value;
        } else {
            // The source may be the variable itself, which makes this a counter: 2147483640 plus
            // 10 is held at 2147483647.
            Variable(c.variable) = HoldToInt32(Variable(c.from).AsInt() + c.add);
        }
        return;
    }
    case CommandKind::PrefSet: {
        const auto& c = command.Get<op::PrefSet>();
        // Binds to the command's value or the variable without copying. Its kind picks the text or
        // the number setter.
        const engine::Value& v = c.hasValue ? c.value : Variable(c.variable);
        if (v.IsString()) {
            host.SetPrefString(c.key, v.AsString());
        } else {
            host.SetPrefInt(c.key, static_cast<int>(v.AsInt()));
        }
        host.SavePrefs();
        return;
    }
    case CommandKind::PrefGet: {
        const auto& c = command.Get<op::PrefGet>();
        // The variable's present kind decides how the preference is read, so the variable keeps
        // its kind. A missing preference without a default leaves it as it was.
        engine::Value& v = Variable(c.variable);
        if (!host.HasPref(c.key)) {
            if (c.hasDefault) {
                v = c.defaultValue;
            }
        } else if (v.IsString()) {
            v = engine::Value(host.GetPrefString(c.key, v.AsString()));
        } else {
            v = engine::Value(
                static_cast<std::int64_t>(host.GetPrefInt(c.key, static_cast<int>(v.AsInt()))));
        }
        return;
    }
    case CommandKind::Call: {
        const auto& c = command.Get<op::Call>();
        std::vector<engine::Value> args;
        args.reserve(c.arguments.size());
        for (const CallArgument& a : c.arguments) {
            // Texts are resolved now, in the language of this moment; other arguments pass through
            // as they are.
            args.push_back(a.isText ? engine::Value(TextOf(a.text)) : a.value);
        }
        const engine::CallResult result = host.Call(command, args);
        const std::string callName(c.callName);
        if (!result.ok) {
            Fail(command, callName + " failed: " + result.error);
            return;
        }
        if (c.result.empty()) {
            return;
        }
        engine::Value got = result.value;
        // Variables hold whole numbers and texts, so a yes or no becomes 1 or 0; SetVariable then
        // still refuses a number meant for a text variable.
        if (got.IsBool()) {
            got = engine::Value(got.AsBool() ? 1 : 0);
        }
        if (!SetVariable(c.result, got)) {
            Fail(command, callName + " answered " + (got.IsNull() ? "nothing" : got.ToDisplay()) +
                              ", which variable \"" + std::string(c.result) + "\" cannot hold");
        }
        return;
    }
    case CommandKind::Show: {
        const auto& c = command.Get<op::Show>();
        if (!c.dress.empty()) {
            // Changed before the picture is shown, so a view that asks DressStyle from inside
            // ShowPicture gets the new clothes.
            dressStyle = c.dress;
        }
        view.ShowPicture(c.slot, c.picture);
        return;
    }
    case CommandKind::Hide:
        view.HidePicture(command.Get<op::Hide>().slot);
        return;
    case CommandKind::Load:
        // Does by hand what Stop does, because the scene load comes between the state change and
        // the notice to the view.
        state = State::Left;
        host.LoadScene(command.Get<op::Load>().scene);
        view.StoryStopped();
        return;
    case CommandKind::Wait:
        // Even a wait of 0 seconds hands control back and needs one Tick to go on.
        waitLeft = command.Get<op::Wait>().seconds;
        state = State::Waiting;
        return;
    case CommandKind::End:
        Stop(State::Ended);
        return;
    }
}

} // namespace services::story
