#pragma once
// `kisah --read STORY`: plays one story in the terminal, in the game itself (headless), so
// prices, balances, toasts and the start rule are the game's own. Lines are printed as
// "Speaker: text", choices numbered; the answer is read from `in` (a number), or, with a
// seed, picked at random and the path printed at the end, so a bug report can name it.
// The saved state played on is a private copy (a fresh one, or the given data folder's),
// held in memory (/dev/shm) where the system allows and thrown away at the end: the player's
// own is never opened.
// Exit 0 at an ending or at the end of input, 1 when the story stopped on an error, 2 on bad
// arguments or content.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace app {

struct ReadOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir; // empty: a fresh saved state
    std::optional<std::string> prefsKeyHex;
    std::string story;
    std::string lang; // "id", "en" or empty (what the saved state says)
    std::string from; // a block; empty: where the game would start
    std::optional<std::uint64_t> seed;
};

int RunRead(const ReadOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace app
