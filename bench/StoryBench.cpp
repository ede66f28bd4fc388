// Story figures: parsing and checking a 1,000-block story, one line of a playing story, and
// entering a story scene of the shipped content. docs/performance.md reports them.
#include "engine/Engine.h"
#include "engine/Reflection.h"
#include "services/prefs/PlainPrefs.h"
#include "services/story/HeadlessStory.h"
#include "services/story/StoryParser.h"
#include "services/story/StoryRunner.h"
#include "support/SceneBench.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace services::story;

class AnyEnvironment final : public StoryEnvironment {
public:
    bool SceneExists(std::string_view) const override { return true; }
    bool SpriteExists(std::string_view) const override { return true; }
    const engine::TypeInfo* FindType(std::string_view t) const override {
        return engine::TypeRegistry::Find(t);
    }
};

// Blocks B0..B999, each a few lines, a condition, a call and a menu to the next blocks.
std::string BigStory(int blocks) {
    std::string json =
        R"({"episode": 0, "variables": {"n": 0, "paid": 0, "name": "x"}, "start": "B0", "blocks": {)";
    for (int i = 0; i < blocks; ++i) {
        const std::string me = "B" + std::to_string(i);
        const std::string next = "B" + std::to_string((i + 1) % blocks);
        const std::string other = "B" + std::to_string((i + 7) % blocks);
        json += (i ? "," : "") + std::string("\"") + me + "\": [";
        json += R"({"show": "characters/rini/smile", "slot": "right"},)";
        json +=
            R"({"say": {"id": "Baris pertama blok ini, agak panjang seperti biasa.", "en": "The first line of this block, rather long as usual."}, "who": "Rini"},)";
        json += R"({"say": {"id": "Baris kedua.", "en": "The second line."}},)";
        json += R"({"set": "n", "add": 1},)";
        json += R"({"call": "CurrencyController.GetBalance", "args": [0], "result": "paid"},)";
        json += R"j({"if": "n > 3 and (paid >= 25 or name == 'y')", "then": ")j" + other + R"("},)";
        json += R"({"menu": [{"text": {"id": "Lanjut", "en": "Go on"}, "goto": ")" + next +
                R"("}, {"text": {"id": "Lain", "en": "Other"}, "goto": ")" + other +
                R"(", "if": "paid == 1"}]}])";
    }
    return json + "}}";
}

void BM_ParseAndCheck1000BlockStory(benchmark::State& state) {
    const std::string text = BigStory(1000);
    AnyEnvironment env;
    for (auto _ : state) {
        std::vector<Finding> findings;
        auto story = StoryParser::Parse(engine::Value::ParseJson(text), "bench", "bench.json", env,
                                        findings);
        if (!story) {
            state.SkipWithError(findings.empty() ? "no story" : findings.front().text.c_str());
            break;
        }
        benchmark::DoNotOptimize(story->blocks.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndCheck1000BlockStory)->Unit(benchmark::kMillisecond);

// The share of the JSON reader in the figure above.
void BM_ReadJsonOf1000BlockStory(benchmark::State& state) {
    const std::string text = BigStory(1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Value::ParseJson(text).GetMembers().size());
    }
}
BENCHMARK(BM_ReadJsonOf1000BlockStory)->Unit(benchmark::kMillisecond);

// One line: the line done, the commands up to the next line run, the next line handed over.
void BM_SayStep(benchmark::State& state) {
    AnyEnvironment env;
    std::vector<Finding> findings;
    auto story = StoryParser::Parse(engine::Value::ParseJson(BigStory(50)), "bench", "bench.json",
                                    env, findings);
    MemoryStoryHost host;
    host.answer = [](const Command&, std::span<const engine::Value>) {
        return engine::CallResult{true, engine::Value(0), {}};
    };
    RecordingView view;
    StoryRunner runner(story, host, view);
    runner.Start("B0");
    std::int64_t lines = 0;
    for (auto _ : state) {
        if (runner.GetState() == StoryRunner::State::Choosing) {
            runner.Choose(0);
        } else {
            runner.LineDone();
        }
        ++lines;
        if (view.events.size() > 4096) {
            view.events.clear();
        }
    }
    state.SetItemsProcessed(lines);
}
BENCHMARK(BM_SayStep)->Unit(benchmark::kMicrosecond);

// Loading a story scene during play: built, woken, the story found, started and its first
// line on screen, in the frame that starts it.
void BM_EnterStoryScene(benchmark::State& state) {
    bench_support::SceneBench bench(state, "story", bench_support::SceneBench::Stories::Loaded);
    if (!bench.Ready()) {
        return;
    }
    services::PlainPrefs::SetInt("SkipIntro", 1);
    bench.Boot();
    for (auto _ : state) {
        bench.Enter("scene1");
        state.PauseTiming();
        if (bench.Engine().ActiveScene().name != "scene1") {
            state.SkipWithError("the story scene did not load");
            break;
        }
        services::PlainPrefs::SetString("SkipIntroBlock0", "");
        bench.Enter("mainMenu");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterStoryScene)->Unit(benchmark::kMillisecond);

} // namespace
