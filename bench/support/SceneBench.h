#pragma once
// The setting of a benchmark that enters a shipped scene: the stores open on a fresh temporary
// folder, the shipped content loaded (with its stories when the scene plays one) and an engine
// booted into the main menu, its first frame done. A failure skips the benchmark with the reason.
//
//   bench_support::SceneBench bench(state, "map");
//   if (!bench.Boot()) return;
//   for (auto _ : state) { bench.Enter("selectEpisode"); ... }

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
struct ContentStore;
class Engine;
} // namespace engine

namespace bench_support {

class SceneBench {
public:
    enum class Stories { Left, Loaded };

    // `tag` names the temporary folder; preferences written before Boot are there at start.
    SceneBench(benchmark::State& state, const std::string& tag, Stories stories = Stories::Left);
    ~SceneBench(); // closes the stores unsaved and removes the folder
    SceneBench(const SceneBench&) = delete;
    SceneBench& operator=(const SceneBench&) = delete;

    // False (the benchmark skipped) when the stores or the content could not be had.
    bool Ready() const { return content != nullptr; }
    // Builds the engine and boots it into the main menu, its first frame done; false when not
    // Ready.
    bool Boot();
    engine::Engine& Engine() { return *engine; }
    // Loads `scene` at once and runs one frame, in which its objects start.
    void Enter(const std::string& scene);

private:
    benchmark::State& state;
    std::filesystem::path dataDir;
    bool storesOpen = false;
    std::shared_ptr<engine::ContentStore> content;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace bench_support
