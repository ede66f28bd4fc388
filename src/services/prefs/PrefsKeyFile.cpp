/*
 * Loads a secret kept as hex text in a small owner-only file, or makes one when there is none to
 * use. LoadOrCreate clears the leftovers of earlier runs, then lets the result of ReadKey decide:
 * return the key, give up, or go on to CreateKey, moving a spoilt file aside first. When CreateKey
 * finds that another process has put a key in place, the loop goes round once more to read that
 * one. libsodium must be started before this is called, since the random name tag comes from it.
 */
#include "services/prefs/PrefsKeyFile.h"

#include "engine/Log.h"
#include "services/prefs/PrefsFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace services {
namespace {

constexpr const char* temporaryInfix = ".tmp-";
// A written key is 64 digits and a newline, 65 bytes, so this leaves ample room; bytes past the
// limit are not read.
constexpr std::size_t keyFileLimit = 256;

// Reads errno, so it belongs right after the call that failed, before another one can change it.
std::string Reason() {
    return std::strerror(errno);
}

// Left behind by a run that died while making its key; never the live key.
void RemoveTemporaries(const std::filesystem::path& dir, const std::string& temporaryPrefix) {
    // With an error_code, a folder that cannot be listed gives an empty loop instead of an
    // exception. Clearing up is best effort, so the code is not looked at.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        // rfind with position 0 is a "starts with" test: "prefs.key.tmp-12-ab" matches,
        // "prefs.key" itself does not.
        if (entry.path().filename().string().rfind(temporaryPrefix, 0) == 0) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

// Missing and Unusable lead to a new key. Failed stops the whole load, so that a key which may
// still be good is not replaced.
enum class ReadOutcome { Read, Missing, Unusable, Failed };

ReadOutcome ReadKey(const std::filesystem::path& file, PrefsCipher::Key& key) {
    // Its type first, without opening it: opening a device can act on it. O_NONBLOCK and the
    // check after opening cover a file swapped in between.
    struct stat before {};
    // A failing lstat is passed over here; the open below meets the same problem and sorts it into
    // Missing or Failed.
    if (::lstat(file.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        engine::Log::Error("prefs: key file " + file.string() + " is not a regular file");
        return ReadOutcome::Failed;
    }
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // Only a file that is not there counts as Missing. Any other error, such as no permission,
        // must not end in a fresh key, because values sealed under the old one would be lost.
        if (errno == ENOENT) {
            return ReadOutcome::Missing;
        }
        engine::Log::Error("prefs: cannot open key file " + file.string() + ": " + Reason());
        return ReadOutcome::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        engine::Log::Error("prefs: key file " + file.string() + " is not a regular file");
        return ReadOutcome::Failed;
    }
    // Tests all group and other bits: 0644 & 077 is 044, so the file is cut back to 0600, while
    // 0600 & 077 is 0 and nothing is done.
    if ((info.st_mode & 077) != 0) {
        engine::Log::Warning("prefs: key file " + file.string() +
                             " was readable by others; restricting it to its owner");
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    }
    std::array<char, keyFileLimit> buffer{};
    std::size_t length = 0;
    // read() may return fewer bytes than asked for, so it is repeated until the end of the file or
    // a full buffer. A signal only interrupts it, hence the retry on EINTR.
    while (length < buffer.size()) {
        ssize_t got = ::read(fd, buffer.data() + length, buffer.size() - length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    ::close(fd);
    std::string_view text(buffer.data(), length);
    // CreateKey ends the text with a newline, and an editor may leave "\r\n"; neither is part of
    // the key.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    auto parsed = PrefsCipher::ParseHexKey(text);
    // text is a view into this buffer, so the wipe has to wait until parsing is done.
    sodium_memzero(buffer.data(), buffer.size());
    if (!parsed) {
        return ReadOutcome::Unusable;
    }
    key = *parsed;
    return ReadOutcome::Read;
}

// write() may take only part of the text: if 40 of 65 bytes go out, the loop continues with the
// remaining 25. A result of 0 counts as failure, so the loop cannot spin without progress.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The finished file gets its real name only once complete and on disk. link() refuses to
// replace an existing key; rename() is the fallback where hard links are not offered.
enum class CreateOutcome { Created, AlreadyThere, Failed };

CreateOutcome CreateKey(const std::filesystem::path& dir, const std::filesystem::path& file,
                        const std::string& temporaryPrefix, const PrefsCipher::Key& key) {
    // Six random bytes become 12 hex digits plus the closing zero, 13 characters. With the process
    // id in front, the name looks like "prefs.key.tmp-4711-0a1b2c3d4e5f", and O_EXCL refuses it
    // should it exist after all.
    unsigned char tag[6];
    randombytes_buf(tag, sizeof tag);
    char tagText[2 * sizeof tag + 1];
    sodium_bin2hex(tagText, sizeof tagText, tag, sizeof tag);
    std::filesystem::path temporary =
        dir / (temporaryPrefix + std::to_string(::getpid()) + "-" + tagText);

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    S_IRUSR | S_IWUSR);
    if (fd < 0) {
        engine::Log::Error("prefs: cannot create key file in " + dir.string() + ": " + Reason());
        return CreateOutcome::Failed;
    }
    std::string text = PrefsCipher::HexKey(key) + "\n";
    // The umask only removes bits; make the mode exact.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    sodium_memzero(text.data(), text.size());
    // Kept now because close() and unlink() may overwrite errno before the message is logged.
    std::string failure = written ? "" : Reason();
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        engine::Log::Error("prefs: cannot write key file in " + dir.string() + ": " + failure);
        return CreateOutcome::Failed;
    }

    CreateOutcome outcome = CreateOutcome::Created;
    // After a successful link the file has two names, and the unlink below removes the temporary
    // one. After the rename fallback that name is already gone, so the unlink finds nothing and
    // does no harm.
    if (::link(temporary.c_str(), file.c_str()) != 0) {
        if (errno == EEXIST) {
            outcome = CreateOutcome::AlreadyThere;
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
            if (::rename(temporary.c_str(), file.c_str()) != 0) {
                outcome = CreateOutcome::Failed;
            }
        } else {
            outcome = CreateOutcome::Failed;
        }
        if (outcome == CreateOutcome::Failed) {
            engine::Log::Error("prefs: cannot put key file " + file.string() +
                               " in place: " + Reason());
        }
    }
    ::unlink(temporary.c_str());
    // Comes after the link and the unlink, so that both changes to the folder are covered by one
    // sync.
    PrefsFiles::SyncDirectory(dir);
    return outcome;
}

} // namespace

std::optional<PrefsKeyFileResult> PrefsKeyFile::LoadOrCreate(const std::filesystem::path& dataDir,
                                                             const std::string& name) {
    const std::string temporaryPrefix = name + temporaryInfix;
    RemoveTemporaries(dataDir, temporaryPrefix);
    const std::filesystem::path file = dataDir / name;
    PrefsKeyFileResult result;
    // A second pass only when another process put a key in place between our read and link.
    for (int pass = 0; pass < 2; ++pass) {
        switch (ReadKey(file, result.key)) {
        case ReadOutcome::Read:
            return result;
        case ReadOutcome::Failed:
            return std::nullopt;
        // The break below leaves only the switch, so control goes on to make a new key under the
        // name just freed.
        case ReadOutcome::Unusable: {
            std::filesystem::path aside = PrefsFiles::AsideName(file);
            std::string error;
            if (!PrefsFiles::MoveIfPresent(file, aside, error)) {
                engine::Log::Error("prefs: key file " + file.string() + " is unusable; " + error);
                return std::nullopt;
            }
            engine::Log::Error("prefs: key file " + file.string() +
                               " does not hold a key; moved aside as " + aside.string());
            break;
        }
        case ReadOutcome::Missing:
            break;
        }
        PrefsCipher::Key fresh = PrefsCipher::RandomKey();
        CreateOutcome outcome = CreateKey(dataDir, file, temporaryPrefix, fresh);
        if (outcome == CreateOutcome::Created) {
            result.key = fresh;
            result.created = true;
            sodium_memzero(fresh.data(), fresh.size());
            return result;
        }
        sodium_memzero(fresh.data(), fresh.size());
        if (outcome == CreateOutcome::Failed) {
            // Only AlreadyThere gets this far: the fresh key is dropped, and the second pass reads
            // the one that won.
            return std::nullopt;
        }
    }
    engine::Log::Error("prefs: key file " + file.string() + " keeps changing; not opening");
    return std::nullopt;
}

} // namespace services
