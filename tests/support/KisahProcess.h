#pragma once
// Runs the real kisah binary as a separate process, for tests of the command line, exit codes
// and what happens across whole runs.
//
//   const KisahRun run = RunKisah("--headless --seconds 1 --data '" + dir + "'");
//   EXPECT_EQ(run.code, 0) << run.output;

#include <string>

namespace testing_support {

struct KisahRun {
    int code = -1;      // the exit status; -1 when it did not exit normally
    std::string output; // standard output and standard error together
};

// `args` is appended to the binary's path on a shell command line, so quote paths in it.
// With a time limit, `timeout` turns a run that would spin for ever into a failure.
KisahRun RunKisah(const std::string& args, int timeLimitSeconds = 0);

} // namespace testing_support
