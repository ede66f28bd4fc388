#pragma once
// The SQLite file behind both preference stores. It knows rows, not values: what a row
// means is the stores' business. Keys and values reach SQL only as bound parameters.
//
// Tables: plain(key, type, value) and secure(key, type, enciphered, value), keyed by name.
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
    static constexpr int schemaVersion = 1;

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens or creates the file, checks it and reads both tables into `tables`. A file that
    // SQLite reports damaged (or that does not hold our tables) is moved aside with its -wal
    // and -shm files, kept, and a new database started; `movedAside` then names it. Other
    // failures (permissions, a full disk, a lock held elsewhere) leave the file alone and
    // return false.
    bool Open(const std::filesystem::path& file, PrefsTables& tables);
    void Close();
    bool IsOpen() const { return db != nullptr; }
    const std::filesystem::path& MovedAside() const { return movedAside; }

    // Writes all rows in one transaction; on failure nothing of it lands.
    bool Commit(std::span<const PrefsRow> plain, std::span<const PrefsRow> secure);

private:
    enum class Attempt { Opened, Damaged, Failed };

    Attempt TryOpen(const std::filesystem::path& file, PrefsTables& tables, std::string& why);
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
    std::filesystem::path movedAside;
};

} // namespace services
