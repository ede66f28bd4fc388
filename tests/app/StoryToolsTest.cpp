// `kisah --check` and `kisah --playtest` on fixture stories, through the real binary: the
// shipped content with the stories of a fixture folder in place of its own.
#include "support/KisahProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using RunResult = testing_support::KisahRun;
using testing_support::RunKisah;

// Holds a private content folder for one test, named after the process id and the test so that
// test processes running side by side do not meet in it. SetUp leaves the folder without stories;
// a test that passes --content links its own in, through With or by hand.
class StoryTools : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kisah-story-tools-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind under the same name would still hold its stories link, and making
        // the link again would throw.
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        testing_support::ContentWithoutStories(dir / "content");
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the fixture folder
    // behind stories stays whole.
    void TearDown() override { fs::remove_all(dir); }
    // The content folder with the fixture's stories.
    std::string With(const std::string& fixture) {
        // Callable once per test: the link's name is then taken and a second call throws. A test
        // with two runs keeps the returned string.
        fs::create_directory_symlink(fs::path(KISAH_TEST_DATA_DIR) / fixture,
                                     dir / "content" / "stories");
        // Quoted because RunKisah takes one command string: a temporary path with a space in it
        // has to stay one argument.
        return "'" + (dir / "content").string() + "'";
    }
    fs::path dir;
};

