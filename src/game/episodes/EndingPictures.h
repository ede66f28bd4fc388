#pragma once

#include <string_view>

namespace game {

// Which picture an ending shows for the level the story recorded in "CurrScoreLevel".
enum class SuccessPicture {
    Pdkt,
    FirstDate,
    Valentine,
    Standard,
    Putus,
    Jomblo,
    Continue,
    JadianRini,
    HariLancarRini,
    HariLancarRiniLebaran,
    BersambungSeason2,
};

enum class GameOverPicture { Sma, FirstDate, Tees };

SuccessPicture SuccessPictureFor(int level);
GameOverPicture GameOverPictureFor(int level);
std::string_view SuccessPictureName(SuccessPicture picture);
std::string_view GameOverPictureName(GameOverPicture picture);

} // namespace game
