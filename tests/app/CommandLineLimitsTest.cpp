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

TEST_F(CommandLineLimitsTest, NumbersThatMakeNoSenseAreUsageErrorsNamingTheRange) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --seconds nan", "--seconds: a number of seconds from 0 to 1000000"},
        {"--headless --seconds inf", "--seconds: a number of seconds from 0 to 1000000"},
        {"--headless --seconds -1", "--seconds: a number of seconds from 0 to 1000000"},
        {"--headless --seconds 1e18", "--seconds: a number of seconds from 0 to 1000000"},
        {"--headless --seconds 3x", "--seconds: a number of seconds from 0 to 1000000"},
        // A crawl of nan seconds used to be no crawl at all: the game started in its window.
        {"--crawl nan", "--crawl: a number of seconds from 0 to 1000000 is needed, not nan"},
        {"--crawl 1e400", "--crawl: a number of seconds from 0 to 1000000"},
        {"--playtest 0", "--playtest: a number of runs from 1 to 1000000 is needed, not 0"},
        {"--playtest 2.5", "--playtest: a number of runs from 1 to 1000000"},
        {"--playtest 1 --seed -1", "--seed: a seed from 0 to 18446744073709551615 is needed, "
                                   "not -1"},
    };
    for (const Case& c : cases) {
        KisahRun run = Kisah(std::string(c.args) + Data());
        EXPECT_EQ(run.code, 2) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
    }
}

TEST_F(CommandLineLimitsTest, WaitsThatMakeNoSenseAreRefusedBeforeTheScriptRuns) {
    for (const char* wait : {"wait 1e18", "wait nan", "wait -1", "idle inf", "idle 1e12"}) {
        KisahRun run = Kisah("--headless --script " + Script(std::string(wait) + "\n") + Data());
        EXPECT_EQ(run.code, 2) << wait << ": " << run.output;
        EXPECT_NE(run.output.find("expected: SECONDS from 0 to 1000000"), std::string::npos)
            << run.output;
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
