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

// Puts a word in single quotes for the shell that runs the command line, so spaces and other
// special characters in a path stay literal. The word must hold no single quote of its own, as
// that would end the quoting early.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

using RunResult = testing_support::KisahRun;
using testing_support::RunKisah;

// Gives each test a folder of its own for the script, the saved state and, in one test, the
// content. The data folder inside it is named but not created here, so that its absence after a
// run can show that no script line ran.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at once apart, and the test name does so for
        // the tests within one process.
        dir = fs::temp_directory_path() /
              ("kisah-runner-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that ended early may have left a folder under the same name. Removing a path
        // that is not there is no error, so the usual first run passes through here too.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes the scenario and returns its path unquoted. The file is test.scn on each call, so a
    // second script in one test replaces the first, and the expected messages can begin with
    // "test.scn:". The temporary stream closes at the end of its statement, so the text is on disk
    // before the binary starts.
    std::string Script(const std::string& text) {
        const fs::path file = dir / "test.scn";
        std::ofstream(file) << text;
        return file.string();
    }
    // Already quoted, so it goes straight into a command line. Checks on the disk use the plain
    // path, dir / "data".
    std::string Data() const { return Quote((dir / "data").string()); }
    fs::path dir;
};

} // namespace

TEST_F(RunnerTest, AFinishedScriptExitsZero) {
    RunResult run = RunKisah("--headless --data " + Data() + " --script " +
                             Quote(Script("frames 1\ncall SplashScript.Describe\n")));
    // Describe is not bindable: the call fails; use a bindable one instead.
    EXPECT_EQ(run.code, 1) << run.output;
    // Only a comment line and two frames: a script in which no line fails ends with 0. It runs on
    // the same data folder as the failed run above.
    run = RunKisah("--headless --data " + Data() + " --script " +
                   Quote(Script("# nothing but a comment\nframes 2\n")));
    EXPECT_EQ(run.code, 0) << run.output;
}

TEST_F(RunnerTest, AFailingCommandPrintsTheLineTheExpectationAndWhatWasFound) {
    RunResult run = RunKisah("--headless --data " + Data() + " --script " +
                             Quote(Script("frames 1\nexpect scene mainMenu # too early\n")));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("test.scn:2: expect scene mainMenu"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("expected: mainMenu"), std::string::npos) << run.output;
    // The padding after "found:" is part of the format: it lines the value up with the one after
    // "expected: ".
    EXPECT_NE(run.output.find("found:    splash"), std::string::npos) << run.output;
}

TEST_F(RunnerTest, ASelectorWithAnEmptyFieldFailsItsLineInsteadOfCrashing) {
    RunResult run = RunKisah("--headless --data " + Data() + " --script " +
                             Quote(Script("expect field Text{=Kisah}.text Kisah\n")));
    // The selector has nothing before its "=". That is reported as a failing line (1), not as a
    // script refused before the start (2).
    EXPECT_EQ(run.code, 1) << run.output;
}

TEST_F(RunnerTest, AScriptWithAnUnknownCommandOrWrongWordCountIsRefusedBeforeItRuns) {
    // The script is what follows the line that the loop puts first; the message is a part of the
    // output, not the whole of it.
    struct Case {
        const char* script;
        const char* message;
    };
    // Line numbers count the line the loop adds: in "frames 1\njump 3\n" the bad command is
    // second, but third in the file, hence "test.scn:3". The line break after "ads finish" pins
    // the end of that usage text, so a longer one would not match.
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
        // 2 means refused before running, whereas 1 would mean that lines ran until one failed.
        EXPECT_EQ(run.code, 2) << c.script;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir / "data")) << "nothing ran: " << c.script;
    }
    // Any number of arguments to a call, optional words, quoted words as one.
    RunResult fine = RunKisah("--headless --data " + Data() + " --script " +
                              Quote(Script("call CurrencyController.GetBalance 0\nexpect result "
                                           "10\nexpect nolog \"not there\"\n")));
    // The balance of 10 is what a new saved state starts with. It holds here because the refused
    // scripts above left no data folder behind.
    EXPECT_EQ(fine.code, 0) << fine.output;
}

