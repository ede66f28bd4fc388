#pragma once
// The story host of a running game: the plain preference store, calls by name through the
// reflection registry (a component method goes to the first live component of its type in
// tree order, a class-level operation to the class), scene loads through the build list, and
// the engine's log.

#include "services/story/StoryView.h"

namespace services::story {

class EngineStoryHost final : public StoryHost {
public:
    bool HasPref(std::string_view key) override;
    int GetPrefInt(std::string_view key, int defaultValue) override;
    std::string GetPrefString(std::string_view key, std::string_view defaultValue) override;
    void SetPrefInt(std::string_view key, int value) override;
    void SetPrefString(std::string_view key, std::string_view value) override;
    void SavePrefs() override;
    engine::CallResult Call(const Command& call, std::span<const engine::Value> args) override;
    void LoadScene(std::string_view scene) override;
    void Report(bool error, const std::string& message) override;
};

} // namespace services::story
