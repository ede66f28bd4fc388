/*
 * Maps a story level to the picture of its ending, and a picture to its name. Success endings are
 * matched on exact levels, game-over endings mostly on ranges, and both fall back to a default
 * picture. The functions keep no state, and the name lookups depend on the order of the enums.
 */
#include "game/episodes/EndingPictures.h"

namespace game {

SuccessPicture SuccessPictureFor(int level) {
    switch (level) {
    case 7:
        return SuccessPicture::Pdkt;
    case 14:
        return SuccessPicture::FirstDate;
    case 28:
        return SuccessPicture::Valentine;
    case 66:
        return SuccessPicture::Putus;
    case 73:
    case 92:
    case 119:
        return SuccessPicture::Jomblo;
    case 80:
    case 86:
        return SuccessPicture::Continue;
    case 99:
        return SuccessPicture::JadianRini;
    case 105:
    case 112:
        return SuccessPicture::HariLancarRini;
    case 126:
    case 132:
    case 139:
    case 146:
    case 153:
        return SuccessPicture::HariLancarRiniLebaran;
    case 159:
        return SuccessPicture::BersambungSeason2;
    // Levels between the listed ones land here too: 14 gives FirstDate, but 15 gives Standard.
    default:
        return SuccessPicture::Standard;
    }
}

GameOverPicture GameOverPictureFor(int level) {
    const auto within = [level](int low, int high) { return level >= low && level <= high; };
    // Both ends of a range are included, so 13 gives FirstDate while 14 falls through to Sma.
    if (within(7, 13) || level == 27 || within(75, 85) || within(134, 158)) {
        return GameOverPicture::FirstDate;
    }
    if (level == 29 || level == 74) {
        return GameOverPicture::Tees;
    }
    return GameOverPicture::Sma;
}

std::string_view SuccessPictureName(SuccessPicture picture) {
    // The names stand in the order of the enumerators, so a new picture needs its name at the same
    // position. Standard has the value 3 and picks the fourth entry.
    constexpr std::string_view names[] = {"pdkt",
                                          "firstDate",
                                          "valentine",
                                          "standard",
                                          "putus",
                                          "jomblo",
                                          "continue",
                                          "jadianRini",
                                          "HariLancarRini",
                                          "HariLancarRiniLebaran",
                                          "BersambungSeason2"};
    return names[static_cast<int>(picture)];
}

std::string_view GameOverPictureName(GameOverPicture picture) {
    constexpr std::string_view names[] = {"sma", "firstDate", "tees"};
    // The view stays valid after the return because it points at a string literal, not into the
    // local array.
    return names[static_cast<int>(picture)];
}

} // namespace game
