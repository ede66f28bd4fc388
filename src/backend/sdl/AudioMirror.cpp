#include "backend/sdl/AudioMirror.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace backend {
namespace {

// Channels below `sourceChannels` belong to sources (one each while they play); the rest
// take one-shots.
constexpr int sourceChannels = 32;
constexpr int oneShotChannels = 8;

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("Audio: no device (") + SDL_GetError() +
                          "); the game runs silent");
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log::Info(std::string("Audio: no device (") + Mix_GetError() +
                          "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG); // WAV needs nothing; OGG clips load if the decoder is there
    Mix_AllocateChannels(sourceChannels + oneShotChannels);
    Mix_ReserveChannels(sourceChannels);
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
    Mix_HaltChannel(-1);
    voices.clear();
    for (auto& [file, chunk] : chunks) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

Mix_Chunk* AudioMirror::Chunk(const engine::AudioClip& clip) {
    const std::string key = clip.file.string();
    if (auto it = chunks.find(key); it != chunks.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) {
        engine::Log::Warning("Cannot load sound " + clip.name + ": " + Mix_GetError());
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
        Mix_HaltChannel(voice.channel);
        channelTaken[static_cast<std::size_t>(voice.channel)] = false;
        voice.channel = -1;
    }
}

namespace {

bool InDestroyedTree(const engine::Object& object) {
    for (const engine::Object* o = &object; o; o = o->Parent()) {
        if (o->IsDestroyPending()) {
            return true;
        }
    }
    return false;
}

} // namespace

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

void AudioMirror::Sync(const engine::Engine& engine, bool paused) {
    if (!open) {
        return;
    }
    if (paused != allPaused) {
        paused ? Mix_Pause(-1) : Mix_Resume(-1);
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
        if (!source || InDestroyedTree(source->GetObject())) {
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
        const float volume = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * master;

        const bool wanted = source->IsPlaying() && source->clip;
        const bool restarted = source->PlayCount() != voice.playCount || source->clip != voice.clip;
        if (wanted && (restarted || voice.channel < 0)) {
            // Started again, another clip, or playing without a channel so far (the device
            // opened after the source started, every channel was busy, or a pause right at
            // the start gave the channel back).
            voice.playCount = source->PlayCount();
            voice.clip = source->clip;
            Mix_Chunk* chunk = Chunk(*source->clip);
            const int channel = voice.channel >= 0 ? voice.channel : FreeChannel();
            if (chunk && channel >= 0) {
                voice.channel = channel;
                channelTaken[static_cast<std::size_t>(channel)] = true;
                Mix_Volume(channel, MixVolume(volume));
                Mix_PlayChannel(channel, chunk, source->loop ? -1 : 0);
            }
        } else if (wanted && voice.channel >= 0 && Mix_Paused(voice.channel)) {
            Mix_Resume(voice.channel);
        } else if (!wanted && voice.channel >= 0) {
            // A paused source keeps its place; a stopped one gives its channel back.
            if (source->IsPaused() && source->clip == voice.clip) {
                Mix_Pause(voice.channel);
            } else {
                Release(voice);
            }
        }
        if (voice.channel >= 0) {
            Mix_Volume(voice.channel, MixVolume(volume));
        }

        // Every one-shot asked for since the last frame plays, each on a free channel.
        for (const auto& shot : source->TakeOneShots()) {
            if (!source->IsActiveAndEnabled()) {
                continue;
            }
            if (Mix_Chunk* chunk = Chunk(*shot.clip)) {
                const int channel = Mix_PlayChannel(-1, chunk, 0);
                if (channel >= 0) {
                    Mix_Volume(channel, MixVolume(volume * shot.volume));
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
