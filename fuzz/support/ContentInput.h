#pragma once
// How the content targets read their input: split at NUL bytes (never valid inside JSON)
// into up to five files of a content folder,
//   scenes/fuzz.json \0 templates/fuzz.json \0 templates/more/fuzz.json
//   \0 animations/controllers/fuzz.json \0 animations/clips/fuzz.json
// with a build.json that lists the one scene. The scene file is always written (even
// empty); any other file whose part is missing or empty is removed.

#include "support/ContentFolder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

inline constexpr std::array<const char*, 5> contentFiles = {
    "scenes/fuzz.json", "templates/fuzz.json", "templates/more/fuzz.json",
    "animations/controllers/fuzz.json", "animations/clips/fuzz.json"};

using ContentPresence = std::array<bool, contentFiles.size()>;

// The folder the content targets share (made on first use, with its build.json).
const ContentFolder& FuzzContentFolder();

// Writes the files of `data` and answers which are there.
ContentPresence WriteContent(const ContentFolder& folder, const std::uint8_t* data,
                             std::size_t size);

// Whether `error` starts with "content/<file>: " for one of the files that are there.
bool NamesContentFile(const std::string& error, const ContentPresence& present);

} // namespace fuzzing