// Probable mistakes end the run with code 1; the errors further down, which would stop the start,
// end it with 2.
TEST_F(StoryTools, CheckWarnsOfEachKindOfProbableMistake) {
    const RunResult run = RunKisah("--check --content " + With("story-lint"));
    EXPECT_EQ(run.code, 1) << run.output;
    for (const char* expected : {
             "warning: content/stories/scene1.json: /blocks/Orphan: block \"Orphan\" is never "
             "reached from \"Opening\"",
             "warning: content/stories/scene1.json: /blocks/Stuck: block \"Stuck\" ends without "
             "end, load or jump",
             "warning: content/stories/scene1.json: /blocks/Never/0/menu: no choice of this menu "
             "can ever be enabled",
             "warning: content/stories/scene1.json: /variables/unused: variable \"unused\" is set "
             "but never read",
             "warning: content/stories/scene1.json: /blocks/Opening/0/say: \"Hanya bahasa "
             "Indonesia.\" has no English form",
         }) {
        // Looked up one by one, so the order of the warnings is free and further warnings do no
        // harm.
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    }
    // Counted up and then branched on: read. A block ending in if/else or a menu: no dead end.
    EXPECT_EQ(run.output.find("\"score\" is set"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("block \"Ask\" ends"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("block \"Never\" ends"), std::string::npos) << run.output;
}

// The counts are matched as ranges just above the limits, from 5 for a panel of 4 lines and from 3
// for a button of 2, so a small change in measured widths does not break the test.
TEST_F(StoryTools, CheckMeasuresLinesAndChoicesAgainstTheStoryScreen) {
    const RunResult run = RunKisah("--check --content " + With("story-measure"));
    EXPECT_EQ(run.code, 1) << run.output;
    // The say panel's line and the choice button's label of story/StoryScene, at their sizes.
    EXPECT_TRUE(std::regex_search(
        run.output, std::regex("warning: content/stories/scene1.json: /blocks/Opening/0/say/en: "
                               "takes [5-9] lines; the say panel shows 4 \\(34 px in 604x174\\)")))
        << run.output;
    EXPECT_TRUE(std::regex_search(
        run.output,
        std::regex("warning: content/stories/scene1.json: /blocks/Opening/1/menu/0/text/id: takes "
                   "[3-9] lines; its button shows 2 \\(29 px in 576x88\\)")))
        << run.output;
    // Four lines in the window's font but five in the estimate headless runs page by: it
    // would show on two pages there, so it does not fit.
    EXPECT_TRUE(std::regex_search(
        run.output, std::regex("warning: content/stories/scene1.json: /blocks/Win/0/say/en: "
                               "takes 5 lines( in headless runs)?; the say panel shows 4")))
        << run.output;
    // Text that fits must stay unreported: no say line in Indonesian and no second choice of a
    // menu may appear.
    EXPECT_EQ(run.output.find("/say/id"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("/menu/1/text"), std::string::npos) << run.output;
}

// Runs without --content, so both scenes must exist in the content the binary uses by itself; the
// fixture's folder plays no part.
TEST_F(StoryTools, StatsNamesEachStoryWithATotalAndRefusesAnUnknownOne) {
    const RunResult table = RunKisah("--stats scene1 scene_zevan");
    EXPECT_EQ(table.code, 0) << table.output;
    // The leading newline ties the name to the start of a row, and the spaces after it keep a
    // longer name such as scene10 from matching.
    EXPECT_TRUE(std::regex_search(table.output, std::regex("\\nscene1 +[0-9]+ ")));
    EXPECT_TRUE(std::regex_search(table.output, std::regex("\\nscene_zevan +[0-9]+ ")));
    EXPECT_TRUE(std::regex_search(table.output, std::regex("\\ntotal +[0-9]+ ")));
    const RunResult json = RunKisah("--stats scene1 --json");
    EXPECT_EQ(json.code, 0) << json.output;
    EXPECT_NE(json.output.find("\"story\": \"scene1\""), std::string::npos) << json.output;
    // One known name beside the unknown one: a single wrong name is enough for code 2.
    const RunResult unknown = RunKisah("--stats scene1 nowhere");
    EXPECT_EQ(unknown.code, 2) << unknown.output;
    EXPECT_NE(unknown.output.find("no story \"nowhere\""), std::string::npos) << unknown.output;
}

// Plants two errors in one block, at steps 0 and 1, and expects both in the output, so the check
// has to go on after the first.
TEST_F(StoryTools, CheckFailsOnAStoryThatWouldStopTheStart) {
    fs::create_directories(dir / "bad");
    std::FILE* f = std::fopen((dir / "bad" / "scene1.json").c_str(), "w");
    std::fputs(R"({"start": "A", "blocks": {"A": [{"load": "nowhere"}, {"jump": "B"}]}})", f);
    // Closed before the run, since until then the text may sit in the stream's buffer where the
    // child process cannot see it.
    std::fclose(f);
    fs::create_directory_symlink(dir / "bad", dir / "content" / "stories");
    const RunResult run = RunKisah("--check --content '" + (dir / "content").string() + "'");
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("error: content/stories/scene1.json: /blocks/A/0/load: scene "
                              "\"nowhere\" is not in the build list"),
              std::string::npos)
        << run.output;
    EXPECT_NE(
        run.output.find("error: content/stories/scene1.json: /blocks/A/1/jump: no block \"B\""),
        std::string::npos)
        << run.output;
}

// Plays 60 times from seed 100, takes the seed out of the reported error and plays that one alone,
// which has to give the same error text again.
TEST_F(StoryTools, PlaytestFindsThePlantedFaultsAndTheirSeedReplaysThem) {
    const std::string content = With("story-playtest");
    const RunResult run = RunKisah("--playtest 60 --seed 100 --content " + content);
    EXPECT_EQ(run.code, 1) << run.output;
    // The newline right after the name means that Forgotten ends the list: no other block may
    // follow it as unreached.
    EXPECT_NE(run.output.find("never reached: Forgotten\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ending load gameSuccess (block Win)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("ending load gameOver (block Lose)"), std::string::npos)
        << run.output;
    // The match keeps iterators into run.output, which must therefore stay alive and unchanged
    // while its groups are read: group 1 is the seed, group 2 the message.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(
        run.output, found,
        std::regex(R"(error \(seed (\d+)\): (.*block "Library" ends without.*))")))
        << run.output;
    const std::string seed = found[1];

    const RunResult replay = RunKisah("--playtest 1 --seed " + seed + " --content " + content);
    EXPECT_NE(replay.output.find("error (seed " + seed + "): " + found[2].str()), std::string::npos)
        << replay.output;
    // A single play has a single ending, hence the count of 1.
    EXPECT_NE(replay.output.find("ending end (block Library): 1"), std::string::npos)
        << replay.output;
}

} // namespace
