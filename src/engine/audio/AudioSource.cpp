/*
 * Keeps the playback state of a sound source and the master volume; it produces no sound itself.
 * Play, Stop, Pause and UnPause set the `playing` and `paused` flags, and Update moves `time` on
 * while the clip runs, then wraps or stops it. One-shots go into a separate short queue and leave
 * the clip's state alone.
 */
#include "engine/audio/AudioSource.h"

#include "engine/ProcessState.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const auto registration = Register<AudioSource>("AudioSource")
                              .Field("clip", &AudioSource::clip)
                              .Field("volume", &AudioSource::volume)
                              .Field("loop", &AudioSource::loop)
                              .Field("playOnAwake", &AudioSource::playOnAwake)
                              .Field("mute", &AudioSource::mute)
                              .Method("Play", &AudioSource::Play)
                              .Method("Stop", &AudioSource::Stop)
                              .Method("Pause", &AudioSource::Pause)
                              .Method("UnPause", &AudioSource::UnPause)
                              .Method("IsPlaying", &AudioSource::IsPlaying);

} // namespace

void AudioSource::Awake() {
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    playing = true;
    paused = false;
    time = 0;
    ++playCount;
}

void AudioSource::PlayOneShot(const AudioClip* shot, float scale) {
    if (!shot) {
        return;
    }
    oneShot = shot;
    oneShotVolume = scale;
    ++oneShotCount;
    // A ninth waiting shot pushes out the oldest, though `oneShotCount` still counts both.
    constexpr std::size_t keptShots = 8;
    if (pendingShots.size() == keptShots) {
        pendingShots.erase(pendingShots.begin());
    }
    pendingShots.push_back(OneShot{shot, scale});
}

void AudioSource::Stop() {
    playing = false;
    paused = false;
    time = 0;
}

void AudioSource::Pause() {
    // Pausing a stopped source does nothing, so `paused` is not left set without `playing`.
    if (playing) {
        paused = true;
    }
}

void AudioSource::UnPause() {
    paused = false;
}

double AudioSource::NextUpdateDue() const {
    // Only a running, non-looping clip of known length has an end to wait for: at 2.5 s of a 3 s
    // clip the answer is 0.5.
    if (!playing || paused || !clip || loop || clip->length <= 0) {
        return never;
    }
    return std::max(0.0, clip->length - static_cast<double>(time));
}

void AudioSource::Update() {
    if (!playing || paused || !clip) {
        return;
    }
    time += static_cast<float>(Time::UnscaledDeltaTime());
    if (clip->length > 0 && time >= clip->length) {
        if (loop) {
            // Keeps the overshoot so the loop stays in time: 2.3 s into a 2 s clip becomes 0.3,
            // not 0.
            time = std::fmod(time, static_cast<float>(clip->length));
        } else {
            Stop();
        }
    }
}

std::string AudioSource::Describe() const {
    char volumeText[32];
    std::snprintf(volumeText, sizeof volumeText, "%.2f", volume);
    return (clip ? clip->name : std::string("none")) + " " + volumeText + " " +
           (IsPlaying() ? "playing" : "stopped");
}

namespace {

// A new run of the game plays at full master volume until something applies its mute.
const bool volumeResetRegistered = ProcessState::OnReset([] { AudioListener::SetVolume(1); });

} // namespace

void AudioListener::SetVolume(float value) {
    // The finite check comes first because clamp would let NaN through; 1.5 becomes 1 and -0.2
    // becomes 0.
    volume = std::clamp(std::isfinite(value) ? value : 1.0f, 0.0f, 1.0f);
}

} // namespace engine
