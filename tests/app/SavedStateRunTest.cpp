// The game binary and its saved state: a run that ends with writes it could not save says so
// in its exit status, and a second game on a data folder in use is refused at start.
#include "support/KisahProcess.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#ifndef KISAH_BINARY
// A bare name, which the shell looks up on PATH when the second test starts the game through
// std::system.
#define KISAH_BINARY "kisah"
#endif

namespace {

namespace fs = std::filesystem;

using testing_support::KisahRun;
using testing_support::RunKisah;

using SavedStateRunTest = testing_support::KisahRunTest;

TEST_F(SavedStateRunTest, ARunThatEndsWithUnsavedWritesExitsWithThree) {
    const std::string script = Script("full.scn", "wait 3.1\n"
                                                  "call CurrencyController.CreditBalance 0 5\n"
                                                  "disk full\n"
                                                  "call CurrencyController.CreditBalance 0 7\n"
                                                  "expect saving failing\n");
    KisahRun run = RunKisah("--headless --script " + script + " --data " + Data());
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(run.output.find("could not be saved"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("saving failed (disk full)"), std::string::npos) << run.output;

    // The next start has everything saved before the disk filled.
    const std::string check = Script("check.scn", "wait 3.1\n"
                                                  "call CurrencyController.GetBalance 0\n"
                                                  "expect result 15\n");
    run = RunKisah("--headless --script " + check + " --data " + Data());
    EXPECT_EQ(run.code, 0) << run.output;
}

TEST_F(SavedStateRunTest, ASecondGameOnTheSameFolderIsRefusedAtStart) {
    const std::string slow = Script("slow.scn", "wait 1\nidle 4\n");
    const std::string command = std::string(KISAH_BINARY) + " --headless --script " + slow +
                                " --data " + Data() + " >/dev/null 2>&1";
    std::thread first([&] { EXPECT_EQ(std::system(command.c_str()), 0); });
    // Wait until the first game holds the folder.
    bool held = false;
    for (int i = 0; i < 300 && !held; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int fd = ::open((dir / "data" / "prefs.lock").c_str(), O_RDWR);
        if (fd >= 0) {
            held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (!held) {
                ::flock(fd, LOCK_UN);
            }
            ::close(fd);
        }
    }
    ASSERT_TRUE(held);
    KisahRun second = RunKisah("--headless --seconds 1 --data " + Data());
    first.join();
    EXPECT_EQ(second.code, 2) << second.output;
    EXPECT_NE(second.output.find("already using the saved state in " + (dir / "data").string()),
              std::string::npos)
        << second.output;
}

} // namespace
