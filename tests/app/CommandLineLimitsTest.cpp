// Times and scripts the game is given from outside: refused with a usage error when they make
// no sense, never spinning for ever, never read as nothing.
#include "support/KisahProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::KisahRun;

// A time limit turns a run that would spin for ever into a failure instead of a hung suite.
KisahRun Kisah(const std::string& args) {
    return testing_support::RunKisah(args, 20);
}

class CommandLineLimitsTest : public testing_support::KisahRunTest {
protected:
    std::string Script(const std::string& text) const {
        return KisahRunTest::Script("s.scn", text);
    }
    std::string Data() const { return " --data " + KisahRunTest::Data(); }
};

TEST_F(CommandLineLimitsTest, RunTimesThatMakeNoSenseAreUsageErrors) {
    for (const char* seconds : {"nan", "inf", "-1", "1e18", "3x"}) {
        KisahRun run = Kisah(std::string("--headless --seconds ") + seconds + Data());
        EXPECT_EQ(run.code, 2) << seconds << ": " << run.output;
        EXPECT_NE(run.output.find("seconds from 0 to"), std::string::npos) << run.output;
    }
}

TEST_F(CommandLineLimitsTest, WaitsThatMakeNoSenseFailTheirLine) {
    for (const char* wait : {"wait 1e18", "wait nan", "wait -1", "idle inf", "idle 1e12"}) {
        KisahRun run = Kisah("--headless --script " + Script(std::string(wait) + "\n") + Data());
        EXPECT_EQ(run.code, 1) << wait << ": " << run.output;
        EXPECT_NE(run.output.find("(0 to 1000000)"), std::string::npos) << run.output;
    }
}

TEST_F(CommandLineLimitsTest, AScriptThatCannotBeReadExitsWithTwo) {
    ::mkfifo((dir / "fifo.scn").c_str(), 0600);
    KisahRun run = Kisah("--headless --script '" + (dir / "fifo.scn").string() + "'" + Data());
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("is not a regular file"), std::string::npos) << run.output;
}

TEST_F(CommandLineLimitsTest, AByteOrderMarkStartsTheFirstLineWithoutBreakingIt) {
    KisahRun run = Kisah("--headless --script " +
                         Script("\xEF\xBB\xBF"
                                "frames 1\r\nexpect nolog \"unknown\"\n") +
                         Data());
    EXPECT_EQ(run.code, 0) << run.output;
}

} // namespace
