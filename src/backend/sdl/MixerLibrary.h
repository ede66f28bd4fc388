#pragma once
// The mixer's calls, in SDL_mixer's shapes (its header gives the types): the audio mirror
// plays through this table. The game's own mixer fills it (SoundMixer.h); SDL_mixer itself
// is not loaded, since with its decoders and the MIDI synthesizer's libraries it kept some
// 2 MiB resident for formats the game does not ship.

#include <SDL_mixer.h>
#include <string>

namespace backend {

struct MixerLibrary {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Paused) Paused = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;

    // The same table for the life of the process; null (with `error`) when no mixer can be
    // had (never, with the game's own).
    static const MixerLibrary* Get(std::string& error);
};

} // namespace backend
