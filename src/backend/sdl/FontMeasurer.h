#pragma once
// The window's label measures without a window: SDL_ttf started on its own (it needs no video),
// the same faces as the window (LocateFonts), installed as engine::Text's measurer and line
// height for as long as it lives. `kisah --check` measures story texts with it.

#include "backend/sdl/FontLibrary.h"

#include <filesystem>
#include <string>

namespace backend {

// What both the window and the measurer answer for a label: the face's advance widths and
// line skip, or the headless estimate when there is no face (fonts null or not opened).
float LabelWidth(FontLibrary* fonts, const std::string& text, int fontSize, bool bold);
float LabelLineSkip(FontLibrary* fonts, int fontSize, bool bold);

class FontMeasurer {
public:
    explicit FontMeasurer(const std::filesystem::path& contentRoot);
    ~FontMeasurer();
    FontMeasurer(const FontMeasurer&) = delete;
    FontMeasurer& operator=(const FontMeasurer&) = delete;

    // Whether the real faces measure (else the estimate does, as headless runs do).
    bool Real() const { return started && fonts.HasFiles(); }
    // The faces measured with, for the report: "DejaVuSans.ttf, DejaVuSans-Bold.ttf".
    std::string Faces() const;

private:
    FontLibrary fonts;
    FontFiles files;
    bool started = false;
};

} // namespace backend
