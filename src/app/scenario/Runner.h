#pragma once
// Runs a scenario script against the game: headless on virtual clocks, or in the window.
// Exit codes: 0 when the script finishes, 1 when a command fails (the line, what was
// expected and what was found are printed), 2 on bad arguments or content, 3 when the script
// finished but writes to the saved state were left unsaved (a full disk, a read-only file).

#include "app/GameSession.h"
#include "app/scenario/Script.h"
#include "engine/Value.h"

#include <functional>
#include <map>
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
//   static const bool added = AddCommand("expect dialog", HandleExpectDialog,
//                                        "expect dialog KIND|none");
// The longest matching first words choose the handler ("expect dialog" over "expect").
// The usage is printed by --help and in errors, and gives the words a line may have, checked
// when the script is read: one word per item, "[WORD]" optional, "WORDS..." any number (none
// included); several forms go on separate lines.
// A command registered twice, or whose usage does not start with its words, is refused: the
// first stays, and every script run reports it.
bool AddCommand(std::string words, Handler handler, std::string usage);

// Checks every line before anything runs: a known command with a number of words its usage
// allows, and no command registered twice. The first problem, as "LINE: SOURCE" and what was
// expected and found.
bool CheckScript(const std::vector<Command>& commands, std::string& error);
// Every command's usage, one a line, for --help.
std::string CommandHelp();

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

    // One command at a time, for a driver of its own (the crawler): Begin starts the game,
    // Execute runs one command as a script line would, End ends the game (saving).
    bool Begin(std::string& error);
    bool Execute(const Command& command, Failure& failure);
    void End();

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
    // `expect signal`: the raise count of each signal at its last check.
    std::map<std::string, std::uint64_t> signalsSeen;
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
// The one number parser of script words: a finite decimal number / a whole number, written
// in full ("12", "-0.5"; not "12abc", "1e400", "nan").
bool ParseNumber(const std::string& text, double& out);
bool ParseInteger(const std::string& text, std::int64_t& out);
bool ExpectEqual(const std::string& expected, const std::string& found, Failure& failure);
// A command written wrongly: the usage is what was expected.
bool Usage(const char* usage, Failure& failure, const Command& command);
engine::Value WordValue(const Word& word);

} // namespace app::scenario
