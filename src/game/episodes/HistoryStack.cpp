/*
 * Works out which history entries fit in a given height and how a drag moves through them by whole
 * entries. LastHistoryFirst fills the room from the newest entry backwards, FittingHistoryRows
 * fills it forwards from a chosen one, and HistoryDrag::Move keeps the unused distance in carried
 * between calls.
 */
#include "game/episodes/HistoryStack.h"

#include <algorithm>

namespace game {

std::size_t LastHistoryFirst(std::size_t entries, const EntryHeight& height, float room,
                             float gap) {
    float used = 0;
    std::size_t first = entries;
    while (first > 0) {
        const float needed = used + (first < entries ? gap : 0) + height(first - 1);
        // The newest entry is taken even if it is taller than the room. With five entries of 40, a
        // gap of 10 and room for 100, two fit and the result is 3.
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

std::size_t HistoryDrag::Move(std::size_t first, float dy, std::size_t lastFirst,
                              const EntryHeight& height, float gap) {
    // The list may have changed since the last call, so an index past the end is pulled back
    // first.
    first = std::min(first, lastFirst);
    carried += dy;
    while (carried < 0) { // up: the top entry leaves and a newer one comes in below
        if (first >= lastFirst) {
            // Distance dragged against the end is dropped, so turning back responds without first
            // undoing it.
            carried = 0;
            break;
        }
        const float step = height(first) + gap;
        // With a step of 50, a drag of -60 moves one entry and leaves -10 for the next call.
        if (-carried < step) {
            break;
        }
        carried += step;
        ++first;
    }
    while (carried > 0) { // down: the entry before the top one comes in
        if (first == 0) {
            carried = 0;
            break;
        }
        const float step = height(first - 1) + gap;
        if (carried < step) {
            break;
        }
        carried -= step;
        --first;
    }
    return first;
}

} // namespace game
