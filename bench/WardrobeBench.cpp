// Entering the wardrobe: building and waking the shipped "wardrobe" scene (the character with
// its twelve parts and their choice lists, the four boxes, the briefing) and its first frame.
// The choice lists are sprite records only; pixels are decoded by the window when a sprite is
// first drawn, so the scene itself loads no picture it does not show. docs/performance.md
// reports the figure.
#include "engine/Engine.h"
#include "support/SceneBench.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EnterWardrobe(benchmark::State& state) {
    bench_support::SceneBench bench(state, "wardrobe");
    if (!bench.Boot()) {
        return;
    }
    engine::Engine& engine = bench.Engine();
    for (auto _ : state) {
        bench.Enter("wardrobe"); // start steps and the first refresh
        state.PauseTiming();
        if (engine.ActiveScene().name != "wardrobe" || !engine.FindObject("You/YouHair")) {
            state.SkipWithError("the wardrobe did not load");
            break;
        }
        bench.Enter("mainMenu");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterWardrobe)->Unit(benchmark::kMillisecond);

} // namespace
