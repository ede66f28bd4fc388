/*
 * Measures label text with SDL_ttf, or estimates it when no face can be had, and plugs both
 * measures into engine::Text. The hooks hold a pointer to the measurer's own FontLibrary, or null
 * when SDL_ttf did not start, so they are installed last and removed first.
 */
#include "backend/sdl/FontMeasurer.h"

#include "engine/ui/Text.h"

#include <SDL_ttf.h>
#include <cmath>

namespace backend {

float LabelWidth(FontLibrary* fonts, const std::string& text, int fontSize, bool bold) {
    if (TTF_Font* font = fonts ? fonts->Get(fontSize, bold) : nullptr) {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) {
            return static_cast<float>(w);
        }
    }
    // No font: the same estimate as without a window.
    std::size_t glyphs = 0;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "Añil" has
    // five bytes but four glyphs, so at size 20 it is 4 * 20 * 0.55 = 44 wide.
    for (unsigned char c : text) {
        glyphs += (c & 0xC0) != 0x80;
    }
    return static_cast<float>(glyphs) * static_cast<float>(fontSize) * (bold ? 0.6f : 0.55f);
}

float LabelLineSkip(FontLibrary* fonts, int fontSize, bool bold) {
    TTF_Font* font = fonts ? fonts->Get(fontSize, bold) : nullptr;
    return font ? static_cast<float>(TTF_FontLineSkip(font))
                : std::round(static_cast<float>(fontSize) * 1.2f);
}

FontMeasurer::FontMeasurer(const std::filesystem::path& contentRoot) {
    started = TTF_Init() == 0;
    if (started) {
        files = LocateFonts(contentRoot);
        fonts.SetFiles(files);
    }
    FontLibrary* measuring = started ? &fonts : nullptr;
    engine::Text::SetMeasurer([measuring](const std::string& text, int fontSize, bool bold) {
        return LabelWidth(measuring, text, fontSize, bold);
    });
    engine::Text::SetLineHeightQuery(
        [measuring](int fontSize, bool bold) { return LabelLineSkip(measuring, fontSize, bold); });
}

FontMeasurer::~FontMeasurer() {
    engine::Text::SetMeasurer(nullptr);
    engine::Text::SetLineHeightQuery(nullptr);
    // Faces have to be closed while SDL_ttf still runs, hence before TTF_Quit.
    fonts.Clear();
    if (started) {
        TTF_Quit();
    }
}

std::string FontMeasurer::Faces() const {
    if (!Real()) {
        return "no font: estimated widths";
    }
    return files.regular.filename().string() + ", " +
           (files.bold.empty() ? std::string("emboldened") : files.bold.filename().string());
}

} // namespace backend
