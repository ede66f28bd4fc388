#pragma once
// The SQLite file behind both preference stores. It knows rows, not values: what a row
// means is the stores' business. Keys and values reach SQL only as bound parameters.
//
// Tables: plain(key, type, value) and secure(key, type, enciphered, value, keyid), keyed by
// name. A new file is made whole under a temporary name and then put in place, so a file
// of ours is never empty.
// Journal: WAL with synchronous=FULL, so a commit that returned is on disk and a crash at
// any point leaves either the old or the new state of a whole commit.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace services {

// One stored row. `value` carries the column's bytes; `integer` is set when the column held
// an integer (plain ints and bools are kept as SQL integers so the file stays inspectable).
struct PrefsRow {
    enum class Column { Integer, Text, Blob, Other };

    std::string key;
    std::int64_t type = 0;
    bool enciphered = false; // secure table only
    // Enciphered rows: the id of the key that sealed them; empty in rows written before
    // rows carried it.
    std::string keyId;
    Column column = Column::Other;
    std::int64_t integer = 0;
    std::string value;
};

struct PrefsTables {
    std::vector<PrefsRow> plain;
    std::vector<PrefsRow> secure;
};

class PrefsDatabase {
public:
    static constexpr const char* fileName = "prefs.sqlite";
    // 2: enciphered rows carry the id of their key. Files of layout 1 are brought up to it.
    static constexpr int schemaVersion = 2;

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens or creates the file, checks it and reads both tables into `tables`. When the
    // file looks damaged with -wal or -shm files beside it, those are set aside first and
    // the file is tried alone. A file that is still damaged (or too short to be a database,
    // or a database of something else) is moved aside with its -wal and -shm files, kept,
    // and a new database started; `MovedAside` then names it. On a full disk the file is
    // opened from what can be read, and every save fails until there is room. Other failures
    // (permissions, a lock held elsewhere) leave the file alone and return false.
    bool Open(const std::filesystem::path& file, PrefsTables& tables);
    void Close();
    bool IsOpen() const { return db != nullptr; }
    const std::filesystem::path& MovedAside() const { return movedAside; }
    // The name the -wal and -shm files were set aside under (with "-wal"/"-shm" after it)
    // while the database itself opened alone; empty when they were not.
    const std::filesystem::path& LogFilesSetAside() const { return logFilesAside; }

    // Whether -wal or -shm files were beside the file when it opened: a log the game did not
    // write this run, replayed at open.
    bool OpenedWithLog() const { return openedWithLog; }
    // Reads both tables of the file as it is without its log (from a copy), when it opened
    // with one. The copy is kept until SetLogAside or DropCopyAlone.
    bool ReadWithoutLog(PrefsTables& tables);
    // The log is another database's: closes the file, sets the log files aside beside the
    // copy of the file as it came (so the set is as it was), opens the file alone and reads
    // it into `tables`. `kept` names the set. False when it could not; the file is then
    // closed or open as before.
    bool SetLogAside(PrefsTables& tables, std::string& kept);
    void DropCopyAlone();

    // Writes all rows in one transaction; on failure nothing of it lands and FailureReason
    // says why in a few words ("disk full", "read-only", "I/O error", ...).
    bool Commit(std::span<const PrefsRow> plain, std::span<const PrefsRow> secure);
    const std::string& FailureReason() const { return failureReason; }
    // SQLite's own words for the last failure.
    const std::string& FailureMessage() const { return lastMessage; }

private:
    enum class Attempt { Opened, Damaged, Failed };

    Attempt Prepare(const std::filesystem::path& file, std::string& why);
    Attempt Create(const std::filesystem::path& file, std::string& why);
    // indexInMemory: the log's index is kept in memory, not in the -shm file (which a full
    // disk cannot grow); the file is then locked to this connection.
    Attempt TryOpen(const std::filesystem::path& file, PrefsTables& tables, std::string& why,
                    bool indexInMemory = false);
    bool DiskIsFull() const;
    void CloseLeavingFileAsItIs();
    Attempt Configure(std::string& why);
    Attempt Load(PrefsTables& tables, std::string& why);
    bool MoveAside(const std::filesystem::path& file, std::string& error);
    bool Step(sqlite3_stmt* statement);
    bool Put(sqlite3_stmt* statement, const PrefsRow& row, bool secure);

    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* putPlain = nullptr;
    sqlite3_stmt* putSecure = nullptr;
    std::filesystem::path openedFile;
    bool openedWithLog = false;
    std::filesystem::path copyAlone;
    std::filesystem::path movedAside;
    std::filesystem::path logFilesAside;
    std::string failureReason;
    std::string lastMessage;
    int failedCode = 0;
};

} // namespace services
