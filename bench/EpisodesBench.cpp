// The start-up content check with every shipped story: all scenes, templates and assets
// indexed and checked, then the 33 stories parsed and checked against them. The game does
// this once before its first frame; docs/performance.md reports the figures.
#include "app/GameSession.h"
#include "engine/Log.h"
#include "services/story/StoryLibrary.h"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::shared_ptr<const engine::ContentStore> LoadShippedContent() {
    std::string error;
    auto content = app::GameSession::LoadContent(app::GameSession::DefaultContentDir(), error);
    if (!content) {
        throw std::runtime_error("the shipped content does not load: " + error);
    }
    return content;
}

void BM_StartupContentCheck(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadShippedContent());
    }
}
BENCHMARK(BM_StartupContentCheck)->Unit(benchmark::kMillisecond);

// The stories' share of it: reading and checking the 33 story files alone.
void BM_StoriesCheck(benchmark::State& state) {
    const auto content = LoadShippedContent();
    const auto root = app::GameSession::DefaultContentDir();
    std::vector<services::story::Finding> findings;
    for (auto _ : state) {
        findings.clear();
        if (!services::story::StoryLibrary::LoadAll(root, content, findings)) {
            state.SkipWithError("a shipped story does not check");
            break;
        }
    }
    state.counters["stories"] = static_cast<double>(services::story::StoryLibrary::All().size());
}
BENCHMARK(BM_StoriesCheck)->Unit(benchmark::kMillisecond);

} // namespace
