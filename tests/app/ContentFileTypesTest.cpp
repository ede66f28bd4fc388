// Content files that are not what they are named: the start refuses them by name, and reads
// nothing through a link that leads out of the content folder.
#include "support/KisahProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class ContentFileTypesTest : public testing_support::KisahRunTest {
protected:
    // The shipped content, its stories and templates copied so that files can be swapped.
    fs::path Content() {
        const fs::path content = dir / "content";
        fs::create_directories(content);
        for (const auto& entry : fs::directory_iterator(KISAH_CONTENT_DIR)) {
            const fs::path to = content / entry.path().filename();
            if (entry.path().filename() == "stories" || entry.path().filename() == "templates") {
                fs::copy(entry.path(), to, fs::copy_options::recursive);
            } else {
                testing_support::LinkOrCopyContent(entry.path(), to);
            }
        }
        return content;
    }
    testing_support::KisahRun Start(const fs::path& content) {
        return testing_support::RunKisah("--headless --script " + Script("s.scn", "frames 1\n") +
                                             " --content '" + content.string() + "' --data " +
                                             Data(),
                                         20);
    }
};

TEST_F(ContentFileTypesTest, AFifoStoryIsRefusedByNameNotTakenForMissing) {
    const fs::path content = Content();
    fs::remove(content / "stories" / "scene1.json");
    ASSERT_EQ(::mkfifo((content / "stories" / "scene1.json").c_str(), 0600), 0);
    const auto run = Start(content);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("content/stories/scene1.json: is not a regular file (a FIFO)"),
              std::string::npos)
        << run.output;
}

TEST_F(ContentFileTypesTest, ALinkOutOfTheContentFolderIsRefusedWithoutReadingIt) {
    const fs::path content = Content();
    fs::create_symlink("/etc/passwd", content / "templates" / "passwd.json");
    const auto run = Start(content);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("content/templates/passwd.json: is a symbolic link to a file "
                              "outside the content folder; it is not read"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("root:"), std::string::npos) << "nothing of the file is shown";
    // A link that stays inside the folder is content like any other file.
    fs::remove(content / "templates" / "passwd.json");
    fs::rename(content / "stories" / "scene2.json", content / "scene2.json");
    fs::create_symlink("../scene2.json", content / "stories" / "scene2.json");
    EXPECT_EQ(Start(content).code, 0);
}

} // namespace
