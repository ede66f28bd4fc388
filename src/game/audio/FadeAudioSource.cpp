#include "game/audio/FadeAudioSource.h"

#include "engine/Time.h"

#include <algorithm>

namespace game {

engine::Routine FadeAudioSource::StartFade(engine::Ref<engine::AudioSource> audioSource,
                                           float duration, float targetVolume) {
    // The routine holds a handle: the source may go with its scene while the fade runs.
    if (!audioSource) {
        co_return;
    }
    const float start = audioSource->volume;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += static_cast<float>(engine::Time::DeltaTime());
        engine::AudioSource* source = audioSource.Get();
        if (!source) {
            co_return;
        }
        source->volume =
            start + std::clamp(elapsed / duration, 0.0f, 1.0f) * (targetVolume - start);
        co_await engine::NextFrame();
    }
}

} // namespace game
