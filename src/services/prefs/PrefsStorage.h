#pragma once
// Opening and closing the two preference stores, and operations on both at once.
//
// Both stores live in one SQLite file, <dataDir>/prefs.sqlite, read whole into memory when
// it opens. Writes stay pending in memory until a Save() of either store (or SaveAll), which
// commits the pending writes of BOTH stores in one transaction: the secure store is a wrapper
// over the same storage, so it saves the same way. The app saves on quit and on going to the
// background. Everything runs on the thread that opened the storage; calls from any other
// thread, or while nothing is open, are refused with an error line and answer the default.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct PrefsOptions {
    std::filesystem::path dataDir = {};
    // 64 hex digits from a setting; when given, no key file is read or made.
    std::optional<std::string> keyHex = std::nullopt;
};

class PrefsStorage {
public:
    // Opens (or creates) the database and the secure store's key (<dataDir>/prefs.key,
    // readable only by its owner). A database file SQLite reports damaged is moved aside with
    // its -wal and -shm files under names that carry the time (prefs.sqlite.damaged-...),
    // kept, logged, and a new one started. False when no storage could be opened.
    static bool Open(const PrefsOptions& options);
    // saveFirst=false drops pending writes, as if the process had been killed.
    static void Close(bool saveFirst = true);
    static bool IsOpen();
    static void SaveAll();
    // Writes not yet committed (a failed save leaves them pending for the next one).
    static bool HasPendingWrites();

    // Every stored key of both stores, for a debugging dump: key, type, the value as text
    // ("unreadable" when it failed to open), how it is stored, and whether it awaits a save.
    struct ListedValue {
        bool secure = false;
        std::string key;
        std::string type;
        std::string value;
        bool enciphered = false;
        bool pending = false;
    };
    static std::vector<ListedValue> List();

    // An enciphered value failed to open under a key that was there before this run:
    // evidence of tampering. Not set when the key file itself was lost (see below).
    static bool HadDecipherFailure();
    // The key file had to be made anew although the database held enciphered values, which
    // now read as absent. Worth a warning, not evidence of tampering.
    static bool KeyFileWasMissing();

    // While any scope is alive, Save() calls only take note; the end of the outermost scope
    // commits everything pending in one transaction if a save was asked for, so a debit and
    // what it buys land together or not at all.
    class BatchScope {
    public:
        BatchScope();
        ~BatchScope();
        BatchScope(const BatchScope&) = delete;
        BatchScope& operator=(const BatchScope&) = delete;
    };
};

} // namespace services
