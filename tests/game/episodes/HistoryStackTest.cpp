#include "game/episodes/HistoryStack.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Case {
    const char* what;
    std::vector<float> heights;
    float room;
    std::size_t lastFirst;    // where the history opens
    std::size_t fitsFromZero; // rows shown when scrolled to the oldest
};

TEST(HistoryStack, RowsFitTheListByTheirOwnHeights) {
    constexpr float gap = 10;
    const Case cases[] = {
        {"nothing yet", {}, 300, 0, 0},
        {"all fit", {32, 96, 32}, 790, 0, 3},
        {"exactly fits with the gaps", {100, 100}, 210, 0, 2},
        {"the newest that fit", {100, 100, 100, 100}, 330, 1, 3},
        {"a tall entry pushes out more short ones", {30, 30, 30, 250}, 300, 2, 3},
        {"one entry taller than the list still shows", {500}, 300, 0, 1},
        {"a too tall newest entry shows alone", {50, 500}, 300, 1, 1},
    };
    for (const Case& c : cases) {
        const auto height = [&](std::size_t entry) { return c.heights.at(entry); };
        EXPECT_EQ(game::LastHistoryFirst(c.heights.size(), height, c.room, gap), c.lastFirst)
            << c.what;
        EXPECT_EQ(game::FittingHistoryRows(c.heights.size(), 0, height, c.room, gap),
                  c.fitsFromZero)
            << c.what;
    }
}

} // namespace
