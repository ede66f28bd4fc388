/*
 * Splits text into measured lines and finds where a line or block begins in a rectangle. WrapText
 * cuts at line breaks and hands each paragraph to WrapParagraph, which fills lines word by word
 * and leaves words that are too wide to BreakWord. They append to the same vector, so the lines
 * stay in reading order.
 */
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts a word that is wider than a line into pieces that fit, one code point at least each.
void BreakWord(const std::string& word, float maxWidth, const MeasureText& measure,
               std::vector<TextLine>& lines, std::string& rest) {
    // WrapParagraph passes the same string as `word` and `rest`, so `rest` may be written only
    // after the last read of `word`. With 10 units a letter and a limit of 35, "abcdefgh" adds the
    // lines "abc" and "def" and leaves "gh" in `rest`.
    std::size_t start = 0;
    while (start < word.size()) {
        std::size_t end = start;
        std::size_t fits = start;
        while (end < word.size()) {
            std::size_t next = end + 1;
            while (next < word.size() && IsContinuationByte(word[next])) {
                ++next;
            }
            // The first code point of a piece is taken even if it is too wide; without `fits >
            // start` the piece would be empty and the loop would never move on.
            if (measure(word.substr(start, next - start)) > maxWidth && fits > start) {
                break;
            }
            fits = next;
            end = next;
        }
        // The tail that fits is not added as a line, so the next words can still join it.
        if (fits >= word.size()) {
            rest = word.substr(start);
            return;
        }
        std::string piece = word.substr(start, fits - start);
        const float width = measure(piece);
        lines.push_back({std::move(piece), width});
        start = fits;
    }
    rest.clear();
}

void WrapParagraph(const std::string& paragraph, float maxWidth, const MeasureText& measure,
                   std::vector<TextLine>& lines) {
    std::string line;
    bool lineHasWord = false;
    std::size_t position = 0;
    // The end counts as a position too: "a " has an empty last word there, which keeps the
    // trailing space if it fits.
    while (position <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', position);
        if (space == std::string::npos) {
            space = paragraph.size();
        }
        const std::string word = paragraph.substr(position, space - position);
        position = space + 1;
        std::string candidate = lineHasWord ? line + " " + word : word;
        // The first word is taken whatever its width and cut below. The flag is needed because an
        // empty first word, from a leading space, also counts.
        if (!lineHasWord || measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            lineHasWord = true;
        } else {
            // The space at the break goes to neither line.
            lines.push_back({line, measure(line)});
            line = word;
        }
        if (measure(line) > maxWidth) {
            BreakWord(line, maxWidth, measure, lines, line);
        }
    }
    lines.push_back({line, measure(line)});
}

} // namespace

std::vector<TextLine> WrapText(std::string_view text, float maxWidth, bool wrap,
                               const MeasureText& measure) {
    std::vector<TextLine> lines;
    // Empty text has no lines, while a lone line break gives two empty ones.
    if (text.empty()) {
        return lines;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string paragraph(text.substr(start, end - start));
        // Drops the carriage return of a CRLF line end, which would otherwise be measured.
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.pop_back();
        }
        // WrapParagraph breaks only at spaces, so tabs become spaces first.
        for (char& c : paragraph) {
            if (c == '\t') {
                c = ' ';
            }
        }
        if (wrap && maxWidth > 0) {
            WrapParagraph(paragraph, maxWidth, measure, lines);
        } else {
            // Measured before the paragraph is moved from.
            const float width = measure(paragraph);
            lines.push_back({std::move(paragraph), width});
        }
        start = end + 1;
    }
    return lines;
}

float LineLeft(TextAlign alignment, const Rect& rect, float lineWidth) {
    switch (alignment) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft:
        return rect.x;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight:
        return rect.x + rect.width - lineWidth;
    default:
        return rect.x + (rect.width - lineWidth) / 2;
    }
}

float BlockTop(TextAlign alignment, const Rect& rect, float blockHeight) {
    switch (alignment) {
    case TextAlign::UpperLeft:
    case TextAlign::UpperCenter:
    case TextAlign::UpperRight:
        return rect.y;
    case TextAlign::LowerLeft:
    case TextAlign::LowerCenter:
    case TextAlign::LowerRight:
        // y grows downward, so the block's last line ends at the rectangle's bottom edge.
        return rect.y + rect.height - blockHeight;
    default:
        return rect.y + (rect.height - blockHeight) / 2;
    }
}

} // namespace engine
