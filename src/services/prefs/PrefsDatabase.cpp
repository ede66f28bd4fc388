/*
 * Keeps the preference tables plain and secure in one SQLite file: opens and checks it, reads its
 * rows into memory, and writes changed rows back in one transaction. Open runs Prepare, which
 * judges the file by its metadata or has Create make a new one, then TryOpen, which checks the
 * content, configures the connection and loads the rows. The Attempt they return steers recovery:
 * Failed leaves the database file where it is, while Damaged leads to a try without its log files
 * and then to moving it aside for a new one. ReadWithoutLog and SetLogAside work as a pair on an
 * opened database, the first leaving a copy that the second needs. The connection, its prepared
 * statements and that copy are shared state which Close releases, and Commit works only between a
 * successful open and that Close.
 */
#include "services/prefs/PrefsDatabase.h"

#include "engine/Log.h"
#include "services/prefs/PrefsFaultVfs.h"
#include "services/prefs/PrefsFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace services {
namespace {

// How long SQLite keeps retrying a lock held by another connection before a call gives up with
// SQLITE_BUSY.
constexpr int busyMilliseconds = 1000;
// The smallest file that can hold a database header; anything shorter is a cut file.
constexpr off_t headerSize = 100;
// Create and ReadWithoutLog both build their temporary names with this infix, and RemoveUnfinished
// finds leftovers by it. A temporary named any other way would stay in the folder after a crash.
constexpr const char* newFileInfix = ".new-";

// The layout number is set inside the same transaction as the tables, so a crash leaves either no
// layout or the whole of it. When a statement in the middle fails, the transaction stays open, and
// the caller has to roll back or close the connection.
constexpr const char* createSchema = "BEGIN IMMEDIATE;"
                                     "CREATE TABLE IF NOT EXISTS plain("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " type INTEGER NOT NULL,"
                                     " value BLOB NOT NULL) WITHOUT ROWID;"
                                     "CREATE TABLE IF NOT EXISTS secure("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " type INTEGER NOT NULL,"
                                     " enciphered INTEGER NOT NULL,"
                                     " value BLOB NOT NULL,"
                                     " keyid BLOB) WITHOUT ROWID;"
                                     "PRAGMA user_version = 2;"
                                     "COMMIT;";

// Rows already in the table get a NULL keyid, which ReadRow leaves as an empty keyId. Column and
// layout number change together, so an interrupted upgrade is simply run again on the next open.
constexpr const char* upgradeFromLayout1 = "BEGIN IMMEDIATE;"
                                           "ALTER TABLE secure ADD COLUMN keyid BLOB;"
                                           "PRAGMA user_version = 2;"
                                           "COMMIT;";

const char* Vfs() {
    // A null name makes SQLite use its default file layer, so the store still opens when the
    // registration fails.
    return PrefsFaultVfs::Register() ? PrefsFaultVfs::name : nullptr;
}

// A few words a player's log can carry.
std::string ReasonOf(int code) {
    // SQLite's extended codes carry the primary code in the low byte: SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xff is 10, SQLITE_IOERR. Without the mask the detailed codes would all end in the
    // default branch.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return "disk full";
    case SQLITE_READONLY:
        return "read-only";
    case SQLITE_IOERR:
        return "I/O error";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "locked by another process";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "permission denied";
    case SQLITE_CANTOPEN:
        return "cannot open a file";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "damaged file";
    case SQLITE_NOMEM:
        return "out of memory";
    default:
        return "error";
    }
}

// lstat looks at the name itself, so a symbolic link counts as present even when its target is
// gone. Any lstat error, not just a missing file, reads as absent.
bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool HasLogFiles(const std::filesystem::path& file) {
    return Exists(file.string() + "-wal") || Exists(file.string() + "-shm");
}

