#pragma once
// Runs the real kisah binary as a separate process, for tests of the command line, exit codes
// and what happens across whole runs.
//
//   const KisahRun run = RunKisah("--headless --seconds 1 --data '" + dir + "'");
//   EXPECT_EQ(run.code, 0) << run.output;

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace testing_support {

struct KisahRun {
    int code = -1;      // the exit status; -1 when it did not exit normally
    std::string output; // standard output and standard error together
};

// `args` is appended to the binary's path on a shell command line, so quote paths in it.
// With a time limit, `timeout` turns a run that would spin for ever into a failure.
KisahRun RunKisah(const std::string& args, int timeLimitSeconds = 0);

// Puts `entry` of the shipped content into a test's own content folder `to`: a folder as a
// link to it (content may be assembled from linked folders), a file as a copy (a file that
// links out of its content folder is refused).
void LinkOrCopyContent(const std::filesystem::path& entry, const std::filesystem::path& to);

// The shipped content without its stories, entry by entry into `content` as LinkOrCopyContent
// puts them, for tests that bring stories of their own.
void ContentWithoutStories(const std::filesystem::path& content);

// Under the leak checker, lets off what the writers' libraries (Graphviz, fontconfig, gettext's
// PO reader) keep to the process's end (tests/data/writers-leaks.supp).
void LetOffWritersLibraryLeaks();

// A fixture for tests that run the binary: each test has a scratch folder of its own (named
// after the process and the test), removed again afterwards, for scripts and a data folder.
class KisahRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a script into the scratch folder; its path, quoted for the command line.
    std::string Script(const std::string& name, const std::string& text) const;
    // The data folder inside the scratch folder, quoted for the command line.
    std::string Data() const;

    std::filesystem::path dir;
};

} // namespace testing_support
