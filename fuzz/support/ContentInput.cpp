/*
 * Turns one fuzz input into files of a shared content folder and checks that a loader error points
 * at one of them. WriteContent reports which files it wrote, and NamesContentFile needs that same
 * record to judge the error.
 */
#include "support/ContentInput.h"

#include <string_view>

namespace fuzzing {

const ContentFolder& FuzzContentFolder() {
    static const ContentFolder folder;
    static const bool listed = (folder.Put("build.json", R"({"scenes": ["fuzz"]})"), true);
    (void)listed;
    return folder;
}

ContentPresence WriteContent(const ContentFolder& folder, const std::uint8_t* data,
                             std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    ContentPresence present{};
    for (std::size_t i = 0; i < contentFiles.size(); ++i) {
        // The last file takes all that is left, further NULs included.
        const std::size_t end =
            i + 1 < contentFiles.size() ? input.find('\0') : std::string_view::npos;
        const std::string_view part = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        present[i] = i == 0 || !part.empty();
        if (present[i]) {
            folder.Put(contentFiles[i], part);
        } else {
            // The folder outlives each input, so a file left by an earlier one would otherwise be
            // loaded again.
            folder.Remove(contentFiles[i]);
        }
    }
    return present;
}

bool NamesContentFile(const std::string& error, const ContentPresence& present) {
    for (std::size_t i = 0; i < contentFiles.size(); ++i) {
        const std::string prefix = std::string("content/") + contentFiles[i] + ": ";
        if (present[i] && error.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace fuzzing
