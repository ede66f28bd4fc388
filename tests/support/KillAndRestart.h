#pragma once
// The loop of the crash tortures: the real kisah binary started headless on one data folder
// and killed with SIGKILL at a random moment, again and again, the test looking at what is on
// disk after every kill.
//
//   KillAtRandomMoments({.data = dir, .script = script, .seed = 7}, [&](const KilledRun& run) {
//       ASSERT_TRUE(StoresOpenCleanly(dir)) << "round " << run.round;
//   });

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace testing_support {

// kisah --headless --data DATA --script SCRIPT, its standard output read through a pipe, its
// standard error dropped.
class KisahChild {
public:
    KisahChild(const std::filesystem::path& data, const std::filesystem::path& script);
    ~KisahChild(); // kills a child still running
    KisahChild(const KisahChild&) = delete;
    KisahChild& operator=(const KisahChild&) = delete;

    bool Started() const { return pid > 0; }
    // Blocks until the game has printed a complete "=> " line (a call's result: it is well
    // into its script by then), or 20 s have passed, or it closed its output.
    void WaitForReport();
    // SIGKILL, reaped; what it printed up to then is read.
    void Kill();
    // Lets the child run to its end; its exit code, -1 when it did not exit normally.
    int Wait();
    // Everything read from the child's standard output so far.
    const std::string& Output() const { return output; }

private:
    bool ReadSome(int timeoutMs); // false at the end of the output
    void ReadRest();

    pid_t pid = -1;
    int fd = -1;
    std::string output;
};

struct KillLoop {
    std::filesystem::path data;
    std::filesystem::path script;
    int rounds = 200;
    unsigned seed = 1; // the same seed, the same moments
};

struct KilledRun {
    int round = 0;
    const std::string& output; // what the game printed before it died
};

// Runs `loop.rounds` rounds. A quarter of the kills (every fourth round) land 0 to 120 ms after
// the start, while content loads and the stores open; the others 0 to 20 ms after the game's
// first "=> " line, in the middle of its script. `afterKill` runs after each kill; the loop stops
// at the first fatal failure.
void KillAtRandomMoments(const KillLoop& loop,
                         const std::function<void(const KilledRun&)>& afterKill);

} // namespace testing_support
