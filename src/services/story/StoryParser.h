#pragma once
// Reads a story file into a Story and checks it: unknown commands and fields, targets that
// do not exist, variables never declared, calls to unknown methods or with the wrong
// arguments, malformed conditions, scenes outside the build list, sprites that do not exist.
// Every finding names the file, the JSON pointer and the reason:
//   content/stories/scene1.json: /blocks/Opening/3/goto: no block "Ending"

#include "services/story/Story.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct ContentStore;
class TypeInfo;
} // namespace engine

namespace services::story {

// What the checks look up outside the story file.
class StoryEnvironment {
public:
    virtual ~StoryEnvironment() = default;
    virtual bool SceneExists(std::string_view scene) const = 0;
    virtual bool SpriteExists(std::string_view sprite) const = 0;
    virtual const engine::TypeInfo* FindType(std::string_view type) const = 0;
};

// The game's own: the build list of `content`, the indexed sprites, the reflection registry.
class ContentEnvironment final : public StoryEnvironment {
public:
    explicit ContentEnvironment(const engine::ContentStore& content) : content(content) {}
    bool SceneExists(std::string_view scene) const override;
    bool SpriteExists(std::string_view sprite) const override;
    const engine::TypeInfo* FindType(std::string_view type) const override;

private:
    const engine::ContentStore& content;
};

struct Finding {
    enum class Level { Warning, Error };
    Level level = Level::Error;
    std::string text; // "file: /pointer: reason"
};

class StoryParser {
public:
    // Parses `json` (the file's content) as the story `name`. Errors go to `findings`; the
    // story is usable only when none was added.
    static std::shared_ptr<Story> Parse(const engine::Value& json, const std::string& name,
                                        const std::string& file, const StoryEnvironment& env,
                                        std::vector<Finding>& findings);
    // Reads and parses a file; a file that cannot be read or is not JSON is one finding.
    static std::shared_ptr<Story> ParseFile(const std::string& path, const std::string& name,
                                            const std::string& display, const StoryEnvironment& env,
                                            std::vector<Finding>& findings);
};

// The slots `show` and `hide` know.
bool IsStorySlot(std::string_view slot);
// The dress styles a story may name.
bool IsDressStyle(std::string_view style);
// A text's line id: 1 to 64 ASCII letters, digits, '-', '_' and '.'.
bool IsLineId(std::string_view id);

} // namespace services::story
