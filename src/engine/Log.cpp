/*
 * Sends each message to an in-memory history, the stderr console and, once SetFile has run, a
 * file, all under one lock. The level helpers go through Write, which numbers the line before it
 * reaches the loggers. A reader can remember LastSequence, let something run, then ask Since for
 * what came after. SetConsoleLevel affects the console alone: the history still records the lines
 * it hides.
 */
#include "engine/Log.h"

#include <deque>
#include <mutex>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Write drops the oldest line beyond this count, so Since misses lines when more than 8192 were
// written after its mark.
constexpr std::size_t historyLimit = 8192;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> history;
    // Starting at 1 leaves 0 to mean "before the first line": Since(0) returns all the kept
    // history, and LastSequence is 0 while nothing has been written.
    std::uint64_t nextSequence = 1;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;

    LogState() {
        console = spdlog::stderr_color_st("kisah");
        console->set_pattern("%^[%l]%$ %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Off:
        return spdlog::level::off;
    }
    return spdlog::level::info;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Off) {
        return;
    }
    LogState& state = State();
    // The lock guards more than the history: the console and file loggers are spdlog's
    // single-threaded kind and rely on it too.
    std::lock_guard lock(state.mutex);
    state.history.push_back(LogLine{state.nextSequence++, level, std::string(message)});
    if (state.history.size() > historyLimit) {
        state.history.pop_front();
    }
    // "{}" keeps the message out of the format string.
    state.console->log(ToSpd(level), "{}", message);
    if (state.file) {
        state.file->log(ToSpd(level), "{}", message);
    }
}

void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

std::vector<LogLine> Log::Since(std::uint64_t after) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<LogLine> lines;
    for (const LogLine& line : state.history) {
        if (line.sequence > after) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::uint64_t Log::LastSequence() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.nextSequence - 1;
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console->set_level(ToSpd(level));
}

void Log::SetFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The last argument empties a file that already exists at this path.
    state.file = spdlog::basic_logger_st("kisah-file", path, true);
    state.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
}

} // namespace engine
