// The translators' round trip (`kisah --export-texts` / `--import-texts`) through the real
// binary, on copies of the story files: the shipped stories, and a fixture with every form a
// text takes.
#include "support/KisahProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using testing_support::KisahRun;
using testing_support::RunKisah;

std::string ReadFile(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Replaces the one `from` in `text`; fails the test when it is not there exactly once.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class StoryTexts : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LetOffWritersLibraryLeaks();
        dir = fs::temp_directory_path() /
              ("kisah-story-texts-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "content" / "stories");
        testing_support::ContentWithoutStories(dir / "content");
    }
    void TearDown() override { fs::remove_all(dir); }

    KisahRun Texts(const char* command) {
        return RunKisah(std::string(command) + " '" + (dir / "po").string() + "' --content '" +
                            (dir / "content").string() + "'",
                        120);
    }
    std::map<std::string, std::string> Stories() {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir / "content" / "stories")) {
            files[entry.path().filename().string()] = ReadFile(entry.path());
        }
        return files;
    }
    void UseFixture() {
        fs::copy_file(fs::path(KISAH_TEST_DATA_DIR) / "story-texts" / "scene1.json",
                      dir / "content" / "stories" / "scene1.json");
    }
    fs::path dir;
};

TEST_F(StoryTexts, RoundTripOverTheShippedStoriesChangesNoByte) {
    for (const auto& entry : fs::directory_iterator(fs::path(KISAH_CONTENT_DIR) / "stories")) {
        fs::copy_file(entry.path(), dir / "content" / "stories" / entry.path().filename());
    }
    const auto before = Stories();
    const KisahRun exported = Texts("--export-texts");
    ASSERT_EQ(exported.code, 0) << exported.output;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "po"), fs::directory_iterator()),
              static_cast<long>(before.size()));
    const KisahRun imported = Texts("--import-texts");
    EXPECT_EQ(imported.code, 0) << imported.output;
    EXPECT_NE(imported.output.find("0 English texts changed in 0 stories"), std::string::npos)
        << imported.output;
    EXPECT_EQ(Stories(), before);
}

// Translations land in every form a text takes (a plain string becomes a text object, an
// object gains "en" or has it replaced), and nothing else of the file moves; a fuzzy
// translation is the translator's guess and stays out.
TEST_F(StoryTexts, ImportWritesTheChangedEnglishFormsOnly) {
    UseFixture();
    ASSERT_EQ(Texts("--export-texts").code, 0);
    std::string po = ReadFile(dir / "po" / "scene1.po");
    EXPECT_NE(po.find("#. block: Opening\n#. speaker: Rini\n#: stories/scene1.json:6\n"
                      "msgctxt \"/blocks/Opening/0/say\"\nmsgid \"Halo.\"\nmsgstr \"\"\n"),
              std::string::npos)
        << po;
    po = Replaced(po, "msgid \"Halo.\"\nmsgstr \"\"", "msgid \"Halo.\"\nmsgstr \"Hello.\"");
    po = Replaced(po, "msgstr \"\"\n\n#. block: Opening\n#. speaker: Sari",
                  "msgstr \"No \\\"translation\\\" yet.\\nTwo lines.\"\n\n#. block: "
                  "Opening\n#. speaker: Sari");
    po = Replaced(po, "msgstr \"Done.\"", "msgstr \"Finished.\"");
    po = Replaced(po, "msgstr \"Stay\"", "msgstr \"Stay here\"");
    po = Replaced(po, "#: stories/scene1.json:11\n", "#: stories/scene1.json:11\n#, fuzzy\n");
    po = Replaced(po, "msgid \"Pergi\"\nmsgstr \"\"", "msgid \"Pergi\"\nmsgstr \"Go\"");
    WriteFile(dir / "po" / "scene1.po", po);

    const KisahRun run = Texts("--import-texts");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("4 English texts changed in 1 stories"), std::string::npos)
        << run.output;
    EXPECT_EQ(ReadFile(dir / "content" / "stories" / "scene1.json"),
              ReadFile(fs::path(KISAH_TEST_DATA_DIR) / "story-texts" / "scene1.imported.json"));
    // The game reads the story it wrote.
    const KisahRun graph =
        RunKisah("--graph scene1 --content '" + (dir / "content").string() + "'", 60);
    EXPECT_EQ(graph.code, 0) << graph.output;
}

// A bad PO file is refused with its file and line, and then no story file changes, not even
// for the good translations beside the fault.
TEST_F(StoryTexts, ABadPoFileIsRefusedWhole) {
    UseFixture();
    ASSERT_EQ(Texts("--export-texts").code, 0);
    const std::string exported = ReadFile(dir / "po" / "scene1.po");
    const std::string good =
        Replaced(exported, "msgid \"Halo.\"\nmsgstr \"\"", "msgid \"Halo.\"\nmsgstr \"Hello.\"");
    const struct {
        const char* name;
        std::string from;
        std::string to;
        std::string message;
    } cases[] = {
        {"broken string", "msgstr \"Done.\"", "msgstr \"Done.",
         "scene1.po:29: end-of-line within string"},
        {"unknown id", "msgctxt \"/blocks/Opening/2/say\"", "msgctxt \"/blocks/Gone/0/say\"",
         "scene1.po:26: no text \"/blocks/Gone/0/say\" in content/stories/scene1.json"},
        {"changed Indonesian", "msgid \"Sudah.\"", "msgid \"Sudah lama.\"",
         "scene1.po:26: \"/blocks/Opening/2/say\" reads \"Sudah.\" in "
         "content/stories/scene1.json, not \"Sudah lama.\""},
        {"twice", "msgctxt \"/blocks/Opening/2/say\"\nmsgid \"Sudah.\"",
         "msgctxt \"/blocks/Opening/0/say\"\nmsgid \"Halo.\"",
         "scene1.po:27: duplicate message definition"},
    };
    const std::string story = ReadFile(dir / "content" / "stories" / "scene1.json");
    for (const auto& c : cases) {
        WriteFile(dir / "po" / "scene1.po", Replaced(good, c.from, c.to));
        const KisahRun run = Texts("--import-texts");
        EXPECT_EQ(run.code, 2) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find("refused; no story file was changed"), std::string::npos)
            << run.output;
        EXPECT_EQ(ReadFile(dir / "content" / "stories" / "scene1.json"), story) << c.name;
    }
    // A file for a story the content lacks stops the good one beside it too.
    WriteFile(dir / "po" / "scene1.po", good);
    WriteFile(dir / "po" / "scene9.po", exported);
    const KisahRun run = Texts("--import-texts");
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("scene9.po: there is no story scene9"), std::string::npos)
        << run.output;
    EXPECT_EQ(ReadFile(dir / "content" / "stories" / "scene1.json"), story);
}

} // namespace
