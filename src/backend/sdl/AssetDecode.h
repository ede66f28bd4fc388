#pragma once
// Reading a picture or a sound to its last byte, as the window and the mixer will: what a
// header check cannot see (damaged image data, a sound cut inside its samples). Costly, so
// only `kisah --check` does it; the start checks headers.

#include <string>

namespace backend {

// The whole PNG through libpng; false with libpng's reason.
bool DecodePng(const std::string& file, std::string& error);
// The whole WAV through SDL's reader, which the mixer uses; false with SDL's reason.
bool DecodeWav(const std::string& file, std::string& error);

} // namespace backend
