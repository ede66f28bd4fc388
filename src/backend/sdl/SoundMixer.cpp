/*
 * Mixes converted WAV chunks into SDL's audio buffer on a set of channels and offers this through
 * a table of free functions. Loading converts a sound to the device's format once, so mixing only
 * has to scale and add bytes. A channel sounds while its chunk pointer is set; playing sets the
 * pointer, and halting, expiry or the end of the last loop clears it. The device must be open
 * before a chunk is loaded, since its format decides the conversion. Game calls change channels
 * under the device lock, and the audio callback reads and advances the same channels.
 */
#include "backend/sdl/SoundMixer.h"

#include "backend/sdl/MixerLibrary.h"

#include <algorithm>
#include <cstring>

namespace backend {

void SoundMixer::Mix(Uint8* stream, int length, Uint32 now) {
    // Channels are added onto what the buffer already holds, so it must start as the format's
    // silence value, which is not zero for unsigned samples. The clamp keeps a negative length
    // from becoming a huge size.
    std::memset(stream, deviceFormat.silence, static_cast<std::size_t>(std::max(length, 0)));
    for (Channel& c : channels) {
        if (!Sounding(c) || c.paused) {
            continue;
        }
        // The signed difference survives the wrap of the 32-bit tick counter: with expires at
        // 0xFFFFFFFB and now at 5 it is 10, so the channel has expired.
        if (c.expires != 0 && static_cast<Sint32>(now - c.expires) >= 0) {
            c.chunk = nullptr;
            continue;
        }
        const int volume = c.volume * c.chunk->volume / MIX_MAX_VOLUME;
        int done = 0;
        // One buffer may span several passes of a short clip. With a 1000-byte chunk, loops at 1
        // and a 1024-byte buffer, the first pass adds 1000 bytes, loops drops to 0, and 24 bytes
        // follow from the start. Play refuses empty chunks, because an endless loop over one would
        // never advance.
        while (done < length) {
            const Uint32 left = c.chunk->alen - c.position;
            const Uint32 take = std::min(left, static_cast<Uint32>(length - done));
            // A muted channel skips only the mixing; its position still moves, so it is at the
            // right place when turned up again.
            if (volume > 0) {
                SDL_MixAudioFormat(stream + done, c.chunk->abuf + c.position, deviceFormat.format,
                                   take, volume);
            }
            done += static_cast<int>(take);
            c.position += take;
            if (c.position < c.chunk->alen) {
                continue;
            }
            if (c.loops == 0) {
                c.chunk = nullptr; // played out: the channel is free again
                break;
            }
            if (c.loops > 0) {
                --c.loops;
            }
            c.position = 0;
        }
    }
}

Mix_Chunk* SoundMixer::Load(SDL_RWops* source, bool closeSource) const {
    if (!source) {
        return nullptr; // the opener's error stays
    }
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, closeSource ? 1 : 0, &wav, &data, &length)) {
        return nullptr;
    }
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, deviceFormat.format,
                          deviceFormat.channels, deviceFormat.freq) < 0) {
        SDL_FreeWAV(data);
        return nullptr;
    }
    if (cvt.needed) {
        cvt.len = static_cast<int>(length);
        // The conversion works in place and may grow the data on the way, so the buffer is sized
        // by len_mult, the largest growth of any step.
        cvt.buf = static_cast<Uint8*>(
            SDL_malloc(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult)));
        if (!cvt.buf) {
            SDL_FreeWAV(data);
            SDL_OutOfMemory();
            return nullptr;
        }
        std::memcpy(cvt.buf, data, length);
        SDL_FreeWAV(data);
        if (SDL_ConvertAudio(&cvt) < 0) {
            SDL_free(cvt.buf);
            return nullptr;
        }
        data = cvt.buf;
        length = static_cast<Uint32>(cvt.len_cvt);
    }
    // Whole frames only, so a loop never starts in the middle of one.
    const Uint32 frame =
        SDL_AUDIO_BITSIZE(deviceFormat.format) / 8 * std::max<Uint32>(deviceFormat.channels, 1);
    // For 16-bit stereo a frame is 4 bytes, so 1003 bytes become 1000.
    length -= length % frame;
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(data);
        SDL_OutOfMemory();
        return nullptr;
    }
    // The buffer is SDL's (freed with SDL_free), so its owner may shrink it in place.
    *chunk = Mix_Chunk{1, data, length, MIX_MAX_VOLUME};
    return chunk;
}

