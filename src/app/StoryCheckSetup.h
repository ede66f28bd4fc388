#pragma once
// What `kisah --check` tells the story checks about the rest of the game: the episode a scene
// name gives and the levels its endings may record (the episode map's thresholds), the cast
// (content/cast.json), the prices of the paying calls, and whether a text fits the story
// screen's say panel and choice buttons.

#include "game/core/GameConfig.h"
#include "services/story/StoryCast.h"
#include "services/story/StoryLint.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
struct ContentStore;
}

namespace app {

class StoryCheckSetup {
public:
    // Reads the cast; problems with it go to `findings`.
    StoryCheckSetup(const engine::ContentStore& content, const std::filesystem::path& contentDir,
                    std::vector<services::story::Finding>& findings);

    services::story::StoryCheckContext For(const services::story::Story& story) const;

    // The episode index of a story scene: "scene1" 0 ... "scene32" 31, the side story 32.
    static std::optional<int> EpisodeOfScene(const std::string& scene);
    static std::optional<services::story::LevelRule> LevelsOf(int episode);
    // Whether a call takes coins or diamonds.
    static bool IsPayment(const services::story::Command& call);

    // Holds lines and choices against the say panel and the choice button of the story screen
    // (the template with the StoryPanels component), measured by the installed measurer. A
    // screen it cannot find is a finding.
    void MeasurePanels(const engine::ContentStore& content,
                       std::vector<services::story::Finding>& findings);

private:
    std::function<std::string(const std::string&)> sayFit;
    std::function<std::string(const std::string&)> choiceFit;
    game::GameConfig config;
    services::story::StoryCast cast;
    bool hasCast = false;
};

} // namespace app
