#pragma once
// Small stories for tests: parsed against a made-up build list and sprite set, with the
// game's real reflection registry, and played on the headless host and view.

#include "engine/Reflection.h"
#include "services/story/HeadlessStory.h"
#include "services/story/StoryParser.h"
#include "services/story/StoryRunner.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace story_test {

using namespace services::story;

class FakeEnvironment final : public StoryEnvironment {
public:
    std::set<std::string, std::less<>> scenes{"mainMenu", "gameSuccess", "gameOver", "wardrobe"};
    std::set<std::string, std::less<>> sprites{"backgrounds/classroom", "characters/rini/smile",
                                               "player/smile"};
    bool SceneExists(std::string_view s) const override { return scenes.contains(s); }
    bool SpriteExists(std::string_view s) const override { return sprites.contains(s); }
    const engine::TypeInfo* FindType(std::string_view t) const override {
        return engine::TypeRegistry::Find(t);
    }
};

// Parses `json`; the findings' texts in `findings`.
inline std::shared_ptr<const Story> ParseStory(const std::string& json,
                                               std::vector<std::string>* findings = nullptr) {
    FakeEnvironment env;
    std::vector<Finding> found;
    auto story = StoryParser::Parse(engine::Value::ParseJson(json), "scene1",
                                    "content/stories/scene1.json", env, found);
    if (findings) {
        for (const Finding& f : found) {
            findings->push_back(f.text);
        }
    }
    return story;
}

// A story played on the headless host and a recording view.
struct Played {
    explicit Played(const std::string& json) : story(ParseStory(json, &findings)) {
        if (story) {
            runner = std::make_unique<StoryRunner>(story, host, view);
        }
    }
    std::vector<std::string> findings;
    std::shared_ptr<const Story> story;
    MemoryStoryHost host;
    RecordingView view;
    std::unique_ptr<StoryRunner> runner;
};

} // namespace story_test
