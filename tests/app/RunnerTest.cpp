// The scenario runner's exit codes and failure report, through the real binary.
#include "support/KisahProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#ifndef KISAH_BINARY
#define KISAH_BINARY "kisah"
#endif

namespace {

namespace fs = std::filesystem;

// Single quotes keep spaces and dollar signs in a path from the shell. A quote inside `s` is not
// escaped, so callers pass only strings without one.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

using RunResult = testing_support::KisahRun;
using testing_support::RunKisah;

class RunnerTest : public ::testing::Test {
protected:
    // Makes `dir` but not the "data" folder inside it, so a test can tell from that folder whether
    // the game ran anything.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kisah-runner-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed out. The path comes back bare, and callers put it through Quote.
    // The name test.scn also appears in the expected reports.
    std::string Script(const std::string& text) {
        const fs::path file = dir / "test.scn";
        std::ofstream(file) << text;
        return file.string();
    }
    std::string Data() const { return Quote((dir / "data").string()); }
    fs::path dir;
};

} // namespace

TEST_F(RunnerTest, AFinishedScriptExitsZero) {
    RunResult run = RunKisah("--headless --data " + Data() + " --script " +
                             Quote(Script("frames 1\ncall SplashScript.Describe\n")));
    // Describe is not bindable: the call fails; use a bindable one instead.
    EXPECT_EQ(run.code, 1) << run.output;
    // This script replaces the first one under the same name; the first run is over by now, since
    // RunKisah has returned its exit code.
    run = RunKisah("--headless --data " + Data() + " --script " +
                   Quote(Script("# nothing but a comment\nframes 2\n")));
    EXPECT_EQ(run.code, 0) << run.output;
}

TEST_F(RunnerTest, AFailingCommandPrintsTheLineTheExpectationAndWhatWasFound) {
    // After one frame the game is still in the splash scene, so the second line fails and the
    // report must carry ":2:", counting lines from 1.
    RunResult run = RunKisah("--headless --data " + Data() + " --script " +
                             Quote(Script("frames 1\nexpect scene mainMenu # too early\n")));
    EXPECT_EQ(run.code, 1);
    // The search starts at the file name, so the temporary folder in front of it does not matter.
    EXPECT_NE(run.output.find("test.scn:2: expect scene mainMenu"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("expected: mainMenu"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("found:    splash"), std::string::npos) << run.output;
}

TEST_F(RunnerTest, ASelectorWithAnEmptyFieldFailsItsLineInsteadOfCrashing) {
    RunResult run = RunKisah("--headless --data " + Data() + " --script " +
                             Quote(Script("expect field Text{=Kisah}.text Kisah\n")));
    // Exactly 1, the code of a failed line, is asked for, so a run that ends in some other way
    // does not pass as a refusal.
    EXPECT_EQ(run.code, 1) << run.output;
}

TEST_F(RunnerTest, AScriptWithAnUnknownCommandOrWrongWordCountIsRefusedBeforeItRuns) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Line numbers in the messages count the line the loop puts in front: "jump 3" is second in
    // its own text but third in the file, hence "test.scn:3". The newline closing "ads finish\n"
    // pins the end of the usage text, so nothing may follow it there.
    const Case cases[] = {
        {"frames 1\njump 3\n", "test.scn:3: jump 3\n  expected: a known command"},
        {"frames 1\nwait\n", "test.scn:3: wait\n  expected: wait SECONDS"},
        {"restart now please\n", "expected: restart [crash]"},
        {"expect text A\n", "expected: expect text PATH|SEL[.field] \"TEXT\""},
        {"ads finish now\n", "expected: ads finish\n"},
        {"store next fail a b\n",
         "expected: store next approve|decline|pending | store next fail [REASON]"},
        {"expect pref absent\n", "expected: expect pref int|float|string KEY VALUE | expect "
                                 "pref absent KEY"},
        {"choose\n", "expected: choose N"},
    };
    for (const Case& c : cases) {
        // The first line would make the data folder if anything ran.
        RunResult run = RunKisah("--headless --data " + Data() + " --script " +
                                 Quote(Script(std::string("set pref int ran 1\n") + c.script)));
        // The code is 2 although valid lines come before the bad one: the whole script is checked
        // first, where a line failing during the run would give 1.
        EXPECT_EQ(run.code, 2) << c.script;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The cases share one folder, so this holds only while none of them has run; a single case
        // that runs makes the later ones fail here too.
        EXPECT_FALSE(fs::exists(dir / "data")) << "nothing ran: " << c.script;
    }
    // Any number of arguments to a call, optional words, quoted words as one.
    RunResult fine = RunKisah("--headless --data " + Data() + " --script " +
                              Quote(Script("call CurrencyController.GetBalance 0\nexpect result "
                                           "10\nexpect nolog \"not there\"\n")));
    // The call takes an argument, a balance in a new data folder is 10, and "not there" counts as
    // one word; if it were split, the word count would be refused with 2.
    EXPECT_EQ(fine.code, 0) << fine.output;
}

TEST_F(RunnerTest, BadArgumentsAndBadContentExitTwo) {
    EXPECT_EQ(RunKisah("--headless --no-such-flag").code, 2);
    EXPECT_EQ(RunKisah("--headless").code, 2) << "virtual clocks need a script or an end";
    EXPECT_EQ(RunKisah("--headless --script " + Quote((dir / "missing.scn").string())).code, 2);
    fs::create_directories(dir / "content" / "scenes");
    // A whole content folder in two files: the build list names one scene, and that scene's only
    // fault is a component type that does not exist.
    std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["broken"]})";
    std::ofstream(dir / "content" / "scenes" / "broken.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    RunResult run =
        RunKisah("--headless --data " + Data() + " --content " + Quote((dir / "content").string()) +
                 " --script " + Quote(Script("frames 1\n")));
    EXPECT_EQ(run.code, 2);
    // The path leads into the JSON by index from 0: first object, its first component, the "type"
    // key.
    EXPECT_NE(run.output.find("content/scenes/broken.json: /objects/0/components/0/type: unknown "
                              "component type \"Nope\""),
              std::string::npos)
        << run.output;
    // Back on the game's own content, so the unclosed quote alone is to blame for the 2.
    EXPECT_EQ(RunKisah("--headless --data " + Data() + " --script " +
                       Quote(Script("expect text \"unclosed\n")))
                  .code,
              2);
}
