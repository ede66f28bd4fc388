#pragma once
// Runs a scenario script against the game: headless on virtual clocks, or in the window.
// Exit codes: 0 when the script finishes, 1 when a command fails (the line, what was
// expected and what was found are printed), 2 on bad arguments or content, 3 when the script
// finished but writes to the saved state were left unsaved (a full disk, a read-only file).

#include "app/GameSession.h"
#include "app/scenario/Script.h"
#include "engine/Value.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace app::scenario {

class Runner;

// What a failing command reports.
struct Failure {
    std::string expected;
    std::string found;
};

// A command handler answers true, or false with a Failure filled in.
using Handler = std::function<bool(Runner& runner, const Command& command, Failure& failure)>;

// Subsystems add commands from their own files:
//   static const bool added = AddCommand("expect dialog", HandleExpectDialog);
// The longest matching first words choose the handler ("expect dialog" over "expect").
bool AddCommand(std::string words, Handler handler, std::string usage = {});

// Extra sections of `dump`.
bool AddDumpSection(std::function<void(Runner&, std::ostream&)> section);
std::vector<std::function<void(Runner&, std::ostream&)>>& DumpSections();

class Runner {
public:
    static constexpr int unsavedExitCode = 3;

    Runner(SessionOptions options, std::shared_ptr<const engine::ContentStore> content,
           engine::Backend& backend, std::ostream& out, std::ostream& err);

    // Runs every command; the exit code.
    // With a screenshot file, the last frame is written there after the script.
    int Run(const std::string& scriptName, const std::vector<Command>& commands,
            const std::string& screenshot = {});

    // For handlers.
    GameSession& Session() { return *session; }
    engine::Engine& GetEngine() { return session->GetEngine(); }
    void RunFrames(std::uint64_t count);
    void RunSeconds(double seconds);
    bool Restart(bool crash, std::string& error);
    std::ostream& Out() { return out; }
    engine::Value lastResult;
    bool hasResult = false;
    std::uint64_t logMark = 0;
    bool framesRun = false;

private:
    SessionOptions options;
    std::shared_ptr<const engine::ContentStore> content;
    engine::Backend& backend;
    std::unique_ptr<GameSession> session;
    std::size_t unsavedWrites = 0;
    std::ostream& out;
    std::ostream& err;
};

// Helpers shared by command files.
bool ExpectEqual(const std::string& expected, const std::string& found, Failure& failure);
// A command written wrongly: the usage is what was expected.
bool Usage(const char* usage, Failure& failure, const Command& command);
engine::Value WordValue(const Word& word);

} // namespace app::scenario
