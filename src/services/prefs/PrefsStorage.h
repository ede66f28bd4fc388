#pragma once
// Opening and closing the two preference stores, and operations on both at once.
//
// Both stores live in one SQLite file, <dataDir>/prefs.sqlite, read whole into memory when
// it opens. Writes stay pending in memory until a Save() of either store (or SaveAll), which
// commits the pending writes of BOTH stores in one transaction: the secure store is a wrapper
// over the same storage, so it saves the same way. The app saves on quit and on going to the
// background. Everything runs on the thread that opened the storage; calls from any other
// thread, or while nothing is open, are refused with an error line and answer the default.

#include "engine/Signal.h"

#include <cstddef>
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

// What a save did.
enum class SaveOutcome {
    Saved,    // everything pending is on disk (or nothing was pending)
    Deferred, // asked inside a batch scope: it lands, or fails, when the outermost scope ends
    Failed,   // nothing of it landed; the writes stay pending and go with the next save
};

// Raised after every save that had writes to commit, on the storage's thread.
struct SaveReport {
    bool saved = false;
    std::string reason;        // when it failed: "disk full", "read-only", "I/O error", ...
    std::size_t pending = 0;   // writes still waiting after it
    bool firstFailure = false; // it failed, and the save before it (if any) had not
    bool recovered = false;    // it saved, and the save before it had failed
};

class PrefsStorage {
public:
    // Opens (or creates) the database and the secure store's key (<dataDir>/prefs.key,
    // readable only by its owner). A database file SQLite reports damaged is moved aside with
    // its -wal and -shm files under names that carry the time (prefs.sqlite.damaged-...),
    // kept, logged, and a new one started. False when no storage could be opened.
    static bool Open(const PrefsOptions& options);
    // saveFirst=false drops pending writes, as if the process had been killed. Answers how
    // many writes were left unsaved: dropped, or pending after a last save that failed.
    static std::size_t Close(bool saveFirst = true);
    static bool IsOpen();
    static SaveOutcome SaveAll();
    // Writes not yet committed (a failed save leaves them pending for the next one).
    static bool HasPendingWrites();
    static std::size_t PendingWriteCount();
    // True from a failed save until a later one lands everything pending.
    static bool SavesFailing();
    // The outcome of the last save asked for (Saved before any).
    static SaveOutcome LastSave();
    static engine::Sink<const SaveReport&> SaveReported();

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

    // A value enciphered under the current key failed to open: evidence of tampering. Values
    // of a key that was lost (or replaced) are orphans: absent, logged, never tampering.
    static bool HadDecipherFailure();
    // The key file had to be made anew although the database held enciphered values, which
    // now read as absent. Worth a warning, not evidence of tampering.
    static bool KeyFileWasMissing();
    // Enciphered values of another key, read as absent (their key file was lost).
    static std::size_t OrphanedValues();

    // While any scope is alive, Save() calls only take note; the end of the outermost scope
    // commits everything pending in one transaction if a save was asked for, so a debit and
    // what it buys land together or not at all.
    class BatchScope {
    public:
        BatchScope();
        ~BatchScope();
        BatchScope(const BatchScope&) = delete;
        BatchScope& operator=(const BatchScope&) = delete;
        // Ends the scope now and answers what its end did: Saved or Failed for the outermost
        // scope (a failed end leaves the writes pending), Deferred for an inner one. The
        // destructor then does nothing.
        SaveOutcome Finish();

    private:
        bool open = true;
    };
};

} // namespace services