// A negative count changes nothing and just reports the current number. Shrinking drops the last
// channels with whatever they play, and the reservation shrinks along so it never exceeds the
// channel count.
int SoundMixer::Allocate(int count) {
    if (count >= 0) {
        channels.resize(static_cast<std::size_t>(count));
        reserved = std::min(reserved, count);
    }
    return static_cast<int>(channels.size());
}

int SoundMixer::Reserve(int count) {
    reserved = std::clamp(count, 0, static_cast<int>(channels.size()));
    return reserved;
}

// Channel -1 takes the first free channel past the reserved ones, which can be used only by naming
// them. A named channel is restarted even if it is sounding. Returns the channel used, or -1 with
// SDL's error set.
int SoundMixer::Play(int channel, Mix_Chunk* chunk, int loops, int ticks, Uint32 now) {
    if (!chunk || chunk->alen == 0) {
        SDL_SetError("Tried to play an empty sound");
        return -1;
    }
    if (channel == -1) {
        for (int i = reserved; i < static_cast<int>(channels.size()); ++i) {
            if (!Sounding(channels[static_cast<std::size_t>(i)])) {
                channel = i;
                break;
            }
        }
        if (channel == -1) {
            SDL_SetError("No free channels available");
            return -1;
        }
    } else if (!Valid(channel)) {
        SDL_SetError("Invalid channel %d", channel);
        return -1;
    }
    Channel& c = channels[static_cast<std::size_t>(channel)];
    // The volume belongs to the channel and outlives the sound; everything else is reset,
    // including a pause.
    const int volume = c.volume;
    c = Channel{chunk, 0, loops, volume, false, 0};
    if (ticks >= 0) {
        // Zero means no expiry, so a sum of 0, possible at tick 0 or after a wrap, is moved to 1.
        c.expires = std::max<Uint32>(now + static_cast<Uint32>(ticks), 1);
    }
    return channel;
}

void SoundMixer::Halt(int channel) {
    for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
        if (channel == -1 || channel == i) {
            channels[static_cast<std::size_t>(i)].chunk = nullptr;
        }
    }
}

void SoundMixer::HaltChunk(const Mix_Chunk* chunk) {
    for (Channel& c : channels) {
        if (c.chunk == chunk) {
            c.chunk = nullptr;
        }
    }
}

// A negative volume only queries, and values above the maximum are cut to it. Channel -1 returns
// the average from before the change: 128 and 64 give 96.
int SoundMixer::Volume(int channel, int volume) {
    const int wanted = std::min(volume, MIX_MAX_VOLUME);
    if (channel == -1) {
        if (channels.empty()) {
            return 0;
        }
        int sum = 0;
        for (Channel& c : channels) {
            sum += c.volume;
            if (wanted >= 0) {
                c.volume = wanted;
            }
        }
        return sum / static_cast<int>(channels.size());
    }
    if (!Valid(channel)) {
        return 0;
    }
    Channel& c = channels[static_cast<std::size_t>(channel)];
    const int previous = c.volume;
    if (wanted >= 0) {
        c.volume = wanted;
    }
    return previous;
}

void SoundMixer::Pause(int channel) {
    for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
        Channel& c = channels[static_cast<std::size_t>(i)];
        if ((channel == -1 || channel == i) && Sounding(c)) {
            c.paused = true;
        }
    }
}

void SoundMixer::Resume(int channel) {
    for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
        if (channel == -1 || channel == i) {
            channels[static_cast<std::size_t>(i)].paused = false;
        }
    }
}

int SoundMixer::Paused(int channel) const {
    if (channel == -1) {
        return static_cast<int>(
            std::count_if(channels.begin(), channels.end(),
                          [](const Channel& c) { return Sounding(c) && c.paused; }));
    }
    return Valid(channel) && Sounding(channels[static_cast<std::size_t>(channel)]) &&
           channels[static_cast<std::size_t>(channel)].paused;
}

int SoundMixer::Playing(int channel) const {
    if (channel == -1) {
        return static_cast<int>(std::count_if(channels.begin(), channels.end(), Sounding));
    }
    return Valid(channel) && Sounding(channels[static_cast<std::size_t>(channel)]);
}

