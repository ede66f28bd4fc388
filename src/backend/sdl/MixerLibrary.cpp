/*
 * Opens the SDL_mixer shared library at run time and fills a table of its functions. The first
 * call to Get does all the work in the constructor of a static; later calls return the same table
 * or the same error.
 */
#include "backend/sdl/MixerLibrary.h"

#include <dlfcn.h>

namespace backend {
namespace {

// Keeps the error of the first miss it meets, since later misses find `error` already filled.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function && error.empty()) {
        error = std::string("SDL_mixer has no ") + name;
    }
    return function != nullptr;
}

struct Loaded {
    MixerLibrary calls;
    std::string error;
    bool ok = false;

    Loaded() {
        // RTLD_NOW binds all symbols here, so an unresolved one fails the load instead of a later
        // call.
        void* library = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            error = why ? why : "libSDL2_mixer-2.0.so.0 cannot be loaded";
            return;
        }
        // The single & is deliberate: unlike &&, it looks up every function even after one is
        // missing.
        ok = Resolve(library, "Mix_OpenAudio", calls.OpenAudio, error) &
             Resolve(library, "Mix_Init", calls.Init, error) &
             Resolve(library, "Mix_Quit", calls.Quit, error) &
             Resolve(library, "Mix_CloseAudio", calls.CloseAudio, error) &
             Resolve(library, "Mix_AllocateChannels", calls.AllocateChannels, error) &
             Resolve(library, "Mix_ReserveChannels", calls.ReserveChannels, error) &
             Resolve(library, "Mix_LoadWAV_RW", calls.LoadWAV_RW, error) &
             Resolve(library, "Mix_FreeChunk", calls.FreeChunk, error) &
             Resolve(library, "Mix_PlayChannelTimed", calls.PlayChannelTimed, error) &
             Resolve(library, "Mix_HaltChannel", calls.HaltChannel, error) &
             Resolve(library, "Mix_Volume", calls.Volume, error) &
             Resolve(library, "Mix_Pause", calls.Pause, error) &
             Resolve(library, "Mix_Resume", calls.Resume, error) &
             Resolve(library, "Mix_Paused", calls.Paused, error) &
             Resolve(library, "Mix_Playing", calls.Playing, error) &
             Resolve(library, "Mix_GetChunk", calls.GetChunk, error);
    }
};

} // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
    // A failure is kept as well, so the load is not tried again in this process.
    static const Loaded loaded; // the library stays loaded: chunks and channels outlive calls
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

} // namespace backend
