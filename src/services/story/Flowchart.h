#pragma once
// The story of a story scene: a component that finds its story in the library (by `story`,
// or by the scene's name when that is empty), applies the start rule when it starts and plays
// the story through the panels attached to it. The panels attach in their wake step, so the
// story can start in the flowchart's start step; a component that sets variables before the
// first line (the language) sits before the flowchart on its object.

#include "engine/Component.h"
#include "services/story/EngineStoryHost.h"
#include "services/story/StoryRunner.h"

#include <memory>
#include <string>

namespace services::story {

class Flowchart : public engine::Component, public StoryView {
public:
    std::string story; // empty: the story named like the scene

    void Start() override;
    void Update() override;
    double NextUpdateDue() const override;

    // The panels that show the story; they detach (or are found gone) when destroyed.
    void AttachView(engine::Component* owner, StoryView* view);

    // Flowchart variables by name (bindable). Setting one the story does not declare, or of
    // the other type, logs a warning and changes nothing.
    void SetStringVariable(const std::string& name, const std::string& value);
    void SetIntegerVariable(const std::string& name, int value);
    std::string GetStringVariable(const std::string& name) const;
    int GetIntegerVariable(const std::string& name) const;

    // Plays `replacement` (the story's file read again) in place of the story playing: the
    // variables both declare alike keep their values, and it resumes at the start of the
    // block playing now, or at its start block when that block is gone. False (and nothing
    // changes) when no story is playing.
    bool Reload(std::shared_ptr<const Story> replacement);

    StoryRunner* Runner() { return runner.get(); }
    const StoryRunner* Runner() const { return runner.get(); }
    // The story's name, once started.
    const std::string& StoryName() const { return storyName; }

    // StoryView: forwards to the attached panels.
    void ShowLine(const StoryLine& line) override;
    void ShowChoices(const std::vector<std::string>& choices) override;
    void ShowPicture(std::string_view slot, std::string_view sprite) override;
    void HidePicture(std::string_view slot) override;
    void StoryStopped() override;

private:
    StoryView* View() const;
    bool EnsureRunner();

    EngineStoryHost host;
    std::unique_ptr<StoryRunner> runner;
    std::string storyName;
    engine::Ref<engine::Component> viewOwner;
    StoryView* view = nullptr;
};

} // namespace services::story
