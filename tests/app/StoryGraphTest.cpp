// `kisah --graph`: a fixture story's flowchart through the real binary, as dot (compared
// with the expected file) and drawn by Graphviz.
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

class StoryGraph : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LetOffWritersLibraryLeaks();
        dir = fs::temp_directory_path() /
              ("kisah-story-graph-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        testing_support::ContentWithoutStories(dir / "content");
        fs::create_directory_symlink(fs::path(KISAH_TEST_DATA_DIR) / "story-graph",
                                     dir / "content" / "stories");
    }
    void TearDown() override { fs::remove_all(dir); }
    KisahRun Graph(const std::string& args) {
        return RunKisah("--graph " + args + " --content '" + (dir / "content").string() + "'", 60);
    }
    fs::path dir;
};

// Every mark and edge kind: the start (bold), a checkpoint, a diamond payment, an ending by
// `end` and by `load`, a choice with a condition, an if with else, a jump; quotes and long
// lines in labels.
TEST_F(StoryGraph, DotIsTheExpectedFlowchart) {
    std::ostringstream expected;
    expected << std::ifstream(fs::path(KISAH_TEST_DATA_DIR) / "story-graph" / "scene1.dot").rdbuf();
    const KisahRun run = Graph("scene1");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, expected.str());
}

TEST_F(StoryGraph, SvgIsDrawnByGraphviz) {
    const KisahRun run = Graph("scene1 --format svg");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.rfind("<?xml", 0), 0u) << run.output.substr(0, 200);
    for (const char* part : {"<svg", "<title>Gate</title>", "<title>IceCream&#45;&gt;Win</title>",
                             "Beli es krim (25 koin)", "</svg>"}) {
        EXPECT_NE(run.output.find(part), std::string::npos) << part;
    }
}

TEST_F(StoryGraph, RefusesAnUnknownStoryOrFormat) {
    const KisahRun story = Graph("scene99");
    EXPECT_EQ(story.code, 2) << story.output;
    EXPECT_NE(story.output.find("kisah --graph: no story \"scene99\""), std::string::npos)
        << story.output;
    EXPECT_EQ(Graph("scene1 --format png").code, 2);
}

} // namespace
