/*
 * Guards the data folder with an exclusive flock whose descriptor is the object's only state; -1
 * means nothing is held. Acquire stores the descriptor only once the lock is obtained, and Release
 * or the destructor gives it up. Moving hands the descriptor over, so one object alone releases
 * it.
 */
#include "services/prefs/PrefsLock.h"

#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace services {

PrefsLock::~PrefsLock() {
    Release();
}

PrefsLock::PrefsLock(PrefsLock&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

PrefsLock& PrefsLock::operator=(PrefsLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far must go first, or its descriptor would be overwritten and stay
        // open.
        Release();
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

bool PrefsLock::Acquire(const std::filesystem::path& dataDir) {
    // Opening the file again makes a separate open file, which would collide with a lock this
    // object already holds. If the new attempt fails, nothing is held.
    Release();
    const std::filesystem::path file = dataDir / fileName;
    // O_NONBLOCK: a FIFO put in its place must not hang the start.
    int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                        S_IRUSR | S_IWUSR);
    struct stat info {};
    if (opened < 0 || ::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string reason = opened < 0 ? std::strerror(errno) : "not a regular file";
        if (opened >= 0) {
            ::close(opened);
        }
        engine::Log::Error("prefs: cannot use the lock file " + file.string() + ": " + reason);
        return false;
    }
    int locked = 0;
    do {
        locked = ::flock(opened, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Read before close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
        const std::string reason = std::strerror(errno);
        ::close(opened);
        engine::Log::Error(held ? "prefs: another kisah is already using the saved state in " +
                                      dataDir.string() + "; close it first"
                                : "prefs: cannot lock " + file.string() + ": " + reason);
        return false;
    }
    fd = opened;
    return true;
}

// The lock file stays on disk: if it were removed, two processes could lock different files under
// the same name.
void PrefsLock::Release() {
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
        fd = -1;
    }
}

} // namespace services
