#pragma once
// The data folder's lock: an advisory flock on <dataDir>/prefs.lock, held for as long as the
// storage is open, so that a second game on the same folder is refused at start instead of
// overwriting the first one's saves. flock belongs to the open file, not to the process, so
// SQLite closing its own descriptors of other files never drops it; the system drops it when
// the process ends, however it ends.

#include <filesystem>

namespace services {

class PrefsLock {
public:
    static constexpr const char* fileName = "prefs.lock";

    PrefsLock() = default;
    ~PrefsLock();
    PrefsLock(PrefsLock&& other) noexcept;
    PrefsLock& operator=(PrefsLock&& other) noexcept;
    PrefsLock(const PrefsLock&) = delete;
    PrefsLock& operator=(const PrefsLock&) = delete;

    // False, with an error line naming the folder, when another process holds it or the
    // lock file cannot be made.
    bool Acquire(const std::filesystem::path& dataDir);
    void Release();

private:
    int fd = -1;
};

} // namespace services