Mix_Chunk* SoundMixer::ChunkOf(int channel) const {
    return Valid(channel) ? channels[static_cast<std::size_t>(channel)].chunk : nullptr;
}

namespace {

// One mixer on one device for the process, as SDL_mixer keeps; its channels are read by
// SDL's audio thread, so every call from the game holds the device's lock.
SoundMixer mixer;
SDL_AudioDeviceID device = 0;

// Holds the device lock for a scope, including the evaluation of a return value. With no device
// open there is no callback to keep out, so nothing is locked.
class Locked {
public:
    Locked() {
        if (device) {
            SDL_LockAudioDevice(device);
        }
    }
    ~Locked() {
        if (device) {
            SDL_UnlockAudioDevice(device);
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// SDL already holds the device lock while it runs the callback, so none is taken here.
void SDLCALL Fill(void*, Uint8* stream, int length) {
    mixer.Mix(stream, length, SDL_GetTicks());
}

int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
    if (device) {
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = format;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = static_cast<Uint16>(chunkSize);
    wanted.callback = Fill;
    SDL_AudioSpec obtained{};
    // A device that cannot play this rate or channel count gets its own; SDL converts the
    // sample format if need be.
    device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device) {
        return -1;
    }
    // A new device starts paused, so format and channels can be set without the lock, but must be
    // in place before the unpause below.
    mixer.SetDeviceFormat(obtained);
    mixer.Reserve(0);
    mixer.Allocate(MIX_CHANNELS);
    SDL_PauseAudioDevice(device, 0);
    return 0;
}

void CloseAudio() {
    if (!device) {
        return;
    }
    SDL_CloseAudioDevice(device); // the audio thread has ended when this returns
    device = 0;
    mixer.Allocate(0);
}

int Init(int) {
    return 0; // no decoder beyond WAV
}

void Quit() {}

int AllocateChannels(int count) {
    Locked lock;
    return mixer.Allocate(count);
}

int ReserveChannels(int count) {
    Locked lock;
    return mixer.Reserve(count);
}

Mix_Chunk* LoadWAV_RW(SDL_RWops* source, int closeSource) {
    if (!device) {
        if (source && closeSource) {
            SDL_RWclose(source);
        }
        SDL_SetError("Audio device hasn't been opened");
        return nullptr;
    }
    return mixer.Load(source, closeSource != 0); // the device format does not change while open
}

// The chunk leaves every channel under the lock before its memory goes; otherwise the audio thread
// could read a freed buffer.
void FreeChunk(Mix_Chunk* chunk) {
    if (!chunk) {
        return;
    }
    {
        Locked lock;
        mixer.HaltChunk(chunk);
    }
    if (chunk->allocated) {
        SDL_free(chunk->abuf);
    }
    SDL_free(chunk);
}

int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    Locked lock;
    return mixer.Play(channel, chunk, loops, ticks, SDL_GetTicks());
}

int HaltChannel(int channel) {
    Locked lock;
    mixer.Halt(channel);
    return 0;
}

int Volume(int channel, int volume) {
    Locked lock;
    return mixer.Volume(channel, volume);
}

void Pause(int channel) {
    Locked lock;
    mixer.Pause(channel);
}

void Resume(int channel) {
    Locked lock;
    mixer.Resume(channel);
}

int Paused(int channel) {
    Locked lock;
    return mixer.Paused(channel);
}

int Playing(int channel) {
    Locked lock;
    return mixer.Playing(channel);
}

Mix_Chunk* GetChunk(int channel) {
    Locked lock;
    return mixer.ChunkOf(channel);
}

} // namespace

bool OwnMixerDeviceOpen() {
    return device != 0;
}

const MixerLibrary& OwnMixerCalls() {
    // The entries are matched to the table's members by position. Several share a signature, such
    // as Paused and Playing, so swapping them would still compile.
    static const MixerLibrary calls{
        OpenAudio,       Init,       Quit,      CloseAudio,       AllocateChannels,
        ReserveChannels, LoadWAV_RW, FreeChunk, PlayChannelTimed, HaltChannel,
        Volume,          Pause,      Resume,    Paused,           Playing,
        GetChunk};
    return calls;
}

} // namespace backend
