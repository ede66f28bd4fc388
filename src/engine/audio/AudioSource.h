#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Plays one clip at a time. The window backend mirrors every source's state into the mixer
// each frame; headless runs keep just the state.
class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    // Times the volume, for the game to lower the music under the reading voice without
    // touching what fades and scripts set.
    float duck = 1;

    void Play();
    void PlayOneShot(const AudioClip* shot, float scale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return playing && paused; }
    float PlaybackTime() const { return time; }

    void Awake() override;
    void Update() override;
    // The mixer plays the sound; the step only keeps its time, and stops a clip that ends.
    double NextUpdateDue() const override;
    void OnDisable() override { Stop(); }
    std::string Describe() const override;

    // Raised each time playback starts from the beginning, so the mixer restarts the sound.
    std::uint64_t PlayCount() const { return playCount; }
    const AudioClip* LastOneShot() const { return oneShot; }
    float LastOneShotVolume() const { return oneShotVolume; }
    std::uint64_t OneShotCount() const { return oneShotCount; }

    struct OneShot {
        const AudioClip* clip;
        float volume;
    };
    // The one-shots asked for since the last call (the mixer plays each); headless runs never
    // take them, so only the latest few are kept.
    std::vector<OneShot> TakeOneShots() { return std::exchange(pendingShots, {}); }
    const std::vector<OneShot>& PendingOneShots() const { return pendingShots; }

private:
    bool playing = false;
    bool paused = false;
    float time = 0;
    std::uint64_t playCount = 0;
    const AudioClip* oneShot = nullptr;
    float oneShotVolume = 1;
    std::uint64_t oneShotCount = 0;
    std::vector<OneShot> pendingShots;
};

// The master volume of everything heard.
class AudioListener {
public:
    static float Volume() { return volume; }
    static void SetVolume(float value);

private:
    static inline float volume = 1;
};

} // namespace engine
