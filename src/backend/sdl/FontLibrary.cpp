/*
 * Finds the label fonts' files and opens them with SDL_ttf on demand. LocateFonts moves from the
 * settings to the content folder to fontconfig, going on only while it has no regular file. Get
 * opens a face the first time it is asked for and resizes that same face afterwards, so a pointer
 * it returned follows the size asked for last and dies with Clear.
 */
#include "backend/sdl/FontLibrary.h"

#include "engine/Log.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <fontconfig/fontconfig.h>

namespace backend {
namespace fs = std::filesystem;
namespace {

// An unset or empty setting gives an empty path quietly; one that names no regular file is logged
// first, and the search then goes on as if it were unset.
fs::path FromSetting(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return {};
    }
    std::error_code ec;
    if (!fs::is_regular_file(value, ec)) {
        engine::Log::Warning(std::string(name) + ": no font file at " + value);
        return {};
    }
    return value;
}

fs::path FromContent(const fs::path& root, const char* file) {
    std::error_code ec;
    const fs::path path = root / "fonts" / file;
    return fs::is_regular_file(path, ec) ? path : fs::path();
}

fs::path FromFontconfig(FcConfig* config, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: they apply the configuration's rules and
    // fill in what the pattern leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    fs::path path;
    if (match) {
        FcChar8* file = nullptr;
        // Stays 0 when the match carries no weight, so such a face is refused for bold.
        int weight = 0;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // A regular face offered for bold is left out: emboldening it reads better than
        // showing bold labels plain.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            (!bold || weight >= FC_WEIGHT_DEMIBOLD)) {
            // The string belongs to the match, so it is copied into the path before the match is
            // destroyed.
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

} // namespace

FontFiles LocateFonts(const fs::path& contentRoot) {
    FontFiles files;
    files.regular = FromSetting("KISAH_FONT");
    files.bold = FromSetting("KISAH_FONT_BOLD");
    // A font named by KISAH_FONT alone leaves bold empty, so bold labels embolden that font rather
    // than take a bold face of another family.
    if (files.regular.empty()) {
        files.regular = FromContent(contentRoot, "regular.ttf");
        if (files.bold.empty()) {
            files.bold = FromContent(contentRoot, "bold.ttf");
        }
    }
    if (files.regular.empty()) {
        if (FcConfig* config = FcInitLoadConfigAndFonts()) {
            files.regular = FromFontconfig(config, false);
            if (files.bold.empty()) {
                files.bold = FromFontconfig(config, true);
            }
            FcConfigDestroy(config);
        }
    }
    if (files.regular.empty()) {
        engine::Log::Error("No font found: set KISAH_FONT to a .ttf file; labels are not drawn");
    } else {
        engine::Log::Debug("Fonts: " + files.regular.string() + " / " +
                           (files.bold.empty() ? std::string("emboldened") : files.bold.string()));
    }
    return files;
}

FontLibrary::~FontLibrary() {
    Clear();
}

void FontLibrary::SetFiles(FontFiles value) {
    Clear();
    files = std::move(value);
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    if (files.regular.empty()) {
        return nullptr;
    }
    // An asked size of 900 is kept as 512, so asking for 900 again finds the face already at its
    // size.
    pixelSize = std::clamp(pixelSize, 1, 512);
    Face& face = bold ? boldFace : regularFace;
    if (face.font) {
        if (face.size != pixelSize) {
            // The same face at another size: the size's metrics and an empty glyph cache,
            // as a face opened at that size would have.
            if (TTF_SetFontSize(face.font, pixelSize) != 0) {
                engine::Log::Warning("Cannot size the font to " + std::to_string(pixelSize) +
                                     ": " + TTF_GetError());
                return nullptr;
            }
            face.size = pixelSize;
        }
        return face.font;
    }
    const bool ownBold = bold && !files.bold.empty();
    const fs::path& file = ownBold ? files.bold : files.regular;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        if (!failureLogged) {
            engine::Log::Error("Cannot open font " + file.string() + ": " + TTF_GetError());
            failureLogged = true;
        }
        return nullptr;
    }
    // The style is set on the bold slot's own opening of the regular file, so labels asked for
    // plain keep the plain face.
    if (bold && !ownBold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    face = {font, pixelSize};
    return font;
}

void FontLibrary::Clear() {
    for (Face* face : {&regularFace, &boldFace}) {
        if (face->font) {
            TTF_CloseFont(face->font);
        }
        *face = {};
    }
}

} // namespace backend
