// Entering the wardrobe: building and waking the shipped "wardrobe" scene (the character with
// its twelve parts and their choice lists, the four boxes, the briefing) and its first frame.
// The choice lists are sprite records only; pixels are decoded by the window when a sprite is
// first drawn, so the scene itself loads no picture it does not show. docs/performance.md
// reports the figure.
#include "backend/headless/HeadlessBackend.h"
#include "engine/Assets.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/prefs/PrefsStorage.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void BM_EnterWardrobe(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    std::string pattern = (fs::temp_directory_path() / "kisah-bench-wardrobe-XXXXXX").string();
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
        engine.LoadNow("wardrobe");
        engine.Step(backend::HeadlessBackend::frameSeconds); // start steps and the first refresh
        state.PauseTiming();
        if (engine.ActiveScene().name != "wardrobe" || !engine.FindObject("You/YouHair")) {
            state.SkipWithError("the wardrobe did not load");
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
BENCHMARK(BM_EnterWardrobe)->Unit(benchmark::kMillisecond);

} // namespace
