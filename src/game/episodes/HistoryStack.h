#pragma once
// The story history's rows stand as tall as their text, one under another with a gap, in a
// list of fixed height; these say which entries fit and where a drag takes the list. Heights
// come from a function so that only the entries looked at are measured.

#include <cstddef>
#include <functional>

namespace game {

using EntryHeight = std::function<float(std::size_t entry)>;

// The first entry when the newest ones fill the list (one entry at least, however tall).
std::size_t LastHistoryFirst(std::size_t entries, const EntryHeight& height, float room, float gap);
// How many entries from `first` fit the list (one at least when there is one).
std::size_t FittingHistoryRows(std::size_t entries, std::size_t first, const EntryHeight& height,
                               float room, float gap);

// A drag moves the history by whole entries: once the finger has gone an entry's height and
// the gap, the next entry in that direction comes in (dragging up brings newer ones). At
// either end the list holds and what the finger goes on past it is dropped, so that turning
// back moves the list at once.
class HistoryDrag {
public:
    void Begin() { carried = 0; }
    // The first entry shown once the finger has moved `dy` (down positive) with `first` shown;
    // `lastFirst` is the first entry when the newest ones fill the list.
    std::size_t Move(std::size_t first, float dy, std::size_t lastFirst, const EntryHeight& height,
                     float gap);

private:
    float carried = 0; // the drag not yet spent on a whole entry
};

} // namespace game
