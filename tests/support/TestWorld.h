#pragma once
// A small world for tests: a content folder written into a temporary directory from inline
// JSON, loaded and checked like the real one, and an engine booted on it. Frames run on the
// headless backend's virtual clock.
//
//   TestWorld world;
//   world.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "Text"}]}]})");
//   world.Boot();                // loads build position 0
//   world.Frames(3);

#include "engine/Blueprints.h"
#include "engine/Engine.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class TestWorld {
public:
    TestWorld();
    ~TestWorld();

    // Adds content files before Boot. Scenes are listed in the build in the order added.
    void Scene(const std::string& name, const std::string& json);
    void Template(const std::string& name, const std::string& json);
    void File(const std::string& relativePath, const std::string& text);
    // Uses the shipped content folder's sprites and sounds (copied by reference).
    void UseShippedAssets();

    // Loads the content; false with the error (file, pointer, reason).
    bool Load(std::string& error);
    // Loads and boots; fails the test on a content error.
    engine::Engine& Boot(const std::string& firstScene = {});
    engine::Engine& GetEngine() { return *engine; }
    void Frames(int count);
    void Seconds(double seconds);
    // The text of the Text component at `path`; fails the test where there is none.
    std::string TextOf(const std::string& path) const;
    const std::filesystem::path& Dir() const { return dir; }

    // A fresh data folder for stores, below the temporary directory.
    std::filesystem::path DataDir() const { return dir / "data"; }
    // Opens the stores on DataDir (closed again by the destructor).
    void OpenStores();

private:
    std::filesystem::path dir;
    std::vector<std::string> sceneNames;
    std::shared_ptr<const engine::ContentStore> content;
    std::unique_ptr<engine::Engine> engine;
    bool storesOpen = false;
};

// The first bytes of a PNG image declaring that size: what content loading reads of a sprite.
std::string PngHeader(unsigned width, unsigned height);

// Silences console output of expected errors for the life of the scope.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
};

} // namespace testing_support
