// Saved state under faults: a damaged or unusual data folder as the player meets it at start
// (what the game lets them do, what is kept), and saves that fail while the game runs.
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsFaultVfs.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/PrefsTestSupport.h"
#include "services/prefs/SecurePrefs.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <regex>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using services::PlainPrefs;
using services::PrefsFaultVfs;
using services::PrefsStorage;
using services::SaveOutcome;
using services::SecurePrefs;

namespace prefs_test {
namespace {

namespace fs = std::filesystem;

// Sets the balance to the number given; it adds nothing to what is there. The scope lives until
// the function returns, so both the write and the save happen while it is open.
SaveOutcome CreditCoins(int coins) {
    SecurePrefs::EncryptScope enciphered;
    SecurePrefs::SetInt("coins", coins);
    return SecurePrefs::Save();
}

// The fallback of 10 differs from the 50 the damaged-state cases save, so a 10 read back there
// means that the saved balance was not used.
int ReadCoins() {
    SecurePrefs::EncryptScope enciphered;
    return SecurePrefs::GetInt("coins", 10);
}

// Files beside the live ones, with the time in their names written as "*". Shared-memory
// index files are left out: SQLite makes and drops them as it likes.
std::vector<std::string> KeptFiles(const fs::path& dir) {
    // Eight digits, a dash and six digits: "prefs.sqlite.damaged-12345678-123456-wal" becomes
    // "prefs.sqlite.damaged-*-wal". The tables can then name set-aside files without knowing when
    // the test ran.
    static const std::regex stamp("damaged-[0-9]{8}-[0-9]{6}");
    std::vector<std::string> kept;
    for (const std::string& name : FileNames(dir)) {
        // Whole names are compared, so "prefs.key.damaged-..." is not taken for the live key file
        // and stays in the result.
        if (name == "prefs.key" || name == "prefs.lock" || name == "prefs.sqlite" ||
            name == "prefs.sqlite-wal" || name == "prefs.sqlite-shm") {
            continue;
        }
        // The length is tested first because size() - 4 is unsigned and would wrap round for a
        // shorter name.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0) {
            continue;
        }
        kept.push_back(std::regex_replace(name, stamp, "damaged-*"));
    }
    return kept;
}

// Replaces the whole content. The stream is a temporary, so it is flushed and closed by the end of
// the statement and the bytes are in the file when the caller goes on.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A log of another database, with frames that would overwrite our pages if replayed.
void PutForeignLog(const fs::path& dir) {
    const fs::path other = dir / "other.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    // With automatic checkpoints off, the pages stay in the log instead of moving to the database
    // file. 400 rows of 200 hex digits make 80,000 characters, enough for the log to hold frames
    // for many pages.
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                 "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                 " INSERT INTO notes SELECT i, hex(randomblob(100)) FROM n;",
                 nullptr, nullptr, nullptr);
    // Copied while the connection is still open: closing the last connection normally checkpoints
    // the log and deletes it, and there would be nothing left to copy.
    fs::copy_file(other.string() + "-wal", dir / "prefs.sqlite-wal",
                  fs::copy_options::overwrite_existing);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    // The helper database lies in the data folder itself, so whatever stayed behind would turn up
    // in KeptFiles and fail the comparison.
    fs::remove(other);
    fs::remove(other.string() + "-wal");
    fs::remove(other.string() + "-shm");
}

// The log of another install's stores: a database like ours whose values are sealed under
// another key, copied in while that game was running.
void PutLogOfAnotherInstall(const fs::path& dir) {
    // A sibling of the data folder, not a child, so KeptFiles never sees it.
    const fs::path other = dir.parent_path() / (dir.filename().string() + "-other");
    services::PrefsOptions options;
    options.dataDir = other;
    // The storage is one for the whole process, so the caller must have closed its own before
    // calling this. A failed assertion here leaves this helper alone; the calling test runs on.
    ASSERT_TRUE(PrefsStorage::Open(options));
    // 777 and 5 differ from the 50 and 36 of the spoiled save, so a test can tell by the value
    // which install a row came from.
    CreditCoins(777);
    PlainPrefs::SetInt("HiScoreLevel", 5);
    PlainPrefs::Save();
    // Taken before the close, while the other install's saves are still in its log.
    fs::copy_file(other / "prefs.sqlite-wal", dir / "prefs.sqlite-wal",
                  fs::copy_options::overwrite_existing);
    PrefsStorage::Close(false);
    fs::remove_all(other);
}

