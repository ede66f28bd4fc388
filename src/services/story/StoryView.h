#pragma once
// The seams of the story runner. The runner knows nothing of panels, art or the engine: it
// hands lines, choices and pictures to a StoryView (the story scene's panels, or a test
// double), and reaches the saved keys, calls by name and scene loads through a StoryHost.

#include "engine/Reflection.h"
#include "engine/Value.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace services::story {

struct Command;

// A line as the player reads it, in the language chosen.
struct StoryLine {
    std::string speaker; // empty for narration
    std::string text;
    std::string block; // the block it belongs to
    std::string id;    // the Indonesian form, which identifies the line across languages
    std::string key;   // its line id; empty when the story has not tagged it
};

class StoryView {
public:
    virtual ~StoryView() = default;
    // A line to show; the runner waits until the view calls StoryRunner::LineDone.
    virtual void ShowLine(const StoryLine& line) = 0;
    // The enabled choices, in order; the runner waits for StoryRunner::Choose.
    virtual void ShowChoices(const std::vector<std::string>& choices) = 0;
    // A sprite into a slot (background, left, center, right). "player/EXPR" is the player
    // character, dressed by the view, with that expression.
    virtual void ShowPicture(std::string_view slot, std::string_view sprite) = 0;
    virtual void HidePicture(std::string_view slot) = 0;
    // The story reached `end`, a dead end or an error; nothing more will come.
    virtual void StoryStopped() {}
};

class StoryHost {
public:
    virtual ~StoryHost() = default;
    virtual bool HasPref(std::string_view key) = 0;
    virtual int GetPrefInt(std::string_view key, int defaultValue) = 0;
    virtual std::string GetPrefString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void SetPrefInt(std::string_view key, int value) = 0;
    virtual void SetPrefString(std::string_view key, std::string_view value) = 0;
    virtual void SavePrefs() = 0;
    // A checked call by name (the command's type and method were checked at load).
    virtual engine::CallResult Call(const Command& call, std::span<const engine::Value> args) = 0;
    virtual void LoadScene(std::string_view scene) = 0;
    // Warnings and errors of a running story (a stale saved block, a failing call).
    virtual void Report(bool error, const std::string& message) = 0;
};

} // namespace services::story
