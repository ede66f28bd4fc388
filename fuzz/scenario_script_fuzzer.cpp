// Scenario scripts from outside text: ParseScript splits them into commands and words, and
// every word then goes through the selector code the commands use (SplitField, then Resolve
// against a small live scene). Nothing may crash or hang; a script is refused only for an
// unclosed quote, with its line; each command must read the same when parsed on its own as a
// line past the first.
#include "app/scenario/Script.h"
#include "app/scenario/Selector.h"
#include "engine/Assets.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "support/ContentFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using app::scenario::Command;

// Objects with dots and spaces in their names, nested paths, lists, records and references:
// the shapes selectors walk.
const char* const sceneJson = R"({"objects": [
  {"name": "Canvas", "rect": {"stretch": true}, "children": [
    {"name": "Title", "components": [{"type": "Text", "text": "Kisah", "fontSize": 40, "alignment": "MiddleCenter"}]},
    {"name": "v1.2", "children": [{"name": "Label", "components": [{"type": "Text", "text": "a.b"}]}]},
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "music/menu", "playOnAwake": false}]},
    {"name": "Play", "active": false, "components": [
      {"type": "Image", "sprite": "ui/button", "color": "#E8577E80"},
      {"type": "Button", "onClick": [{"target": "Canvas/Music", "call": "AudioSource.Play"},
                                     {"target": "Canvas/Play", "call": "Button.Click"}]}]},
    {"name": "Effect", "components": [{"type": "ParticleEffect", "count": 3, "playOnAwake": false}]}
  ]})"
#if KISAH_FUZZ_GAME
                              R"(,
  {"name": "Config", "components": [{"type": "ConfigController", "config": {
    "adUnits": {"androidBanner": "banner-1", "iosBanner": "banner-2"},
    "adPeriod": 90, "androidPackageID": "com.example.kisah"}}]})"
#endif
                              R"(
]})";

struct World {
    fuzzing::ContentFolder folder;
    std::unique_ptr<engine::Engine> engine;

    World() {
        folder.Put("build.json", R"({"scenes": ["world"]})");
        folder.Put("scenes/world.json", sceneJson);
        engine::Resources::SetRoot(folder.Root());
        auto result = engine::ContentLoader::Load(folder.Root());
        if (!result.content) {
            std::fprintf(stderr, "the selector world does not load: %s\n", result.error.c_str());
            std::abort();
        }
        engine = std::make_unique<engine::Engine>(result.content);
        if (!engine->Boot()) {
            std::abort();
        }
    }
};

World& TheWorld() {
    static World world;
    return world;
}

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "scenario script: %s\n  %s\n", what, detail.c_str());
    std::abort();
}

bool SameWords(const Command& a, const Command& b) {
    return std::equal(
        a.words.begin(), a.words.end(), b.words.begin(), b.words.end(),
        [](const auto& x, const auto& y) { return x.text == y.text && x.quoted == y.quoted; });
}

void CheckSplit(const std::string& text) {
    std::string selector, fieldPath;
    app::scenario::SplitField(text, selector, fieldPath);
    const bool whole = selector == text && fieldPath.empty();
    const bool split = selector.size() < text.size() && text[selector.size()] == '.' &&
                       selector + "." + fieldPath == text;
    if (!whole && !split) {
        Broken("SplitField lost or added text", text + " -> " + selector + " | " + fieldPath);
    }
    if (split && text.find('@') != std::string::npos && selector.find('@') == std::string::npos) {
        Broken("SplitField cut before the '@'", text);
    }
}

// Known crash, saved as regressions/scenario_script/empty_field_in_braces: a Type{=VALUE}
// selector whose field path names nothing dereferences an empty field slot. With
// KISAH_FUZZ_SKIP_KNOWN=1 such words are skipped so a long run can look for others; replays
// leave it unset, so the regression keeps failing until Resolve refuses it.
bool HitsKnownCrash(const std::string& text) {
    static const bool skip = std::getenv("KISAH_FUZZ_SKIP_KNOWN") != nullptr;
    if (!skip) {
        return false;
    }
    std::string selector, fieldPath;
    app::scenario::SplitField(text, selector, fieldPath);
    const auto open = selector.find_first_of("[{");
    if (selector.find('@') != std::string::npos || open == std::string::npos ||
        selector[open] != '{') {
        return false;
    }
    const auto eq = selector.find('=', open);
    return eq != std::string::npos && selector.find_first_not_of('.', open + 1) >= eq;
}

void CheckResolve(const std::string& text) {
    if (HitsKnownCrash(text)) {
        return;
    }
    app::scenario::Target target;
    std::string error;
    if (app::scenario::Resolve(*TheWorld().engine, text, target, error)) {
        if (!target.object) {
            Broken("a resolved target names no object", text);
        }
        (void)target.Print();
        (void)target.ReferencedObject();
    } else if (error.empty()) {
        Broken("a selector failed without a reason", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    TheWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Command> commands;
    std::string error;
    if (!app::scenario::ParseScript(text, commands, error)) {
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        int line = 0;
        if (std::sscanf(error.c_str(), "line %d: unclosed quote", &line) != 1 ||
            error != "line " + std::to_string(line) + ": unclosed quote" || line < 1 ||
            line > lines) {
            Broken("an unexpected refusal", error);
        }
        return 0;
    }
    int previous = 0;
    for (const Command& command : commands) {
        if (command.line <= previous || command.words.empty() ||
            command.source.find('\n') != std::string::npos) {
            Broken("a malformed command", command.source);
        }
        previous = command.line;
        if (!command.At(command.Size()).empty()) {
            Broken("a word past the end is not empty", command.source);
        }
        for (const auto& word : command.words) {
            if (!word.quoted &&
                (word.text.empty() || word.text.find_first_of(" \t\"#") != std::string::npos)) {
                Broken("an unquoted word holds a blank, a quote or a comment", command.source);
            }
        }
        // A line's one trailing '\r' is dropped, so a second one would be dropped on re-reading.
        if (command.source.ends_with('\r')) {
            continue;
        }
        // Read again after an empty first line: a byte-order mark is skipped only at the start
        // of a script, so a line past the first that starts with one keeps it as it did here.
        std::vector<Command> alone;
        std::string aloneError;
        if (!app::scenario::ParseScript("\n" + command.source, alone, aloneError) ||
            alone.size() != 1 || !SameWords(alone[0], command)) {
            Broken("a command reads differently on its own", command.source);
        }
    }
    // Bounded, so that a long script cannot turn into a slow input.
    std::size_t budget = 64;
    for (const Command& command : commands) {
        for (const auto& word : command.words) {
            if (budget-- == 0) {
                return 0;
            }
            CheckSplit(word.text);
            CheckResolve(word.text);
        }
    }
    return 0;
}
