// Script commands on the story being played: tap, choose, and the expectations on its line,
// choices, variables and block.
#include "app/scenario/Runner.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "game/episodes/StoryPanels.h"
#include "services/story/Flowchart.h"

#include <ostream>

namespace app::scenario {
namespace {

using services::story::Flowchart;
using services::story::StoryRunner;

// A story scene that has just loaded starts its story in the next frame's start phase.
void StartPending(Runner& runner) {
    if (runner.GetEngine().HasPendingStarts()) {
        runner.RunFrames(1);
    }
}

// Pending starts come first, or a command right after a scene load would find a flowchart whose
// story has not begun. The pointer is written on failure too, as null, and the report tells a
// flowchart without a story from no flowchart at all.
bool NeedStory(Runner& runner, StoryRunner*& story, Failure& f) {
    StartPending(runner);
    auto* flowchart = runner.GetEngine().FindComponent<Flowchart>();
    story = flowchart ? flowchart->Runner() : nullptr;
    if (!story) {
        f = Failure{"a story playing", flowchart ? "a flowchart without a story" : "no flowchart"};
        return false;
    }
    return true;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The bar goes before every item but the first, which gives the A|B|C form that a script
        // writes after "expect choices".
        text += (i ? "|" : "") + items[i];
    }
    return text;
}

// What the story shows now, for failure reports.
std::string Showing(const StoryRunner& story) {
    // These texts are more than reports: ExpectSay and ExpectChoices build the same forms from the
    // script's words and compare them with this result. A change of wording or quoting here has to
    // be made there too, or those expectations stop matching.
    switch (story.GetState()) {
    case StoryRunner::State::Saying:
        return "line \"" + story.CurrentLine().speaker + "\" \"" + story.CurrentLine().text + "\"";
    case StoryRunner::State::Choosing:
        return "choices \"" + Joined(story.CurrentChoices()) + "\"";
    default:
        return std::string("the story ") + services::story::StateName(story.GetState());
    }
}

bool Tap(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 1) {
        return Usage("tap", f, c);
    }
    StoryRunner* story = nullptr;
    if (!NeedStory(runner, story, f)) {
        return false;
    }
    auto* panels = runner.GetEngine().FindComponent<game::StoryPanels>();
    if (!panels) {
        f = Failure{"story panels", "none"};
        return false;
    }
    // Only a line being said can be tapped on; with choices showing, for example, the command
    // fails and reports them.
    if (story->GetState() != StoryRunner::State::Saying) {
        f = Failure{"a line on screen", Showing(*story)};
        return false;
    }
    // A player's tap cannot reach the story under a full-screen ad or prompt.
    if (runner.GetEngine().IsOverlayOpen()) {
        f = Failure{"a line on screen to tap", "an overlay covers the screen"};
        return false;
    }
    panels->Tap();
    // One frame runs after the tap, so the next command in the script sees the story after that
    // frame.
    runner.RunFrames(1);
    return true;
}

// Taps through the lines on screen until the story offers choices, stops saying (it ended,
// or its scene is leaving) or a full-screen overlay (an ad) covers it; a story that never gets
// there fails after a bound of taps.
bool ReadOn(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 2) {
        return Usage("read on", f, c);
    }
    constexpr int tapBound = 2000;
    StoryRunner* story = nullptr;
    if (!NeedStory(runner, story, f)) {
        return false;
    }
    for (int taps = 0; taps < tapBound; ++taps) {
        // Flowchart, story and panels are looked up again in every round, because the frame run
        // after a tap may end the story or change the scene, and pointers from the round before
        // cannot be relied on.
        auto* flowchart = runner.GetEngine().FindComponent<Flowchart>();
        story = flowchart ? flowchart->Runner() : nullptr;
        auto* panels = runner.GetEngine().FindComponent<game::StoryPanels>();
        // The test comes before the tap, so a story that already shows choices succeeds without
        // being tapped. A story or panels that have gone also count as the end of reading.
        if (!story || !panels || story->GetState() != StoryRunner::State::Saying ||
            runner.GetEngine().IsOverlayOpen()) {
            return true;
        }
        panels->Tap();
        runner.RunFrames(1);
    }
    f = Failure{"choices or the end within " + std::to_string(tapBound) + " taps", Showing(*story)};
    return false;
}

// A menu never offers more choices than this.
constexpr std::int64_t maxChoice = 1000;

bool ReadChoice(const Command& c, std::int64_t& n, Failure& f) {
    // This only bounds the number as written. How many choices are really on offer is known only
    // when the command runs, so Choose checks that.
    return ReadInteger(c.WordAt(1), 1, maxChoice, "N", n, f);
}