// Every line's arguments are read before the first line runs: a bad number on a later line
// must not leave the saved state half-written by the lines before it.
TEST_F(RunnerTest, ABadArgumentOnALaterLineIsRefusedBeforeTheFirstLineRuns) {
    // Here the line is a single one without its line break, which the loop adds.
    struct Case {
        const char* line;
        const char* message;
    };
    // Several values sit just outside a limit: 60000001 is one above the most frames, 2147483648
    // one above the largest 32-bit integer, and 1e39 is beyond a float's range of about 3.4e38.
    // "nan" and "inf" need cases of their own because common number parsers accept them, and a NaN
    // compares false with both ends of a range. Some messages stop at "from", which leaves the
    // limits themselves untested.
    const Case cases[] = {
        {"wait nan", "test.scn:3: wait nan\n  expected: SECONDS from 0 to 1000000\n"
                     "  found:    \"nan\""},
        {"frames 60000001", "expected: N from 0 to 60000000"},
        {"frames -1", "expected: N from 0 to 60000000"},
        {"set pref float f 1e39", "expected: a float from"},
        {"set pref int i 2147483648", "expected: an integer from -2147483648 to 2147483647"},
        {"set secure bool b maybe", "expected: true|1|false|0"},
        {"expect pref float f x", "expected: a float from"},
        {"network maybe", "expected: on|off\n  found:    \"maybe\""},
        {"key space", "expected: escape|back|f1"},
        {"restart softly", "expected: crash"},
        {"timescale -1", "expected: X from 0 to 100"},
        {"clock 5", "expected: +SECONDS or -SECONDS"},
        {"expect active Canvas perhaps", "expected: yes|no"},
        {"expect count NoSuchType 1", "expected: a component type"},
        {"expect rect Canvas 0 0 1 x", "expected: X Y W H from"},
        {"disk full -5", "expected: BYTES from 0 to"},
        {"disk free 5", "expected: disk full [BYTES] | disk free"},
        {"store next fail NoSuchReason", "a reason of a purchase failure"},
        {"store latency nan", "expected: SECONDS from 0 to 86400"},
        {"ads primary latency inf", "expected: SECONDS from 0 to 86400"},
        {"ads tertiary fill on", "expected: primary|secondary"},
        {"expect ad primary popup", "expected: banner|square|interstitial|rewarded1"},
        {"expect listener 2", "expected: VOLUME from 0 to 1"},
        {"drag Canvas nan 0", "expected: DX from"},
        {"choose 0", "expected: N from 1 to 1000"},
        {"expect dialog Shopp", "expected: a dialog kind: PromoteQuit|"},
        {"expect stack YesNo,Shopp", "expected: dialog kinds: PromoteQuit|"},
        {"expect music Loud", "expected: a music kind: None|Menu|Main_0|Main_1|Main_2, or none"},
    };
    for (const Case& c : cases) {
        RunResult run =
            RunKisah("--headless --data " + Data() + " --script " +
                     Quote(Script(std::string("set pref int ran 1\nframes 1\n") + c.line + "\n")));
        EXPECT_EQ(run.code, 2) << c.line << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.line << ": " << run.output;
        EXPECT_FALSE(fs::exists(dir / "data")) << "nothing ran: " << c.line;
    }
}

TEST_F(RunnerTest, BadArgumentsAndBadContentExitTwo) {
    EXPECT_EQ(RunKisah("--headless --no-such-flag").code, 2);
    EXPECT_EQ(RunKisah("--headless").code, 2) << "virtual clocks need a script or an end";
    EXPECT_EQ(RunKisah("--headless --script " + Quote((dir / "missing.scn").string())).code, 2);
    // The folders must exist first, since an output stream creates a file but not its parent
    // folders.
    fs::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["broken"]})";
    std::ofstream(dir / "content" / "scenes" / "broken.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    // The script is a good one, so the exit code can only come from the content: a build list
    // naming one scene, whose single component has an unknown type.
    RunResult run =
        RunKisah("--headless --data " + Data() + " --content " + Quote((dir / "content").string()) +
                 " --script " + Quote(Script("frames 1\n")));
    EXPECT_EQ(run.code, 2);
    // The path inside the file counts from 0: the first component of the first object.
    EXPECT_NE(run.output.find("content/scenes/broken.json: /objects/0/components/0/type: unknown "
                              "component type \"Nope\""),
              std::string::npos)
        << run.output;
    // An unclosed quote is found while the script is read, so it exits with 2 like an unknown
    // command, not with 1 like a failed expectation.
    EXPECT_EQ(RunKisah("--headless --data " + Data() + " --script " +
                       Quote(Script("expect text \"unclosed\n")))
                  .code,
              2);
}

TEST_F(RunnerTest, AnExpectedRefusalFailsWhenTheCallOrTheWriteRuns) {
    // Unlike the tables above, the exit code varies by case, and the printed text is looked for in
    // passing runs too.
    struct Case {
        const char* line;
        int code;
        const char* printed;
    };
    // The cases come in pairs. An unknown dialog kind and a period of 1.5 are turned down, so the
    // expectation holds and the run exits with 0. A balance query and a period of 30 go through,
    // so the same expectation fails with 1 and the report says what happened instead.
    const Case cases[] = {
        {"expect refused call DialogController.ShowDialog Shopp STACK", 0, "refused: "},
        {"expect refused set field ConfigController.config.adPeriod 1.5", 0, "refused: "},
        {"expect refused call CurrencyController.GetBalance 0", 1, "found:    it ran => 10"},
        {"expect refused set field ConfigController.config.adPeriod 30", 1,
         "found:    it was made"},
        // The target must be there: a refusal is about the call, not a missing object.
        {"expect refused call NoSuchThing/Here.Close", 1, "NoSuchThing/Here"},
    };
    for (const Case& c : cases) {
        RunResult run = RunKisah("--headless --data " + Data() + " --script " +
                                 Quote(Script(std::string("frames 1\n") + c.line + "\n")));
        // The failing cases must give 1, not 2: the line is well formed and is judged only when it
        // runs.
        EXPECT_EQ(run.code, c.code) << c.line << "\n" << run.output;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.line << "\n" << run.output;
    }
}
