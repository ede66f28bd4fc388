/*
 * Exercises the storage beneath both preference stores: opening, damaged files, the key, batches,
 * failed saves and the thread rule. Most tests open the storage, write through PlainPrefs or
 * SecurePrefs, close it, change the files on disk, and open again to see what was kept, moved
 * aside or refused. The files are changed while the storage is closed, apart from one test that
 * takes a lock through a second connection. Log lines are counted from the last MarkLog, so the
 * mark has to be set just before the step being judged. Coins stand for enciphered values, and
 * reading 10 means none could be read.
 */
#include "services/prefs/PrefsStorage.h"

#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsTestSupport.h"
#include "services/prefs/SecurePrefs.h"

#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

using services::PlainPrefs;
using services::PrefsStorage;
using services::SecurePrefs;

namespace prefs_test {
namespace {

// 64 hex digits with both lower and upper case letters, so its use below also shows that either
// case is accepted. The malformed keys are made from it too.
constexpr const char* someKey = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
constexpr const char* otherKey = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

// The stream is closed on return, so whatever opens the file next sees the full contents.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Saves at once but ignores the outcome; inside a batch the write therefore just stays pending.
void CreditCoins(int coins) {
    SecurePrefs::EncryptScope enciphered;
    SecurePrefs::SetInt("coins", coins);
    SecurePrefs::Save();
}

int ReadCoins() {
    SecurePrefs::EncryptScope enciphered;
    return SecurePrefs::GetInt("coins", 10);
}

// Finds what was moved aside by the mark in its name, which covers databases, their log files and
// key files alike.
std::vector<std::string> DamagedNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const std::string& name : FileNames(dir)) {
        if (name.find(".damaged-") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

using PrefsStorageTest = PrefsTest;

// Each case spoils the database file (and maybe its log files) while nothing has it open.
struct Damage {
    const char* name;
    // A plain function pointer, so the spoilers in the table cannot capture anything and work only
    // from the path they are given.
    void (*spoil)(const std::filesystem::path& database);
    // Whether false -wal and -shm files are put beside the spoiled database, to check that they
    // move together with it.
    bool withLogFiles;
};

// Lets GoogleTest show the case's name in place of the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class PrefsStorageDamageTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsStorageDamageTest, ADamagedFileIsMovedAsideKeptAndAFreshOneStarted) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    // 300 notes of 200 characters are about 60,000 bytes, so the database has many pages and the
    // spoilers that cut or overwrite it hit used ones.
    for (int i = 0; i < 300; ++i) {
        PlainPrefs::SetString("note" + std::to_string(i), std::string(200, 'n'));
    }
    PlainPrefs::SetInt("HiScoreLevel", 36);
    PlainPrefs::Save();
    PrefsStorage::Close();
    GetParam().spoil(Database());
    // Read before the next open, since opening moves the file away and puts a new one under this
    // name.
    std::string spoiled = ReadFileBytes(Database());
    if (GetParam().withLogFiles) {
        WriteFile(dir / "prefs.sqlite-wal", "not a log");
        WriteFile(dir / "prefs.sqlite-shm", "not shared memory");
    }
    MarkLog();

    ASSERT_TRUE(Open());
    EXPECT_EQ(PlainPrefs::GetInt("HiScoreLevel"), 0) << "a fresh start";
    EXPECT_EQ(LogLines("is damaged").size(), 1u);
    std::vector<std::string> aside = DamagedNames(dir);
    ASSERT_FALSE(aside.empty());
    // Names come in sorted order and the database's own is the shortest, so it stands before the
    // same name with -shm or -wal added.
    const std::string& main = aside.front();
    EXPECT_EQ(main.rfind("prefs.sqlite.damaged-", 0), 0u) << main;
    EXPECT_EQ(ReadFileBytes(dir / main), spoiled) << "kept byte for byte";
    // A database in WAL mode has its log files even when they were empty.
    for (const std::string& name : aside) {
        EXPECT_TRUE(name == main || name == main + "-wal" || name == main + "-shm") << name;
    }
    if (GetParam().withLogFiles) {
        // The side files take the database's new name plus their usual ending, which keeps all
        // three recognizable as one set.
        EXPECT_EQ(aside, (std::vector<std::string>{main, main + "-shm", main + "-wal"}));
        EXPECT_EQ(ReadFileBytes(dir / (main + "-wal")), "not a log");
    }

    PlainPrefs::SetInt("HiScoreLevel", 5);
    PlainPrefs::Save();
    // The save has to be on disk already, because this reopen drops whatever is pending.
    Reopen(false);
    EXPECT_EQ(PlainPrefs::GetInt("HiScoreLevel"), 5);
    // An unchanged count shows that the second open found nothing to move aside.
    EXPECT_EQ(DamagedNames(dir).size(), aside.size()) << "the new file is sound";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStorageDamageTest,
    ::testing::Values(
        Damage{"Garbage", [](const auto& db) { WriteFile(db, std::string(8192, '\x5a')); }, false},
        Damage{"GarbageWithLogFiles",
               [](const auto& db) { WriteFile(db, "this is not a database at all"); }, true},
        Damage{"TruncatedToHalf",
               [](const auto& db) {
                   std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2);
               },
               false},
        Damage{"PagesOverwritten",
               [](const auto& db) {
                   std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
                   // Offset 4196 lies 100 bytes into the second page at SQLite's default page size
                   // of 4096, and 3000 bytes end at 7196, within that page. The header in the
                   // first page stays whole, so the damage cannot be seen from the start of the
                   // file.
                   file.seekp(4096 + 100);
                   file << std::string(3000, '\x01');
               },
               false},
        Damage{"TablesMissing",
               [](const auto& db) { ExecSql(db, "DROP TABLE plain; DROP TABLE secure;"); }, false}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(PrefsStorageTest, DamageTwiceInOneSecondKeepsBothFiles) {
    ExpectedErrors quiet;
    WriteFile(Database(), "garbage one");
    ASSERT_TRUE(Open());
    PrefsStorage::Close();
    // Both files usually get the same time in their names. The second must still find a free name
    // and not replace the first; the differing contents below prove that both are there.
    WriteFile(Database(), "garbage two");
    ASSERT_TRUE(Open());
    std::vector<std::string> aside = DamagedNames(dir);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadFileBytes(dir / aside[0]), ReadFileBytes(dir / aside[1]));
}

TEST_F(PrefsStorageTest, AFileFromANewerVersionIsLeftAloneAndNotOpened) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    PlainPrefs::SetInt("HiScoreLevel", 9);
    // No save was asked for; the close writes the 9 that is looked up at the end.
    PrefsStorage::Close();
    ExecSql(Database(), "PRAGMA user_version = 7");
    MarkLog();
    EXPECT_FALSE(Open());
    EXPECT_FALSE(PrefsStorage::IsOpen());
    EXPECT_EQ(LogLines("newer version").size(), 1u);
    EXPECT_TRUE(DamagedNames(dir).empty());
    // Read straight from the database, as the storage refused to open it. The value shows that the
    // refusal left the contents alone.
    EXPECT_EQ(QuerySql(Database(), "SELECT value FROM plain WHERE key = 'HiScoreLevel'"), "9");
}

TEST_F(PrefsStorageTest, TheKeyFileIsMadeOnceAndOnlyItsOwnerMayReadIt) {
    // Without a mask the file's mode is what the storage itself asks for, not what the environment
    // trims it to.
    mode_t previous = ::umask(0);
    bool opened = Open();
    ::umask(previous);
    ASSERT_TRUE(opened);
    struct stat info {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string key = ReadFileBytes(KeyFile());
    // 64 hex digits and a line break; the next check allows no other characters.
    EXPECT_EQ(key.size(), 65u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef\n"), std::string::npos);
    // Listed while the storage is open, which is why the lock and SQLite's two side files are
    // there.
    EXPECT_EQ(FileNames(dir), (std::vector<std::string>{"prefs.key", "prefs.lock", "prefs.sqlite",
                                                        "prefs.sqlite-shm", "prefs.sqlite-wal"}));
    CreditCoins(77);
    Reopen();
    // The same key after a reopen is what keeps the 77 coins readable.
    EXPECT_EQ(ReadFileBytes(KeyFile()), key);
    EXPECT_EQ(ReadCoins(), 77);
}

TEST_F(PrefsStorageTest, AKeyFileOthersCouldReadIsRestricted) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    PrefsStorage::Close();
    ::chmod(KeyFile().c_str(), 0644);
    MarkLog();
    // The mode was widened while the storage was closed, so it is this open that has to notice and
    // narrow it again.
    ASSERT_TRUE(Open());
    struct stat info {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(LogLines("readable by others").size(), 1u);
}

TEST_F(PrefsStorageTest, ALostKeyFileOnlyWarns) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    CreditCoins(300);
    // Set outside any EncryptScope, so it is stored plain and does not depend on the key that is
    // about to be lost.
    SecurePrefs::SetBool("music_enabled", false);
    SecurePrefs::Save();
    PrefsStorage::Close();
    std::filesystem::remove(KeyFile());
    MarkLog();

    ASSERT_TRUE(Open());
    EXPECT_TRUE(PrefsStorage::KeyFileWasMissing());
    EXPECT_FALSE(PrefsStorage::HadDecipherFailure()) << "not evidence of tampering";
    EXPECT_EQ(LogLines("key file was missing").size(), 1u);
    EXPECT_EQ(ReadCoins(), 10);
    EXPECT_FALSE(SecurePrefs::GetBool("music_enabled", true)) << "plain values are unharmed";
    // Overwrites the unreadable balance with one under the new key, so the next start can read it.
    CreditCoins(11);
    Reopen(false);
    // The answer concerns the current open only: the previous one made a key file, so now it is
    // found.
    EXPECT_FALSE(PrefsStorage::KeyFileWasMissing());
    EXPECT_EQ(ReadCoins(), 11);
}

TEST_F(PrefsStorageTest, AKeyFileWithoutAKeyIsMovedAsideAndReplaced) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    CreditCoins(300);
    PrefsStorage::Close();
    WriteFile(KeyFile(), "not a key\n");
    ASSERT_TRUE(Open());
    // A file that holds no key counts as a missing one, because the old balances are just as
    // unreadable.
    EXPECT_TRUE(PrefsStorage::KeyFileWasMissing());
    std::vector<std::string> aside = DamagedNames(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].rfind("prefs.key.damaged-", 0), 0u);
    EXPECT_EQ(ReadFileBytes(dir / aside[0]), "not a key\n");
    EXPECT_EQ(ReadFileBytes(KeyFile()).size(), 65u);
}

