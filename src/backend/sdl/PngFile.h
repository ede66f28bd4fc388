#pragma once
// PNG files to and from SDL surfaces, through libpng's simplified interface. The game's
// pictures are all PNG, so the window needs no general image library (SDL_image would bring
// a dozen codec libraries into every start).

#include <string>

struct SDL_Surface;

namespace backend {

// RGB24 for a picture without transparency, RGBA32 otherwise; null with `error` set.
SDL_Surface* LoadPng(const std::string& file, std::string& error);
// Writes an RGB24 or RGBA32 surface.
bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error);

} // namespace backend
