#pragma once
// The label fonts: a regular and a bold face, found once, opened at each pixel size in use.
// Where the faces come from, first match wins:
//   KISAH_FONT / KISAH_FONT_BOLD    font files named by the setting
//   content/fonts/regular.ttf, bold.ttf
//   fontconfig: "DejaVu Sans" (regular and bold), or whatever sans face it offers instead
// Without a bold face the regular one is emboldened.

#include <filesystem>
#include <map>
#include <string>
#include <utility>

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
    // The face at that pixel size; null (logged once) when it cannot be opened.
    TTF_Font* Get(int pixelSize, bool bold);
    void Clear();

private:
    FontFiles files;
    std::map<std::pair<int, bool>, TTF_Font*> open;
    bool failureLogged = false;
};

} // namespace backend
