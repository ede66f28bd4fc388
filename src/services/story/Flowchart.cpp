/*
 * Plays a scene's story by owning its runner and standing between it and the panels. The runner is
 * made on first need, by Start() or by an earlier variable setter, and both use the same one.
 * Start() then applies the start rule, Update() ticks the runner with the frame's time, and what
 * the runner shows comes back through the view methods to the attached panel. Reloading swaps in a
 * new runner while the component, its host and its panel stay.
 */
#include "services/story/Flowchart.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "services/story/StartRule.h"
#include "services/story/StoryLibrary.h"

#include <cmath>

namespace services::story {
namespace {

const auto registration = engine::Register<Flowchart>("Flowchart")
                              .Field("story", &Flowchart::story)
                              .Method("SetStringVariable", &Flowchart::SetStringVariable)
                              .Method("SetIntegerVariable", &Flowchart::SetIntegerVariable)
                              .Method("GetStringVariable", &Flowchart::GetStringVariable)
                              .Method("GetIntegerVariable", &Flowchart::GetIntegerVariable);

} // namespace

// When no story is found the runner stays empty, so the next call searches and logs again.
bool Flowchart::EnsureRunner() {
    if (runner) {
        return true;
    }
    storyName = story.empty() ? engine::SceneManager::ActiveSceneName() : story;
    auto found = StoryLibrary::Find(storyName);
    if (!found) {
        engine::Log::Error("Flowchart " + Path() + ": no story \"" + storyName +
                           "\" in content/stories");
        return false;
    }
    runner = std::make_unique<StoryRunner>(std::move(found), host, *this);
    return true;
}

void Flowchart::Start() {
    if (!EnsureRunner()) {
        return;
    }
    const StartDecision start = DecideStart(runner->GetStory(), host);
    // On a detour the runner exists but is never started here; the wardrobe scene is loaded
    // instead.
    if (start.detour) {
        host.LoadScene(wardrobeScene);
        return;
    }
    engine::Log::Info("Story " + storyName + " starts at \"" + start.block + "\"");
    runner->Start(start.block);
}

// The start rule is not applied again: play resumes by block, from that block's beginning.
bool Flowchart::Reload(std::shared_ptr<const Story> replacement) {
    if (!runner || runner->GetState() == StoryRunner::State::Idle ||
        runner->GetState() == StoryRunner::State::Left) {
        return false;
    }
    // Copied, because the old runner is destroyed before the name is used.
    const std::string block = runner->CurrentBlock();
    auto next = std::make_unique<StoryRunner>(std::move(replacement), host, *this);
    for (const auto& [name, value] : runner->AllVariables()) {
        next->SetVariable(name, value); // one the new story lacks, or of the other type, goes
    }
    // Replaced only after the variables are carried over, since the loop above reads them from the
    // old runner.
    runner = std::move(next);
    // This local hides the field `story`, which holds a name and not the story itself.
    const Story& story = runner->GetStory();
    const std::string& at = story.FindBlock(block) ? block : story.start;
    engine::Log::Info("Story " + storyName + " reloaded; it resumes at \"" + at + "\"");
    runner->Start(at);
    return true;
}

// The wait counts in game time, so its end is converted to the unscaled clock. At game time 10
// with 2.5 left, it asks when game time reaches 12.5. An infinite wait answers `never`.
double Flowchart::NextUpdateDue() const {
    const double left = runner ? runner->WaitLeft() : never;
    return std::isinf(left) ? never : engine::Time::UnscaledUntil(engine::Time::GameTime() + left);
}

void Flowchart::Update() {
    if (runner) {
        runner->Tick(engine::Time::DeltaTime());
    }
}

void Flowchart::AttachView(engine::Component* owner, StoryView* newView) {
    viewOwner = owner;
    view = newView;
}

// The raw view pointer is given out only while its owner is alive, so a destroyed panel is not
// called.
StoryView* Flowchart::View() const {
    return viewOwner.Get() ? view : nullptr;
}

void Flowchart::SetStringVariable(const std::string& name, const std::string& value) {
    // If the story itself is missing, the && stops here and only EnsureRunner's error is logged.
    if (EnsureRunner() && !runner->SetVariable(name, engine::Value(value))) {
        engine::Log::Warning("Flowchart " + Path() + ": no text variable \"" + name + "\"");
    }
}

void Flowchart::SetIntegerVariable(const std::string& name, int value) {
    if (EnsureRunner() && !runner->SetVariable(name, engine::Value(value))) {
        engine::Log::Warning("Flowchart " + Path() + ": no integer variable \"" + name + "\"");
    }
}

// Getters do not create the runner: before it exists, or for an unknown name or an integer, the
// answer is an empty text.
std::string Flowchart::GetStringVariable(const std::string& name) const {
    const engine::Value* v = runner ? runner->GetVariable(name) : nullptr;
    return v && v->IsString() ? v->AsString() : std::string();
}

int Flowchart::GetIntegerVariable(const std::string& name) const {
    const engine::Value* v = runner ? runner->GetVariable(name) : nullptr;
    return v && v->IsInt() ? static_cast<int>(v->AsInt()) : 0;
}

// A line that comes while no panel is attached is dropped here, not kept for a later one.
void Flowchart::ShowLine(const StoryLine& line) {
    if (StoryView* v = View()) {
        v->ShowLine(line);
    }
}
void Flowchart::ShowChoices(const std::vector<std::string>& choices) {
    if (StoryView* v = View()) {
        v->ShowChoices(choices);
    }
}
void Flowchart::ShowPicture(std::string_view slot, std::string_view sprite) {
    if (StoryView* v = View()) {
        v->ShowPicture(slot, sprite);
    }
}
void Flowchart::HidePicture(std::string_view slot) {
    if (StoryView* v = View()) {
        v->HidePicture(slot);
    }
}
void Flowchart::StoryStopped() {
    if (StoryView* v = View()) {
        v->StoryStopped();
    }
}

} // namespace services::story
