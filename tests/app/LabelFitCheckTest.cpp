// `kisah --check` measures every keyed label in both languages against its rectangle and the
// plate it sits on, and names the file, the object and the key of each that does not fit.
#include "support/KisahProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class LabelFitCheckTest : public testing_support::KisahRunTest {
protected:
    // The shipped content with the English table replaced by `change` of it.
    fs::path ContentWith(const std::string& key, const std::string& english) {
        const fs::path content = dir / "content";
        fs::create_directories(content / "streaming");
        for (const auto& entry : fs::directory_iterator(KISAH_CONTENT_DIR)) {
            if (entry.path().filename() != "streaming") {
                testing_support::LinkOrCopyContent(entry.path(), content / entry.path().filename());
            }
        }
        fs::copy(fs::path(KISAH_CONTENT_DIR) / "streaming" / "localizedText_id.json",
                 content / "streaming" / "localizedText_id.json");
        std::ifstream in(fs::path(KISAH_CONTENT_DIR) / "streaming" / "localizedText_en.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string table = text.str();
        const std::string entry = "\"key\": \"" + key + "\",\n   \"value\": \"";
        const std::size_t at = table.find(entry);
        EXPECT_NE(at, std::string::npos) << key;
        const std::size_t from = at + entry.size();
        table.replace(from, table.find('"', from) - from, english);
        std::ofstream(content / "streaming" / "localizedText_en.json") << table;
        return content;
    }
};

TEST_F(LabelFitCheckTest, TheShippedLabelsFitInBothLanguages) {
    const auto check = testing_support::RunKisah("--check", 120);
    for (const char* problem : {"of the sides of its plate", "of the top or bottom of its plate",
                                "lines; its label holds", "wide; its label is"}) {
        EXPECT_EQ(check.output.find(problem), std::string::npos) << check.output;
    }
}

TEST_F(LabelFitCheckTest, ATextTooLongForItsPlateOrItsLabelIsNamedWithItsFileObjectAndKey) {
    struct Case {
        const char* key;
        const char* english;
        const char* expected;
    };
    for (const Case& c : {
             // A dialog's button: a word or two more and it reaches the button's edges.
             Case{"quit_no", "Keep on playing",
                  "content/templates/dialogs/QuitGame.json: QuitGame/Panel/NoButton/Label: "
                  "\"quit_no\" in English (\"Keep on playing\") comes within"},
             // A title a copy of the map header sets: the scene and the path through the copy.
             Case{"map_title", "Choose one of the episodes of the story to play now",
                  "content/scenes/selectEpisode.json: Canvas/Header/TitlePanel/Title: "
                  "\"map_title\" in English (\"Choose one of the episodes of the story to play "
                  "now\") takes 3 lines; its label holds 2"},
         }) {
        SCOPED_TRACE(c.key);
        const fs::path content = ContentWith(c.key, c.english);
        const auto check =
            testing_support::RunKisah("--check --content '" + content.string() + "'", 120);
        EXPECT_EQ(check.code, 1) << check.output;
        EXPECT_NE(check.output.find(c.expected), std::string::npos) << check.output;
        EXPECT_EQ(check.output.find("in Indonesian (\"Pilih Episode\")"), std::string::npos)
            << "the Indonesian label still fits";
        fs::remove_all(content);
    }
}

} // namespace
