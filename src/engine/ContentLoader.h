#pragma once
// Reads the content folder: build.json (the build list), scenes/<name>.json, templates/**.json
// and animations/**.json. Everything is parsed and checked before the game starts; the first
// problem is reported with the file, the JSON pointer and the reason.

#include "engine/Blueprints.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class LoadContext;

struct ContentLoadResult {
    std::shared_ptr<ContentStore> content;
    std::string error; // empty on success
};

class ContentLoader {
public:
    // Parses and checks all content below `root` (sprites and sounds must already be indexed
    // through Resources::SetRoot(root)).
    static ContentLoadResult Load(const std::filesystem::path& root);
    // Only parses: every file read and its values checked, but no scene or template built
    // (Engine::CheckContent, which Load runs, does that).
    static ContentLoadResult Read(const std::filesystem::path& root);
    // Read, without looking at the asset index at all, so that the index can be built on
    // another thread meanwhile; the caller reports the index's problems first.
    static ContentLoadResult ReadFiles(const std::filesystem::path& root);

    // Pieces, for tests and tools.
    static bool ParseObject(const Value& json, ObjectBlueprint& out, LoadContext& ctx);
    static bool ReadRect(const Value& json, RectTransform& out, LoadContext& ctx);
    // Reads every .json file below `dir` (sorted), handing each to `read` with its name (the
    // path below `dir` without ".json"); stops at the first error.
    static bool ForEachJsonFile(const std::filesystem::path& root, const std::filesystem::path& dir,
                                std::string& error,
                                const std::function<bool(const std::string& name, const Value& json,
                                                         LoadContext& ctx)>& read);
    static bool ParseJsonFile(const std::filesystem::path& file, const std::string& displayName,
                              Value& out, std::string& error);
};

} // namespace engine