TEST_F(PrefsStorageTest, AKeyFromTheSettingIsUsedInsteadOfAKeyFile) {
    ExpectedErrors quiet;
    options.keyHex = someKey;
    ASSERT_TRUE(Open());
    CreditCoins(250);
    // The option still holds the key, so the same one is used again and no file is needed in
    // between.
    Reopen();
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    EXPECT_EQ(ReadCoins(), 250);

    options.keyHex = otherKey;
    Reopen();
    EXPECT_EQ(ReadCoins(), 10);
    EXPECT_FALSE(PrefsStorage::HadDecipherFailure()) << "another key's value is not tampering";
    // Coins are the one enciphered value here. The stored row belongs to the first key, so it is
    // counted as orphaned while the read gives the default.
    EXPECT_EQ(PrefsStorage::OrphanedValues(), 1u);
}

TEST_F(PrefsStorageTest, AMalformedKeySettingIsRefused) {
    ExpectedErrors quiet;
    const std::string key = someKey;
    // One fault each: empty, not hex at all, 63 digits, 64 characters ending in a letter that is
    // no hex digit, 65 digits, and 63 digits followed by a space.
    const std::string bads[] = {
        "", "xyz", key.substr(1), key.substr(1) + "g", key + "0", key.substr(0, 63) + " "};
    for (const std::string& bad : bads) {
        options.keyHex = bad;
        MarkLog();
        EXPECT_FALSE(Open()) << bad;
        EXPECT_EQ(LogLines("not 64 hex digits").size(), 1u);
        // A bad setting must not fall back to a key file, which would hide the mistake and
        // encipher under an unexpected key.
        EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    }
}

