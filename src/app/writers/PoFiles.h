#pragma once
// Gettext PO files, read and written by gettext's own library (libgettextpo), loaded when a
// writers' command needs it rather than linked into every start of the game.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct PoEntry {
    std::string context;     // msgctxt
    std::string source;      // msgid
    std::string translation; // msgstr
    std::string comments;    // "#." lines, for the translator (one per line of the text)
    std::string reference;   // "#:" file
    std::size_t referenceLine = 0;
    bool hasContext = false;
    bool fuzzy = false;
    bool plural = false;
    std::size_t line = 0; // where its msgctxt stands in the file (0 when not found)
};

// Writes `entries` after a header naming `language` and UTF-8.
bool WritePoFile(const std::filesystem::path& file, const std::string& language,
                 const std::vector<PoEntry>& entries, std::string& error);
// Reads every message but the header and obsolete ones. Problems go to `errors` as
// "file:line: reason"; the file is usable only when none was added.
bool ReadPoFile(const std::filesystem::path& file, std::vector<PoEntry>& entries,
                std::vector<std::string>& errors);

} // namespace app
