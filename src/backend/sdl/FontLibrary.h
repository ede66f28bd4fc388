#pragma once
// The label fonts: a regular and a bold face, found once and opened once each, sized to
// whatever pixel size is asked for. A face opened per size kept its own copy of the font's
// layout tables and glyph cache (some 170 KiB each, and a menu uses seven sizes); resizing
// one costs only the glyphs measured again after a change of size.
// Where the faces come from, first match wins:
//   KISAH_FONT / KISAH_FONT_BOLD    font files named by the setting
//   content/fonts/regular.ttf, bold.ttf
//   fontconfig: "DejaVu Sans" (regular and bold), or whatever sans face it offers instead
// Without a bold face the regular one is emboldened.

#include <filesystem>
#include <string>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace backend {

struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold; // empty: embolden the regular face
};

// Looks the faces up; empty paths when there is none.
FontFiles LocateFonts(const std::filesystem::path& contentRoot);

class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    void SetFiles(FontFiles files);
    bool HasFiles() const { return !files.regular.empty(); }
    // The face at that pixel size; null (logged once) when it cannot be opened. The face is
    // shared by every size: use it before asking for another.
    TTF_Font* Get(int pixelSize, bool bold);
    void Clear();

private:
    FontFiles files;
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    Face regularFace;
    Face boldFace;
    bool failureLogged = false;
};

} // namespace backend