TEST_F(PrefsStorageTest, ABatchHoldsSavesUntilTheOutermostScopeEnds) {
    ASSERT_TRUE(Open());
    {
        PrefsStorage::BatchScope outer;
        SecurePrefs::EncryptScope enciphered;
        SecurePrefs::SetInt("coins", 0);
        SecurePrefs::Save();
        {
            PrefsStorage::BatchScope inner;
            PlainPrefs::SetInt("paidWorld_2", 1);
            PlainPrefs::Save();
        }
        EXPECT_TRUE(PrefsStorage::HasPendingWrites());
        // The inner scope has ended and both stores were asked to save, yet the database shows
        // neither write while the outer scope is open.
        EXPECT_EQ(QuerySql(Database(), "SELECT count(*) FROM secure"), "0");
        EXPECT_EQ(QuerySql(Database(), "SELECT count(*) FROM plain"), "0");
    }
    EXPECT_FALSE(PrefsStorage::HasPendingWrites());
    EXPECT_EQ(QuerySql(Database(), "SELECT count(*) FROM secure"), "1");
    EXPECT_EQ(QuerySql(Database(), "SELECT count(*) FROM plain"), "1");

    {
        // A batch only holds back saves that were asked for. With no Save inside it, its end
        // writes nothing and the value stays pending.
        PrefsStorage::BatchScope batch;
        PlainPrefs::SetString("SkipIntroBlock", "b3");
    }
    EXPECT_TRUE(PrefsStorage::HasPendingWrites()) << "no save was asked for";
}

