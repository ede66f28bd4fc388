#include "engine/ContentFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* KindName(fs::file_type type) {
    switch (type) {
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    case fs::file_type::directory:
        return "a folder";
    default:
        return "not a file";
    }
}

std::string NotRegular(fs::file_type type) {
    return std::string("is not a regular file (") + KindName(type) + ")";
}

// Whether `path`, fully resolved, lies inside `root` (fully resolved).
bool Inside(const fs::path& path, const fs::path& root) {
    auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

// A symbolic link: empty when it leads to a regular file inside the content folder.
std::string CheckLink(const fs::path& link, const fs::path& resolvedRoot) {
    std::error_code ec;
    const fs::path target = fs::canonical(link, ec);
    if (ec) {
        return "is a symbolic link that leads nowhere";
    }
    if (!Inside(target, resolvedRoot)) {
        return "is a symbolic link to a file outside the content folder; it is not read";
    }
    const fs::file_type type = fs::status(target, ec).type();
    if (ec || type != fs::file_type::regular) {
        return NotRegular(type);
    }
    return {};
}

fs::path ResolvedRoot(const fs::path& root) {
    std::error_code ec;
    fs::path resolved = fs::canonical(root, ec);
    return ec ? fs::absolute(root, ec).lexically_normal() : resolved;
}

// What the directory says an entry is (d_type); where the file system does not say, one
// lstat of the entry alone.
fs::file_type EntryType(int folder, const dirent& entry) {
    switch (entry.d_type) {
    case DT_REG:
        return fs::file_type::regular;
    case DT_DIR:
        return fs::file_type::directory;
    case DT_LNK:
        return fs::file_type::symlink;
    case DT_FIFO:
        return fs::file_type::fifo;
    case DT_SOCK:
        return fs::file_type::socket;
    case DT_BLK:
        return fs::file_type::block;
    case DT_CHR:
        return fs::file_type::character;
    default:
        break;
    }
    struct stat info {};
    if (::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return fs::file_type::unknown;
    }
    return S_ISREG(info.st_mode)    ? fs::file_type::regular
           : S_ISDIR(info.st_mode)  ? fs::file_type::directory
           : S_ISLNK(info.st_mode)  ? fs::file_type::symlink
           : S_ISFIFO(info.st_mode) ? fs::file_type::fifo
           : S_ISSOCK(info.st_mode) ? fs::file_type::socket
           : S_ISBLK(info.st_mode)  ? fs::file_type::block
           : S_ISCHR(info.st_mode)  ? fs::file_type::character
                                    : fs::file_type::unknown;
}

// The extension as std::filesystem gives it: from the last dot, none for a name that starts
// with its only dot (".json" alone is a hidden file's name, not an extension).
std::string_view ExtensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

// Paths below one folder ordered as std::filesystem orders them, part by part: the separator
// sorts before every other character.
bool PathBefore(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            if (a[i] == '/' || b[i] == '/') {
                return a[i] == '/';
            }
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        }
    }
    return a.size() < b.size();
}

struct Walk {
    const fs::path& root;
    const fs::path& dir;
    std::initializer_list<std::string_view> extensions;
    bool tree;
    std::vector<ContentFile>& files;
    std::vector<std::string>& problems;
    fs::path resolvedRoot{}; // resolved once, when the first link is met

    // One folder, `below` its path under `dir` ("" or "a/b/"), by plain system calls: the
    // names are strings put together from the walk, no path is parsed but the files found.
    void Folder(const std::string& path, const std::string& below) {
        DIR* folder = ::opendir(path.c_str());
        if (!folder) {
            return; // an unreadable folder holds nothing the game can read
        }
        std::vector<std::string> subfolders;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            const fs::file_type type = EntryType(::dirfd(folder), *entry);
            if (type == fs::file_type::directory) {
                // A folder named like a file too: what is inside is walked.
                if (tree) {
                    subfolders.emplace_back(name);
                }
                continue;
            }
            const std::string_view extension = ExtensionOf(name);
            if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) {
                continue;
            }
            std::string relative = below;
            relative += name;
            fs::path file = dir / relative;
            std::string refusal;
            if (type == fs::file_type::symlink) {
                if (resolvedRoot.empty()) {
                    resolvedRoot = ResolvedRoot(root);
                }
                refusal = CheckLink(file, resolvedRoot);
            } else if (type != fs::file_type::regular) {
                refusal = NotRegular(type);
            }
            if (!refusal.empty()) {
                problems.push_back(ContentFiles::Display(file, root) + ": " + refusal);
                continue;
            }
            files.push_back(ContentFile{std::move(file), std::move(relative)});
        }
        ::closedir(folder);
        for (const std::string& name : subfolders) {
            Folder(path + "/" + name, below + name + "/");
        }
    }
};

} // namespace

std::vector<ContentFile> ContentFiles::Find(const fs::path& root, const fs::path& dir,
                                            std::initializer_list<std::string_view> extensions,
                                            Depth depth, std::vector<std::string>& problems) {
    std::vector<ContentFile> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return files;
    }
    const std::size_t problemsBefore = problems.size();
    Walk walk{root, dir, extensions, depth == Depth::Tree, files, problems};
    walk.Folder(dir.native(), "");
    std::sort(files.begin(), files.end(), [](const ContentFile& a, const ContentFile& b) {
        return PathBefore(a.name, b.name);
    });
    // The same report every run, whatever order the folder lists its entries in.
    std::sort(problems.begin() + static_cast<std::ptrdiff_t>(problemsBefore), problems.end());
    return files;
}

std::string ContentFiles::CheckNamed(const fs::path& root, const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR
                   ? std::string(missing)
                   : std::string("cannot be read: ") + std::strerror(errno);
    }
    if (S_ISLNK(info.st_mode)) {
        return CheckLink(file, ResolvedRoot(root));
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegular(S_ISFIFO(info.st_mode)   ? fs::file_type::fifo
                          : S_ISSOCK(info.st_mode) ? fs::file_type::socket
                          : S_ISDIR(info.st_mode)  ? fs::file_type::directory
                          : S_ISBLK(info.st_mode) || S_ISCHR(info.st_mode)
                              ? fs::file_type::block
                              : fs::file_type::unknown);
    }
    return {};
}

std::optional<fs::path> ContentFiles::Below(const fs::path& base, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos ||
        relative.find('\\') != std::string_view::npos || relative.front() == '/') {
        return std::nullopt;
    }
    const fs::path rel(relative);
    for (const auto& part : rel) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    return base / rel;
}

std::string ContentFiles::Display(const fs::path& file, const fs::path& root) {
    // "content/" names its folder as "content" does.
    const fs::path folder = root.has_filename() ? root.filename() : root.parent_path().filename();
    return (folder / file.lexically_relative(root)).generic_string();
}

std::string ContentFiles::NameBelow(const fs::path& file, const fs::path& base) {
    fs::path below = file.lexically_relative(base);
    below.replace_extension();
    return below.generic_string();
}

std::string ContentFiles::NameOf(const ContentFile& file) {
    const std::size_t folderEnd = file.name.rfind('/') + 1; // 0 when there is no folder
    const std::string_view last = std::string_view(file.name).substr(folderEnd);
    return file.name.substr(0, file.name.size() - ExtensionOf(last).size());
}

} // namespace engine