// A database and the log set aside from it, kept together as they came.
const std::vector<std::string> keptWithItsLog = {"prefs.sqlite.damaged-*",
                                                 "prefs.sqlite.damaged-*-wal"};

// What the player meets at start.
enum class Start {
    Plays,    // the game starts with the saved values that could be read
    LostKey,  // it starts, with the warning that balances start over
    Withheld, // the start control is withheld: a value was tampered with
    Refused,  // the game does not start; the message names the folder
};

// Turns the outcome into words so that the tests can compare strings and a failure prints what the
// player would meet instead of a number.
const char* Name(Start start) {
    switch (start) {
    case Start::Plays:
        return "plays";
    case Start::LostKey:
        return "plays, warns that balances start over";
    case Start::Withheld:
        return "start control withheld";
    case Start::Refused:
        return "refused";
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new outcome is left out.
    return "?";
}

struct StateCase {
    const char* name;
    std::function<void(const fs::path& dir)> spoil; // on the folder of a save of 50 coins and
                                                    // HiScoreLevel 36, nothing open
    int starts; // the game is started this many times; the last start is judged
    Start start;
    // Left at 0 in the refused cases, where the test returns before it reads any value.
    int coins; // read after the last start
    int hiScore;
    // Names as KeptFiles gives them, compared as a whole and in order. An empty list therefore
    // also states that nothing was set aside.
    std::vector<std::string> kept;
    bool savesWork = true;
};

// GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsDamagedStateTest : public PrefsTest, public ::testing::WithParamInterface<StateCase> {
protected:
    Start Judge() {
        ReadCoins(); // as the menu's balance display does: a balance in the clear shows here
        // Asked before the key file, so a value that failed to decipher counts as withheld even if
        // the key file was missing too.
        if (PrefsStorage::HadDecipherFailure()) {
            return Start::Withheld;
        }
        return PrefsStorage::KeyFileWasMissing() ? Start::LostKey : Start::Plays;
    }
};

// Makes a known save, closes it, lets the case spoil the folder and starts the game as often as
// the case asks. The outcome and the files kept are checked first; then come the values, one more
// save and a further start.
TEST_P(PrefsDamagedStateTest, ThePlayerMeetsWhatTheTableSaysAndEveryDamagedFileIsKept) {
    ExpectedErrors quiet;
    const StateCase& c = GetParam();
    ASSERT_TRUE(Open());
    ASSERT_EQ(CreditCoins(50), SaveOutcome::Saved);
    PlainPrefs::SetInt("HiScoreLevel", 36);
    ASSERT_EQ(PlainPrefs::Save(), SaveOutcome::Saved);
    // The case works on files that nobody holds open, and some cases open the storage for another
    // folder, which needs this one closed first.
    PrefsStorage::Close();
    c.spoil(dir);

    Start start = Start::Refused;
    for (int run = 0; run < c.starts; ++run) {
        // Ends the start before it, so that with three starts the second and third meet the folder
        // as the previous one left it. A lost key file is warned about on the first start and no
        // longer on the third.
        PrefsStorage::Close();
        MarkLog();
        const auto began = std::chrono::steady_clock::now();
        const bool opened = Open();
        // A start that meets a lock held elsewhere or a key file that is a pipe has to give its
        // answer within this time, not wait for the obstacle to go away.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        start = opened ? Judge() : Start::Refused;
    }
    EXPECT_STREQ(Name(start), Name(c.start));
    // Checked before the early return below, so a refused start is also held to leaving the folder
    // without new set-aside files.
    EXPECT_EQ(KeptFiles(dir), c.kept) << ::testing::PrintToString(LogLines("prefs:"));
    if (start == Start::Refused) {
        EXPECT_FALSE(LogLines(dir.string()).empty()) << "the message names the folder";
        return;
    }
    EXPECT_EQ(ReadCoins(), c.coins);
    EXPECT_EQ(PlainPrefs::GetInt("HiScoreLevel"), c.hiScore);
    // One coin more than was read, so 50 becomes 51 and the fallback 10 becomes 11. Both sides are
    // booleans: a case with savesWork false passes on any outcome other than Saved.
    EXPECT_EQ(CreditCoins(ReadCoins() + 1) == SaveOutcome::Saved, c.savesWork);
    if (c.savesWork) {
        // Read before the reopening, so this is the balance in memory that the next start has to
        // find on disk.
        const int expected = ReadCoins();
        Reopen(false);
        EXPECT_EQ(ReadCoins(), expected) << "what the game saves after it is read back";
        // The credit above has replaced the tampered balance. A case judged withheld must
        // therefore be playable at the next start, not stay blocked for good.
        EXPECT_STRNE(Name(Judge()), Name(Start::Withheld));
    }
}

