/*
 * Measures labels through two replaceable functions, one for the width of a line and one for the
 * line height, which all labels share. Until others are installed, both are estimates from the
 * font size alone, so no font is needed. The Estimated functions go straight to those estimates,
 * past whatever is installed.
 */
#include "engine/ui/Text.h"

#include "engine/Utf8.h"
#include "engine/ui/TextLayout.h"

#include <cmath>

namespace engine {
namespace {

const auto registration = Register<Text>("Text")
                              .Field("text", &Text::text)
                              .Field("fontSize", &Text::fontSize)
                              .Field("color", &Text::color)
                              .Field("alignment", &Text::alignment)
                              .Field("wrap", &Text::wrap)
                              .Field("bold", &Text::bold)
                              .Field("raycastTarget", &Text::raycastTarget);

float EstimateWidth(const std::string& text, int fontSize, bool bold) {
    // Counts code points, not bytes: Indonesian is ASCII, but names and symbols may not be.
    const std::size_t glyphs = CodePointCount(text);
    // Ten code points at size 36 come to 10 * 36 * 0.55 = 198 units, or 216 in bold.
    return static_cast<float>(glyphs) * static_cast<float>(fontSize) * (bold ? 0.6f : 0.55f);
}

Text::Measurer& CurrentMeasurer() {
    // Built on the first call, so it is ready even for a static initialiser in another file.
    static Text::Measurer measurer = EstimateWidth;
    return measurer;
}

// About the line skip of the shipped sans fonts.
float EstimateLineHeight(int fontSize, bool) {
    // Size 36 gives 43.2, rounded to 43.
    return std::round(static_cast<float>(fontSize) * 1.2f);
}

Text::LineHeightQuery& CurrentLineHeight() {
    static Text::LineHeightQuery query = EstimateLineHeight;
    return query;
}

} // namespace

float Text::PreferredWidth() const {
    return CurrentMeasurer()(text, fontSize, bold);
}

float Text::WidthOf(const std::string& text, int fontSize, bool bold) {
    return CurrentMeasurer()(text, fontSize, bold);
}

float Text::LineHeightOf(int fontSize, bool bold) {
    return CurrentLineHeight()(fontSize, bold);
}

float Text::EstimatedWidth(const std::string& text, int fontSize, bool bold) {
    return EstimateWidth(text, fontSize, bold);
}

float Text::EstimatedLineHeight(int fontSize, bool bold) {
    return EstimateLineHeight(fontSize, bold);
}

void Text::SetMeasurer(Measurer measurer) {
    // An empty function brings the estimate back; stored as it is, it would throw
    // std::bad_function_call at the next measurement.
    CurrentMeasurer() = measurer ? std::move(measurer) : EstimateWidth;
}

int Text::LineCount(float width) const {
    const Measurer& measure = CurrentMeasurer();
    // With a `width` of 0 or less, only line breaks split the text.
    const auto lines = WrapText(
        text, width, wrap, [&](const std::string& line) { return measure(line, fontSize, bold); });
    return static_cast<int>(lines.size());
}

float Text::LineHeight() const {
    return CurrentLineHeight()(fontSize, bold);
}

void Text::SetLineHeightQuery(LineHeightQuery query) {
    CurrentLineHeight() = query ? std::move(query) : EstimateLineHeight;
}

} // namespace engine
