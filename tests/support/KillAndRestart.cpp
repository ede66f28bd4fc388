/*
 * Spawns the kisah binary with its standard output on a pipe and kills it at seeded random
 * moments. Output gathers in one buffer through ReadSome, which the waiting, killing and exit
 * paths share. A positive pid means a child not yet reaped; Kill and Wait both clear it, so the
 * second of them finds nothing to reap.
 */
#include "support/KillAndRestart.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support {

KisahChild::KisahChild(const std::filesystem::path& data, const std::filesystem::path& script) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string binary = KISAH_BINARY;
    std::string dataText = data.string();
    std::string scriptText = script.string();
    char headless[] = "--headless", dataFlag[] = "--data", scriptFlag[] = "--script";
    char* argv[] = {binary.data(), headless,          dataFlag, dataText.data(),
                    scriptFlag,    scriptText.data(), nullptr};
    if (::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ) != 0) {
        pid = -1;
    }
    // The parent must drop its own copy of the write end, or a read would never see end of file
    // once the child is gone.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    fd = fds[0];
}

KisahChild::~KisahChild() {
    Kill();
    if (fd >= 0) {
        ::close(fd);
    }
}

bool KisahChild::ReadSome(int timeoutMs) {
    pollfd watch{fd, POLLIN, 0};
    // A timeout counts as output still open, so WaitForReport can check its deadline between 100
    // ms slices.
    if (::poll(&watch, 1, timeoutMs) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        return false;
    }
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
}

void KisahChild::ReadRest() {
    while (fd >= 0 && ReadSome(-1)) {
    }
}

void KisahChild::WaitForReport() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && ReadSome(100)) {
        // Searches everything read so far, since a line may be split over reads: "=> 4" alone
        // keeps waiting until a later chunk brings the newline.
        const std::size_t report = output.find("=> ");
        if (report != std::string::npos && output.find('\n', report) != std::string::npos) {
            return;
        }
    }
}

void KisahChild::Kill() {
    if (pid <= 0) {
        return; // never a kill(-1): that would reach every process of the user
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    ReadRest(); // the write end is closed now: this ends
}

int KisahChild::Wait() {
    if (pid <= 0) {
        return -1;
    }
    ReadRest(); // a child blocked on a full pipe would never end
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void KillAtRandomMoments(const KillLoop& loop,
                         const std::function<void(const KilledRun&)>& afterKill) {
    std::mt19937 random(loop.seed);
    std::uniform_int_distribution<int> startDelayMs(0, 120);
    std::uniform_int_distribution<int> runningDelayUs(0, 20000);
    for (int round = 0; round < loop.rounds; ++round) {
        KisahChild child(loop.data, loop.script);
        ASSERT_TRUE(child.Started()) << "round " << round << ": " << KISAH_BINARY;
        // Rounds 0, 4, 8 and so on skip the wait for a report, so the kill can land during
        // start-up.
        if (round % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(startDelayMs(random)));
        } else {
            child.WaitForReport();
            std::this_thread::sleep_for(std::chrono::microseconds(runningDelayUs(random)));
        }
        child.Kill();
        // The run refers to the child's own buffer, so afterKill must not keep it past the round.
        afterKill(KilledRun{round, child.Output()});
        // An ASSERT in afterKill returns only from the callback, so the loop has to look for the
        // failure itself.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

} // namespace testing_support
