#include "backend/sdl/AudioMirror.h"

#include "backend/sdl/MixerLibrary.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace backend {
namespace {

// Channels below `sourceChannels` belong to sources (one each while they play); the rest
// take one-shots.
constexpr int sourceChannels = 32;
constexpr int oneShotChannels = 8;
// Clips longer than this once converted (about 6 s at 22 kHz mono) count as long.
constexpr Uint32 longClipBytes = 256u << 10;
// The device plays at the rate of the game's sounds (22,050 Hz), so nothing is resampled,
// and takes 512 frames (23 ms) a wake-up: a click then waits at most 46 ms in the mixer
// (35 ms in the median; tools/winbench/clickdelay.c). Twice the buffer would halve the
// wake-ups (from 43 to 22 a second) and double the wait to 92 ms, on top of what a phone's
// sound path adds: clicks would be heard late.
constexpr int deviceRate = 22050;
constexpr int deviceFrames = 512;
// Every sound of the game is mono and none is panned, so the device is asked for one channel:
// half the mixing a wake-up and half the memory of every converted clip. Where the system's
// device plays only stereo, the mixer is given two channels and converts the clips to them,
// as it did before.
constexpr int deviceChannels = 1;
// Nothing heard for this long (muted, no sound playing, the game in the background): the
// device closes, so its thread stops waking; the next sound to be heard opens it again.
constexpr double silenceBeforeClosing = 2.0;

// Set while the device is open; every call below goes through it.
const MixerLibrary* mix = nullptr;

// The chunk cache's key: the file, or the name of a sound made in memory.
std::string ChunkKey(const engine::AudioClip& clip) {
    return clip.wav ? "memory:" + clip.name : clip.file.string();
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

AudioMirror::~AudioMirror() {
    Close();
}

bool AudioMirror::Open() {
    if (open) {
        return true;
    }
    asleep = false;
    silentSince = std::numeric_limits<double>::infinity();
    std::string error;
    const MixerLibrary* library = MixerLibrary::Get(error);
    if (!library) {
        engine::Log::Info("Audio: " + error + "; the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("Audio: no device (") + SDL_GetError() +
                          "); the game runs silent");
        return false;
    }
    if (library->OpenAudio(deviceRate, MIX_DEFAULT_FORMAT, deviceChannels, deviceFrames) != 0) {
        engine::Log::Info(std::string("Audio: no device (") + SDL_GetError() +
                          "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix = library;
    mix->Init(0); // WAV, the only kind of sound content holds, needs no decoder
    mix->AllocateChannels(sourceChannels + oneShotChannels);
    mix->ReserveChannels(sourceChannels);
    channelTaken.assign(sourceChannels, false);
    open = true;
    allPaused = false;
    engine::Log::Debug(std::string("Audio: ") + SDL_GetCurrentAudioDriver());
    return true;
}

void AudioMirror::Close() {
    if (!open) {
        return;
    }
    mix->HaltChannel(-1);
    voices.clear();
    for (auto& [file, chunk] : chunks) {
        if (chunk) {
            mix->FreeChunk(chunk);
        }
    }
    chunks.clear();
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

Mix_Chunk* AudioMirror::Chunk(const engine::AudioClip& clip) {
    const std::string key = ChunkKey(clip);
    if (auto it = chunks.find(key); it != chunks.end()) {
        return it->second;
    }
    SDL_RWops* from = clip.wav
                          ? SDL_RWFromConstMem(clip.wav->data(), static_cast<int>(clip.wav->size()))
                          : SDL_RWFromFile(key.c_str(), "rb");
    Mix_Chunk* chunk = mix->LoadWAV_RW(from, 1);
    if (!chunk) {
        engine::Log::Warning("Cannot load sound " + clip.name + ": " + SDL_GetError());
    } else if (chunk->allocated && chunk->alen > 0) {
        // The converted sound sits in the conversion's working buffer, up to four times its
        // size (a 22 kHz mono track: 1.4 MiB of sound in 5.6 MiB, all of it touched); the
        // mixer frees it with SDL_free, so it may be shrunk to fit.
        if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) {
            chunk->abuf = static_cast<Uint8*>(fitted);
        }
    }
    chunks.emplace(key, chunk);
    return chunk;
}

int AudioMirror::ChannelOf(const engine::AudioSource& source) const {
    for (const Voice& voice : voices) {
        if (voice.source.Get() == &source) {
            return voice.channel;
        }
    }
    return -1;
}

int AudioMirror::FreeChannel() const {
    for (int i = 0; i < sourceChannels; ++i) {
        if (!channelTaken[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return -1;
}

void AudioMirror::Release(Voice& voice) {
    if (voice.channel >= 0) {
        mix->HaltChannel(voice.channel);
        channelTaken[static_cast<std::size_t>(voice.channel)] = false;
        voice.channel = -1;
        DropIfUnplayed(voice.clip);
    }
}

void AudioMirror::DropIfUnplayed(const engine::AudioClip* clip) {
    if (!clip) {
        return;
    }
    // Sounds made in memory are heard once: they go as soon as nothing plays them.
    const std::string key = ChunkKey(*clip);
    const auto it = chunks.find(key);
    if (it == chunks.end() || !it->second || (!clip->wav && it->second->alen <= longClipBytes)) {
        return;
    }
    for (const Voice& voice : voices) {
        if (voice.channel >= 0 && voice.clip && ChunkKey(*voice.clip) == key) {
            return;
        }
    }
    for (int channel = sourceChannels; channel < sourceChannels + oneShotChannels; ++channel) {
        if (mix->Playing(channel) && mix->GetChunk(channel) == it->second) {
            return;
        }
    }
    mix->FreeChunk(it->second);
    chunks.erase(it);
}

const std::vector<engine::Ref<engine::AudioSource>>&
AudioMirror::Sources(const engine::Engine& engine) {
    if (sourcesVersion != engine.StructureVersion()) {
        sourcesVersion = engine.StructureVersion();
        sources.clear();
        for (engine::Component* component :
             engine.FindComponents(engine::TypeOf<engine::AudioSource>())) {
            sources.emplace_back(static_cast<engine::AudioSource*>(component));
        }
    }
    return sources;
}

bool AudioMirror::AnythingToHear(const engine::Engine& engine, bool paused) {
    if (paused) {
        return false;
    }
    const float master = engine::AudioListener::Volume();
    bool heard = false;
    for (const auto& ref : Sources(engine)) {
        engine::AudioSource* source = ref.Get();
        if (!source || source->mute || source->volume <= 0 || master <= 0) {
            if (source) {
                source->TakeOneShots(); // silent: nothing to play
            }
            continue;
        }
        heard |= source->IsPlaying() && source->clip;
        for (const auto& shot : source->PendingOneShots()) {
            heard |= shot.volume > 0;
        }
    }
    return heard;
}

bool AudioMirror::Heard() const {
    for (const Voice& voice : voices) {
        if (voice.channel >= 0 && mix->Playing(voice.channel) && !mix->Paused(voice.channel) &&
            mix->Volume(voice.channel, -1) > 0) {
            return true;
        }
    }
    for (int channel = sourceChannels; channel < sourceChannels + oneShotChannels; ++channel) {
        if (mix->Playing(channel) && mix->Volume(channel, -1) > 0) {
            return true;
        }
    }
    return false;
}

void AudioMirror::Sync(const engine::Engine& engine, bool paused, double now) {
    if (!open) {
        if (asleep && AnythingToHear(engine, paused) && Open()) {
            engine::Log::Debug("Audio: the device opens again for a sound to be heard");
        }
        if (!open) {
            return;
        }
    }
    SyncOpen(engine, paused);
    if (paused || !Heard()) {
        silentSince = std::min(silentSince, now);
        if (now - silentSince >= silenceBeforeClosing) {
            Close();
            asleep = true;
            engine::Log::Debug(
                "Audio: nothing heard for a while; the device closes until a sound is");
        }
    } else {
        silentSince = std::numeric_limits<double>::infinity();
    }
}

void AudioMirror::SyncOpen(const engine::Engine& engine, bool paused) {
    if (paused != allPaused) {
        paused ? mix->Pause(-1) : mix->Resume(-1);
        allPaused = paused;
    }
    if (paused) {
        return;
    }
    for (Voice& voice : voices) {
        voice.seen = false;
    }
    const float master = engine::AudioListener::Volume();
    for (const auto& ref : Sources(engine)) {
        engine::AudioSource* source = ref.Get();
        // A source whose object is on its way out (destroyed outside a frame) is silent, as
        // before its end of frame.
        if (!source || source->GetObject().IsOnItsWayOut()) {
            continue;
        }
        auto it = std::find_if(voices.begin(), voices.end(),
                               [source](const Voice& v) { return v.source.Get() == source; });
        if (it == voices.end()) {
            voices.push_back(Voice{engine::Ref<engine::AudioSource>(source)});
            it = voices.end() - 1;
        }
        Voice& voice = *it;
        voice.seen = true;
        const float volume =
            source->mute ? 0.0f : std::clamp(source->volume * source->duck, 0.0f, 1.0f) * master;

        const bool wanted = source->IsPlaying() && source->clip;
        const bool restarted = source->PlayCount() != voice.playCount || source->clip != voice.clip;
        if (wanted && (restarted || voice.channel < 0)) {
            // Started again, another clip, or playing without a channel so far (the device
            // opened after the source started, every channel was busy, or a pause right at
            // the start gave the channel back).
            const engine::AudioClip* previous = voice.clip;
            voice.playCount = source->PlayCount();
            voice.clip = source->clip;
            Mix_Chunk* chunk = Chunk(*source->clip);
            const int channel = voice.channel >= 0 ? voice.channel : FreeChannel();
            if (chunk && channel >= 0) {
                voice.channel = channel;
                channelTaken[static_cast<std::size_t>(channel)] = true;
                mix->Volume(channel, MixVolume(volume));
                mix->PlayChannelTimed(channel, chunk, source->loop ? -1 : 0, -1);
            }
            if (previous != voice.clip) {
                DropIfUnplayed(previous);
            }
        } else if (wanted && voice.channel >= 0 && mix->Paused(voice.channel)) {
            mix->Resume(voice.channel);
        } else if (!wanted && voice.channel >= 0) {
            // A paused source keeps its place; a stopped one gives its channel back.
            if (source->IsPaused() && source->clip == voice.clip) {
                mix->Pause(voice.channel);
            } else {
                Release(voice);
            }
        }
        if (voice.channel >= 0) {
            mix->Volume(voice.channel, MixVolume(volume));
        }

        // Every one-shot asked for since the last frame plays, each on a free channel.
        for (const auto& shot : source->TakeOneShots()) {
            if (!source->IsActiveAndEnabled()) {
                continue;
            }
            if (Mix_Chunk* chunk = Chunk(*shot.clip)) {
                const int channel = mix->PlayChannelTimed(-1, chunk, 0, -1);
                if (channel >= 0) {
                    mix->Volume(channel, MixVolume(volume * shot.volume));
                }
            }
        }
    }
    for (auto it = voices.begin(); it != voices.end();) {
        if (!it->seen) {
            Release(*it);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace backend
