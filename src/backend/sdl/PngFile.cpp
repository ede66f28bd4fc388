/*
 * Moves pictures between PNG files and SDL surfaces through libpng's png_image calls. Both
 * functions report trouble through their result and `error`. The caller owns the surface LoadPng
 * returns, and keeps owning the one it gives to SavePng.
 */
#include "backend/sdl/PngFile.h"

#include <SDL.h>
#include <png.h>

namespace backend {

SDL_Surface* LoadPng(const std::string& file, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = file + ": " + image.message;
        return nullptr;
    }
    // A picture without alpha (nor a transparent colour) stays without: it is drawn as an
    // opaque copy then.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Changing the format after the header is read makes libpng convert: a palette or grey file
    // also comes out as 8-bit RGB or RGBA, matching the surface made below.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(image.width), static_cast<int>(image.height), alpha ? 32 : 24,
        alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        png_image_free(&image);
        error = file + ": " + SDL_GetError();
        return nullptr;
    }
    // The surface's pitch is the row stride, because SDL pads rows: three RGB24 pixels fill 9
    // bytes of a 12-byte row. This call also releases libpng's read state, so png_image_free is
    // only needed when it isn't reached.
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = file + ": " + image.message;
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_RGB24 && format != SDL_PIXELFORMAT_RGBA32) {
        error = "cannot write " + file + ": not an RGB or RGBA picture";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->w);
    image.height = static_cast<png_uint_32>(surface->h);
    image.format = format == SDL_PIXELFORMAT_RGB24 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, surface->pixels, surface->pitch,
                                 nullptr)) {
        error = "cannot write " + file + ": " + image.message;
        return false;
    }
    return true;
}

} // namespace backend
