/*
 * Hands out the game's own mixer table and leaves the error string untouched.
 */
#include "backend/sdl/MixerLibrary.h"

#include "backend/sdl/SoundMixer.h"

namespace backend {

const MixerLibrary* MixerLibrary::Get(std::string&) {
    return &OwnMixerCalls();
}

} // namespace backend
