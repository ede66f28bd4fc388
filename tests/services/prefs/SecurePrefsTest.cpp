/*
 * Checks what SecurePrefs writes and reads back, with its encryption switch on and off, against
 * the raw rows of the secure table. The fixture opens a fresh store for each test; most tests then
 * save and reopen or close it, so that what they read comes from disk. The switch is shared state
 * that starts off, and an EncryptScope sets it for one block. The tampering tests edit the row
 * while the store is closed, then follow coins through a failed read, an unrelated save and a
 * rewrite.
 */
#include "services/prefs/SecurePrefs.h"

#include "services/prefs/PrefsTestSupport.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

using services::PrefsStorage;
using services::SecurePrefs;

namespace prefs_test {
namespace {

class SecurePrefsTest : public PrefsTest {
protected:
    // The base SetUp goes first because Open uses the data directory it puts in the options.
    void SetUp() override {
        PrefsTest::SetUp();
        ASSERT_TRUE(Open());
    }

    // The key is pasted into the SQL as it stands, so it must not contain a single quote.
    std::string Raw(const std::string& column, const std::string& key) {
        return QuerySql(Database(), "SELECT " + column + " FROM secure WHERE key = '" + key + "'");
    }
};

TEST_F(SecurePrefsTest, ValuesSurviveAReopenEncipheredOrNot) {
    const int ints[] = {0, 10, -1, INT_MAX, INT_MIN};
    // The explicit length 3 keeps the zero byte and the b after it, which a plain literal would
    // lose.
    const std::string strings[] = {"", "rahasia", std::string("a\0b", 3), std::string(3000, 'z')};
    for (bool encipher : {false, true}) {
        SecurePrefs::EncryptScope scope(encipher);
        std::string form = encipher ? "e" : "p";
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            SecurePrefs::SetInt(form + "int" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < std::size(strings); ++i) {
            SecurePrefs::SetString(form + "string" + std::to_string(i), strings[i]);
        }
        SecurePrefs::SetBool(form + "true", true);
        SecurePrefs::SetBool(form + "false", false);
    }
    SecurePrefs::Save();
    // Closing without a save proves that the Save above had already written everything.
    Reopen(false);

    // Each value records its own form, so reading with the switch off finds both.
    for (std::string form : {"e", "p"}) {
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            // 42 is not among the stored ints, so a missing key cannot pass; the string and bool
            // defaults differ from the stored values for the same reason.
            EXPECT_EQ(SecurePrefs::GetInt(form + "int" + std::to_string(i), 42), ints[i]);
        }
        for (std::size_t i = 0; i < std::size(strings); ++i) {
            EXPECT_EQ(SecurePrefs::GetString(form + "string" + std::to_string(i), "?"), strings[i]);
        }
        EXPECT_TRUE(SecurePrefs::GetBool(form + "true", false));
        EXPECT_FALSE(SecurePrefs::GetBool(form + "false", true));
    }
    EXPECT_EQ(Raw("enciphered", "eint1"), "1");
    EXPECT_EQ(Raw("enciphered", "pint1"), "0");
    EXPECT_EQ(Raw("value", "pint1"), "10");
    EXPECT_FALSE(PrefsStorage::HadDecipherFailure());
}

TEST_F(SecurePrefsTest, DoublesComeBackBitForBitAndAreKeptAsShortestText) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1767225600.125, "1767225600.125"},
        {-0.0, "-0"},
        {5e-324, "5e-324"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {INFINITY, "inf"},
    };
    {
        // Written with the switch on, yet the enciphered column is expected to be 0 below.
        SecurePrefs::EncryptScope enciphered;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SecurePrefs::SetDouble("double" + std::to_string(i), cases[i].value);
        }
    }
    // Kept out of the table because NaN has many bit patterns; only its being NaN is checked.
    SecurePrefs::SetDouble("nan", NAN);
    SecurePrefs::Save();
    Reopen(false);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string key = "double" + std::to_string(i);
        double read = SecurePrefs::GetDouble(key, 42.0);
        // Compares bytes because == would accept 0.0 where -0.0 was stored.
        EXPECT_EQ(std::memcmp(&read, &cases[i].value, sizeof read), 0) << cases[i].text;
        EXPECT_EQ(Raw("value", key), cases[i].text) << "doubles are never enciphered";
        EXPECT_EQ(Raw("enciphered", key), "0");
    }
    // With the switch on, a plain double must still be readable, whereas the tampering case with a
    // plain int expects it to read as absent.
    SecurePrefs::EncryptScope enciphered;
    EXPECT_TRUE(std::isnan(SecurePrefs::GetDouble("nan", 1.0)));
    EXPECT_EQ(SecurePrefs::GetDouble("rewarded_video_time", -1.0), -1.0);
}

TEST_F(SecurePrefsTest, EncipheredValuesDoNotAppearInAnyFile) {
    {
        SecurePrefs::EncryptScope enciphered;
        SecurePrefs::SetInt("coins", 12345);
        SecurePrefs::SetString("secret", "rahasia-kisah");
    }
    SecurePrefs::Save();
    auto scan = [&] {
        // Without this, an empty directory would let the loop pass with nothing searched.
        ASSERT_FALSE(FileNames(dir).empty());
        for (const std::string& name : FileNames(dir)) {
            std::string bytes = ReadFileBytes(dir / name);
            EXPECT_EQ(bytes.find("12345"), std::string::npos) << name;
            EXPECT_EQ(bytes.find("rahasia"), std::string::npos) << name;
        }
    };
    scan(); // the write-ahead log
    PrefsStorage::Close();
    scan(); // the database after its checkpoint
    ASSERT_TRUE(Open());
    SecurePrefs::EncryptScope enciphered;
    EXPECT_EQ(SecurePrefs::GetInt("coins"), 12345);
}