TEST_F(PrefsStorageTest, AFailedSaveKeepsTheWritesPendingForTheNextOne) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock on a second connection, so the storage can still read but cannot
    // commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    MarkLog();
    PlainPrefs::SetInt("paidWorld_5", 1);
    PlainPrefs::Save();
    EXPECT_TRUE(PrefsStorage::HasPendingWrites());
    EXPECT_EQ(LogLines("saving failed").size(), 1u);
    // Gives the lock back. The next save then has to write the pending value without its being set
    // again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    PlainPrefs::Save();
    EXPECT_FALSE(PrefsStorage::HasPendingWrites());
    Reopen(false);
    EXPECT_EQ(PlainPrefs::GetInt("paidWorld_5"), 1);
}

TEST_F(PrefsStorageTest, CallsFromAnotherThreadAreRefused) {
    ExpectedErrors quiet;
    ASSERT_TRUE(Open());
    PlainPrefs::SetInt("currentWorld", 3);
    // Both start with values the refused calls cannot give, so 8 and false show that the thread
    // really ran them.
    int seen = -1;
    bool reopened = true;
    // Joined at once, so the results are read only after the thread has finished and need no lock.
    std::thread([&] {
        seen = PlainPrefs::GetInt("currentWorld", 8);
        PlainPrefs::SetInt("currentWorld", 4);
        reopened = PrefsStorage::Open(options);
        PrefsStorage::Close(false);
    }).join();
    EXPECT_EQ(seen, 8);
    EXPECT_FALSE(reopened);
    ASSERT_TRUE(PrefsStorage::IsOpen());
    EXPECT_EQ(PlainPrefs::GetInt("currentWorld"), 3);
    // One line for each refused call: the read, the write, the open and the close.
    EXPECT_EQ(LogLines("called from another thread").size(), 4u);
}

TEST_F(PrefsStorageTest, AnUnusableDataDirectoryFailsWithoutTouchingAnything) {
    ExpectedErrors quiet;
    WriteFile(dir / "file", "x");
    // A plain file where the folder should be, so nothing can be created below it. The listing at
    // the end shows that nothing was put beside it either.
    options.dataDir = dir / "file";
    MarkLog();
    EXPECT_FALSE(Open());
    EXPECT_FALSE(LogLines("prefs: cannot").empty());
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"file"});
}

} // namespace
} // namespace prefs_test

namespace prefs_test {

TEST_F(PrefsStorageTest, TheListingShowsBothStoresWithHowEachValueIsKept) {
    ASSERT_TRUE(Open());
    PlainPrefs::SetString("LangPref", "en");
    PlainPrefs::Save();
    CreditCoins(12);
    // Set after the last save and outside an EncryptScope, so it is listed as pending and without
    // the enciphered mark. The coins, saved inside a scope, show the reverse.
    SecurePrefs::SetDouble("rewarded_video_time", 1.5);
    std::vector<std::string> lines;
    for (const auto& item : PrefsStorage::List()) {
        lines.push_back(std::string(item.secure ? "secure " : "plain ") + item.key + " " +
                        item.type + " " + item.value + (item.enciphered ? " enciphered" : "") +
                        (item.pending ? " pending" : ""));
    }
    // The plain store comes first, then the secure one. Enciphered coins are listed with their
    // readable value of 12 and not their stored bytes.
    const std::vector<std::string> expected{"plain LangPref string en",
                                            "secure coins integer 12 enciphered",
                                            "secure rewarded_video_time double 1.5 pending"};
    EXPECT_EQ(lines, expected);
}

} // namespace prefs_test
