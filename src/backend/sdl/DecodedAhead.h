#pragma once
// Pictures decoded before the window can draw them. While SDL starts on the main thread the
// start's worker, once it has checked the first scene, decodes the pictures that scene shows
// (some 5 ms of PNG decoding the first frame would otherwise do after the window opened);
// the first frame takes them instead of decoding them, and what it does not take is freed.

#include <filesystem>
#include <string>
#include <vector>

struct SDL_Surface;

namespace backend {

// Decodes `files` now, on the calling thread. A file that does not decode is left for the
// frame that draws it, which reports it as it would have.
void DecodeAhead(const std::vector<std::filesystem::path>& files);
// The picture decoded ahead from `file`, now the caller's (SDL_FreeSurface); null when none.
SDL_Surface* TakeDecodedAhead(const std::string& file);
// Frees whatever was decoded ahead and not taken.
void DropDecodedAhead();

} // namespace backend
