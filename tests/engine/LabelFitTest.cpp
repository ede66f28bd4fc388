// Labels of the content held against their rectangles, with the headless estimate (0.55 of
// the font size a character, 0.6 bold; lines 1.2 font sizes apart) standing in for a font.
#include "engine/ui/LabelFit.h"

#include "engine/Blueprints.h"
#include "engine/Reflection.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

ObjectBlueprint Label(const std::string& name, const std::string& textFields) {
    ObjectBlueprint label;
    label.name = name;
    label.rect.anchorMin = {0, 0};
    label.rect.anchorMax = {1, 1};
    label.rect.size = {-40, -20};
    ComponentBlueprint text;
    text.type = TypeRegistry::Find("Text");
    text.fields = Value::ParseJson(textFields);
    label.components.push_back(text);
    return label;
}

TEST(LabelFit, FindsALabelsRoomThroughTemplateCopiesAndNestedRectangles) {
    ContentStore content;
    ObjectBlueprint button;
    button.name = "Button";
    button.rect.size = {620, 108};
    ObjectBlueprint plate;
    plate.name = "Plate";
    plate.children.push_back(Label("Caption", R"({"fontSize": 20, "bold": true})"));
    button.children.push_back(plate);
    content.templates["ui/Button"] = button;

    ObjectBlueprint screen;
    screen.name = "Screen";
    screen.rect.anchorMin = {0, 0};
    screen.rect.anchorMax = {1, 1};
    screen.rect.size = {0, 0};
    ObjectBlueprint copy;
    copy.name = "Ok";
    copy.hasName = true;
    copy.templateName = "ui/Button";
    copy.hasRect = true;
    copy.rect.size = {300, 100};
    screen.children.push_back(copy);
    screen.children.push_back(Label("Title", R"({"wrap": false})"));

    const auto room = FindLabelRoom(content, screen, "Ok/Plate/Caption", Layout::Canvas());
    ASSERT_TRUE(room);
    // The copy's own 300x100 counts, not the template's 620x108; Plate keeps its 100x100.
    EXPECT_FLOAT_EQ(room->width, 60);
    EXPECT_FLOAT_EQ(room->height, 80);
    EXPECT_EQ(room->fontSize, 20);
    EXPECT_TRUE(room->bold);
    EXPECT_TRUE(room->wrap);

    const auto first = FirstLabelRoom(content, button, Layout::Canvas());
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->width, 60); // Plate's 100 less the label's 40
    const auto title = FindLabelRoom(content, screen, "Title", Layout::Canvas());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->fontSize, Text{}.fontSize); // what the file leaves out, Text's default
    EXPECT_FALSE(title->wrap);
    EXPECT_FALSE(FindLabelRoom(content, screen, "Ok/Missing", Layout::Canvas()));
    EXPECT_FALSE(FindLabelRoom(content, screen, "Ok", Layout::Canvas())); // no Text there
}

TEST(LabelFit, CountsTheLinesAndTheRoomOfTheLabel) {
    // Size 10: 5.5 a character, lines 12 apart; 100 wide and 30 high hold two lines.
    const LabelRoom room{100, 30, 10, false, true};
    struct Case {
        const char* text;
        int lines;
        bool fits;
    };
    for (const Case& c : {Case{"", 0, true}, Case{"satu dua tiga", 1, true},
                          Case{"satu dua tiga empat lima enam", 2, true},
                          Case{"satu dua tiga empat lima enam tujuh delapan sembilan", 4, false},
                          Case{"baris\nbaris\nbaris", 3, false}}) {
        const LabelFit fit = FitLabel(c.text, room);
        EXPECT_EQ(fit.lines, c.lines) << c.text;
        EXPECT_EQ(fit.room, 2) << c.text;
        EXPECT_EQ(fit.fits, c.fits) << c.text;
    }
    // Unwrapped, a line wider than the label spills over its side.
    const LabelRoom oneLine{100, 30, 10, false, false};
    EXPECT_TRUE(FitLabel("satu dua tiga", oneLine).fits);
    EXPECT_FALSE(FitLabel("satu dua tiga empat lima enam", oneLine).fits);
}

} // namespace
