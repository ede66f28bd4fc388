/*
 * Checks how text is broken into lines and how lines are placed in a rectangle, using a
 * fixed-width measurer so that every expected width can be worked out by hand. Lines passes its
 * arguments to WrapText with that measurer and keeps only the text of each line; one test calls
 * WrapText itself to read a width. The last test reaches the wrapping through engine::Text, whose
 * measurer and line height query are set by static calls and put back to null at its end.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

namespace {

using engine::TextAlign;
using engine::WrapText;

// Ten units per character (code point), as a monospaced font would.
float Monospace(const std::string& text) {
    float width = 0;
    for (unsigned char c : text) {
        // A byte of the form 10xxxxxx continues a UTF-8 sequence and adds nothing, so "é" (C3 A9)
        // measures 10, not 20.
        width += (c & 0xC0) != 0x80 ? 10.0f : 0.0f;
    }
    return width;
}

std::vector<std::string> Lines(std::string_view text, float maxWidth, bool wrap = true) {
    std::vector<std::string> out;
    for (const auto& line : WrapText(text, maxWidth, wrap, Monospace)) {
        out.push_back(line.text);
    }
    return out;
}

using Strings = std::vector<std::string>;

TEST(TextLayout, WordsMoveToTheNextLineWhenTheyWouldPassTheWidth) {
    EXPECT_EQ(Lines("", 100), Strings{});
    EXPECT_EQ(Lines("Main", 100), Strings{"Main"});
    EXPECT_EQ(Lines("Kisah Cinta", 200), Strings{"Kisah Cinta"});
    EXPECT_EQ(Lines("Kisah Cinta", 110), Strings{"Kisah Cinta"}); // exactly fits
    EXPECT_EQ(Lines("Kisah Cinta", 100), (Strings{"Kisah", "Cinta"}));
    // "aku suka" takes 80 and adding "kamu" would make 130; "kamu sekali" would take 110, so it is
    // split as well. The space at a break belongs to neither line.
    EXPECT_EQ(Lines("aku suka kamu sekali", 90), (Strings{"aku suka", "kamu", "sekali"}));
}

TEST(TextLayout, LineBreaksAlwaysStartANewLineEvenWithoutWrapping) {
    EXPECT_EQ(Lines("a\nb", 1000), (Strings{"a", "b"}));
    // "\r\n" is one break, the empty line between two breaks is kept, and a break at the very end
    // opens one more empty line.
    EXPECT_EQ(Lines("a\r\n\nb\n", 1000, false), (Strings{"a", "", "b", ""}));
    EXPECT_EQ(Lines("a very long line", 20, false), Strings{"a very long line"});
    // A width of 0 means no limit even with wrapping on.
    EXPECT_EQ(Lines("no width given", 0), Strings{"no width given"});
}

TEST(TextLayout, AWordWiderThanALineIsCutBetweenCharacters) {
    EXPECT_EQ(Lines("abcdefghij", 35), (Strings{"abc", "def", "ghi", "j"}));
    // "ab a" would fit in 40, yet the long word is not started behind "ab": it gets a line of its
    // own first and is cut there.
    EXPECT_EQ(Lines("ab abcdefgh", 40), (Strings{"ab", "abcd", "efgh"}));
    // Never inside a UTF-8 sequence: "é" is two bytes.
    EXPECT_EQ(Lines("\xC3\xA9\xC3\xA9\xC3\xA9", 25), (Strings{"\xC3\xA9\xC3\xA9", "\xC3\xA9"}));
    // Narrower than one character: one character a line rather than none.
    EXPECT_EQ(Lines("abc", 5), (Strings{"a", "b", "c"}));
}

TEST(TextLayout, LinesCarryTheirMeasuredWidth) {
    const auto lines = WrapText("Kisah Cinta", 100, true, Monospace);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, 50);
}

TEST(TextLayout, AlignmentPlacesLinesAndTheBlockInTheRectangle) {
    const engine::Rect rect{100, 200, 300, 120};
    struct Case {
        TextAlign align;
        float left, top;
    };
    const Case cases[] = {
        {TextAlign::UpperLeft, 100, 200},    {TextAlign::UpperCenter, 200, 200},
        {TextAlign::UpperRight, 300, 200},   {TextAlign::MiddleLeft, 100, 240},
        {TextAlign::MiddleCenter, 200, 240}, {TextAlign::MiddleRight, 300, 240},
        {TextAlign::LowerLeft, 100, 280},    {TextAlign::LowerCenter, 200, 280},
        {TextAlign::LowerRight, 300, 280},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(engine::LineLeft(c.align, rect, 100), c.left) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(engine::BlockTop(c.align, rect, 40), c.top) << static_cast<int>(c.align);
    }
}

// A label's line count follows the installed measurer, the way the window wraps it; without
// a window the estimate answers, the same on every machine.
TEST(TextLayout, ALabelCountsItsLinesByTheInstalledMeasures) {
    engine::Text label;
    label.fontSize = 20;
    label.text = "Kisah Cinta di kota baru";
    EXPECT_EQ(label.LineCount(1000), 1);
    EXPECT_EQ(label.LineHeight(), 24); // the estimate: 1.2 times the size
    engine::Text::SetMeasurer([](const std::string& text, int, bool) { return Monospace(text); });
    engine::Text::SetLineHeightQuery([](int fontSize, bool) { return fontSize + 3.0f; });
    EXPECT_EQ(label.LineCount(110), 3); // "Kisah Cinta" "di kota" "baru"
    EXPECT_EQ(label.LineHeight(), 23);
    label.wrap = false;
    EXPECT_EQ(label.LineCount(110), 1);
    label.text = "Satu\nDua";
    EXPECT_EQ(label.LineCount(110), 2);
    label.text.clear();
    EXPECT_EQ(label.LineCount(110), 0);
    // The two hooks are static and outlive the label, so left in place they would change what
    // later tests in this process measure.
    engine::Text::SetMeasurer(nullptr);
    engine::Text::SetLineHeightQuery(nullptr);
}

} // namespace