TEST_F(SecurePrefsTest, EncryptScopesNestAndRestore) {
    EXPECT_FALSE(SecurePrefs::EncryptValues());
    {
        SecurePrefs::EncryptScope on;
        EXPECT_TRUE(SecurePrefs::EncryptValues());
        {
            SecurePrefs::EncryptScope off(false);
            EXPECT_FALSE(SecurePrefs::EncryptValues());
        }
        // The inner scope must restore the value it found, which is on, rather than simply
        // switching off.
        EXPECT_TRUE(SecurePrefs::EncryptValues());
    }
    EXPECT_FALSE(SecurePrefs::EncryptValues());
}

// Each row of the table edits the stored coins behind the store's back.
struct Tampering {
    // Becomes the end of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* sql;
    // Text that the one log line about coins has to contain.
    const char* logged;
};

// googletest finds this by argument-dependent lookup; without it, failures would show the struct
// as raw bytes.
void PrintTo(const Tampering& tampering, std::ostream* out) {
    *out << tampering.name;
}

class SecurePrefsTamperingTest : public SecurePrefsTest,
                                 public ::testing::WithParamInterface<Tampering> {};

TEST_P(SecurePrefsTamperingTest, ATamperedValueReadsAbsentIsLoggedAndIsNotOverwritten) {
    ExpectedErrors quiet;
    {
        SecurePrefs::EncryptScope enciphered;
        SecurePrefs::SetInt("coins", 500);
        SecurePrefs::SetInt("diamond", 3);
    }
    SecurePrefs::Save();
    PrefsStorage::Close();
    ExecSql(Database(), GetParam().sql);
    // Taken after the edit, since the random bytes of one case cannot be known beforehand.
    std::string tampered = Raw("value", "coins");
    MarkLog();
    ASSERT_TRUE(Open());

    SecurePrefs::EncryptScope enciphered;
    EXPECT_EQ(SecurePrefs::GetInt("coins", 10), 10);
    // The repeated read must give the default again without adding a second log line, as the count
    // below checks.
    EXPECT_EQ(SecurePrefs::GetInt("coins", 10), 10);
    EXPECT_FALSE(SecurePrefs::HasKey("coins"));
    EXPECT_EQ(SecurePrefs::GetInt("diamond"), 3) << "other values are unharmed";
    EXPECT_TRUE(PrefsStorage::HadDecipherFailure());
    EXPECT_FALSE(PrefsStorage::KeyFileWasMissing());
    std::vector<std::string> lines = LogLines("\"coins\"");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(GetParam().logged), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("500"), std::string::npos) << "values are never logged";

    // Saving another key must leave the unreadable coins row exactly as it was.
    SecurePrefs::SetInt("diamond", 4);
    PrefsStorage::SaveAll();
    PrefsStorage::Close();
    EXPECT_EQ(Raw("value", "coins"), tampered) << "kept until the game writes coins again";

    ASSERT_TRUE(Open());
    // The scope is still on here, so 11 is saved enciphered and replaces the tampered row; the
    // next opening then reads it without a failure.
    SecurePrefs::SetInt("coins", 11);
    SecurePrefs::Save();
    Reopen(false);
    EXPECT_EQ(SecurePrefs::GetInt("coins", 10), 11);
    EXPECT_FALSE(PrefsStorage::HadDecipherFailure());
}

// In the first case substr counts from 1, so byte 31 is replaced by X'41', or by X'42' if it
// already was X'41', and thus differs whatever it held. The copied value is sound under diamond,
// and the changed type leaves the value bytes alone, so these two show that a value is tied to its
// key and type. The plain 999999 needs no deciphering and is refused for its form, hence the
// different log text.
INSTANTIATE_TEST_SUITE_P(
    Edits, SecurePrefsTamperingTest,
    ::testing::Values(
        Tampering{"OneByteChanged",
                  "UPDATE secure SET value = substr(value, 1, 30) || "
                  "(CASE WHEN substr(value, 31, 1) = X'41' THEN X'42' ELSE X'41' END) || "
                  "substr(value, 32) WHERE key = 'coins'",
                  "failed to decipher"},
        Tampering{"CopiedFromAnotherKey",
                  "UPDATE secure SET value = (SELECT value FROM secure WHERE key = 'diamond') "
                  "WHERE key = 'coins'",
                  "failed to decipher"},
        Tampering{"TypeChanged", "UPDATE secure SET type = 3 WHERE key = 'coins'",
                  "failed to decipher"},
        Tampering{"CutShort", "UPDATE secure SET value = substr(value, 1, 20) WHERE key = 'coins'",
                  "failed to decipher"},
        Tampering{"ReplacedByRandomBytes",
                  "UPDATE secure SET value = randomblob(length(value)) WHERE key = 'coins'",
                  "failed to decipher"},
        Tampering{"ReplacedByAPlainValue",
                  "UPDATE secure SET enciphered = 0, value = 999999 WHERE key = 'coins'",
                  "stored unenciphered"}),
    [](const ::testing::TestParamInfo<Tampering>& info) { return info.param.name; });

} // namespace
} // namespace prefs_test
