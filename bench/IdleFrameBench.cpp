// One frame of a still screen as the window runs it while nothing changes: the engine's step
// (at the still pace, 1/15 s) and the frame's draw list with its signature, which tells the
// window there is nothing to draw. Screens: the main menu and the episode map, settled for
// two seconds first. docs/performance.md ("Window: start-up, memory, idle CPU") reports it.
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/DrawList.h"
#include "engine/Engine.h"
#include "support/SceneBench.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void IdleFrame(benchmark::State& state, const std::string& scene) {
    bench_support::SceneBench bench(state, "idle");
    if (!bench.Boot()) {
        return;
    }
    engine::Engine& engine = bench.Engine();
    if (scene != "mainMenu") {
        bench.Enter(scene);
    }
    constexpr double stillStep = 1.0 / 15;
    for (int i = 0; i < 30; ++i) {
        engine.Step(stillStep);
    }
    backend::DrawList list;
    list.Build(engine);
    const std::uint64_t settled = list.Signature();
    for (auto _ : state) {
        engine.Step(stillStep);
        list.Build(engine);
        benchmark::DoNotOptimize(list.Signature());
    }
    if (list.Signature() != settled) {
        state.SkipWithError("the screen is not still");
    }
    state.counters["items"] = static_cast<double>(list.Items().size());
}

void BM_IdleFrameMainMenu(benchmark::State& state) {
    IdleFrame(state, "mainMenu");
}
BENCHMARK(BM_IdleFrameMainMenu)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameEpisodeMap(benchmark::State& state) {
    IdleFrame(state, "selectEpisode");
}
BENCHMARK(BM_IdleFrameEpisodeMap)->Unit(benchmark::kMicrosecond);

} // namespace

#endif
