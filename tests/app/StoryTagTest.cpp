// `kisah --tag` and the line-id warnings of `kisah --check`, through the real binary on a
// copy of a fixture story.
#include "support/KisahProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using testing_support::KisahRun;
using testing_support::RunKisah;

// Binary mode keeps line endings as they are, so comparisons are byte for byte. A file that cannot
// be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

// Works on a real copy of the story in a real folder, not on a link to the test data, because
// tagging rewrites the story in place and would otherwise change the fixture for later runs.
class StoryTag : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LetOffWritersLibraryLeaks();
        dir = fs::temp_directory_path() /
              ("kisah-story-tag-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "content" / "stories");
        testing_support::ContentWithoutStories(dir / "content");
        fs::copy_file(fs::path(KISAH_TEST_DATA_DIR) / "story-tag" / "scene1.json", Story());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Story() const { return dir / "content" / "stories" / "scene1.json"; }
    KisahRun Kisah(const std::string& args) {
        return RunKisah(args + " --content '" + (dir / "content").string() + "'", 60);
    }
    fs::path dir;
};

// Every text without an id gets one, as plain strings and objects, with the file's layout
// kept and the id it had left alone; a second run finds nothing to do; the game reads the
// tagged story.
TEST_F(StoryTag, WritesTheMissingIdsOnceAndKeepsTheLayout) {
    const KisahRun run = Kisah("--tag");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("4 line ids written into 1 stories"), std::string::npos)
        << run.output;
    const std::string tagged = ReadFile(Story());
    // The ids are compared as well as the layout, so the same story must be given the same ids on
    // each run.
    EXPECT_EQ(tagged, ReadFile(fs::path(KISAH_TEST_DATA_DIR) / "story-tag" / "scene1.tagged.json"));

    const KisahRun again = Kisah("--tag");
    EXPECT_NE(again.output.find("0 line ids written into 0 stories"), std::string::npos)
        << again.output;
    // The count alone would not show a file rewritten with other bytes, so the contents are
    // compared too.
    EXPECT_EQ(ReadFile(Story()), tagged);
    EXPECT_EQ(Kisah("--graph scene1").code, 0);
    const KisahRun check = Kisah("--check");
    // Both warnings, for a missing and for a duplicate id, contain "line id", so its absence rules
    // out either.
    EXPECT_EQ(check.output.find("line id"), std::string::npos) << check.output;
}

// After tagging, translations go by the ids; a PO file written before still imports.
TEST_F(StoryTag, TranslationsFollowTheIds) {
    const std::string po = "'" + (dir / "po").string() + "'";
    // The order matters: this export comes before the tagging, so the PO file knows the texts by
    // their places in the story and not by the new ids.
    ASSERT_EQ(Kisah("--export-texts " + po).code, 0);
    const fs::path file = dir / "po" / "scene1.po";
    std::string before = ReadFile(file);
    before.replace(before.find("msgstr \"Again.\""), 16, "msgstr \"Once more.\"");
    std::ofstream(file, std::ios::binary) << before;
    ASSERT_EQ(Kisah("--tag").code, 0);

    const KisahRun imported = Kisah("--import-texts " + po);
    EXPECT_EQ(imported.code, 0) << imported.output;
    // The translation must land beside the id that tagging gave the same text, without replacing
    // that id.
    EXPECT_NE(ReadFile(Story()).find("\"en\": \"Once more.\", \"key\": \"t0409558c\""),
              std::string::npos)
        << ReadFile(Story());
    // A fresh export now carries the id as its msgctxt, together with the translation just
    // imported.
    ASSERT_EQ(Kisah("--export-texts " + po).code, 0);
    EXPECT_NE(ReadFile(file).find("msgctxt \"t0409558c\"\nmsgid \"Lagi.\"\nmsgstr \"Once more.\""),
              std::string::npos)
        << ReadFile(file);
}

TEST_F(StoryTag, CheckWarnsOfMissingAndDuplicateIds) {
    // The story is still as the fixture left it, so its first text has no id.
    const KisahRun untagged = Kisah("--check");
    EXPECT_NE(untagged.output.find("warning: content/stories/scene1.json: /blocks/Opening/0/say: "
                                   "the text has no line id (kisah --tag gives it one)"),
              std::string::npos)
        << untagged.output;

    std::string text = ReadFile(fs::path(KISAH_TEST_DATA_DIR) / "story-tag" / "scene1.tagged.json");
    // Renames one generated id to "greeting", which another text already has. Only the first
    // occurrence changes, and 9 is the length of the old id: a "t" and eight hex digits.
    text.replace(text.find("t1781ff8b"), 9, "greeting");
    // Overwrites the test's copy; the tagged file in the test data stays as it was.
    std::ofstream(Story(), std::ios::binary) << text;
    const KisahRun duplicate = Kisah("--check");
    // The warning stands at the later of the two texts and names the earlier one, so both places
    // can be found from one line.
    EXPECT_NE(
        duplicate.output.find(
            "warning: content/stories/scene1.json: /blocks/Opening/3/menu/0/text: the line id "
            "\"greeting\" is given to /blocks/Opening/1/say too"),
        std::string::npos)
        << duplicate.output;
}

} // namespace
