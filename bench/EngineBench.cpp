// Engine figures: a frame of 10,000 stepping components, loading a 1,000-object scene from
// JSON, copying a 100-object template. docs/performance.md reports them.
#include "backend/headless/HeadlessBackend.h"
#include "engine/Assets.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Spinner : public engine::Component {
public:
    float speed = 1;
    void Update() override {
        GetObject().rect.position.x += speed * static_cast<float>(engine::Time::DeltaTime());
    }
};

// Runs during static initialisation, before any benchmark starts. The registered name has to match
// the "type" that ObjectsJson writes, and the field lets a file's "speed" of 2 replace the default
// of 1.
const auto registration = engine::Register<Spinner>("BenchSpinner").Field("speed", &Spinner::speed);

// Returns the objects joined by commas but without the enclosing brackets, which the caller
// writes. A count of 0 gives an empty string, so the caller's brackets then hold a valid empty
// array.
std::string ObjectsJson(int count, bool withText) {
    std::string json;
    for (int i = 0; i < count; ++i) {
        if (i) {
            json += ',';
        }
        json += R"({"name": "O)";
        json += std::to_string(i);
        json +=
            R"(", "rect": {"anchor": [0.5, 0.5], "size": [10, 10]}, "components": [{"type": "BenchSpinner", "speed": 2})";
        if (withText) {
            json += R"(, {"type": "Text", "text": "hello", "fontSize": 20})";
        }
        json += "]}";
    }
    return json;
}

// Writes a small content folder and loads it. The folder lasts as long as this object, so code
// that loads from `dir` again must run while it is alive.
struct BenchContent {
    fs::path dir;
    std::shared_ptr<const engine::ContentStore> content;

    BenchContent(int sceneObjects, int templateObjects) {
        // The process id and both counts go into the name, so parallel runs and differently sized
        // contents do not share a folder: (1000, 0) ends in "-1000-0".
        dir = fs::temp_directory_path() /
              ("kisah-bench-" + std::to_string(::getpid()) + "-" + std::to_string(sceneObjects) +
               "-" + std::to_string(templateObjects));
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        // Each stream is a temporary that closes its file at the end of its statement, so all four
        // files are complete before the load below.
        std::ofstream(dir / "build.json") << R"({"scenes": ["bench", "empty"]})";
        std::ofstream(dir / "scenes" / "bench.json")
            << R"({"objects": [)" << ObjectsJson(sceneObjects, true) << "]}";
        std::ofstream(dir / "scenes" / "empty.json") << R"({"objects": []})";
        std::ofstream(dir / "templates" / "copy.json")
            << R"({"name": "Copy", "children": [)" << ObjectsJson(templateObjects, true) << "]}";
        engine::Resources::SetRoot(dir);
        engine::Log::SetConsoleLevel(engine::LogLevel::Off);
        auto result = engine::ContentLoader::Load(dir);
        content = result.content;
        if (!content) {
            throw std::runtime_error(result.error);
        }
    }
    ~BenchContent() {
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_FrameOf10000SteppingComponents(benchmark::State& state) {
    BenchContent content(0, 0);
    engine::Engine engine(content.content);
    engine.Boot("empty");
    for (int i = 0; i < 10000; ++i) {
        std::string name = "O";
        name += std::to_string(i);
        engine.CreateObject(std::move(name))->AddComponent<Spinner>();
    }
    // This frame stays outside the timed loop, so the start work is not part of the figure.
    engine.Step(backend::HeadlessBackend::frameSeconds); // starts
    for (auto _ : state) {
        engine.Step(backend::HeadlessBackend::frameSeconds);
    }
    // Counts components, not frames: 100 iterations give 1,000,000 items. The factor must follow
    // the number of objects created above.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000SteppingComponents)->Unit(benchmark::kMicrosecond);

void BM_Load1000ObjectSceneFromJson(benchmark::State& state) {
    BenchContent content(1000, 0);
    for (auto _ : state) {
        // Read, parse and check every file, then build and wake the scene.
        auto result = engine::ContentLoader::Load(content.dir);
        // Engine and result are local to the iteration, so tearing them down is timed along with
        // the load.
        engine::Engine engine(result.content);
        engine.Boot("bench");
        benchmark::DoNotOptimize(engine.ActiveScene().roots.size());
    }
}
BENCHMARK(BM_Load1000ObjectSceneFromJson)->Unit(benchmark::kMillisecond);

void BM_Copy100ObjectTemplate(benchmark::State& state) {
    // The template is a root with 100 children, so each copy makes 101 objects.
    BenchContent content(0, 100);
    engine::Engine engine(content.content);
    engine.Boot("empty");
    for (auto _ : state) {
        engine::Object* copy = engine.Instantiate("copy");
        benchmark::DoNotOptimize(copy);
        // Removing the copy happens with the clock stopped, so the figure covers Instantiate alone
        // and each iteration gives up the copy it made.
        state.PauseTiming();
        engine.Destroy(copy);
        engine.Step(backend::HeadlessBackend::frameSeconds);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Copy100ObjectTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
