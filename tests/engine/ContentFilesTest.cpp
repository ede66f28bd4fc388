// Walking a content folder: names from the paths walked, types from the walk, and only
// symbolic links resolved; what is not a regular file inside the folder is refused by name.
#include "engine/ContentFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::ContentFiles;

// Builds a small content folder on disk before each test, deletes it afterwards, and checks which
// files a walk of it returns and which it refuses. The tests add links, FIFOs or more files under
// root, then compare the exact names and messages that come back. Find returns the accepted files
// and reports refusals through the caller's problems list, so one walk is judged by both. The
// content folder lies one level below its own temporary directory, which leaves room for a file
// outside content that is still cleaned up.
class ContentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test processes that run at once from deleting each other's
        // folders.
        root = fs::temp_directory_path() / ("kisah-content-files-" + std::to_string(::getpid())) /
               "content";
        fs::remove_all(root.parent_path());
        // Must come before the Put calls: an ofstream does not create missing folders, and its
        // failed open would pass unnoticed here.
        fs::create_directories(root / "stories" / "old.json"); // a folder named like a file
        Put("stories/a.json");
        Put("stories/old.json/b.json");
        Put("elsewhere.json");
        Put("../outside.json");
    }
    void TearDown() override { fs::remove_all(root.parent_path()); }
    void Put(const std::string& name) { std::ofstream(root / name) << "{}"; }
    std::vector<std::string> Names(std::vector<std::string>& problems) {
        std::vector<std::string> names;
        for (const auto& file : ContentFiles::Find(root, root / "stories", {".json"},
                                                   ContentFiles::Depth::Tree, problems)) {
            names.push_back(file.name);
        }
        return names;
    }
    fs::path root;
};

TEST_F(ContentFilesTest, RegularFilesAndLinksInsideAreFoundAndEverythingElseIsRefusedByName) {
    ASSERT_EQ(::mkfifo((root / "stories" / "fifo.json").c_str(), 0600), 0);
    // A relative link target is resolved from the folder that holds the link, so this one reaches
    // content/elsewhere.json, while "../../outside.json" climbs one folder higher and leaves
    // content.
    fs::create_symlink("../elsewhere.json", root / "stories" / "inside.json");
    fs::create_symlink("../../outside.json", root / "stories" / "out.json");
    fs::create_symlink("/etc/passwd", root / "stories" / "passwd.json");
    fs::create_symlink("nothing.json", root / "stories" / "dangling.json");
    fs::create_symlink("../stories", root / "stories" / "loop.json"); // a link to a folder
    ::mkfifo((root / "stories" / "notes.txt").c_str(), 0600);         // not content: not looked at

    std::vector<std::string> problems;
    // The accepted link is listed under its own name, inside.json, not under that of
    // elsewhere.json, to which it leads.
    EXPECT_EQ(Names(problems),
              (std::vector<std::string>{"a.json", "inside.json", "old.json/b.json"}));
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "content/stories/dangling.json: is a symbolic link that leads nowhere",
                  "content/stories/fifo.json: is not a regular file (a FIFO)",
                  "content/stories/loop.json: is not a regular file (a folder)",
                  "content/stories/out.json: is a symbolic link to a file outside the content "
                  "folder; it is not read",
                  "content/stories/passwd.json: is a symbolic link to a file outside the "
                  "content folder; it is not read",
              }));
}

