// Which ending picture a recorded level shows.
#include "game/episodes/EndingPictures.h"

#include <gtest/gtest.h>

using game::GameOverPicture;
using game::SuccessPicture;

// Levels match exactly, not by range or by multiples of seven: 7 shows Pdkt, while 8 and 21 fall
// through to Standard. A negative level isn't folded onto its positive one, so -7 is Standard too,
// as is 160, one past the last special row.
TEST(EndingPicturesTest, EverySuccessLevelOfTheTableAndTheRestAsStandard) {
    const std::pair<int, SuccessPicture> rows[] = {
        {7, SuccessPicture::Pdkt},
        {14, SuccessPicture::FirstDate},
        {28, SuccessPicture::Valentine},
        {66, SuccessPicture::Putus},
        {73, SuccessPicture::Jomblo},
        {92, SuccessPicture::Jomblo},
        {119, SuccessPicture::Jomblo},
        {80, SuccessPicture::Continue},
        {86, SuccessPicture::Continue},
        {99, SuccessPicture::JadianRini},
        {105, SuccessPicture::HariLancarRini},
        {112, SuccessPicture::HariLancarRini},
        {126, SuccessPicture::HariLancarRiniLebaran},
        {132, SuccessPicture::HariLancarRiniLebaran},
        {139, SuccessPicture::HariLancarRiniLebaran},
        {146, SuccessPicture::HariLancarRiniLebaran},
        {153, SuccessPicture::HariLancarRiniLebaran},
        {159, SuccessPicture::BersambungSeason2},
        {0, SuccessPicture::Standard},
        {21, SuccessPicture::Standard},
        {8, SuccessPicture::Standard},
        {-7, SuccessPicture::Standard},
        {160, SuccessPicture::Standard},
    };
    for (const auto& [level, picture] : rows) {
        // Compares names, not enum values, which keeps a failure readable; two pictures given the
        // same name would count as equal here.
        EXPECT_EQ(game::SuccessPictureName(game::SuccessPictureFor(level)),
                  game::SuccessPictureName(picture))
            << "level " << level;
    }
}

// Unlike the success pictures, these cover stretches of levels, so the rows come in pairs around a
// change: 74 is still Tees and 75 already FirstDate, 133 is still Sma and 134 already FirstDate.
TEST(EndingPicturesTest, GameOverRangesAndTheirEdges) {
    // FirstDate comes back in several separate stretches (7 to 13, 75 to 85, 134 to 158), so
    // moving one boundary must leave the others where they are.
    const std::pair<int, GameOverPicture> rows[] = {
        {6, GameOverPicture::Sma},         {7, GameOverPicture::FirstDate},
        {13, GameOverPicture::FirstDate},  {14, GameOverPicture::Sma},
        {27, GameOverPicture::FirstDate},  {29, GameOverPicture::Tees},
        {74, GameOverPicture::Tees},       {75, GameOverPicture::FirstDate},
        {85, GameOverPicture::FirstDate},  {86, GameOverPicture::Sma},
        {133, GameOverPicture::Sma},       {134, GameOverPicture::FirstDate},
        {158, GameOverPicture::FirstDate}, {159, GameOverPicture::Sma},
        {0, GameOverPicture::Sma},
    };
    for (const auto& [level, picture] : rows) {
        EXPECT_EQ(game::GameOverPictureName(game::GameOverPictureFor(level)),
                  game::GameOverPictureName(picture))
            << "level " << level;
    }
}