// Temporaries of a run that died while making a new database; never the live file.
void RemoveUnfinished(const std::filesystem::path& file) {
    // For a database named p.db the prefix is "p.db.new-". Matching only the start of the name
    // also catches the -journal, -wal and -shm files that SQLite put beside a temporary.
    const std::string prefix = file.filename().string() + newFileInfix;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

// Call this only once the connection is closed. A log with any content stays, because it may hold
// committed transactions that have not reached the database; the -shm index goes regardless, since
// SQLite can rebuild it from the log.
void RemoveEmptyLogFiles(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path wal = file.string() + "-wal";
    if (std::filesystem::is_regular_file(wal, error) &&
        std::filesystem::file_size(wal, error) == 0) {
        std::filesystem::remove(wal, error);
    }
    std::filesystem::remove(file.string() + "-shm", error);
}

// SQLite makes the -wal and -shm files with the database's mode of the moment: a spell with
// the database write-protected leaves them read-only, and once the database may be written
// again every save would still fail on them. The folder's lock is ours, so nobody else has
// them open: they take the database's mode again, and an index that cannot (another user's)
// is removed, since SQLite rebuilds it from the log.
void RepairLogFileModes(const std::filesystem::path& file, mode_t databaseMode) {
    if ((databaseMode & S_IWUSR) == 0) {
        return; // still write-protected: the spell goes on
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string path = file.string() + suffix;
        struct stat info {};
        // Links and other special files are passed over, because chmod would follow a link and
        // change its target.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        // Both tests must hold: the mode bit can be set on a file that belongs to another user,
        // and only access() shows that this process may not write it.
        if ((info.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0) {
            continue;
        }
        // Only the owner's read and write bits are taken over, so a database of mode 0700 gives
        // its log files 0600. The unlink below is limited to -shm: a -wal that cannot be repaired
        // stays, as it may hold the only copy of recent commits.
        if (::chmod(path.c_str(), databaseMode & 0600) == 0 && ::access(path.c_str(), W_OK) == 0) {
            engine::Log::Warning("prefs: " + path +
                                 " was left read-only; it takes the database's mode again");
        } else if (std::string(suffix) == "-shm" && ::unlink(path.c_str()) == 0) {
            engine::Log::Warning("prefs: " + path +
                                 " could not be written; removed, SQLite rebuilds it");
        }
    }
}

// A bare file name has an empty parent path, which cannot be opened as a folder to sync; "." names
// the same place.
std::filesystem::path Directory(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// Separates a file that is bad in itself from one that merely cannot be used now. Callers turn
// true into Attempt::Damaged, which can end with the file moved aside, so passing trouble such as
// a lock or an I/O error must not count here.
bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// sqlite3_open_v2 leaves a null handle only when it could not allocate one, hence the fixed text.
std::string Message(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

// Runs fixed SQL (never outside text) and collects the first column of each row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // The loop runs while code is SQLITE_OK: a row keeps it going, SQLITE_DONE ends it with
    // SQLITE_OK, and anything else ends it with that error. A failed prepare skips the loop, and
    // finalizing the null statement does nothing.
    while (code == SQLITE_OK) {
        int step = sqlite3_step(statement);
        if (step == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            // SQLite's text pointer is valid only until the next step, so the text is copied at
            // once; NULL becomes an empty string.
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
    // The blob is fetched before its size because asking for it may convert the value and change
    // its length. Using the size keeps embedded zero bytes, and a zero-length blob, for which
    // SQLite gives a null pointer, becomes an empty string.
    const void* data = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
}

// Reads each value by the type actually stored, because SQLite does not enforce the declared
// column types and the file may have been edited elsewhere. An odd row is still returned, marked
// through its type or column, and is not an error here.
PrefsRow ReadRow(sqlite3_stmt* statement, bool secure) {
    PrefsRow row;
    row.key = ColumnBytes(statement, 0);
    row.type = sqlite3_column_type(statement, 1) == SQLITE_INTEGER
                   ? sqlite3_column_int64(statement, 1)
                   : 0;
    // In secure the enciphered flag sits between type and value, so the value is column 3 there
    // and column 2 in plain. The numbers follow the SELECT lists in ReadTables and must change
    // with them.
    int valueColumn = 2;
    if (secure) {
        row.enciphered = sqlite3_column_int64(statement, 2) != 0;
        valueColumn = 3;
        // A keyid that is NULL, as in rows carried over from layout 1, or of another type leaves
        // row.keyId empty.
        if (sqlite3_column_type(statement, 4) == SQLITE_BLOB) {
            row.keyId = ColumnBytes(statement, 4);
        }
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
        // A floating-point number or NULL ends here: the row keeps its key and type, but its value
        // is not read.
        row.column = PrefsRow::Column::Other;
        break;
    }
    return row;
}

// Both tables, row by row; SQLite's code, and its words in `why` when it is not SQLITE_OK.
int ReadTables(sqlite3* db, PrefsTables& tables, std::string& why) {
    struct Table {
        const char* sql;
        bool secure;
        std::vector<PrefsRow>* rows;
    };
    // The column order is what ReadRow counts on. Rows are appended and not cleared first, so a
    // caller that reads a second time has to empty the tables, or rows of the failed attempt would
    // remain among the new ones.
    const Table sources[] = {
        {"SELECT key, type, value FROM plain", false, &tables.plain},
        {"SELECT key, type, enciphered, value, keyid FROM secure", true, &tables.secure},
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
            return code;
        }
    }
    return SQLITE_OK;
}

} // namespace

PrefsDatabase::~PrefsDatabase() {
    Close();
}

// Tries the file as it is, then without its log files, and last a new database in its place; the
// later steps are reached only when the verdict is Damaged. True means tables holds what was read,
// though saving may still be impossible on a read-only file or a full disk. False leaves no open
// connection.
bool PrefsDatabase::Open(const std::filesystem::path& file, PrefsTables& tables) {
    Close();
    movedAside.clear();
    logFilesAside.clear();
    openedFile = file;
    openedWithLog = false;
    RemoveUnfinished(file);
    std::string why;
    Attempt attempt = Prepare(file, why);
    // Asked after Prepare, because Create moves stray log files away, and before TryOpen, because
    // SQLite makes log files of its own. Only here does the answer tell whether the database came
    // with a log.
    const bool logFilesBefore = HasLogFiles(file);
    if (attempt == Attempt::Opened) {
        attempt = TryOpen(file, tables, why);
    }
    if (attempt == Attempt::Opened) {
        // ReadWithoutLog needs this later: with no log at the start, the file alone has nothing
        // different to say.
        openedWithLog = logFilesBefore;
        return true;
    }
    // The error details live in the connection, so this must be asked before the close on the next
    // line.
    const bool diskFull = attempt == Attempt::Failed && DiskIsFull();
    CloseLeavingFileAsItIs();
    if (!logFilesBefore) {
        RemoveEmptyLogFiles(file); // only made by this attempt, which only read
    }
    if (diskFull) {
        // Reading needs no room, only the shared-memory index does: with the file locked to
        // this connection SQLite keeps that index in memory instead. The game plays from what
        // it read and every save fails, as on a read-only file, until there is room.
        tables = PrefsTables{};
        // A separate string, so that the log line below still gives the reason of the first
        // failure.
        std::string fullWhy;
        if (TryOpen(file, tables, fullWhy, true) == Attempt::Opened) {
            engine::Log::Error("prefs: the disk is full (" + why + "); " + file.string() +
                               " is opened from what can be read, and nothing can be saved "
                               "until there is room");
            return true;
        }
        CloseLeavingFileAsItIs();
        engine::Log::Error("prefs: cannot open " + file.string() + ": the disk is full (" + why +
                           ")");
        return false;
    }
    // The file is not moved when the verdict is Failed: a lock, an I/O error or a newer layout
    // says nothing against its content. Past this point the verdict is Damaged.
    if (attempt == Attempt::Failed) {
        engine::Log::Error("prefs: cannot open " + file.string() + ": " + why);
        return false;
    }
    std::string error;
    // A log that does not belong to the file (copied in from elsewhere, or left from another
    // database) makes a sound file look damaged: try the file alone before giving it up.
    if (logFilesBefore && HasLogFiles(file)) {
        // One name serves for all the pieces: the log files take it with -wal and -shm appended,
        // and the database or its copy takes it plain, so SQLite would recognise them as one set.
        std::filesystem::path aside = PrefsFiles::AsideName(file);
        if (!PrefsFiles::MoveIfPresent(file.string() + "-wal", aside.string() + "-wal", error) ||
            !PrefsFiles::MoveIfPresent(file.string() + "-shm", aside.string() + "-shm", error)) {
            engine::Log::Error("prefs: " + file.string() + " looks damaged (" + why +
                               ") and its log files cannot be set aside: " + error);
            return false;
        }
        // The database as it came, beside its log files: the set as it was before any repair.
        std::string copyError;
        // A failed copy does not stop the recovery; it only changes the wording of the log line
        // below.
        const bool copied = PrefsFiles::CopyFile(file, aside, copyError);
        PrefsFiles::SyncDirectory(Directory(file));
        tables = PrefsTables{};
        std::string aloneWhy;
        attempt = TryOpen(file, tables, aloneWhy);
        if (attempt == Attempt::Opened) {
            logFilesAside = aside;
            engine::Log::Error("prefs: " + file.string() + " looked damaged with its log files (" +
                               why + ") but is sound alone: the log files are not its own. " +
                               (copied ? "The database and its log as they were are kept as " +
                                             aside.string() + ", -wal and -shm"
                                       : "The log files are kept as " + aside.string() +
                                             "-wal and -shm (" + copyError + ")"));
            return true;
        }
        CloseLeavingFileAsItIs();
        // The attempt only read, so the log files it made are empty: they go, and the file
        // joins the log files it came with.
        RemoveEmptyLogFiles(file);
        // The second try may fail for a reason other than damage, such as a lock. The database
        // then stays in place, while its log files remain under the aside name.
        if (attempt == Attempt::Failed) {
            engine::Log::Error("prefs: cannot open " + file.string() + ": " + aloneWhy);
            return false;
        }
        // The file goes to the same name as its log files, so the three stay a set.
        if (!PrefsFiles::MoveIfPresent(file, aside, error)) {
            engine::Log::Error("prefs: " + file.string() + " is damaged (" + why +
                               ") and cannot be moved aside: " + error);
            return false;
        }
        PrefsFiles::SyncDirectory(Directory(file));
        // Set by hand because this path does not go through MoveAside, which would choose a new
        // name and part the file from its log files.
        movedAside = aside;
    } else if (!MoveAside(file, error)) {
        engine::Log::Error("prefs: " + file.string() + " is damaged (" + why +
                           ") and cannot be moved aside: " + error);
        return false;
    }
    engine::Log::Error("prefs: " + file.string() + " is damaged (" + why + "); moved aside as " +
                       movedAside.string() + " and starting a new database");
    // The failed attempts may have appended rows before they met the damage; the new database must
    // start from empty tables.
    tables = PrefsTables{};
    // The name is free now, so Prepare finds nothing there and hands over to Create.
    attempt = Prepare(file, why);
    if (attempt == Attempt::Opened) {
        attempt = TryOpen(file, tables, why);
    }
    if (attempt == Attempt::Opened) {
        return true;
    }
    Close();
    engine::Log::Error("prefs: cannot start a new " + file.string() + ": " + why);
    return false;
}

// Describes the last error on the open connection, so it is of use only before Close. When Prepare
// failed there is no connection yet, and the answer is false.
bool PrefsDatabase::DiskIsFull() const {
    // A full disk shows as SQLITE_FULL when a write is refused, and as an I/O error with
    // ENOSPC when the shared-memory index cannot grow.
    return db != nullptr && ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_FULL ||
                             sqlite3_system_errno(db) == ENOSPC);
}

// Reads the database as it stands without the transactions that are still in its log, so that the
// caller can compare the two. The copy stays on disk afterwards, even when reading it failed,
// until SetLogAside takes it or DropCopyAlone removes it.
bool PrefsDatabase::ReadWithoutLog(PrefsTables& tables) {
    DropCopyAlone();
    if (!openedWithLog) {
        return false;
    }
    // A copy of the database file alone, under a temporary name that the next open removes
    // should the game die meanwhile; the live file and its log are not touched.
    unsigned char tag[6];
    randombytes_buf(tag, sizeof tag);
    char tagText[2 * sizeof tag + 1];
    sodium_bin2hex(tagText, sizeof tagText, tag, sizeof tag);
    // The infix directly after the file name is what lets RemoveUnfinished recognise the copy; the
    // process id and 12 hex digits (6 random bytes) keep the name unique.
    const std::filesystem::path copy =
        openedFile.string() + newFileInfix + std::to_string(::getpid()) + "-alone-" + tagText;
    std::string error;
    if (!PrefsFiles::CopyFile(openedFile, copy, error)) {
        engine::Log::Warning("prefs: cannot read " + openedFile.string() +
                             " without its log: " + error);
        return false;
    }
    // Recorded before SQLite opens it, so Close removes the copy whichever way the rest goes.
    copyAlone = copy;
    sqlite3* alone = nullptr;
    int code = sqlite3_open_v2(copy.c_str(), &alone,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE,
                               Vfs());
    std::string why;
    if (code == SQLITE_OK) {
        // Exclusive locking before the first read keeps the log's index in memory, so no -shm file
        // is needed for the copy.
        code = sqlite3_exec(alone, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) {
        code = ReadTables(alone, tables, why);
    }
    // Without this, closing could checkpoint into the copy. SetLogAside keeps the copy as the
    // database as it came, so its content must not change.
    sqlite3_db_config(alone, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(alone);
    std::error_code ignored;
    std::filesystem::remove(copy.string() + "-wal", ignored);
    std::filesystem::remove(copy.string() + "-shm", ignored);
    return code == SQLITE_OK;
}

// Makes the state seen by ReadWithoutLog the live one: the log goes aside and the file is reopened
// alone. It needs the copy of an earlier ReadWithoutLog and does nothing without it. After the
// close, tables is refilled even when the log could not be moved; after a false result the
// database may be open or closed, and kept is set only on success.
bool PrefsDatabase::SetLogAside(PrefsTables& tables, std::string& kept) {
    if (copyAlone.empty()) {
        return false;
    }
    const std::filesystem::path copy = std::exchange(copyAlone, {}); // closing would drop it
    // An ordinary close would fold the log into the database, which is exactly the content being
    // set aside.
    CloseLeavingFileAsItIs();
    const std::filesystem::path& file = openedFile;
    const std::filesystem::path aside = PrefsFiles::AsideName(file);
    std::string error;
    // The copy is the database as it came; with the log beside it the set is as it was.
    const bool moved =
        PrefsFiles::MoveIfPresent(file.string() + "-wal", aside.string() + "-wal", error) &&
        PrefsFiles::MoveIfPresent(file.string() + "-shm", aside.string() + "-shm", error) &&
        PrefsFiles::MoveIfPresent(copy, aside, error);
    // The chain stops at the first move that fails. The copy is then of no further use and is
    // deleted, since copyAlone no longer tracks it.
    if (!moved) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
    }
    PrefsFiles::SyncDirectory(Directory(file));
    std::string why;
    // The reopening below loads the rows again, and they would otherwise be appended to those
    // already there.
    tables = PrefsTables{};
    if (!moved) {
        // The log is still in place: open as before.
        engine::Log::Error("prefs: the log files of " + file.string() +
                           " cannot be set aside: " + error);
        if (TryOpen(file, tables, why) != Attempt::Opened) {
            Close();
        }
        return false;
    }
    if (TryOpen(file, tables, why) != Attempt::Opened) {
        Close();
        engine::Log::Error("prefs: cannot open " + file.string() + " without its log: " + why);
        return false;
    }
    // The log is gone from beside the file, so a further ReadWithoutLog answers false at once.
    openedWithLog = false;
    logFilesAside = aside;
    kept = aside.string();
    return true;
}

// Can be called at any time and does nothing without a copy. Clearing the path keeps a later call
// from touching a name no longer owned here.
void PrefsDatabase::DropCopyAlone() {
    if (!copyAlone.empty()) {
        std::error_code ignored;
        std::filesystem::remove(copyAlone, ignored);
        copyAlone.clear();
    }
}

void PrefsDatabase::CloseLeavingFileAsItIs() {
    // A damaged file is kept as it is: no checkpoint may write into it on the way out.
    if (db != nullptr) {
        // By default SQLite checkpoints a write-ahead log into the database when its last
        // connection closes, and then deletes the log. The switch belongs to the connection, so it
        // has to be set before Close.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    Close();
}

// Judges the file before SQLite touches it. Opened means only that it is worth trying; the content
// is checked in TryOpen.
PrefsDatabase::Attempt PrefsDatabase::Prepare(const std::filesystem::path& file, std::string& why) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        // Only a name that is certainly absent leads to a new database. With another error, such
        // as a folder that may not be searched, the file may well exist.
        if (errno == ENOENT) {
            return Create(file, why);
        }
        why = std::strerror(errno);
        return Attempt::Failed;
    }
    if (S_ISLNK(info.st_mode)) {
        why = "it is a symbolic link";
        return Attempt::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
        return Attempt::Failed;
    }
    // An empty file counts as damaged too, although SQLite would take it for a new database;
    // otherwise lost preferences would pass without a word in the log.
    if (info.st_size < headerSize) {
        why = "only " + std::to_string(info.st_size) + " bytes long, too short for a database";
        return Attempt::Damaged;
    }
    // For mode 0644, 0644 & 077 is 044, so the file is restricted to 0644 & 0700, which is 0600. A
    // write-protected 0444 becomes 0400: the owner's own bits are not widened.
    if ((info.st_mode & 077) != 0) {
        engine::Log::Warning("prefs: " + file.string() +
                             " was open to other users; restricting it to its owner");
        ::chmod(file.c_str(), info.st_mode & 0700);
    }
    // Gets the mode as it is after the restriction above, so the log files are not given more than
    // the database has.
    RepairLogFileModes(file, info.st_mode & 0700);
    return Attempt::Opened;
}

// Builds the database under a temporary name and gives it the real one only when it is complete,
// so a crash midway leaves no half-made file under the live name.
PrefsDatabase::Attempt PrefsDatabase::Create(const std::filesystem::path& file, std::string& why) {
    std::string error;
    // Log files with no database belong to none: a new file must never meet them.
    if (HasLogFiles(file)) {
        // Finding an old log beside the new file, SQLite could try to replay it, so a log that
        // cannot be moved stops the creation.
        std::filesystem::path aside = PrefsFiles::AsideName(file);
        if (!PrefsFiles::MoveIfPresent(file.string() + "-wal", aside.string() + "-wal", error) ||
            !PrefsFiles::MoveIfPresent(file.string() + "-shm", aside.string() + "-shm", error)) {
            why = error;
            return Attempt::Failed;
        }
        engine::Log::Error("prefs: log files without their database were beside " + file.string() +
                           "; kept as " + aside.string() + "-wal and -shm");
    }
    unsigned char tag[6];
    randombytes_buf(tag, sizeof tag);
    char tagText[2 * sizeof tag + 1];
    sodium_bin2hex(tagText, sizeof tagText, tag, sizeof tag);
    const std::filesystem::path temporary =
        file.string() + newFileInfix + std::to_string(::getpid()) + "-" + tagText;
    // The file is made here and not by SQLite so that it is private from its first moment. O_EXCL
    // refuses a name already in use, and SQLite accepts the empty file as an empty database.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    S_IRUSR | S_IWUSR);
    if (fd < 0) {
        why = std::string("cannot create ") + temporary.string() + ": " + std::strerror(errno);
        return Attempt::Failed;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR); // the umask only removes bits: make the mode exact
    ::close(fd);

    sqlite3* fresh = nullptr;
    int code = sqlite3_open_v2(temporary.c_str(), &fresh,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE,
                               Vfs());
    if (code == SQLITE_OK) {
        // Full syncing puts the content on disk before the file gets its real name; the name must
        // not become durable ahead of the tables.
        code = sqlite3_exec(fresh, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) {
        code = sqlite3_exec(fresh, createSchema, nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        why = "cannot make a new database (" + ReasonOf(code) + "): " + Message(fresh);
    }
    // Closing also rolls back a transaction that a failed schema left open, and it comes before
    // the file is linked or deleted.
    sqlite3_close(fresh);
    std::error_code ignored;
    std::filesystem::remove(temporary.string() + "-journal", ignored);
    if (code != SQLITE_OK) {
        std::filesystem::remove(temporary, ignored);
        return Attempt::Failed;
    }
    // link() never replaces a file that appeared meanwhile; rename() where links are not
    // offered.
    bool placed = ::link(temporary.c_str(), file.c_str()) == 0 || errno == EEXIST;
    // errno still holds link()'s reason here. EEXIST already counted as placed: another file has
    // taken the name, and TryOpen will judge that one. These three codes mean that links are not
    // possible here, so rename() is tried.
    if (!placed && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)) {
        placed = ::rename(temporary.c_str(), file.c_str()) == 0;
    }
    if (!placed) {
        why = std::string("cannot put a new database in place: ") + std::strerror(errno);
    }
    // After link() the file has two names and this drops the temporary one; after rename() there
    // is nothing left to remove.
    std::filesystem::remove(temporary, ignored);
    PrefsFiles::SyncDirectory(Directory(file));
    return placed ? Attempt::Opened : Attempt::Failed;
}

PrefsDatabase::Attempt PrefsDatabase::TryOpen(const std::filesystem::path& file,
                                              PrefsTables& tables, std::string& why,
                                              bool indexInMemory) {
    // Without SQLITE_OPEN_CREATE a file that vanished since Prepare gives an error and not a
    // silently empty database.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE;
    // SQLite usually fills db even when opening fails, and the failure paths below leave it open
    // so that DiskIsFull can ask it. The caller must close it before another TryOpen, or the
    // handle would be overwritten and lost.
    int code = sqlite3_open_v2(file.c_str(), &db, flags, Vfs());
    if (code != SQLITE_OK) {
        why = Message(db);
        return IsDamage(code) ? Attempt::Damaged : Attempt::Failed;
    }
    sqlite3_busy_timeout(db, busyMilliseconds);
    // Defensive mode refuses SQL that could corrupt the file, such as direct writes to the schema
    // table.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Set before the first read, exclusive locking makes SQLite keep the log's index in
    // memory and never touch the -shm file.
    if (indexInMemory && sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr,
                                      nullptr) != SQLITE_OK) {
        why = Message(db);
        return Attempt::Failed;
    }

    std::vector<std::string> check;
    code = Query(db, "PRAGMA quick_check", check);
    if (code != SQLITE_OK) {
        why = Message(db);
        return IsDamage(code) ? Attempt::Damaged : Attempt::Failed;
    }
    // A sound database answers with the single row "ok". Otherwise the rows describe the problems,
    // and only the first goes into the log.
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

// Order matters here: journal and sync settings come first, then the layout is made or upgraded,
// and the statements are prepared last because they name columns that only the current layout has.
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
    // With a write-ahead log, FULL syncs the log at every commit, so a reported save survives a
    // power cut; NORMAL could lose the latest ones.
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
    // Failed and not Damaged: the file may be perfectly sound for the newer game and must stay
    // where it is.
    if (stored > schemaVersion) {
        why = "written by a newer version of the game (layout " + version[0] + ")";
        return Attempt::Failed;
    }
    if (stored == 0) {
        // Ours carry a layout number from the start: a file with tables and none is the
        // database of something else, not to be added to.
        std::vector<std::string> tablesThere;
        code = Query(db, "SELECT count(*) FROM sqlite_schema", tablesThere);
        if (code != SQLITE_OK) {
            why = Message(db);
            return IsDamage(code) ? Attempt::Damaged : Attempt::Failed;
        }
        if (!tablesThere.empty() && tablesThere[0] != "0") {
            why = "a database of something else: it holds other tables";
            return Attempt::Damaged;
        }
        code = sqlite3_exec(db, createSchema, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            why = Message(db);
            // sqlite3_exec stops at the first failing statement, which may come after BEGIN.
            // Autocommit being off is the sign that the transaction is still open.
            if (!sqlite3_get_autocommit(db)) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return IsDamage(code) || (code & 0xff) == SQLITE_ERROR ? Attempt::Damaged
                                                                   : Attempt::Failed;
        }
    }
    // stored keeps the number read at the start, so a file just given the schema above still has 0
    // here and is not upgraded.
    if (stored == 1) {
        code = sqlite3_exec(db, upgradeFromLayout1, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            why = "cannot bring layout 1 up to date (" + ReasonOf(code) + "): " + Message(db);
            if (!sqlite3_get_autocommit(db)) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            // No secure table to add to: not a file of ours.
            return IsDamage(code) || (code & 0xff) == SQLITE_ERROR ? Attempt::Damaged
                                                                   : Attempt::Failed;
        }
    }
    // The open still succeeds, as the rows can be read; it is the later Commit that will fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        engine::Log::Error("prefs: " + std::string(sqlite3_db_filename(db, "main")) +
                           " can only be read (read-only); nothing can be saved");
    }
    struct Prepared {
        sqlite3_stmt** statement;
        const char* sql;
    };
    // The parameter numbers are those Put binds. BEGIN IMMEDIATE takes the write lock at once, so
    // a lock held elsewhere shows before a row is written, and INSERT OR REPLACE makes a row with
    // an existing key overwrite the old one.
    const Prepared statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&putPlain, "INSERT OR REPLACE INTO plain(key, type, value) VALUES(?1, ?2, ?3)"},
        {&putSecure, "INSERT OR REPLACE INTO secure(key, type, enciphered, value, keyid) "
                     "VALUES(?1, ?2, ?3, ?4, ?5)"},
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
    const int code = ReadTables(db, tables, why);
    if (code == SQLITE_OK) {
        return Attempt::Opened;
    }
    // SQLITE_ERROR here typically means a table or column the SELECT names is missing, so it is
    // treated like damage.
    return IsDamage(code) || (code & 0xff) == SQLITE_ERROR ? Attempt::Damaged : Attempt::Failed;
}

