/*
 * File helpers for keeping, moving and copying preference files, built mostly on POSIX calls.
 * AsideName only finds a free name and reserves nothing; moving or copying to it is a separate
 * step. MoveIfPresent replaces a target that exists, whereas CopyFile refuses one. Failures come
 * back as false, with the reason in `error` or, for MakePrivateDirectory, in the log.
 */
#include "services/prefs/PrefsFiles.h"

#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace services {
namespace {

// UTC, so the stamp does not jump with time zones or daylight saving. It resolves to one second,
// which is why AsideName may have to add a number.
std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Does not follow links, so a dangling symlink counts as taken. So does a path that cannot be
// examined, since its type is then not `not_found`.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

} // namespace

std::filesystem::path PrefsFiles::AsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + Stamp();
    for (int attempt = 1;; ++attempt) {
        std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // All three names must be free, so a database and its log files can be moved as a set
        // under one stem. A second set within the same second gets "-2".
        if (!Exists(name) && !Exists(name + "-wal") && !Exists(name + "-shm")) {
            return name;
        }
    }
}

bool PrefsFiles::MoveIfPresent(const std::filesystem::path& from, const std::filesystem::path& to,
                               std::string& error) {
    // A missing source counts as success, so true does not prove that anything now exists at `to`.
    if (::rename(from.c_str(), to.c_str()) == 0 || errno == ENOENT) {
        return true;
    }
    error = "cannot rename " + from.string() + ": " + std::strerror(errno);
    return false;
}

bool PrefsFiles::CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string& error) {
    // O_NOFOLLOW refuses a symlink, and O_NONBLOCK keeps the open from waiting on a FIFO before
    // fstat can reject it.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) {
        error = "cannot read " + from.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        error = from.string() + " is not a regular file";
        return false;
    }
    // O_EXCL fails on an existing name, so the unlink after a failed copy removes only a file
    // created here.
    const int out =
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (out < 0) {
        error = "cannot create " + to.string() + ": " + std::strerror(errno);
        ::close(in);
        return false;
    }
    bool copied = ::fchmod(out, S_IRUSR | S_IWUSR) == 0;
    char buffer[1 << 16];
    while (copied) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        // A write may take less than asked: if 40000 of 65536 bytes go out, the next round sends
        // the remaining 25536 from offset 40000.
        for (ssize_t done = 0; copied && done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            copied = put > 0;
            done += put > 0 ? put : 0;
        }
    }
    // Makes the contents durable; the new name itself needs SyncDirectory on the parent.
    copied = copied && ::fsync(out) == 0;
    if (!copied) {
        error = "cannot copy " + from.string() + " to " + to.string() + ": " + std::strerror(errno);
    }
    ::close(in);
    ::close(out);
    if (!copied) {
        ::unlink(to.c_str());
    }
    return copied;
}

bool PrefsFiles::SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool PrefsFiles::MakePrivateDirectory(const std::filesystem::path& dir) {
    std::error_code error;
    const std::filesystem::path parent = dir.parent_path();
    if (!parent.empty()) {
        // An error here is not checked, because the mkdir below then fails too and reports it.
        std::filesystem::create_directories(parent, error);
    }
    if (::mkdir(dir.c_str(), S_IRWXU) == 0) {
        ::chmod(dir.c_str(), S_IRWXU); // the umask only removes bits: make the mode exact
        return true;
    }
    // Saved at once, since is_directory may change errno before the message is built.
    const int failure = errno;
    if (failure == EEXIST && std::filesystem::is_directory(dir, error)) {
        return true;
    }
    engine::Log::Error(
        "prefs: cannot create " + dir.string() + ": " +
        (failure == EEXIST ? std::string("not a directory") : std::string(std::strerror(failure))));
    return false;
}

} // namespace services
