#pragma once
// The game's own mixer: converted WAV clips played on a few channels of SDL's audio device,
// each at its own volume, looped or once, paused and resumed. It offers the handful of
// calls the audio mirror makes, in SDL_mixer's shapes (MixerLibrary.h), so the mirror does
// not care which one plays; SDL_mixer itself is not loaded: with its decoders and the MIDI
// synthesizer's libraries it kept some 2 MiB resident for sounds the game never plays.
//
// Only WAV is read (SDL's reader: PCM of 8 to 32 bits, float, ADPCM, a-law, mu-law).
// Channel state is shared with SDL's audio thread under the device's lock.

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdint>
#include <vector>

namespace backend {

class SoundMixer {
public:
    // The mixing of one device buffer, without a device: what the audio thread runs, and
    // what tests drive directly. `deviceFormat` is what the device plays.
    struct Channel {
        Mix_Chunk* chunk = nullptr;
        Uint32 position = 0; // bytes into the chunk
        int loops = 0;       // plays left after this one; -1 for ever
        int volume = MIX_MAX_VOLUME;
        bool paused = false;
        Uint32 expires = 0; // SDL ticks when it stops by itself; 0 for never
    };

    void SetDeviceFormat(const SDL_AudioSpec& value) { deviceFormat = value; }
    const SDL_AudioSpec& DeviceFormat() const { return deviceFormat; }
    // Fills `stream` with the sum of the playing channels (silence when none plays).
    void Mix(Uint8* stream, int length, Uint32 now);
    // Reads a WAV and converts it to the device's format; null with SDL's error set.
    Mix_Chunk* Load(SDL_RWops* source, bool closeSource) const;

    int Allocate(int count);
    int Reserve(int count);
    int Play(int channel, Mix_Chunk* chunk, int loops, int ticks, Uint32 now);
    void Halt(int channel);
    void HaltChunk(const Mix_Chunk* chunk);
    int Volume(int channel, int volume);
    void Pause(int channel);
    void Resume(int channel);
    int Paused(int channel) const;
    int Playing(int channel) const;
    Mix_Chunk* ChunkOf(int channel) const;

private:
    bool Valid(int channel) const {
        return channel >= 0 && channel < static_cast<int>(channels.size());
    }
    static bool Sounding(const Channel& c) { return c.chunk != nullptr; }

    SDL_AudioSpec deviceFormat{};
    std::vector<Channel> channels;
    int reserved = 0;
};

struct MixerLibrary;
// The calls in SDL_mixer's shapes, on one mixer of the process opened on SDL's device.
const MixerLibrary& OwnMixerCalls();
// Whether that mixer holds SDL's device open.
bool OwnMixerDeviceOpen();

} // namespace backend
