/*
 * Runs the binary through a shell with popen, collects both output streams until end of file, then
 * takes the exit status from pclose.
 */
#include "support/KisahProcess.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

KisahRun RunKisah(const std::string& args, int timeLimitSeconds) {
    std::string command = std::string(KISAH_BINARY) + " " + args + " 2>&1";
    if (timeLimitSeconds > 0) {
        // When the limit expires, timeout itself exits with 124, which becomes the run's code.
        command = "timeout " + std::to_string(timeLimitSeconds) + " " + command;
    }
    KisahRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.output += buffer.data();
    }
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace testing_support
