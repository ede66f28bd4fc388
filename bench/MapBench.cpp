// Entering the episode map: building and waking the shipped "selectEpisode" scene (32 tiles,
// each deciding its state from the stores, the paging strip and its dots) and its first
// frame, in which every tile starts. docs/performance.md reports the figure.
#include "backend/headless/HeadlessBackend.h"
#include "engine/Assets.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/prefs/PrefsStorage.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void BM_EnterEpisodeMap(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    std::string pattern = (fs::temp_directory_path() / "kisah-bench-map-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr ||
        !services::PrefsStorage::Open({.dataDir = pattern})) {
        state.SkipWithError("no stores");
        return;
    }
    engine::Resources::SetRoot(KISAH_CONTENT_DIR);
    auto loaded = engine::ContentLoader::Load(KISAH_CONTENT_DIR);
    if (!loaded.content) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    engine::Engine engine(loaded.content);
    engine.Boot("mainMenu");
    engine.Step(backend::HeadlessBackend::frameSeconds);
    for (auto _ : state) {
        engine.LoadNow("selectEpisode");
        engine.Step(backend::HeadlessBackend::frameSeconds); // every tile starts
        state.PauseTiming();
        if (engine.ActiveScene().name != "selectEpisode" ||
            !engine.FindObject("Canvas/Viewport/Content/Episode32")) {
            state.SkipWithError("the map did not load");
            break;
        }
        engine.LoadNow("mainMenu");
        engine.Step(backend::HeadlessBackend::frameSeconds);
        state.ResumeTiming();
    }
    services::PrefsStorage::Close(false);
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
BENCHMARK(BM_EnterEpisodeMap)->Unit(benchmark::kMillisecond);

} // namespace
