// The story scenes played headless by scenario scripts (tests/data/story-scenarios/*.scn) on
// the shipped content with the fixture stories of tests/data/stories, so that the scripts do
// not change when the episodes are rewritten.
#include "support/KisahProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The parameter is a script's file name without ".scn"; it also becomes part of the scratch
// folder's name and of the test's name.
class StoryScenes : public ::testing::TestWithParam<std::string> {};

TEST_P(StoryScenes, PlayAsScripted) {
    const fs::path dir = fs::temp_directory_path() /
                         ("kisah-story-scenes-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::remove_all(dir);
    fs::create_directories(dir / "content");
    testing_support::ContentWithoutStories(dir / "content");
    // A link is enough because the stories are only played here. Nothing may stand at "stories"
    // yet, or making the link throws.
    fs::create_directory_symlink(fs::path(KISAH_TEST_DATA_DIR) / "stories",
                                 dir / "content" / "stories");
    const fs::path script =
        fs::path(KISAH_TEST_DATA_DIR) / "story-scenarios" / (GetParam() + ".scn");
    const testing_support::KisahRun run = testing_support::RunKisah(
        "--headless --script '" + script.string() + "' --content '" + (dir / "content").string() +
        "' --data '" + (dir / "data").string() + "'");
    // Cleans up before the check; the exit code and output are already held in the result.
    fs::remove_all(dir);
    EXPECT_EQ(run.code, 0) << run.output;
}

// Called while the tests are being registered, so a new .scn file becomes a test without a change
// here.
std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    for (const auto& entry :
         fs::directory_iterator(fs::path(KISAH_TEST_DATA_DIR) / "story-scenarios")) {
        if (entry.path().extension() == ".scn") {
            names.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest allows only letters, digits and underscores in these names, which therefore limits
// the script file names.
INSTANTIATE_TEST_SUITE_P(Scripts, StoryScenes, ::testing::ValuesIn(Scripts()),
                         [](const auto& info) { return info.param; });

} // namespace
