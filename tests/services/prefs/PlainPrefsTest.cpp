/*
 * Checks, through real database files, what the plain store keeps, when it keeps it and what it
 * answers when it cannot. The fixture opens the storage before each test; values go in through the
 * setters, stay pending until a save, and are mostly read back after a reopen. Reopen(false)
 * stands for a killed process and drops pending writes, so a value found after it must have been
 * saved. Both stores share one storage and one save, which is why several tests look at
 * SecurePrefs too.
 */
#include "services/prefs/PlainPrefs.h"

#include "services/prefs/PrefsTestSupport.h"
#include "services/prefs/SecurePrefs.h"

#include <climits>
#include <cmath>

using services::PlainPrefs;
using services::PrefsStorage;
using services::SecurePrefs;

namespace prefs_test {
namespace {

class PlainPrefsTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        ASSERT_TRUE(Open());
    }
};

TEST_F(PlainPrefsTest, AFirstRunReadsDefaultsAndReadingCreatesNoKey) {
    EXPECT_EQ(PlainPrefs::GetString("currentSceneName", "scene1"), "scene1");
    EXPECT_EQ(PlainPrefs::GetInt("unlockedWorld"), 0);
    EXPECT_EQ(PlainPrefs::GetInt("HiScoreLevel", 7), 7);
    EXPECT_EQ(PlainPrefs::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(SecurePrefs::GetInt("coins", 10), 10);
    EXPECT_FALSE(PlainPrefs::HasKey("currentSceneName"));
    EXPECT_FALSE(SecurePrefs::HasKey("coins"));
    EXPECT_FALSE(PrefsStorage::HasPendingWrites());

    Reopen();
    // Row counts come from the database itself, so a default stored by one of the reads above
    // would show here.
    EXPECT_EQ(QuerySql(Database(), "SELECT count(*) FROM plain"), "0");
    EXPECT_EQ(QuerySql(Database(), "SELECT count(*) FROM secure"), "0");
}

TEST_F(PlainPrefsTest, ValuesOfEveryTypeSurviveAReopen) {
    // The edges of the type: 1e-45f rounds to the smallest subnormal and 3.4028235e38f is the
    // largest finite value. 0.1f and a third have no short exact decimal, so storing them as
    // rounded text would show.
    const float floats[] = {0.1f, -0.0f, 1e-45f, 3.4028235e38f, 1.0f / 3.0f, INFINITY, -INFINITY};
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    // The explicit length 10 keeps the zero byte; without it that string would end after "nul".
    const std::string strings[] = {"", "scene12", "Halo, apa kabar? \xE2\x9C\xA8",
                                   std::string("nul\0inside", 10), std::string(5000, 'x')};
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        PlainPrefs::SetInt("int" + std::to_string(i), ints[i]);
    }
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        PlainPrefs::SetFloat("float" + std::to_string(i), floats[i]);
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        PlainPrefs::SetString("string" + std::to_string(i), strings[i]);
    }
    // NaN is unequal to itself, so it cannot go through the equality loop below and is checked
    // with isnan instead.
    PlainPrefs::SetFloat("nan", NAN);
    PlainPrefs::Save();
    Reopen(false);

    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(PlainPrefs::GetInt("int" + std::to_string(i), 42), ints[i]) << i;
    }
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        float read = PlainPrefs::GetFloat("float" + std::to_string(i), 42.0f);
        // -0.0f compares equal to 0.0f, so only the sign bit tells whether the sign was kept.
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
        EXPECT_EQ(read, floats[i]) << i;
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(PlainPrefs::GetString("string" + std::to_string(i), "?"), strings[i]) << i;
    }
    EXPECT_TRUE(std::isnan(PlainPrefs::GetFloat("nan", 1.0f)));
}

TEST_F(PlainPrefsTest, KeysAreCaseSensitiveAndIndependent) {
    // These names are prefixes of one another or differ only in case, so a lookup that ignored
    // case or matched by prefix would mix them up.
    PlainPrefs::SetString("SkipIntroBlock3", "block7");
    PlainPrefs::SetString("SkipIntroBlock", "");
    PlainPrefs::SetString("skipIntroBLock", "");
    PlainPrefs::Save();
    Reopen();
    EXPECT_EQ(PlainPrefs::GetString("SkipIntroBlock3"), "block7");
    EXPECT_TRUE(PlainPrefs::HasKey("SkipIntroBlock"));
    EXPECT_FALSE(PlainPrefs::HasKey("skipintroblock"));
    PlainPrefs::SetString("SkipIntroBlock", "other");
    EXPECT_EQ(PlainPrefs::GetString("SkipIntroBlock3"), "block7");
}

