// Reading a large content file: 100,000 objects in one JSON file, parsed into values. The
// reader must stay linear in the text (docs/performance.md reports the figure).
#include "engine/ContentLoader.h"
#include "engine/Value.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Argument 1: scene objects with a rect and a text label (about 80 bytes each); 0: the
// smallest objects ({"n": 1}), as the fuzzer makes them.
void BM_Parse100000ObjectJsonFile(benchmark::State& state) {
    const fs::path file =
        fs::temp_directory_path() / ("kisah-bench-json-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary);
        out << R"({"objects": [)";
        for (int i = 0; i < 100000; ++i) {
            out << (i ? "," : "");
            if (state.range(0) == 0) {
                out << R"({"n": 1})";
            } else {
                // Written without spaces, so 100,000 of them stay within a content file's 8 MiB.
                out << R"({"name":"O)" << i
                    << R"(","rect":{"size":[1,1]},"components":[{"type":"Text","text":"hi"}]})";
            }
        }
        out << "]}";
    }
    for (auto _ : state) {
        engine::Value value;
        std::string error;
        if (!engine::ContentLoader::ParseJsonFile(file, "bench.json", value, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    fs::remove(file);
}

} // namespace

BENCHMARK(BM_Parse100000ObjectJsonFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
