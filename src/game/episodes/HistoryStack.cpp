#include "game/episodes/HistoryStack.h"

namespace game {

std::size_t LastHistoryFirst(std::size_t entries, const EntryHeight& height, float room,
                             float gap) {
    float used = 0;
    std::size_t first = entries;
    while (first > 0) {
        const float needed = used + (first < entries ? gap : 0) + height(first - 1);
        if (needed > room && first < entries) {
            break;
        }
        used = needed;
        --first;
    }
    return first;
}

std::size_t FittingHistoryRows(std::size_t entries, std::size_t first, const EntryHeight& height,
                               float room, float gap) {
    float used = 0;
    std::size_t count = 0;
    for (std::size_t entry = first; entry < entries; ++entry) {
        const float needed = used + (count > 0 ? gap : 0) + height(entry);
        if (needed > room && count > 0) {
            break;
        }
        used = needed;
        ++count;
    }
    return count;
}

} // namespace game
