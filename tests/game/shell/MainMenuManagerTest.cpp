// The main menu's start step: the story's jump block cleared and saved, and the check of the
// saved state that withholds the start control only on evidence of tampering.
#include "game/shell/MainMenuManager.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

using game::MainMenuManager;
using services::PlainPrefs;
using services::PrefsStorage;
using services::SecurePrefs;
using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// Each test seeds the preference store, boots a one-scene menu, runs one frame and then reads the
// stored keys or the Play button and the Warning text. PrefsStorage is static state shared by the
// whole process, so a store opened by a helper is closed again in SaveCoins or TearDown. It has to
// be open before StartMenu, because the menu's start step reads and writes it.
const std::string keyA(64, 'a');
const std::string keyB(64, 'b');

class MainMenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Warning starts inactive with the text "old", so a test can see that the text was
        // rewritten even where the object stays hidden.
        world.Scene("mainMenu", R"({"objects": [
          {"name": "Controller", "components": [{"type": "MainMenuManager", "btnPlayMainmenu": "Play", "hackerWarningText": "Warning"}]},
          {"name": "Play", "components": [{"type": "Button"}]},
          {"name": "Warning", "active": false, "components": [{"type": "Text", "text": "old"}]}]})");
        // SQLite creates a missing database file but not a missing directory, so this comes before
        // any open.
        std::filesystem::create_directories(world.DataDir());
    }
    // Runs before the fixture's members are destroyed, so the store closes while the world that
    // names its directory still exists.
    void TearDown() override { PrefsStorage::Close(); }

    // Without a key the store works from the prefs.key file in the data directory. A failed
    // assertion returns only from this helper; the calling test runs on.
    void Open(std::optional<std::string> key) {
        services::PrefsOptions options;
        options.dataDir = world.DataDir();
        options.keyHex = std::move(key);
        ASSERT_TRUE(PrefsStorage::Open(options));
    }
    void SaveCoins(std::optional<std::string> key) {
        Open(std::move(key));
        // The scope object lasts to the end of the function, so both the write and the save run
        // under encryption.
        SecurePrefs::EncryptScope encrypt(true);
        SecurePrefs::SetInt("coins", 50);
        SecurePrefs::Save();
        // Closing makes the caller's next Open read the value back from disk.
        PrefsStorage::Close();
    }
    void StartMenu() {
        world.Boot();
        world.Frames(1);
    }
    engine::Button& Play() {
        return *world.GetEngine().FindObject("Play")->GetComponent<engine::Button>();
    }
    engine::Object& Warning() { return *world.GetEngine().FindObject("Warning"); }
    std::string WarningText() { return Warning().GetComponent<engine::Text>()->text; }

    TestWorld world;
};

} // namespace

TEST_F(MainMenuManagerTest, EnteringTheMenuClearsTheJumpBlockAndSavesIt) {
    Open(keyA);
    PlainPrefs::SetString("SkipIntroBlock", "blockA");
    PlainPrefs::SetString("SkipIntroBlock3", "blockB");
    StartMenu();
    // The default "absent" would come back if the key had been removed, so this tells a cleared
    // key from a deleted one.
    EXPECT_EQ(PlainPrefs::GetString("SkipIntroBlock", "absent"), "");
    EXPECT_EQ(PlainPrefs::GetString("SkipIntroBlock3"), "blockB")
        << "the per-episode key is another key";
    // The test never saves, so an empty write queue means the menu did.
    EXPECT_FALSE(PrefsStorage::HasPendingWrites());
}

TEST_F(MainMenuManagerTest, ACleanSaveKeepsTheStartControlAndShowsNoWarning) {
    SaveCoins(keyA);
    Open(keyA);
    StartMenu();
    EXPECT_TRUE(Play().interactable);
    EXPECT_FALSE(Warning().ActiveSelf());
    EXPECT_EQ(WarningText(), "");
}

TEST_F(MainMenuManagerTest, AValueThatFailsToDecipherWithholdsTheStartControl) {
    QuietLog quiet;
    SaveCoins(keyA);
    // One byte of the sealed balance changed behind the game's back.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((world.DataDir() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // SQL's substr counts from 1: bytes 1 to 30 and 32 onward are kept and byte 31 is swapped. The
    // CASE guarantees a real change: 00 becomes 01, anything else becomes 00.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE secure SET value = substr(value, 1, 30) || CASE WHEN "
                           "substr(value, 31, 1) = X'00' THEN X'01' ELSE X'00' END || "
                           "substr(value, 32) WHERE key = 'coins'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Open(keyA);
    // The failure is already known once the store has opened, before the menu looks at it.
    ASSERT_TRUE(PrefsStorage::HadDecipherFailure());
    StartMenu();
    EXPECT_FALSE(Play().interactable);
    EXPECT_TRUE(Warning().ActiveSelf());
    EXPECT_EQ(WarningText(), MainMenuManager::tamperedWarning.indonesian);
}

TEST_F(MainMenuManagerTest, ALostKeyFileOnlyWarns) {
    QuietLog quiet;
    SaveCoins(std::nullopt);
    // The saved coins can no longer be deciphered, yet this must count as a lost key, not as
    // tampering, so Play stays usable.
    std::filesystem::remove(world.DataDir() / "prefs.key");
    Open(std::nullopt);
    ASSERT_TRUE(PrefsStorage::KeyFileWasMissing());
    StartMenu();
    EXPECT_TRUE(Play().interactable);
    EXPECT_TRUE(Warning().ActiveSelf());
    EXPECT_EQ(WarningText(), MainMenuManager::lostKeyWarning.indonesian);
}
