#include "backend/sdl/AssetDecode.h"

#include <SDL.h>
#include <png.h>
#include <vector>

namespace backend {

// Decodes the whole picture into a buffer that is then dropped; only success or the reason for
// failure leaves the function.
bool DecodePng(const std::string& file, std::string& error) {
    png_image image{};
    // libpng's simplified reader refuses a structure whose version is not set, and expects the
    // rest zeroed.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Four bytes a pixel in RGBA: 100 by 50 pixels take 20,000.
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool DecodeWav(const std::string& file, std::string& error) {
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &samples, &length)) {
        error = SDL_GetError();
        return false;
    }
    // SDL allocated the samples, so SDL must free them.
    SDL_FreeWAV(samples);
    return true;
}

} // namespace backend
