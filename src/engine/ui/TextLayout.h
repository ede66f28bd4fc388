#pragma once
// Breaking a label into lines and placing them in its rectangle. The measure is passed in
// (the window uses the font's real advance widths, headless runs an estimate), so the window
// draws and the game sizes its rows by the same rules, and this is tested without fonts.

#include "engine/Geometry.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextLine {
    std::string text;
    float width = 0;
};

using MeasureText = std::function<float(const std::string& text)>;

// Lines of the text: a line break always starts a new line; with `wrap` and a positive
// `maxWidth`, words move to the next line when they would pass the width, and a word wider
// than a whole line is cut between characters (never inside a UTF-8 sequence).
std::vector<TextLine> WrapText(std::string_view text, float maxWidth, bool wrap,
                               const MeasureText& measure);

// Left edge of a line of `lineWidth` in `rect` under the alignment.
float LineLeft(TextAlign alignment, const Rect& rect, float lineWidth);
// Top edge of a block of lines `blockHeight` tall in `rect` under the alignment.
float BlockTop(TextAlign alignment, const Rect& rect, float blockHeight);

} // namespace engine
