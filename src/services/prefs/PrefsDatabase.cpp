#include "services/prefs/PrefsDatabase.h"

#include "engine/Log.h"
#include "services/prefs/PrefsFiles.h"

#include <cstdlib>
#include <sqlite3.h>

namespace services {
namespace {

constexpr int busyMilliseconds = 1000;

constexpr const char* createSchema = "BEGIN IMMEDIATE;"
                                     "CREATE TABLE IF NOT EXISTS plain("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " type INTEGER NOT NULL,"
                                     " value BLOB NOT NULL) WITHOUT ROWID;"
                                     "CREATE TABLE IF NOT EXISTS secure("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " type INTEGER NOT NULL,"
                                     " enciphered INTEGER NOT NULL,"
                                     " value BLOB NOT NULL) WITHOUT ROWID;"
                                     "PRAGMA user_version = 1;"
                                     "COMMIT;";

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Message(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

// Runs fixed SQL (never outside text) and collects the first column of each row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (code == SQLITE_OK) {
        int step = sqlite3_step(statement);
        if (step == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        } else {
            code = step == SQLITE_DONE ? SQLITE_OK : step;
            break;
        }
    }
    sqlite3_finalize(statement);
    return code;
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
}

PrefsRow ReadRow(sqlite3_stmt* statement, bool secure) {
    PrefsRow row;
    row.key = ColumnBytes(statement, 0);
    row.type = sqlite3_column_type(statement, 1) == SQLITE_INTEGER
                   ? sqlite3_column_int64(statement, 1)
                   : 0;
    int valueColumn = 2;
    if (secure) {
        row.enciphered = sqlite3_column_int64(statement, 2) != 0;
        valueColumn = 3;
    }
    switch (sqlite3_column_type(statement, valueColumn)) {
    case SQLITE_INTEGER:
        row.column = PrefsRow::Column::Integer;
        row.integer = sqlite3_column_int64(statement, valueColumn);
        break;
    case SQLITE_TEXT:
        row.column = PrefsRow::Column::Text;
        row.value = ColumnBytes(statement, valueColumn);
        break;
    case SQLITE_BLOB:
        row.column = PrefsRow::Column::Blob;
        row.value = ColumnBytes(statement, valueColumn);
        break;
    default:
        row.column = PrefsRow::Column::Other;
        break;
    }
    return row;
}

} // namespace

PrefsDatabase::~PrefsDatabase() {
    Close();
}

bool PrefsDatabase::Open(const std::filesystem::path& file, PrefsTables& tables) {
    Close();
    movedAside.clear();
    std::string why;
    Attempt attempt = TryOpen(file, tables, why);
    if (attempt == Attempt::Opened) {
        return true;
    }
    // A damaged file is kept as it is: no checkpoint may write into it on the way out.
    if (db != nullptr) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    Close();
    if (attempt == Attempt::Failed) {
        engine::Log::Error("prefs: cannot open " + file.string() + ": " + why);
        return false;
    }
    std::string error;
    if (!MoveAside(file, error)) {
        engine::Log::Error("prefs: " + file.string() + " is damaged (" + why +
                           ") and cannot be moved aside: " + error);
        return false;
    }
    engine::Log::Error("prefs: " + file.string() + " is damaged (" + why + "); moved aside as " +
                       movedAside.string() + " and starting a new database");
    tables = PrefsTables{};
    attempt = TryOpen(file, tables, why);
    if (attempt == Attempt::Opened) {
        return true;
    }
    Close();
    engine::Log::Error("prefs: cannot start a new " + file.string() + ": " + why);
    return false;
}

PrefsDatabase::Attempt PrefsDatabase::TryOpen(const std::filesystem::path& file,
                                              PrefsTables& tables, std::string& why) {
    int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE;
    int code = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        why = Message(db);
        return IsDamage(code) ? Attempt::Damaged : Attempt::Failed;
    }
    sqlite3_busy_timeout(db, busyMilliseconds);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    std::vector<std::string> check;
    code = Query(db, "PRAGMA quick_check", check);
    if (code != SQLITE_OK) {
        why = Message(db);
        return IsDamage(code) ? Attempt::Damaged : Attempt::Failed;
    }
    if (check.size() != 1 || check[0] != "ok") {
        why = "quick_check: " + (check.empty() ? std::string("no answer") : check[0]);
        return Attempt::Damaged;
    }
    Attempt configured = Configure(why);
    if (configured != Attempt::Opened) {
        return configured;
    }
    return Load(tables, why);
}

