// Which lines were read: by line id once a line has one, by block and text before, and a
// mark of either kind counts.
#include "game/episodes/StoryReadLines.h"

#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using game::StoryReadLines;
using services::PrefsStorage;

class StoryReadLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kisah-read-lines-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ASSERT_TRUE(PrefsStorage::Open({.dataDir = dir, .keyHex = std::string(64, 'a')}));
    }
    void TearDown() override {
        PrefsStorage::Close(false);
        fs::remove_all(dir);
    }
    // The record as a later run reads it.
    StoryReadLines Reloaded() {
        StoryReadLines lines;
        lines.Load("scene1");
        return lines;
    }
    fs::path dir;
};

TEST_F(StoryReadLinesTest, AnIdKeepsALineReadWhenItsWordsChange) {
    StoryReadLines lines;
    lines.Load("scene1");
    lines.MarkRead("Opening", "Halo, Rnii!", "t0001");
    lines.MarkRead("Opening", "Tanpa id.", "");
    const StoryReadLines later = Reloaded();
    EXPECT_TRUE(later.IsRead("Opening", "Halo, Rini!", "t0001")); // the typo fixed
    EXPECT_FALSE(later.IsRead("Opening", "Halo, Rini!", "t0002"));
    EXPECT_TRUE(later.IsRead("Opening", "Tanpa id.", ""));
    EXPECT_FALSE(later.IsRead("Opening", "Tanpa id!", "")); // no id: an edit forgets it
}

// Marks made before the story was tagged still count while the text is what it was.
TEST_F(StoryReadLinesTest, AnOldTextMarkCountsForATaggedLineWithTheSameText) {
    StoryReadLines before;
    before.Load("scene1");
    before.MarkRead("Opening", "Halo.", "");
    StoryReadLines after = Reloaded();
    EXPECT_TRUE(after.IsRead("Opening", "Halo.", "t0001"));
    EXPECT_FALSE(after.IsRead("Opening", "Halo lagi.", "t0001"));
    after.MarkRead("Opening", "Halo.", "t0001"); // read again: now by its id
    EXPECT_TRUE(Reloaded().IsRead("Opening", "Halo lagi.", "t0001"));
    EXPECT_EQ(services::PlainPrefs::GetString("readLines_scene1").size(), 16u);
}

} // namespace
