#pragma once
// A text longer than its label shows a page at a time: whole words to a page, as many as the
// label's lines hold (measured by FitLabel, as the story check measures), a word too long
// for a whole page alone on its own. When the last page would hold one word alone, the last
// two pages share their words more evenly instead.

#include "engine/ui/LabelFit.h"

#include <string>
#include <vector>

namespace engine {

// The pages of `text` in `room`; the text itself as the one page when it fits (or is empty).
std::vector<std::string> TextPages(const std::string& text, const LabelRoom& room);

} // namespace engine
