#pragma once

#include "engine/Component.h"
#include "engine/Geometry.h"

#include <functional>
#include <string>

namespace engine {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <> struct EnumNames<TextAlign> {
    static constexpr std::pair<const char*, int> table[] = {
        {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
        {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
        {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
    static_assert(NamesCoverEnum(table, TextAlign::LowerRight));
    static constexpr std::span<const std::pair<const char*, int>> names{table};
};

// A text label.
class Text : public Component {
public:
    std::string text;
    int fontSize = 36;
    Color color{0.24f, 0.11f, 0.25f, 1};
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    bool raycastTarget = false;

    // Width of the text on one line at this size, in canvas units.
    float PreferredWidth() const;
    void SetText(std::string value) { text = std::move(value); }

    std::string Describe() const override { return text; }

    // Lines the text takes in a box `width` wide, wrapped as the window draws it (with `wrap`
    // off only line breaks count); 0 for no text.
    int LineCount(float width) const;
    // How far apart its lines are, in canvas units.
    float LineHeight() const;

    // The installed measures for any label of that size, without one.
    static float WidthOf(const std::string& text, int fontSize, bool bold);
    static float LineHeightOf(int fontSize, bool bold);
    // What headless runs measure, whatever is installed: the story check holds texts to it
    // as well as to the window's font, so what it passes fits in scenarios too.
    static float EstimatedWidth(const std::string& text, int fontSize, bool bold);
    static float EstimatedLineHeight(int fontSize, bool bold);

    // The backend installs the real measures (glyph metrics); headless runs estimate, the
    // same on every machine.
    using Measurer = std::function<float(const std::string& text, int fontSize, bool bold)>;
    static void SetMeasurer(Measurer measurer);
    using LineHeightQuery = std::function<float(int fontSize, bool bold)>;
    static void SetLineHeightQuery(LineHeightQuery query);
};

} // namespace engine
