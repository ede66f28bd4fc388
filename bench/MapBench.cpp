// Entering the episode map: building and waking the shipped "selectEpisode" scene (32 tiles,
// each deciding its state from the stores, the paging strip and its dots) and its first
// frame, in which every tile starts. docs/performance.md reports the figure.
#include "engine/Engine.h"
#include "support/SceneBench.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EnterEpisodeMap(benchmark::State& state) {
    bench_support::SceneBench bench(state, "map");
    if (!bench.Boot()) {
        return;
    }
    engine::Engine& engine = bench.Engine();
    for (auto _ : state) {
        bench.Enter("selectEpisode"); // every tile starts
        state.PauseTiming();
        if (engine.ActiveScene().name != "selectEpisode" ||
            !engine.FindObject("Canvas/Viewport/Content/Episode32")) {
            state.SkipWithError("the map did not load");
            break;
        }
        bench.Enter("mainMenu");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterEpisodeMap)->Unit(benchmark::kMillisecond);

} // namespace