const fs::path db = "prefs.sqlite";

void Sql(const fs::path& dir, const std::string& sql) {
    ExecSql(dir / db, sql);
}

// In each case the number after the function is the count of starts, then come the outcome, coins,
// high score and kept files. Coins of 10 with a high score of 36 mean that the sealed value was
// lost and the plain one survived; 10 with 0 means that the whole database was replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamagedStateTest,
    ::testing::Values(
        StateCase{"Intact", [](const fs::path&) {}, 1, Start::Plays, 50, 36, {}},
        StateCase{"KeyFileLostFirstStart",
                  [](const fs::path& d) { fs::remove(d / "prefs.key"); },
                  1,
                  Start::LostKey,
                  10,
                  36,
                  {}},
        StateCase{"KeyFileLostLaterStarts",
                  [](const fs::path& d) { fs::remove(d / "prefs.key"); },
                  3,
                  Start::Plays,
                  10,
                  36,
                  {}},
        // Rows written before they carried their key's id.
        StateCase{"RowWithoutKeyIdUnderItsKey",
                  [](const fs::path& d) { Sql(d, "UPDATE secure SET keyid = NULL"); },
                  1,
                  Start::Plays,
                  50,
                  36,
                  {}},
        StateCase{"RowWithoutKeyIdKeyFileLostLaterStarts",
                  [](const fs::path& d) {
                      // With the id gone the row does not say which key sealed it, and by the
                      // second start the lost key file is no longer news. The balance then has to
                      // fall back to 10 without being taken for tampering.
                      Sql(d, "UPDATE secure SET keyid = NULL");
                      fs::remove(d / "prefs.key");
                  },
                  2,
                  Start::Plays,
                  10,
                  36,
                  {}},
        StateCase{
            "RowOfAnotherKey",
            [](const fs::path& d) { Sql(d, "UPDATE secure SET keyid = X'0102030405060708'"); },
            1,
            Start::Plays,
            10,
            36,
            {}},
        StateCase{"BalanceTampered",
                  [](const fs::path& d) {
                      // substr counts from 1: bytes 1 to 30 stay, byte 31 becomes 01 if it was 00
                      // and 00 otherwise, and the rest follows from byte 32. The byte is thus sure
                      // to change while the length stays the same.
                      Sql(d, "UPDATE secure SET value = substr(value, 1, 30) || CASE WHEN "
                             "substr(value, 31, 1) = X'00' THEN X'01' ELSE X'00' END || "
                             "substr(value, 32) WHERE key = 'coins'");
                  },
                  1,
                  Start::Withheld,
                  10,
                  36,
                  {}},
        StateCase{"BalancePutInTheClear",
                  [](const fs::path& d) {
                      // The row now claims to be plain and holds a readable number. Since
                      // ReadCoins asks within the encrypt scope, the expected answer is the
                      // fallback 10 and a withheld start, not 999999.
                      Sql(d, "UPDATE secure SET enciphered = 0, value = 999999, keyid = NULL "
                             "WHERE key = 'coins'");
                  },
                  1,
                  Start::Withheld,
                  10,
                  36,
                  {}},
        StateCase{"KeyFileWithoutAKey",
                  [](const fs::path& d) { WriteFile(d / "prefs.key", "not a key\n"); },
                  2,
                  Start::Plays,
                  10,
                  36,
                  {"prefs.key.damaged-*"}},
        StateCase{"KeyFileIsAFifo",
                  [](const fs::path& d) {
                      // The old file must go first, as mkfifo fails on a path that exists. Opening
                      // a pipe to read normally blocks until someone opens it to write, so this
                      // case also tries the five-second limit.
                      fs::remove(d / "prefs.key");
                      ::mkfifo((d / "prefs.key").c_str(), 0600);
                  },
                  1,
                  Start::Refused,
                  0,
                  0,
                  {}},
        StateCase{"KeyFileIsASymbolicLink",
                  [](const fs::path& d) {
                      // The link leads to the real, undamaged key. What is refused here is the
                      // link itself, not the content behind it.
                      fs::rename(d / "prefs.key", d / "elsewhere");
                      fs::create_symlink(d / "elsewhere", d / "prefs.key");
                  },
                  1,
                  Start::Refused,
                  0,
                  0,
                  {"elsewhere"}},
        StateCase{"ForeignLogBesideAnIntactDatabase",
                  PutForeignLog,
                  1,
                  Start::Plays,
                  50,
                  36,
                  keptWithItsLog},
        StateCase{"LogOfAnotherInstall",
                  PutLogOfAnotherInstall,
                  1,
                  Start::Plays,
                  50,
                  36,
                  keptWithItsLog},
        StateCase{"LogWithoutItsDatabase",
                  [](const fs::path& d) {
                      // The foreign log goes in first and the database is removed after it, which
                      // leaves a log with nothing to belong to. Both values start over and the log
                      // is set aside by itself.
                      PutForeignLog(d);
                      fs::remove(d / db);
                  },
                  1,
                  Start::Plays,
                  10,
                  0,
                  {"prefs.sqlite.damaged-*-wal"}},
        StateCase{"DatabaseCutToNothing",
                  [](const fs::path& d) { fs::resize_file(d / db, 0); },
                  1,
                  Start::Plays,
                  10,
                  0,
                  {"prefs.sqlite.damaged-*"}},
        StateCase{"DatabaseCutToOneByte",
                  [](const fs::path& d) { fs::resize_file(d / db, 1); },
                  1,
                  Start::Plays,
                  10,
                  0,
                  {"prefs.sqlite.damaged-*"}},
        StateCase{"DatabaseCutToHalf",
                  [](const fs::path& d) { fs::resize_file(d / db, fs::file_size(d / db) / 2); },
                  1,
                  Start::Plays,
                  10,
                  0,
                  {"prefs.sqlite.damaged-*"}},
        StateCase{"DatabaseOfSomethingElse",
                  [](const fs::path& d) {
                      // The result is a sound SQLite file without our tables, so an integrity
                      // check alone would not tell it from ours. The old file is removed first so
                      // that sqlite3_open starts a new one.
                      fs::remove(d / db);
                      sqlite3* other = nullptr;
                      sqlite3_open((d / db).c_str(), &other);
                      sqlite3_exec(other,
                                   "CREATE TABLE recipes(name TEXT);"
                                   "INSERT INTO recipes VALUES('rendang')",
                                   nullptr, nullptr, nullptr);
                      sqlite3_close(other);
                  },
                  1,
                  Start::Plays,
                  10,
                  0,
                  {"prefs.sqlite.damaged-*"}},
        StateCase{"DatabaseOfTheFirstLayout",
                  [](const fs::path& d) {
                      // Column and version number change together, as a file of layout 1 has
                      // neither the key ids nor the newer number. Both saved values must come
                      // through the start.
                      Sql(d, "ALTER TABLE secure DROP COLUMN keyid; PRAGMA user_version = 1");
                  },
                  1,
                  Start::Plays,
                  50,
                  36,
                  {}},
        StateCase{"DatabaseOfANewerVersion",
                  [](const fs::path& d) { Sql(d, "PRAGMA user_version = 9"); },
                  1,
                  Start::Refused,
                  0,
                  0,
                  {}},
        StateCase{"DatabaseReadOnly",
                  [](const fs::path&) { PrefsFaultVfs::OpenReadOnly(true); },
                  1,
                  Start::Plays,
                  50,
                  36,
                  {},
                  false},
        StateCase{"AnotherGameHoldsTheFolder",
                  [](const fs::path& d) {
                      // Left open on purpose: the folder stays held until the test process ends
                      // this descriptor below.
                      static int held = -1;
                      // The descriptor is static and outlives the call, so when the case runs
                      // again in one process the earlier one is closed here first, which also lets
                      // go of its lock.
                      if (held >= 0) {
                          ::close(held);
                      }
                      // A flock lock belongs to the open file, not to the process. This second
                      // opening therefore stands in the way of the storage's own lock, although
                      // both are in the test process.
                      held = ::open((d / "prefs.lock").c_str(), O_RDWR | O_CREAT, 0600);
                      ::flock(held, LOCK_EX);
                  },
                  1,
                  Start::Refused,
                  0,
                  0,
                  {}}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

// Before anything is repaired, what was there is kept: the log of another install is named as
// such (not as a lost key file), and the set kept opens as it came, with the other's values.
TEST_F(PrefsTest, ALogOfAnotherInstallIsNamedAndKeptWithTheDatabaseAsTheyCame) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    ASSERT_EQ(CreditCoins(50), SaveOutcome::Saved);
    PrefsStorage::Close();
    PutLogOfAnotherInstall(dir);
    MarkLog();
    ASSERT_TRUE(Open());
    // 50 and not 777: the other install's log must not decide the balance, even though it lay
    // beside the database under the right name.
    EXPECT_EQ(ReadCoins(), 50);
    EXPECT_FALSE(LogLines("belongs to another install").empty());
    EXPECT_TRUE(LogLines("lost key file").empty());
    PrefsStorage::Close();

    fs::path kept;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Looks for a dash in the last four characters, which skips names ending in "-wal" or
        // "-shm". A database's own name ends in the digits of the time, so it passes.
        if (name.find(".damaged-") != std::string::npos &&
            name.find('-', name.size() - 4) == std::string::npos) {
            kept = entry.path();
        }
    }
    ASSERT_FALSE(kept.empty());
    // SQLite looks for a log under the database's name plus "-wal", and the set-aside pair still
    // fits that pattern, so this query replays it. The value is from the plain table and needs no
    // key; 5 is the other install's, which only the log can have brought.
    EXPECT_EQ(QuerySql(kept, "SELECT value FROM plain WHERE key = 'HiScoreLevel'"), "5")
        << "the database with the log replayed, as the game found it";
}

