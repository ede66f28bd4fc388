// Content that passes the loader's check must also run: the same input as the content
// loader target (see support/ContentInput.h); when it loads, an engine boots on it and
// steps a second of frames on the headless clock, waking every component, running
// animators, routines and particle effects, then tears it all down. No crash, hang or leak.
#include "engine/Animation.h"
#include "engine/Assets.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "support/ContentInput.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr double frameSeconds = 1.0 / 60.0;
constexpr int frames = 60;

// Known hang, saved as regressions/content_run/animator_*: a looping clip steps its time
// back by one length at a time, which never ends when the step is lost in rounding (a tiny
// length) or the time is infinite (a huge speed). With KISAH_FUZZ_SKIP_KNOWN=1 such content
// is not run, so a long run can look for other faults; replays leave it unset.
bool HitsKnownHang(const engine::ContentStore& content) {
    static const bool skip = std::getenv("KISAH_FUZZ_SKIP_KNOWN") != nullptr;
    if (!skip) {
        return false;
    }
    for (const auto& [name, controller] : content.animators) {
        for (const auto& state : controller->states) {
            const float steps = std::fabs(state.speed) * static_cast<float>(frameSeconds) /
                                (state.clip ? state.clip->length : 1.0f);
            if (state.clip && state.clip->loop && state.clip->length > 0 && !(steps < 1000.0f)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    fuzzing::FuzzContentFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::ContentFolder& folder = fuzzing::FuzzContentFolder();
    fuzzing::WriteContent(folder, data, size);
    engine::Resources::SetRoot(folder.Root());
    const engine::ContentLoadResult result = engine::ContentLoader::Load(folder.Root());
    if (!result.content) {
        return -1; // not worth keeping: the loader target covers refusals
    }
    if (HitsKnownHang(*result.content)) {
        return -1;
    }
    engine::ProcessState::ResetAll();
    engine::Engine engine(result.content);
    if (engine.Boot()) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(frameSeconds);
        }
    }
    return 0;
}
