/*
 * Splits a text into pages by growing each page a word at a time until FitLabel counts more lines
 * than the label holds. A last page left with a single word then takes words back from the page
 * before it.
 */
#include "engine/ui/TextPages.h"

#include <algorithm>

namespace engine {
namespace {

bool Holds(const std::string& page, const LabelRoom& room, int roomLines) {
    return FitLabel(page, room).lines <= roomLines;
}

// Words move from the end of `before` to the start of `last` while `last` still fits and the
// two come out more even; `before` only loses words, so it keeps fitting.
void Balance(std::string& before, std::string& last, const LabelRoom& room, int roomLines) {
    while (true) {
        const std::size_t space = before.find_last_of(' ');
        if (space == std::string::npos) {
            return;
        }
        const std::size_t wordStart = space + 1;
        const std::size_t keep = before.find_last_not_of(' ', space);
        // Stops where taking the word would leave `before` without any.
        if (keep == std::string::npos || wordStart >= before.size()) {
            return;
        }
        const std::string word = before.substr(wordStart);
        const std::string moved = word + " " + last;
        const bool lone = last.find(' ') == std::string::npos;
        // Past the first word, a move must leave `before` no shorter than `last`.
        if (!lone && keep + 1 < moved.size()) {
            return;
        }
        if (!Holds(moved, room, roomLines)) {
            return;
        }
        before.resize(keep + 1);
        last = moved;
    }
}

} // namespace

std::vector<std::string> TextPages(const std::string& text, const LabelRoom& room) {
    if (text.empty()) {
        return {text};
    }
    const LabelFit whole = FitLabel(text, room);
    // A label too low for one whole line still gets pages of one line.
    const int roomLines = std::max(1, whole.room);
    if (whole.lines <= roomLines) {
        return {text};
    }
    std::vector<std::string> pages;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.size();
        std::size_t fitted = std::string::npos;
        for (std::size_t cut = text.find(' ', begin);; cut = text.find(' ', cut + 1)) {
            const std::size_t wordEnd = cut == std::string::npos ? text.size() : cut;
            // The first word is accepted unmeasured, so one too long for a page cannot stall the
            // loop. If "one two" holds and "one two three" does not, `end` is 7 and the next page
            // begins at 8.
            if (fitted != std::string::npos &&
                !Holds(text.substr(begin, wordEnd - begin), room, roomLines)) {
                end = fitted;
                break;
            }
            fitted = wordEnd;
            if (cut == std::string::npos) {
                break;
            }
        }
        pages.push_back(text.substr(begin, end - begin));
        begin = text.find_first_not_of(' ', end);
        // Nothing but spaces is left, so no blank page is added.
        if (begin == std::string::npos) {
            break;
        }
    }
    if (pages.size() >= 2 && pages.back().find(' ') == std::string::npos) {
        Balance(pages[pages.size() - 2], pages.back(), room, roomLines);
    }
    return pages;
}

} // namespace engine
