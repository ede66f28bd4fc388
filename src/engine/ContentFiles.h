#pragma once
// The files of a content folder, found by walking it. A walk answers the type of every entry
// from the directory itself, so a regular file costs no system call of its own, and names are
// computed from the paths walked, never by asking the system to resolve them. Only entries
// that are symbolic links are resolved, and one that leads out of the content folder is
// refused without being read; an entry named like content that is no regular file (a FIFO, a
// device, a socket) is refused by name instead of being taken for missing.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentFile {
    std::filesystem::path path; // the folder walked, then the entries' names
    std::string name;           // below the folder walked, '/'-separated, with its extension
};

class ContentFiles {
public:
    enum class Depth { Folder, Tree };

    // The files under `dir` whose extension is one of `extensions` (".json"), sorted by path.
    // Entries refused are left out, each with "DISPLAY: reason" in `problems`.
    static std::vector<ContentFile> Find(const std::filesystem::path& root,
                                         const std::filesystem::path& dir,
                                         std::initializer_list<std::string_view> extensions,
                                         Depth depth, std::vector<std::string>& problems);

    // A file the content names (a scene of the build list): empty when it is a regular file,
    // or a symbolic link to one inside `root`; else why not ("is not a regular file (a FIFO)",
    // "does not exist", ...). One lstat, and the link resolved only when it is one.
    static std::string CheckNamed(const std::filesystem::path& root,
                                  const std::filesystem::path& file);
    static constexpr std::string_view missing = "does not exist";

    // `relative` (a name from content) joined to `base`, or nothing when it could leave
    // `base` by its words alone: empty, absolute, with "..", a backslash or a NUL.
    static std::optional<std::filesystem::path> Below(const std::filesystem::path& base,
                                                      std::string_view relative);

    // "content/sprites/ui/button.png": the content folder's own name, then the path below
    // it, computed from the paths alone.
    static std::string Display(const std::filesystem::path& file,
                               const std::filesystem::path& root);
    // "ui/button": below `base`, '/'-separated, without the extension.
    static std::string NameBelow(const std::filesystem::path& file,
                                 const std::filesystem::path& base);
    // "ui/button" for a file found as "ui/button.png": NameBelow from the walk's own name.
    static std::string NameOf(const ContentFile& file);
};

} // namespace engine
