#pragma once
// The game in a real window (SDL2): the 720x1280 canvas letterboxed in a resizable, high-DPI
// aware window; clicks and touches to the engine's pointer, Escape and the Android back key
// as the back key; sound through SDL_mixer; frames paced by vsync or a 60 fps cap, and an
// unchanged screen is not drawn again.
//
// Settings (environment):
//   KISAH_RENDERER=software|gpu   software by default on desktops (starts fastest and costs
//                                 least where the GPU is emulated), gpu on phones
//   KISAH_FONT, KISAH_FONT_BOLD   font files for labels (else fontconfig's DejaVu Sans)
//   KISAH_WINDOW=WIDTHxHEIGHT     opening size of the window

#include "engine/Backend.h"

#include <filesystem>
#include <memory>
#include <string>

namespace backend {

// Opens the window. It may run while another thread indexes and checks the content, so it
// reads nothing of the content but the fonts below `contentRoot`.
std::unique_ptr<engine::Backend> CreateSdlBackend(const std::filesystem::path& contentRoot,
                                                  std::string& error);

} // namespace backend