TEST_F(PrefsTest, TheDataFolderAndTheDatabaseAreTheirOwnersAlone) {
    // With no mask the modes asked for reach the disk unchanged. A strict mask of the user's would
    // narrow them and let the test pass for the wrong reason. It is put back before the first
    // assertion, so a failure cannot leave it changed for later tests.
    const mode_t previous = ::umask(0);
    options.dataDir = dir / "new" / "kisah";
    const bool opened = Open();
    ::umask(previous);
    ASSERT_TRUE(opened);
    // A write while the storage is open, so that the log exists when its mode is looked at below.
    CreditCoins(1);
    struct stat info {};
    ASSERT_EQ(::stat(options.dataDir.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.key", "prefs.lock"}) {
        ASSERT_EQ(::stat((options.dataDir / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(PrefsTest, TheFolderIsFreeAgainOnceTheGameCloses) {
    ASSERT_TRUE(Open());
    PrefsStorage::Close();
    // Opened without O_CREAT, so the lock file itself must still be there after the close; only
    // the lock on it has to be gone.
    const int fd = ::open(KeyFile().parent_path().append("prefs.lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a lock that is still held fail at once instead of hanging the test.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "released at close";
    ::flock(fd, LOCK_UN);
    ::close(fd);
    EXPECT_TRUE(Open());
}

// A spell with the database write-protected (a backup tool, a copy from read-only media)
// leaves SQLite's index files with the database's mode of the time. The game runs as a user
// whom file modes bind, so a test run as root plays it as nobody, in a child process.
TEST_F(PrefsTest, SavesWorkAgainOnceAReadOnlySpellIsOver) {
    ExpectedErrors quiet;
    // The child's exit code is one of these, and the parent uses it as an index into its table of
    // texts. The order here and there must stay the same.
    enum Step { Passed, FirstSave, ReadOnlyOpen, ReadOnlyBalance, WritableOpen, Saving, Saved };
    // Giving up root cannot be undone, so it happens in a child. Assertions made there would not
    // reach the parent's results, which is why the child uses none and answers by its exit code.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0) {
            // Owners are changed while the process is still root, and the group is set before the
            // user, since after setuid it would no longer have the right to do either.
            for (const auto& entry : fs::recursive_directory_iterator(dir)) {
                ::lchown(entry.path().c_str(), 65534, 65534);
            }
            if (::chown(dir.c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 ||
                ::setuid(65534) != 0) {
                ::_exit(99);
            }
        }
        // Stops at the first step that fails and returns that step's name. The storage is closed
        // before each change of mode, so the next Open has to deal with the new mode from the
        // start.
        auto run = [&]() -> Step {
            if (!Open() || CreditCoins(50) != SaveOutcome::Saved) {
                return FirstSave;
            }
            PrefsStorage::Close();
            ::chmod(Database().c_str(), 0400);
            if (!Open()) {
                return ReadOnlyOpen;
            }
            if (ReadCoins() != 50) {
                return ReadOnlyBalance;
            }
            PrefsStorage::Close();
            ::chmod(Database().c_str(), 0600);
            if (!Open()) {
                return WritableOpen;
            }
            if (CreditCoins(51) != SaveOutcome::Saved) {
                return Saving;
            }
            PrefsStorage::Close();
            // Saved as an answer means that the save reported success but 51 was not read back
            // after a further start.
            return Open() && ReadCoins() == 51 ? Passed : Saved;
        };
        // The storage is closed by hand because _exit runs no destructors or exit handlers. It is
        // used so that the copied test runner does not go through its own shutdown in the child.
        const Step step = run();
        PrefsStorage::Close(false);
        ::_exit(step);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const char* steps[] = {"passed",
                           "the first save failed",
                           "the read-only database did not open",
                           "the read-only database lost the balance",
                           "the writable database did not open",
                           "saving failed after the spell",
                           "the saved balance did not read back"};
    const int code = WEXITSTATUS(status);
    // 99 is ruled out before the table is used, as it lies far past the last of the seven texts.
    ASSERT_NE(code, 99) << "cannot become an unprivileged user";
    EXPECT_EQ(code, Passed) << steps[code];
}

// A disk that fills during play, through the database's file layer.
TEST_F(PrefsTest, OnAFullDiskSavesFailAloudKeepTheirWritesAndLandThemOnceThereIsRoom) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    // Declared before the connection, so it is destroyed after it and the listener's reference
    // stays valid to the end of the test.
    std::vector<services::SaveReport> reports;
    engine::Connection listening = PrefsStorage::SaveReported().Connect(
        [&](const services::SaveReport& report) { reports.push_back(report); });
    ASSERT_EQ(CreditCoins(20), SaveOutcome::Saved);
    // Gives note0 to note39 3000 characters each while there is room. The loop on the full disk
    // then overwrites notes 21 to 30 that already hold other text.
    for (int i = 0; i < 40; ++i) {
        PlainPrefs::SetString("note" + std::to_string(i), std::string(3000, 'a' + i % 26));
    }
    PlainPrefs::Save();
    // Drops the reports of the saves made so far, so that what is counted below comes from the
    // time of the limit.
    reports.clear();

    PrefsFaultVfs::LimitWrites(6000); // room for a little, then full
    MarkLog();
    // Ten rounds, each with one more note and a new balance, all under the limit. The outcome of
    // CreditCoins is left unchecked because the reports are examined afterwards.
    for (int coins = 21; coins <= 30; ++coins) {
        PlainPrefs::SetString("note" + std::to_string(coins), std::string(3000, 'z'));
        CreditCoins(coins);
    }
    EXPECT_TRUE(PrefsStorage::SavesFailing());
    EXPECT_EQ(ReadCoins(), 30) << "the game goes on with what it has in memory";
    ASSERT_FALSE(reports.empty());
    // Passes over any saves that still fitted into the 6000 bytes, so the test does not depend on
    // which round first hits the limit.
    std::size_t firstFailure = 0;
    while (firstFailure < reports.size() && reports[firstFailure].saved) {
        ++firstFailure;
    }
    ASSERT_LT(firstFailure, reports.size());
    EXPECT_TRUE(reports[firstFailure].firstFailure);
    EXPECT_EQ(reports[firstFailure].reason, "disk full");
    for (std::size_t i = firstFailure + 1; i < reports.size(); ++i) {
        EXPECT_FALSE(reports[i].saved);
        EXPECT_FALSE(reports[i].firstFailure) << "told once, then it keeps failing";
    }
    // The balance was written ten times under one key and counts once; notes 21 to 30 add ten,
    // which makes 11. Writes that wait are thus counted by key, not by call.
    EXPECT_EQ(reports.back().pending, 11u) << "coins and ten notes wait, each once";
    EXPECT_FALSE(LogLines("saving failed (disk full)").empty());

    // What was saved before the disk filled is all there, even if the game dies now.
    const fs::path copy = dir / "copy";
    fs::create_directories(copy);
    // Copied while the storage is open, which is what a crash would leave behind. The log has to
    // come along because the latest commits may be in it and not yet in the database file.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.key"}) {
        fs::copy_file(dir / name, copy / name);
    }
    EXPECT_NE(QuerySql(copy / "prefs.sqlite", "SELECT count(*) FROM plain"), "0");

    PrefsFaultVfs::LimitWrites(std::nullopt);
    reports.clear();
    // Saving through the plain store also lands the waiting balance of the secure one, and a
    // single report covers it all.
    EXPECT_EQ(PlainPrefs::Save(), SaveOutcome::Saved);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].recovered);
    EXPECT_FALSE(PrefsStorage::SavesFailing());
    Reopen(false);
    EXPECT_EQ(ReadCoins(), 30);
    EXPECT_EQ(PlainPrefs::GetString("note30"), std::string(3000, 'z'));
}

// The disk filled while the game was not running: reading needs no room.
TEST_F(PrefsTest, OnADiskFullAtStartTheGamePlaysFromWhatItReadsAndSavesOnceThereIsRoom) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    ASSERT_EQ(CreditCoins(50), SaveOutcome::Saved);
    PlainPrefs::SetInt("HiScoreLevel", 36);
    ASSERT_EQ(PlainPrefs::Save(), SaveOutcome::Saved);
    PrefsStorage::Close(); // a clean end: the index and the log are gone

    // Set between the close and the open, so the start itself already has no byte to write with,
    // not just the first save.
    PrefsFaultVfs::LimitWrites(0);
    MarkLog();
    ASSERT_TRUE(Open()) << "a full disk does not stop the start: "
                        << ::testing::PrintToString(LogLines("prefs:"));
    EXPECT_EQ(ReadCoins(), 50);
    EXPECT_EQ(PlainPrefs::GetInt("HiScoreLevel"), 36);
    EXPECT_FALSE(LogLines("the disk is full").empty()) << "the cause is named";
    std::vector<services::SaveReport> reports;
    engine::Connection listening = PrefsStorage::SaveReported().Connect(
        [&](const services::SaveReport& report) { reports.push_back(report); });
    EXPECT_EQ(CreditCoins(51), SaveOutcome::Failed);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].firstFailure) << "the save-problem notice is told";
    EXPECT_EQ(reports[0].reason, "disk full");

    PrefsFaultVfs::LimitWrites(std::nullopt);
    // Nothing new was set in the plain store; what this save lands is the balance of 51 that
    // failed before.
    EXPECT_EQ(PlainPrefs::Save(), SaveOutcome::Saved) << "what waited lands once there is room";
    Reopen(false);
    EXPECT_EQ(ReadCoins(), 51);
}

TEST_F(PrefsTest, ClosingOnAFullDiskAnswersHowManyWritesWereLost) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    PrefsFaultVfs::LimitWrites(0);
    PlainPrefs::SetInt("HiScoreLevel", 7);
    CreditCoins(12);
    // The two are the high score, which was set but never saved by hand, and the balance, whose
    // save failed. The close has to count both.
    EXPECT_EQ(PrefsStorage::Close(), 2u);
    PrefsFaultVfs::LimitWrites(std::nullopt);
    ASSERT_TRUE(Open());
    // The lost writes do not come back with the next opening, which has nothing waiting.
    EXPECT_EQ(PrefsStorage::Close(), 0u);
}

