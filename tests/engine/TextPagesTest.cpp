// A long text shown a page at a time, with the headless estimate standing in for a font:
// size 10 is 5.5 a character and lines 12 apart, so a 100x24 label holds two lines of up to
// 18 characters.
#include "engine/ui/TextPages.h"

#include <gtest/gtest.h>

namespace {

using engine::LabelRoom;
using engine::TextPages;
using Pages = std::vector<std::string>;

const LabelRoom room{100, 24, 10, false, true};

TEST(TextPages, WholeWordsToAPageAndTheLoneLastWordShared) {
    struct Case {
        const char* text;
        Pages pages;
    };
    for (const Case& c : {
             Case{"", {""}},
             Case{"satu dua tiga empat lima enam", {"satu dua tiga empat lima enam"}},
             Case{"satu dua tiga empat lima enam tujuh delapan sembilan sepuluh",
                  {"satu dua tiga empat lima enam", "tujuh delapan sembilan sepuluh"}},
             // One word more would stand alone on a third page: the last two pages share.
             Case{"satu dua tiga empat lima enam tujuh delapan sembilan sepuluh sebelas",
                  {"satu dua tiga empat lima enam", "tujuh delapan sembilan", "sepuluh sebelas"}},
             // A word longer than a page has a page of its own; nothing is lost.
             Case{"a bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb c",
                  {"a", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "c"}},
         }) {
        EXPECT_EQ(TextPages(c.text, room), c.pages) << c.text;
    }
}

TEST(TextPages, EveryPageFitsTheLabelTheCheckMeasures) {
    const std::string text = "Sabtu, jam tujuh kurang seperempat. Pasar malam di lapangan dekat "
                             "rumah Rini. Untuk pertama kalinya dalam sejarah, kamu datang duluan.";
    const Pages pages = TextPages(text, room);
    ASSERT_GT(pages.size(), 1u);
    std::string joined;
    for (const std::string& page : pages) {
        EXPECT_TRUE(engine::FitLabel(page, room).fits) << page;
        EXPECT_NE(page.find(' '), std::string::npos) << "a lone word: " << page;
        joined += (joined.empty() ? "" : " ") + page;
    }
    EXPECT_EQ(joined, text);
    // A label lower than one line still gets a line to a page instead of none.
    const Pages low =
        TextPages("satu dua tiga empat lima enam", LabelRoom{100, 5, 10, false, true});
    EXPECT_EQ(low, (Pages{"satu dua tiga", "empat lima enam"}));
}

} // namespace
