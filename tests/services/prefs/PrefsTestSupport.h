#pragma once
// A fresh data directory per test, reopening the stores on it, reading log lines back and
// editing the database behind the stores' back.

#include "engine/Log.h"
#include "services/prefs/PrefsStorage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace prefs_test {

std::filesystem::path MakeTempDir(const std::string& prefix);
std::string ReadFileBytes(const std::filesystem::path& file);
// File names in dir, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& dir);
// Runs SQL on the file through a connection of its own; fails the test on an error.
void ExecSql(const std::filesystem::path& database, const std::string& sql);
// The first column of the first row, as text ("" when no row).
std::string QuerySql(const std::filesystem::path& database, const std::string& sql);

// Keeps the console quiet while a test provokes errors on purpose; the test reads them back
// with LogLines.
class ExpectedErrors {
public:
    ExpectedErrors() { engine::Log::SetConsoleLevel(engine::LogLevel::Off); }
    ~ExpectedErrors() { engine::Log::SetConsoleLevel(engine::LogLevel::Warning); }
    ExpectedErrors(const ExpectedErrors&) = delete;
    ExpectedErrors& operator=(const ExpectedErrors&) = delete;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool Open();
    void Reopen(bool saveFirst = true);
    std::filesystem::path Database() const { return dir / "prefs.sqlite"; }
    std::filesystem::path KeyFile() const { return dir / "prefs.key"; }

    // Log lines written since the test began (or since MarkLog) containing `text`.
    std::vector<std::string> LogLines(const std::string& text) const;
    void MarkLog() { logMark = engine::Log::LastSequence(); }

    std::filesystem::path dir;
    services::PrefsOptions options;
    std::uint64_t logMark = 0;
};

} // namespace prefs_test
