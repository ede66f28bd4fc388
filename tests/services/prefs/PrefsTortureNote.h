#pragma once
// The note the torture driver writes with every credit: its length (up to a few pages) and
// its letter follow the counter, so a torn or stale page shows as a mismatch.

#include <string>

namespace prefs_test {

inline std::string TortureNote(int count) {
    return std::string(static_cast<std::size_t>(static_cast<long long>(count) * 997 % 9000),
                       static_cast<char>('a' + count % 26));
}

} // namespace prefs_test
