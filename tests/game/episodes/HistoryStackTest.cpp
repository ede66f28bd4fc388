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

struct DragCase {
    const char* what;
    std::vector<float> drags; // the moves of one drag, down positive
    std::size_t first;        // the first entry shown after them
};

// Entries of 40 with a gap of 10 and one of 90 (entry 2), in a list that opens on entry 3
// (the newest fill it from there): a step over an entry takes 50, over the tall one 100.
TEST(HistoryStack, ADragMovesByWholeEntriesAndHoldsAtTheEnds) {
    const std::vector<float> heights = {40, 40, 90, 40, 40, 40, 40};
    constexpr std::size_t lastFirst = 3;
    constexpr float gap = 10;
    const auto height = [&](std::size_t entry) { return heights.at(entry); };
    const DragCase cases[] = {
        {"a short drag moves nothing", {30}, 3},
        {"the tall entry above takes its own height and gap", {99}, 3},
        {"down past it shows it", {100}, 2},
        {"small moves add up", {40, 40, 20}, 2},
        {"the next entry takes its own height", {100, 49}, 2},
        {"and then comes in", {100, 50}, 1},
        {"up at the newest end holds", {-200}, 3},
        {"down past the oldest end holds", {1000}, 0},
        {"turning back after the oldest end moves at once", {1000, -50}, 1},
        {"turning back after the newest end moves at once", {-200, 100}, 2},
        {"down and back up as far returns", {150, -150}, 3},
        {"up over the tall entry takes its height too", {1000, -50, -50, -99}, 2},
    };
    for (const DragCase& c : cases) {
        game::HistoryDrag drag;
        drag.Begin();
        std::size_t first = lastFirst;
        for (const float dy : c.drags) {
            first = drag.Move(first, dy, lastFirst, height, gap);
        }
        EXPECT_EQ(first, c.first) << c.what;
    }
}

} // namespace
