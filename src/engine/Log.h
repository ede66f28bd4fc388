#pragma once
// The engine's log. Safe to call from any thread. Messages are plain text: they are
// never used as format strings, so text from content or the stores can be passed as is.
// Every line also goes to an in-memory history that the scenario runner reads back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Off };

struct LogLine {
    std::uint64_t sequence = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Lines written after the line with sequence `after`, oldest first (at most the last
    // few thousand lines are kept).
    static std::vector<LogLine> Since(std::uint64_t after);
    static std::uint64_t LastSequence();

    // Console output: the scenario runner keeps it quiet unless asked; tests silence
    // expected errors.
    static void SetConsoleLevel(LogLevel level);
    static void SetFile(const std::string& path);
};

} // namespace engine
