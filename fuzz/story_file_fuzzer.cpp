// Story files from outside: parsed and checked as content is, linted as `kisah --check`
// does, and a story that passes is played by the random playtester. Nothing may crash, loop
// without end or grow without bound; a story that passed the checks may fail only as error
// lines of the playtest, never by stopping the program.
#include "engine/Log.h"
#include "engine/Reflection.h"
#include "engine/Value.h"
#include "services/story/Condition.h"
#include "services/story/Playtest.h"
#include "services/story/StoryLint.h"
#include "services/story/StoryParser.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace services::story;

// A build list and a sprite set of a few names, and the real registry of bindable methods.
class FuzzEnvironment final : public StoryEnvironment {
public:
    bool SceneExists(std::string_view s) const override {
        return s == "gameSuccess" || s == "gameOver" || s == "wardrobe";
    }
    bool SpriteExists(std::string_view s) const override {
        return s == "player/smile" || s == "characters/rini" || s == "backgrounds/story";
    }
    const engine::TypeInfo* FindType(std::string_view t) const override {
        return engine::TypeRegistry::Find(t);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The condition language on its own, against two declared variables.
    Variables declared{{"n", engine::Value(3)}, {"name", engine::Value("x")}};
    Condition condition;
    std::string why;
    if (ParseCondition(text.substr(0, 256), declared, condition, why)) {
        (void)Evaluate(condition, declared);
    }

    engine::Value json;
    try {
        json = engine::Value::ParseJson(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    FuzzEnvironment env;
    std::vector<Finding> findings;
    auto story = StoryParser::Parse(json, "scene1", "stories/scene1.json", env, findings);
    if (!story) {
        if (findings.empty()) {
            std::abort(); // a refused story always says why
        }
        return 0;
    }
    std::vector<Finding> warnings;
    StoryLint::Check(*story, warnings);
    const PlaytestReport report = Playtest::Run(story, 2, size);
    if (report.runs != 2) {
        std::abort();
    }
    return 0;
}
