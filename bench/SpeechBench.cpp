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

#if KISAH_HAVE_SDL
#include "backend/sdl/MixerLibrary.h"

#include <SDL.h>
#endif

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
    if (!voicing->IsSpeaking() || voicing->LastSpoken() != line) {
        state.SkipWithError("the line was not played");
    }
    game::ReadingOptions::SetSelfVoicing(false);
}
BENCHMARK(BM_SpeakALineOnTheMainThread)->Unit(benchmark::kMicrosecond);

// Off the main thread, for scale: the worker's time to make that line's speech.
void BM_SynthesizeALineOnTheWorker(benchmark::State& state) {
    std::string error;
    services::speech::Speech speech;
    for (auto _ : state) {
        if (!services::speech::Synthesize("Rini: Aku pindahan dari Bandung. Salam kenal, ya!",
                                          "id", speech, {}, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["speech_s"] = speech.Seconds();
}
BENCHMARK(BM_SynthesizeALineOnTheWorker)->Unit(benchmark::kMillisecond);

#if KISAH_HAVE_SDL
// The rest of a line's main-thread cost, in the window: the mixer reads the three-second line
// from its bytes into the device's format (22,050 Hz stereo) when the voice's source starts,
// and frees it when it is over. On SDL's dummy device, so no sound card is needed.
void BM_MixerTakesASpokenLine(benchmark::State& state) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    const backend::MixerLibrary* mix = backend::MixerLibrary::Get(error);
    if (!mix || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        mix->OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        state.SkipWithError(mix ? SDL_GetError() : error.c_str());
        return;
    }
    services::speech::Speech speech;
    speech.sampleRate = 22050;
    speech.samples.assign(3 * 22050, 1000);
    const std::string wav = services::speech::WavBytes(speech);
    for (auto _ : state) {
        Mix_Chunk* chunk =
            mix->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        benchmark::DoNotOptimize(chunk);
        if (chunk) {
            mix->FreeChunk(chunk);
        }
    }
    mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_MixerTakesASpokenLine)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
