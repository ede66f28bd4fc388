/*
 * Runs the real binary through a shell, collecting its output and exit status, and prepares the
 * folders such runs work on. The fixture creates a scratch folder for each test, and its quoted
 * paths go into the argument text that RunKisah puts on the command line. The content helpers fill
 * a folder with links and copies, so a test can leave out or replace part of what is shipped.
 */
#include "support/KisahProcess.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

KisahRun RunKisah(const std::string& args, int timeLimitSeconds) {
    std::string command = std::string(KISAH_BINARY) + " " + args + " 2>&1";
    if (timeLimitSeconds > 0) {
        command = "timeout " + std::to_string(timeLimitSeconds) + " " + command;
    }
    KisahRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.output += buffer.data();
    }
    // Closing waits for the command to end, so the output is read to its end first; a child still
    // writing would otherwise lose its reader.
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void LinkOrCopyContent(const std::filesystem::path& entry, const std::filesystem::path& to) {
    if (std::filesystem::is_directory(entry)) {
        std::filesystem::create_directory_symlink(entry, to);
    } else {
        std::filesystem::copy_file(entry, to);
    }
}

// Only the top level is walked, and folders are linked: a test that writes inside one of them
// writes to the shipped content.
void ContentWithoutStories(const std::filesystem::path& content) {
    std::filesystem::create_directories(content);
    for (const auto& entry : std::filesystem::directory_iterator(KISAH_CONTENT_DIR)) {
        if (entry.path().filename() != "stories") {
            LinkOrCopyContent(entry.path(), content / entry.path().filename());
        }
    }
}

// Replaces any LSAN_OPTIONS already set and reaches only processes started afterwards, so call it
// before RunKisah.
void LetOffWritersLibraryLeaks() {
    const std::string options =
        "suppressions=" +
        (std::filesystem::path(KISAH_TEST_DATA_DIR) / "writers-leaks.supp").string() +
        ":print_suppressions=0";
    ::setenv("LSAN_OPTIONS", options.c_str(), 1);
}

void KisahRunTest::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir =
        std::filesystem::temp_directory_path() / ("kisah-run-" + std::to_string(::getpid()) + "-" +
                                                  test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void KisahRunTest::TearDown() {
    std::filesystem::remove_all(dir);
}

std::string KisahRunTest::Script(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before its path is handed out.
    std::ofstream(dir / name, std::ios::binary) << text;
    return "'" + (dir / name).string() + "'";
}

std::string KisahRunTest::Data() const {
    return "'" + (dir / "data").string() + "'";
}

} // namespace testing_support
