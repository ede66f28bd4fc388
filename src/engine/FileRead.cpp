/*
 * Reads a regular file into a string under a byte cap. Whole checks type and size first, then
 * reads until end of file or one byte past the cap, closing the descriptor on each way out.
 * SizeText words the cap for both size errors.
 */
#include "engine/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

// Uses a unit only when it divides the count exactly, so nothing is rounded: 2097152 gives "2
// MiB", but 1536 gives "1536 bytes".
std::string FileRead::SizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

bool FileRead::Whole(const std::filesystem::path& file, std::size_t limit, std::string& out,
                     std::string& error) {
    // The type before opening (opening a device can act on it), and again after, on what was
    // opened.
    struct stat before {};
    if (::stat(file.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        error = "the file is not a regular file";
        return false;
    }
    // Without O_NONBLOCK, a FIFO put at this path after the stat would hang the open until a
    // writer came.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::string("the file cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "the file is not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        ::close(fd);
        error = "the file is larger than " + SizeText(limit);
        return false;
    }
    out.clear();
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // Read to the end, not to the size seen: a file may grow meanwhile, up to the limit.
    while (true) {
        // The buffer may reach limit + 1, so that one extra byte reveals a file that is too long.
        // With limit 100 and a 100-byte file it grows to 101, read returns 0 and got stays 100,
        // which passes.
        if (got == out.size()) {
            if (out.size() >= limit + 1) {
                break;
            }
            out.resize(std::min(limit + 1, out.size() + 4096));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::string("the file cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > limit) {
        error = "the file is larger than " + SizeText(limit);
        return false;
    }
    out.resize(got);
    return true;
}

} // namespace engine
