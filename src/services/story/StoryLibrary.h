#pragma once
// Every story of the content folder (content/stories/NAME.json), parsed and checked once when
// the content loads; a story scene's flowchart finds its story here by name.

#include "services/story/Story.h"
#include "services/story/StoryParser.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct ContentStore;
}

namespace services::story {

class StoryLibrary {
public:
    // Reads and checks every story below `contentRoot`/stories and replaces the library with
    // them. Errors (and nothing else) go to `findings`; false when there was one.
    static bool LoadAll(const std::filesystem::path& contentRoot,
                        const engine::ContentStore& content, std::vector<Finding>& findings);
    // The same with any environment (tests, tools); the stories are returned, not kept.
    static std::vector<std::shared_ptr<const Story>>
    ReadAll(const std::filesystem::path& contentRoot, const StoryEnvironment& env,
            std::vector<Finding>& findings);

    static std::shared_ptr<const Story> Find(std::string_view name);
    static const std::vector<std::shared_ptr<const Story>>& All();
    static void Replace(std::vector<std::shared_ptr<const Story>> stories);
};

} // namespace services::story