PrefsDatabase::Attempt PrefsDatabase::Configure(std::string& why) {
    std::vector<std::string> mode;
    int code = Query(db, "PRAGMA journal_mode = WAL", mode);
    if (code != SQLITE_OK) {
        why = Message(db);
        return IsDamage(code) ? Attempt::Damaged : Attempt::Failed;
    }
    if (mode.empty() || mode[0] != "wal") {
        engine::Log::Warning("prefs: the file system does not allow a write-ahead log; using " +
                             (mode.empty() ? std::string("the default journal") : mode[0]));
    }
    code = sqlite3_exec(db,
                        "PRAGMA synchronous = FULL; PRAGMA fullfsync = ON;"
                        "PRAGMA checkpoint_fullfsync = ON; PRAGMA trusted_schema = OFF;",
                        nullptr, nullptr, nullptr);
    std::vector<std::string> version;
    if (code == SQLITE_OK) {
        code = Query(db, "PRAGMA user_version", version);
    }
    if (code != SQLITE_OK) {
        why = Message(db);
        return IsDamage(code) ? Attempt::Damaged : Attempt::Failed;
    }
    int stored = version.empty() ? 0 : std::atoi(version[0].c_str());
    if (stored > schemaVersion) {
        why = "written by a newer version of the game (layout " + version[0] + ")";
        return Attempt::Failed;
    }
    if (stored == 0) {
        code = sqlite3_exec(db, createSchema, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            why = Message(db);
            if (!sqlite3_get_autocommit(db)) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return IsDamage(code) || (code & 0xff) == SQLITE_ERROR ? Attempt::Damaged
                                                                   : Attempt::Failed;
        }
    }
    struct Prepared {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Prepared statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&putPlain, "INSERT OR REPLACE INTO plain(key, type, value) VALUES(?1, ?2, ?3)"},
        {&putSecure, "INSERT OR REPLACE INTO secure(key, type, enciphered, value) "
                     "VALUES(?1, ?2, ?3, ?4)"},
    };
    for (const Prepared& prepared : statements) {
        code = sqlite3_prepare_v3(db, prepared.sql, -1, SQLITE_PREPARE_PERSISTENT,
                                  prepared.statement, nullptr);
        if (code != SQLITE_OK) {
            // A readable file without our tables is of no use to us either.
            why = Message(db);
            return IsDamage(code) || (code & 0xff) == SQLITE_ERROR ? Attempt::Damaged
                                                                   : Attempt::Failed;
        }
    }
    return Attempt::Opened;
}

PrefsDatabase::Attempt PrefsDatabase::Load(PrefsTables& tables, std::string& why) {
    struct Table {
        const char* sql;
        bool secure;
        std::vector<PrefsRow>* rows;
    };
    const Table sources[] = {
        {"SELECT key, type, value FROM plain", false, &tables.plain},
        {"SELECT key, type, enciphered, value FROM secure", true, &tables.secure},
    };
    for (const Table& table : sources) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db, table.sql, -1, &statement, nullptr);
        while (code == SQLITE_OK) {
            int step = sqlite3_step(statement);
            if (step == SQLITE_ROW) {
                table.rows->push_back(ReadRow(statement, table.secure));
            } else {
                code = step == SQLITE_DONE ? SQLITE_OK : step;
                break;
            }
        }
        sqlite3_finalize(statement);
        if (code != SQLITE_OK) {
            why = Message(db);
            return IsDamage(code) || (code & 0xff) == SQLITE_ERROR ? Attempt::Damaged
                                                                   : Attempt::Failed;
        }
    }
    return Attempt::Opened;
}

bool PrefsDatabase::MoveAside(const std::filesystem::path& file, std::string& error) {
    std::filesystem::path aside = PrefsFiles::AsideName(file);
    // The log files first: a new database must never meet the old one's write-ahead log.
    bool moved =
        PrefsFiles::MoveIfPresent(file.string() + "-wal", aside.string() + "-wal", error) &&
        PrefsFiles::MoveIfPresent(file.string() + "-shm", aside.string() + "-shm", error) &&
        PrefsFiles::MoveIfPresent(file, aside, error);
    PrefsFiles::SyncDirectory(file.parent_path().empty() ? "." : file.parent_path());
    if (moved) {
        movedAside = aside;
    }
    return moved;
}

void PrefsDatabase::Close() {
    for (sqlite3_stmt** statement : {&begin, &commit, &rollback, &putPlain, &putSecure}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db != nullptr) {
        sqlite3_close(db);
        db = nullptr;
    }
}

bool PrefsDatabase::Step(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW;
}

bool PrefsDatabase::Put(sqlite3_stmt* statement, const PrefsRow& row, bool secure) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    int valueIndex = secure ? 4 : 3;
    bool bound = sqlite3_bind_text64(statement, 1, row.key.data(), row.key.size(), SQLITE_STATIC,
                                     SQLITE_UTF8) == SQLITE_OK &&
                 sqlite3_bind_int64(statement, 2, row.type) == SQLITE_OK &&
                 (!secure || sqlite3_bind_int(statement, 3, row.enciphered ? 1 : 0) == SQLITE_OK);
    switch (row.column) {
    case PrefsRow::Column::Integer:
        bound = bound && sqlite3_bind_int64(statement, valueIndex, row.integer) == SQLITE_OK;
        break;
    case PrefsRow::Column::Text:
        bound =
            bound && sqlite3_bind_text64(statement, valueIndex, row.value.data(), row.value.size(),
                                         SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
        break;
    default:
        bound = bound && sqlite3_bind_blob64(statement, valueIndex, row.value.data(),
                                             row.value.size(), SQLITE_STATIC) == SQLITE_OK;
        break;
    }
    return bound && Step(statement);
}

bool PrefsDatabase::Commit(std::span<const PrefsRow> plain, std::span<const PrefsRow> secure) {
    if (db == nullptr) {
        return false;
    }
    bool written = Step(begin);
    for (const PrefsRow& row : plain) {
        written = written && Put(putPlain, row, false);
    }
    for (const PrefsRow& row : secure) {
        written = written && Put(putSecure, row, true);
    }
    written = written && Step(commit);
    if (!written) {
        engine::Log::Error("prefs: saving failed: " + Message(db));
        if (!sqlite3_get_autocommit(db)) {
            Step(rollback);
        }
    }
    return written;
}

} // namespace services