// The chain stops at the first failure, so a log that cannot be moved keeps the database in place
// as well. movedAside is set only when all the moves succeeded.
bool PrefsDatabase::MoveAside(const std::filesystem::path& file, std::string& error) {
    std::filesystem::path aside = PrefsFiles::AsideName(file);
    // The log files first: a new database must never meet the old one's write-ahead log.
    bool moved =
        PrefsFiles::MoveIfPresent(file.string() + "-wal", aside.string() + "-wal", error) &&
        PrefsFiles::MoveIfPresent(file.string() + "-shm", aside.string() + "-shm", error) &&
        PrefsFiles::MoveIfPresent(file, aside, error);
    PrefsFiles::SyncDirectory(Directory(file));
    if (moved) {
        movedAside = aside;
    }
    return moved;
}

// Statements go first because sqlite3_close refuses, with SQLITE_BUSY, while one is still alive.
// Finalizing a null pointer does nothing and the pointers are cleared, so repeated calls are
// harmless.
void PrefsDatabase::Close() {
    DropCopyAlone();
    for (sqlite3_stmt** statement : {&begin, &commit, &rollback, &putPlain, &putSecure}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db != nullptr) {
        sqlite3_close(db);
        db = nullptr;
    }
}

// Runs a statement that returns no rows of interest and resets it for the next use. The error is
// noted before the reset; a success leaves failedCode alone, which Commit relies on.
bool PrefsDatabase::Step(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    if (code != SQLITE_DONE && code != SQLITE_ROW) {
        failedCode = sqlite3_extended_errcode(db);
        lastMessage = Message(db);
    }
    sqlite3_reset(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW;
}

// SQLITE_STATIC means SQLite does not copy the bytes, so row must stay unchanged until the
// statement has run; Put runs it before returning. The statements are reused, so old bindings are
// cleared first.
bool PrefsDatabase::Put(sqlite3_stmt* statement, const PrefsRow& row, bool secure) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // secure has the enciphered flag as ?3, which moves the value to ?4; in plain the value is ?3.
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
        // An empty value is bound as a zero-length blob and not as NULL, since data() of a string
        // is not null, so the NOT NULL rule on the column holds.
        bound = bound && sqlite3_bind_blob64(statement, valueIndex, row.value.data(),
                                             row.value.size(), SQLITE_STATIC) == SQLITE_OK;
        break;
    }
    if (secure) {
        // No key name is stored as NULL, the same as in rows upgraded from layout 1, and ReadRow
        // turns it back into an empty keyId.
        bound = bound && (row.keyId.empty()
                              ? sqlite3_bind_null(statement, 5)
                              : sqlite3_bind_blob64(statement, 5, row.keyId.data(),
                                                    row.keyId.size(), SQLITE_STATIC)) == SQLITE_OK;
    }
    return bound && Step(statement);
}

