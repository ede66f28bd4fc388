#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"

namespace game {

// A volume fade along a straight line, run as a routine on any component:
//   StartRoutine(FadeAudioSource::StartFade(source, 2.0f, 0.0f));
// The last volume written is exactly the target; a duration of 0 or less ends at once.
class FadeAudioSource {
public:
    static engine::Routine StartFade(engine::Ref<engine::AudioSource> audioSource, float duration,
                                     float targetVolume);
};

} // namespace game
