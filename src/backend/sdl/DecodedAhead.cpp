/*
 * Decodes PNG files into surfaces kept in one process-wide map, keyed by path, until they are
 * taken or dropped. A mutex guards the map, so one thread may decode while another takes; it is
 * held only for the map itself, not for the slow decoding.
 */
#include "backend/sdl/DecodedAhead.h"

#include "backend/sdl/PngFile.h"

#include <SDL.h>
#include <map>
#include <mutex>

namespace backend {
namespace {

struct Store {
    std::mutex mutex;
    std::map<std::string, SDL_Surface*, std::less<>> pictures;
};

Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

void DecodeAhead(const std::vector<std::filesystem::path>& files) {
    for (const std::filesystem::path& file : files) {
        std::string error;
        SDL_Surface* surface = LoadPng(file.string(), error);
        if (!surface) {
            continue;
        }
        Store& store = TheStore();
        std::lock_guard lock(store.mutex);
        auto [it, added] = store.pictures.emplace(file.string(), surface);
        // The file was already there: emplace kept the first surface, so this one has no owner and
        // is freed here.
        if (!added) {
            SDL_FreeSurface(surface);
        }
    }
}

SDL_Surface* TakeDecodedAhead(const std::string& file) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto it = store.pictures.find(file);
    if (it == store.pictures.end()) {
        return nullptr;
    }
    SDL_Surface* surface = it->second;
    store.pictures.erase(it);
    return surface;
}

void DropDecodedAhead() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    for (auto& [file, surface] : store.pictures) {
        SDL_FreeSurface(surface);
    }
    store.pictures.clear();
}

} // namespace backend
