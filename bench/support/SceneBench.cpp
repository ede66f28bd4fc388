/*
 * Prepares the game for one benchmark and clears up after it. The constructor opens the stores and
 * loads content, Boot builds an engine on that content, and Enter changes scenes on that engine,
 * so it needs a successful Boot first. Content is set last, so it stays null after any failure and
 * Boot refuses.
 */
#include "support/SceneBench.h"

#include "backend/headless/HeadlessBackend.h"
#include "engine/Assets.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/prefs/PrefsStorage.h"
#include "services/story/StoryLibrary.h"

#include <unistd.h>
#include <vector>

namespace bench_support {

namespace fs = std::filesystem;

SceneBench::SceneBench(benchmark::State& state, const std::string& tag, Stories stories)
    : state(state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    std::string pattern = (fs::temp_directory_path() / ("kisah-bench-" + tag + "-XXXXXX")).string();
    // mkdtemp writes the real folder name over the X's in pattern.
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no stores");
        return;
    }
    // Set only once the folder exists, so the destructor removes nothing if mkdtemp failed.
    dataDir = pattern;
    storesOpen = services::PrefsStorage::Open({.dataDir = dataDir});
    if (!storesOpen) {
        state.SkipWithError("no stores");
        return;
    }
    engine::Resources::SetRoot(KISAH_CONTENT_DIR);
    auto loaded = engine::ContentLoader::Load(KISAH_CONTENT_DIR);
    if (!loaded.content) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    std::vector<services::story::Finding> findings;
    if (stories == Stories::Loaded &&
        !services::story::StoryLibrary::LoadAll(KISAH_CONTENT_DIR, loaded.content, findings)) {
        state.SkipWithError("the stories do not load");
        return;
    }
    content = std::move(loaded.content);
}

SceneBench::~SceneBench() {
    // The engine goes first, so its teardown still finds the stores open.
    engine.reset();
    if (storesOpen) {
        services::PrefsStorage::Close(false);
    }
    if (!dataDir.empty()) {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
}

bool SceneBench::Boot() {
    if (!content) {
        return false;
    }
    engine = std::make_unique<engine::Engine>(content);
    engine->Boot("mainMenu");
    engine->Step(backend::HeadlessBackend::frameSeconds);
    return true;
}

void SceneBench::Enter(const std::string& scene) {
    engine->LoadNow(scene);
    engine->Step(backend::HeadlessBackend::frameSeconds);
}

} // namespace bench_support
