#pragma once
// `kisah --tag`: gives every line, choice and text argument of the stories that has no line
// id one ("key": "t" and eight hex digits, unique in its story), written into the story files
// with nothing else of them changed. An id, once written, never changes: the read marks and
// the translations name the text by it. Exit 0, or 2 when a story file cannot be read or
// written. `kisah --check` warns of duplicate ids, and of texts without one in a story that
// has ids.

#include <filesystem>
#include <ostream>

namespace app {

int RunTag(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

} // namespace app
