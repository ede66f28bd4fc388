#pragma once
// The story history's rows stand as tall as their text, one under another with a gap, in a
// list of fixed height; these say which entries fit. Heights come from a function so that only
// the entries looked at are measured.

#include <cstddef>
#include <functional>

namespace game {

using EntryHeight = std::function<float(std::size_t entry)>;

// The first entry when the newest ones fill the list (one entry at least, however tall).
std::size_t LastHistoryFirst(std::size_t entries, const EntryHeight& height, float room, float gap);
// How many entries from `first` fit the list (one at least when there is one).
std::size_t FittingHistoryRows(std::size_t entries, std::size_t first, const EntryHeight& height,
                               float room, float gap);

} // namespace game
