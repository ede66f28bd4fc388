#pragma once
// Sound through SDL_mixer. The engine's audio sources only keep state (clip, volume, loop,
// mute, playing, how many times playback started, one-shots); once per frame this mirrors
// every live source into a mixer channel of its own, at its volume times the listener's.
// Short clips (effects) are loaded once and kept; a long one (music, over a megabyte once
// converted to the device's format) is let go when nothing plays it any more, so a screen
// holds only its own music. Without an audio device the game goes on silently.

#include "engine/Handle.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {
struct AudioClip;
class AudioSource;
class Engine;
} // namespace engine

namespace backend {

class AudioMirror {
public:
    AudioMirror() = default;
    ~AudioMirror();
    AudioMirror(const AudioMirror&) = delete;
    AudioMirror& operator=(const AudioMirror&) = delete;

    // Opens the device; false (with one log line) when there is none.
    bool Open();
    bool IsOpen() const { return open; }
    // Once per frame, `now` in seconds on a steady clock. After two seconds in which nothing
    // was heard the device closes (IsOpen turns false); it opens again, and every playing
    // source starts again, once something is to be heard.
    void Sync(const engine::Engine& engine, bool paused, double now);
    bool IsAsleep() const { return asleep; }
    void Close();
    // The mixer channel a source plays on, -1 when it has none (for tests and diagnostics).
    int ChannelOf(const engine::AudioSource& source) const;
    // How many clips are loaded (for tests and diagnostics).
    std::size_t LoadedClips() const { return chunks.size(); }

private:
    struct Voice {
        engine::Ref<engine::AudioSource> source;
        int channel = -1;
        const engine::AudioClip* clip = nullptr;
        std::uint64_t playCount = 0;
        bool seen = false;
    };

    void SyncOpen(const engine::Engine& engine, bool paused);
    // Whether a source would be heard now: playing, or with a one-shot to play, at a volume
    // above zero. Silent one-shots are dropped.
    bool AnythingToHear(const engine::Engine& engine, bool paused);
    // Whether a channel plays at a volume above zero.
    bool Heard() const;
    Mix_Chunk* Chunk(const engine::AudioClip& clip);
    int FreeChannel() const;
    void Release(Voice& voice);
    // Frees a long clip's sound once no source's channel and no one-shot plays it.
    void DropIfUnplayed(const engine::AudioClip* clip);
    // The live sources, found again only when the engine's tree changed: walking the whole
    // tree every frame was the largest part of an idle frame.
    const std::vector<engine::Ref<engine::AudioSource>>& Sources(const engine::Engine& engine);

    bool open = false;
    bool asleep = false; // closed for silence; opens again for a sound
    double silentSince = 0;
    bool allPaused = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks; // by file; null when it failed to load
    std::vector<Voice> voices;
    std::vector<bool> channelTaken;
    std::vector<engine::Ref<engine::AudioSource>> sources;
    std::uint64_t sourcesVersion = 0;
};

} // namespace backend