// Writes all the given rows or none of them. After the first failure the remaining rows are
// skipped through written, and the transaction is undone. On false, failureReason holds the short
// reason.
bool PrefsDatabase::Commit(std::span<const PrefsRow> plain, std::span<const PrefsRow> secure) {
    if (db == nullptr) {
        failureReason = "not open";
        return false;
    }
    // Cleared so that SQLITE_OK after a failure can only mean that no step failed, which points to
    // a value that could not be bound.
    failedCode = SQLITE_OK;
    bool written = Step(begin);
    for (const PrefsRow& row : plain) {
        written = written && Put(putPlain, row, false);
    }
    for (const PrefsRow& row : secure) {
        written = written && Put(putSecure, row, true);
    }
    written = written && Step(commit);
    if (!written) {
        if (failedCode == SQLITE_OK) { // a value that could not be bound
            failedCode = sqlite3_extended_errcode(db);
            lastMessage = Message(db);
        }
        // The reason is worked out before the rollback, whose own step could overwrite failedCode
        // and the connection's error. An I/O error with ENOSPC is reported as "disk full", which
        // tells a player more than "I/O error".
        failureReason = (failedCode & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC
                            ? ReasonOf(SQLITE_FULL)
                            : ReasonOf(failedCode);
        // SQLite ends the transaction by itself after some errors, and there is none when BEGIN
        // failed; a ROLLBACK would then only be one more error.
        if (!sqlite3_get_autocommit(db)) {
            Step(rollback);
        }
    }
    return written;
}

} // namespace services
