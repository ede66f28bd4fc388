#include "engine/ContentFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// The entry's type as the walk gave it (d_type, or lstat where the file system has none).
fs::file_type WalkedType(const fs::directory_entry& entry) {
    std::error_code ec;
    if (entry.is_symlink(ec)) {
        return fs::file_type::symlink;
    }
    if (entry.is_regular_file(ec)) {
        return fs::file_type::regular;
    }
    if (entry.is_directory(ec)) {
        return fs::file_type::directory;
    }
    if (entry.is_fifo(ec)) {
        return fs::file_type::fifo;
    }
    if (entry.is_socket(ec)) {
        return fs::file_type::socket;
    }
    if (entry.is_block_file(ec)) {
        return fs::file_type::block;
    }
    if (entry.is_character_file(ec)) {
        return fs::file_type::character;
    }
    return fs::file_type::unknown;
}

template <typename Iterator>
void Walk(Iterator it, const fs::path& root, const fs::path& dir,
          std::initializer_list<std::string_view> extensions, std::vector<ContentFile>& files,
          std::vector<std::string>& problems) {
    fs::path resolvedRoot; // resolved once, when the first link is met
    std::error_code ec;
    for (; !ec && it != Iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string extension = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) {
            continue;
        }
        const fs::file_type type = WalkedType(entry);
        if (type == fs::file_type::directory) {
            continue; // a folder named like a file: what is inside is walked
        }
        std::string refusal;
        if (type == fs::file_type::symlink) {
            if (resolvedRoot.empty()) {
                resolvedRoot = ResolvedRoot(root);
            }
            refusal = CheckLink(entry.path(), resolvedRoot);
        } else if (type != fs::file_type::regular) {
            refusal = NotRegular(type);
        }
        if (!refusal.empty()) {
            problems.push_back(ContentFiles::Display(entry.path(), root) + ": " + refusal);
            continue;
        }
        files.push_back(
            ContentFile{entry.path(), entry.path().lexically_relative(dir).generic_string()});
    }
}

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
    if (depth == Depth::Tree) {
        Walk(fs::recursive_directory_iterator(dir, ec), root, dir, extensions, files, problems);
    } else {
        Walk(fs::directory_iterator(dir, ec), root, dir, extensions, files, problems);
    }
    std::sort(files.begin(), files.end(),
              [](const ContentFile& a, const ContentFile& b) { return a.path < b.path; });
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

} // namespace engine