TEST_F(PrefsTest, ABatchFinishedEarlyAnswersWhatItsEndDid) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    {
        PrefsStorage::BatchScope outer;
        PrefsStorage::BatchScope inner;
        CreditCoins(5);
        // The outer batch is still open, so the end of the inner one writes nothing and says so.
        EXPECT_EQ(inner.Finish(), SaveOutcome::Deferred);
        // The disk fills only now, after the inner end and before the outer one, so the failure
        // belongs to the outer Finish, where the writing takes place.
        PrefsFaultVfs::LimitWrites(0);
        EXPECT_EQ(outer.Finish(), SaveOutcome::Failed);
        EXPECT_TRUE(PrefsStorage::HasPendingWrites());
    }
    PrefsFaultVfs::LimitWrites(std::nullopt);
    {
        // A new batch that sets only the plain value. The 5 coins left over from the failed batch
        // must land with it, which the reading after the reopening confirms.
        PrefsStorage::BatchScope batch;
        PlainPrefs::SetInt("paidWorld_3", 1);
        PlainPrefs::Save();
        EXPECT_EQ(batch.Finish(), SaveOutcome::Saved) << "the earlier writes went along";
    }
    Reopen(false);
    EXPECT_EQ(ReadCoins(), 5);
    EXPECT_EQ(PlainPrefs::GetInt("paidWorld_3"), 1);
}

} // namespace
} // namespace prefs_test
