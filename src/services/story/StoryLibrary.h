#pragma once
// The stories of the content folder (content/stories/NAME.json). All are read and checked
// once when the content loads, then let go: a story scene's flowchart asks for its story by
// name, the library reads it again from its file and keeps it only while someone holds it,
// so only the stories in play take memory.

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
    // their names and files. Errors (and nothing else) go to `findings`; false when there was
    // one. `content` stays with the library, to check the stories read later against.
    static bool LoadAll(const std::filesystem::path& contentRoot,
                        std::shared_ptr<const engine::ContentStore> content,
                        std::vector<Finding>& findings);
    // The same with any environment (tests, tools); the stories are returned, not kept.
    static std::vector<std::shared_ptr<const Story>>
    ReadAll(const std::filesystem::path& contentRoot, const StoryEnvironment& env,
            std::vector<Finding>& findings);

    // The story, read from its file unless someone holds it already; null (and the reason
    // logged) when there is none of that name or its file no longer passes the check.
    static std::shared_ptr<const Story> Find(std::string_view name);
    static bool Has(std::string_view name);
    // The episode index the story of that name gives; -1 when it gives none or is unknown.
    static int EpisodeOf(std::string_view name);
    // Every story, each read as Find reads it (the checkers and the playtester).
    static std::vector<std::shared_ptr<const Story>> All();
    // How many stories are in memory now.
    static std::size_t Resident();
    // Replaces the library with stories made elsewhere, kept for as long as they are there.
    static void Replace(std::vector<std::shared_ptr<const Story>> stories);
};

} // namespace services::story
