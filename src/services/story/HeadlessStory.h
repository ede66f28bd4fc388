#pragma once
// A story without a game: saved keys in memory, calls answered by a function of the test or
// tool, and a view that records what it was shown. Unit tests and the random playtester play
// stories on these.

#include "services/story/StoryView.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace services::story {

class MemoryStoryHost : public StoryHost {
public:
    std::map<std::string, engine::Value, std::less<>> prefs;
    int saves = 0;
    std::vector<std::string> loads;    // scenes asked for, in order
    std::vector<std::string> calls;    // "Type.Method(arg,arg)"
    std::vector<std::string> warnings; // reports, in order
    std::vector<std::string> errors;
    // Answers calls; by default every call succeeds with no result.
    std::function<engine::CallResult(const Command&, std::span<const engine::Value>)> answer;

    bool HasPref(std::string_view key) override;
    int GetPrefInt(std::string_view key, int defaultValue) override;
    std::string GetPrefString(std::string_view key, std::string_view defaultValue) override;
    void SetPrefInt(std::string_view key, int value) override;
    void SetPrefString(std::string_view key, std::string_view value) override;
    void SavePrefs() override { ++saves; }
    engine::CallResult Call(const Command& call, std::span<const engine::Value> args) override;
    void LoadScene(std::string_view scene) override { loads.emplace_back(scene); }
    void Report(bool error, const std::string& message) override;
};

class RecordingView : public StoryView {
public:
    // One entry per event: "say Rini: Halo", "menu A|B", "show left characters/rini",
    // "hide left", "stopped".
    std::vector<std::string> events;

    void ShowLine(const StoryLine& line) override;
    void ShowChoices(const std::vector<std::string>& choices) override;
    void ShowPicture(std::string_view slot, std::string_view sprite) override;
    void HidePicture(std::string_view slot) override;
    void StoryStopped() override { events.emplace_back("stopped"); }
};

} // namespace services::story
