// The reading voice's cost on the main thread: handing a line over (the worker makes the
// speech meanwhile) and playing what comes back (the sound is made ready on the worker), in
// the shipped game on the main menu. docs/performance.md reports it; it should stay under a
// millisecond, well inside a frame.
#include "engine/Engine.h"
#include "game/comfort/ReadingOptions.h"
#include "game/comfort/SelfVoicing.h"
#include "services/speech/Espeak.h"
#include "support/SceneBench.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

void BM_SpeakALineOnTheMainThread(benchmark::State& state) {
    bench_support::SceneBench bench(state, "speech");
    if (!bench.Boot()) {
        return;
    }
    game::SelfVoicing* voicing = game::SelfVoicing::Get();
    std::string error;
    if (!voicing || !services::speech::LoadEspeak(error)) {
        state.SkipWithError(voicing ? error.c_str() : "no reading voice on the service holder");
        return;
    }
    game::ReadingOptions::SetSelfVoicing(true);
    // A line of about three seconds, as the worker would hand it back.
    services::speech::Speech speech;
    speech.sampleRate = 22050;
    speech.samples.assign(3 * 22050, 1000);
    const auto wav = std::make_shared<const std::string>(services::speech::WavBytes(speech));
    const std::string line = "Rini: Aku pindahan dari Bandung. Salam kenal, ya!";
    for (auto _ : state) {
        voicing->Speak(line);
        voicing->Play(voicing->Lines(), speech.Seconds(), wav);
        benchmark::DoNotOptimize(voicing->IsSpeaking());
    }
    game::ReadingOptions::SetSelfVoicing(false);
}
BENCHMARK(BM_SpeakALineOnTheMainThread)->Unit(benchmark::kMicrosecond);

} // namespace