TEST_F(PlainPrefsTest, WritesArePendingUntilSaved) {
    PlainPrefs::SetInt("paidWorld_3", 1);
    EXPECT_EQ(PlainPrefs::GetInt("paidWorld_3"), 1) << "reads see pending writes";
    EXPECT_TRUE(PrefsStorage::HasPendingWrites());
    Reopen(false);
    EXPECT_FALSE(PlainPrefs::HasKey("paidWorld_3")) << "a kill loses what was not saved";

    PlainPrefs::SetInt("paidWorld_3", 1);
    PlainPrefs::Save();
    PlainPrefs::SetInt("paidWorld_4", 1);
    Reopen(false);
    EXPECT_EQ(PlainPrefs::GetInt("paidWorld_3"), 1);
    EXPECT_FALSE(PlainPrefs::HasKey("paidWorld_4"));

    PlainPrefs::SetInt("paidWorld_4", 1);
    Reopen(true);
    EXPECT_EQ(PlainPrefs::GetInt("paidWorld_4"), 1) << "an orderly close saves";
}

TEST_F(PlainPrefsTest, EitherStoresSaveCommitsBoth) {
    PlainPrefs::SetInt("HiScoreLevel", 12);
    SecurePrefs::SetBool("music_enabled", false);
    // Only the secure store is asked to save. The reopen that drops pending writes then proves the
    // plain value went with it.
    SecurePrefs::Save();
    EXPECT_FALSE(PrefsStorage::HasPendingWrites());
    Reopen(false);
    EXPECT_EQ(PlainPrefs::GetInt("HiScoreLevel"), 12);
    EXPECT_FALSE(SecurePrefs::GetBool("music_enabled", true));
}

TEST_F(PlainPrefsTest, KeysThatLookLikeSqlAreJustKeys) {
    const std::string keys[] = {"x'); DROP TABLE plain;--", "\"; DELETE FROM secure; --",
                                "a' OR '1'='1", "%s%n{}", "line\nbreak"};
    // A witness in the other table: a key that ran as SQL could delete this row.
    SecurePrefs::SetInt("coins", 25);
    for (const std::string& key : keys) {
        PlainPrefs::SetString(key, key);
    }
    PlainPrefs::Save();
    Reopen();
    for (const std::string& key : keys) {
        EXPECT_EQ(PlainPrefs::GetString(key), key);
    }
    EXPECT_EQ(SecurePrefs::GetInt("coins"), 25);
    EXPECT_EQ(QuerySql(Database(), "SELECT count(*) FROM plain"), std::to_string(std::size(keys)));
}

TEST_F(PlainPrefsTest, AReadOfTheWrongTypeGivesTheDefaultAndIsLoggedOnce) {
    ExpectedErrors quiet;
    PlainPrefs::SetString("LangPref", "en");
    EXPECT_EQ(PlainPrefs::GetInt("LangPref", 5), 5);
    EXPECT_EQ(PlainPrefs::GetInt("LangPref", 5), 5);
    EXPECT_TRUE(PlainPrefs::HasKey("LangPref"));
    EXPECT_EQ(PlainPrefs::GetString("LangPref"), "en");
    // Two wrong reads were made above, yet one line is expected.
    EXPECT_EQ(LogLines("\"LangPref\" holds a value of type string, read as type integer").size(),
              1u);
}

TEST_F(PlainPrefsTest, UseWithoutOpenStorageLogsAndAnswersDefaults) {
    ExpectedErrors quiet;
    PrefsStorage::Close();
    // Set after the close, so that the six calls below are what gets counted: two reads, one
    // write, two saves and one HasKey.
    MarkLog();
    EXPECT_EQ(PlainPrefs::GetInt("currentWorld", 4), 4);
    EXPECT_EQ(SecurePrefs::GetString("x", "d"), "d");
    PlainPrefs::SetInt("currentWorld", 9);
    PlainPrefs::Save();
    PrefsStorage::SaveAll();
    EXPECT_FALSE(PlainPrefs::HasKey("currentWorld"));
    EXPECT_EQ(LogLines("while no preference storage is open").size(), 6u);
    EXPECT_EQ(LogLines("PlainPrefs::SetInt(\"currentWorld\")").size(), 1u);
}

} // namespace
} // namespace prefs_test
