// Times and scripts the game is given from outside: refused with a usage error when they make
// no sense, never spinning for ever, never read as nothing.
#include "support/KisahProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef KISAH_BINARY
#define KISAH_BINARY "kisah"
#endif

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::KisahRun;

// A time limit turns a run that would spin for ever into a failure instead of a hung suite.
Outcome Kisah(const std::string& args) {
    return testing_support::RunKisah(args, 20);
}

// Each test works in a temporary folder of its own, named from the process id and the test's name,
// so tests run at the same time in separate processes do not touch each other's files.
class CommandLineLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kisah-limits-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run leaves its folder behind and a process id can come round again, so whatever
        // is there goes first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode keeps every byte as given, which the byte order mark and "\r\n" test relies on.
    // The file name is fixed, so a second call in one test replaces the first script.
    std::string Script(const std::string& text) {
        std::ofstream(dir / "s.scn", std::ios::binary) << text;
        return "'" + (dir / "s.scn").string() + "'";
    }
    std::string Data() const { return " --data '" + (dir / "data").string() + "'"; }
    fs::path dir;
};

TEST_F(CommandLineLimitsTest, RunTimesThatMakeNoSenseAreUsageErrors) {
    // "nan" compares false with everything, so a plain "below 0 or above the limit" test would let
    // it through; "1e18" is finite but too long, and "3x" has a number only at its front.
    for (const char* seconds : {"nan", "inf", "-1", "1e18", "3x"}) {
        Outcome run = Kisah(std::string("--headless --seconds ") + seconds + Data());
        EXPECT_EQ(run.code, 2) << seconds << ": " << run.output;
        EXPECT_NE(run.output.find("seconds from 0 to"), std::string::npos) << run.output;
    }
}

TEST_F(CommandLineLimitsTest, WaitsThatMakeNoSenseFailTheirLine) {
    for (const char* wait : {"wait 1e18", "wait nan", "wait -1", "idle inf", "idle 1e12"}) {
        Outcome run = Kisah("--headless --script " + Script(std::string(wait) + "\n") + Data());
        // A script's bad wait gives 1, the code of a failed line, where a bad --seconds gives 2.
        EXPECT_EQ(run.code, 1) << wait << ": " << run.output;
        EXPECT_NE(run.output.find("(0 to 1000000)"), std::string::npos) << run.output;
    }
}

TEST_F(CommandLineLimitsTest, AScriptThatCannotBeReadExitsWithTwo) {
    ::mkfifo((dir / "fifo.scn").c_str(), 0600);
    // Opening a pipe that nobody writes to blocks by default, so the kind of file has to be found
    // out before it is read.
    Outcome run = Kisah("--headless --script '" + (dir / "fifo.scn").string() + "'" + Data());
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("is not a regular file"), std::string::npos) << run.output;
}

TEST_F(CommandLineLimitsTest, AByteOrderMarkStartsTheFirstLineWithoutBreakingIt) {
    // The mark is a string literal of its own because a hex escape takes in all the hex digits
    // that follow: joined to "frames", the last byte would swallow the "f".
    Outcome run = Kisah("--headless --script " +
                        Script("\xEF\xBB\xBF"
                               "frames 1\r\nexpect nolog \"unknown\"\n") +
                        Data());
    EXPECT_EQ(run.code, 0) << run.output;
}

} // namespace