bool Choose(Runner& runner, const Command& c, const std::int64_t&, Failure& f) {
    StoryRunner* story = nullptr;
    if (!NeedStory(runner, story, f)) {
        return false;
    }
    auto* panels = runner.GetEngine().FindComponent<game::StoryPanels>();
    const engine::Value n = engine::Value::FromWord(c.At(1));
    // Without panels the count is 0, so any number is refused by the test below and the code after
    // it can use the panels without a null check.
    const std::size_t count = panels ? panels->choiceButtons.size() : 0;
    if (!n.IsInt() || n.AsInt() < 1 || static_cast<std::size_t>(n.AsInt()) > count) {
        f = Failure{"choice " + c.At(1) + " of those shown",
                    story->GetState() == StoryRunner::State::Choosing
                        ? std::to_string(count) + " choice(s): " + Joined(story->CurrentChoices())
                        : Showing(*story)};
        return false;
    }
    // Scripts count choices from 1 and the list from 0, so "choose 2" takes the button at index 1.
    // The entry can be null, which is reported as gone.
    engine::Button* button = panels->choiceButtons[static_cast<std::size_t>(n.AsInt() - 1)].Get();
    if (!button || !button->IsActiveAndEnabled() || !button->interactable) {
        f = Failure{"choice " + c.At(1) + " active,interactable",
                    button ? button->Describe() : "gone"};
        return false;
    }
    // The choice is made by a click on the button, handed to the session's backend, rather than by
    // telling the story directly. The frame after it gives the engine its turn before the next
    // command.
    runner.Session().GetBackend().InjectClick(runner.GetEngine(), *button);
    runner.RunFrames(1);
    return true;
}

bool ExpectSay(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 4) {
        return Usage("expect say \"SPEAKER\" \"TEXT\"", f, c);
    }
    StoryRunner* story = nullptr;
    if (!NeedStory(runner, story, f)) {
        return false;
    }
    // Built in the form Showing uses while a line is being said. In any other state the texts
    // differ, and the report then shows the choices or the state instead.
    const std::string want = "line \"" + c.At(2) + "\" \"" + c.At(3) + "\"";
    return ExpectEqual(want, Showing(*story), f);
}

bool ExpectChoices(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect choices \"A|B|C\"", f, c);
    }
    StoryRunner* story = nullptr;
    if (!NeedStory(runner, story, f)) {
        return false;
    }
    // Order matters, since the choices are compared as one joined text: "A|B" does not match a
    // menu offering B and then A.
    return ExpectEqual("choices \"" + c.At(2) + "\"", Showing(*story), f);
}

bool ExpectVar(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 4) {
        return Usage("expect var NAME VALUE", f, c);
    }
    StoryRunner* story = nullptr;
    if (!NeedStory(runner, story, f)) {
        return false;
    }
    // A variable the story does not have is reported apart from one with another value, so a
    // misspelt name is not taken for a wrong result. Values are compared as they display.
    const engine::Value* value = story->GetVariable(c.At(2));
    if (!value) {
        f = Failure{"a variable " + c.At(2), "none declared"};
        return false;
    }
    return ExpectEqual(c.At(3), value->ToDisplay(), f);
}

bool ExpectBlock(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect block NAME", f, c);
    }
    StoryRunner* story = nullptr;
    if (!NeedStory(runner, story, f)) {
        return false;
    }
    return ExpectEqual(c.At(2), story->CurrentBlock(), f);
}

// Registration happens while this constant is initialized, as a side effect. These commands, apart
// from choose, have no reader and check their word counts themselves.
const bool added = [] {
    AddCommand("tap", Tap, "tap");
    AddCommand("choose", ReadChoice, Choose, "choose N");
    AddCommand("read on", ReadOn, "read on");
    AddCommand("expect say", ExpectSay, "expect say \"SPEAKER\" \"TEXT\"");
    AddCommand("expect choices", ExpectChoices, "expect choices \"A|B|C\"");
    AddCommand("expect var", ExpectVar, "expect var NAME VALUE");
    AddCommand("expect block", ExpectBlock, "expect block NAME");
    AddDumpSection([](Runner& runner, std::ostream& out) {
        // The lookup is done here rather than through NeedStory, which may run a frame: a dump is
        // meant to show the state, not to move it on. Without a story the section is left out.
        auto* flowchart = runner.GetEngine().FindComponent<Flowchart>();
        const StoryRunner* story = flowchart ? flowchart->Runner() : nullptr;
        if (!story) {
            return;
        }
        out << "== story " << flowchart->StoryName() << ": block " << story->CurrentBlock() << ", "
            << Showing(*story) << "\n";
        for (const auto& [name, value] : story->AllVariables()) {
            out << "  " << name << " = " << value.ToDisplay() << "\n";
        }
    });
    return true;
}();

} // namespace
} // namespace app::scenario