TEST_F(ContentFilesTest, NamesAreComputedFromThePathsAsGiven) {
    // A root given with a trailing slash or through a link names files as the plain one does.
    fs::create_directory_symlink(root, root.parent_path() / "alias");
    for (const fs::path& given : {root, fs::path(root.string() + "/"), root.parent_path() / "alias",
                                  root.parent_path() / "." / "content"}) {
        EXPECT_EQ(ContentFiles::Display(given / "stories" / "a.json", given),
                  given == root.parent_path() / "alias" ? "alias/stories/a.json"
                                                        : "content/stories/a.json")
            << given;
        // Only the last extension is dropped, so the ".json" in the folder name old.json stays.
        EXPECT_EQ(
            ContentFiles::NameBelow(given / "stories" / "old.json" / "b.json", given / "stories"),
            "old.json/b");
        std::vector<std::string> problems;
        // The four spellings lead to the same folder, so the link has to be removed at the end of
        // the round; creating it a second time would throw.
        fs::create_symlink("../elsewhere.json", given / "stories" / "inside.json");
        // Without descending, the walk finds a.json and inside.json, hence 2. The folder old.json
        // is neither counted nor reported as a problem.
        EXPECT_EQ(ContentFiles::Find(given, given / "stories", {".json"},
                                     ContentFiles::Depth::Folder, problems)
                      .size(),
                  2u)
            << given;
        // The streamed message is evaluated only when the assertion fails, so front() is not
        // called on an empty vector.
        EXPECT_TRUE(problems.empty()) << given << ": " << problems.front();
        fs::remove(given / "stories" / "inside.json");
    }
}

TEST_F(ContentFilesTest, FilesComeInPathOrderWithTheirNamesAndOnlyRealExtensionsCount) {
    // Part by part, as paths compare: "a/..." before "a-..." though '-' is below '/'.
    fs::create_directories(root / "stories" / "a");
    Put("stories/a/z.json");
    Put("stories/a-b.json");
    Put("stories/a.b.json");
    Put("stories/.json");      // a hidden file without an extension
    Put("stories/a.json.txt"); // another extension
    std::vector<std::string> problems;
    const auto files =
        ContentFiles::Find(root, root / "stories", {".json"}, ContentFiles::Depth::Tree, problems);
    std::vector<std::string> names;
    std::vector<std::string> shortNames;
    for (const auto& file : files) {
        EXPECT_EQ(file.path, root / "stories" / file.name);
        EXPECT_EQ(ContentFiles::NameOf(file), ContentFiles::NameBelow(file.path, root / "stories"));
        names.push_back(file.name);
        shortNames.push_back(ContentFiles::NameOf(file));
    }
    // Within one folder '-' sorts before '.', which puts a-b.json before a.b.json, and 'b' before
    // 'j' puts a.b.json before a.json.
    EXPECT_EQ(names, (std::vector<std::string>{"a/z.json", "a-b.json", "a.b.json", "a.json",
                                               "old.json/b.json"}));
    EXPECT_EQ(shortNames, (std::vector<std::string>{"a/z", "a-b", "a.b", "a", "old.json/b"}));
    EXPECT_TRUE(problems.empty());
}

TEST_F(ContentFilesTest, AFileTheContentNamesIsCheckedWithoutBeingOpened) {
    ASSERT_EQ(::mkfifo((root / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink("/etc/passwd", root / "passwd.json");
    fs::create_symlink("stories/a.json", root / "inside.json");
    // An empty string means the file is accepted; otherwise the result is the reason, without the
    // file's name in front.
    EXPECT_EQ(ContentFiles::CheckNamed(root, root / "stories" / "a.json"), "");
    EXPECT_EQ(ContentFiles::CheckNamed(root, root / "inside.json"), "");
    EXPECT_EQ(ContentFiles::CheckNamed(root, root / "none.json"), ContentFiles::missing);
    EXPECT_EQ(ContentFiles::CheckNamed(root, root / "fifo.json"), "is not a regular file (a FIFO)");
    EXPECT_EQ(ContentFiles::CheckNamed(root, root / "passwd.json"),
              "is a symbolic link to a file outside the content folder; it is not read");
    // A relative path that climbs out and an absolute path both give an empty result, so callers
    // must test it before dereferencing.
    EXPECT_FALSE(ContentFiles::Below(root, "../outside.json"));
    EXPECT_FALSE(ContentFiles::Below(root, "/etc/passwd"));
    EXPECT_EQ(*ContentFiles::Below(root, "stories/a.json"), root / "stories" / "a.json");
}

} // namespace
