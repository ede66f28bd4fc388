#pragma once
// Runs a scenario script against the game: headless on virtual clocks, or in the window.
// Exit codes: 0 when the script finishes, 1 when a command fails (the line, what was
// expected and what was found are printed), 2 on bad arguments or content, 3 when the script
// finished but writes to the saved state were left unsaved (a full disk, a read-only file).

#include "app/GameSession.h"
#include "app/scenario/Script.h"
#include "engine/Value.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <utility>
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
// This form suits commands whose words are free (names, paths, texts): only their number is
// checked before the script runs.
bool AddCommand(std::string words, Handler handler, std::string usage);

// Reads a line's arguments from its words alone (numbers, keywords, ranges), without the game:
// false with what was expected and what was found.
template <typename Args>
using ArgumentReader = bool (*)(const Command& command, Args& args, Failure& failure);
// Runs a line with the arguments its reader gave.
template <typename Args>
using ArgumentHandler = bool (*)(Runner& runner, const Command& command, const Args& args,
                                 Failure& failure);

// A command with arguments to read: its reader runs on every line of the script before
// anything runs (a bad number on line 3 is refused before line 2 saves anything), and again
// when the line runs, so the handler gets what was checked:
//   struct WaitArgs { double seconds = 0; };
//   bool ReadWait(const Command& c, WaitArgs& args, Failure& f);
//   bool Wait(Runner& runner, const Command& c, const WaitArgs& args, Failure& f);
//   AddCommand("wait", ReadWait, Wait, "wait SECONDS");
// What needs the running game (a path that names an object, a field's type) is found out
// when the line runs.
template <typename Args>
bool AddCommand(std::string words, ArgumentReader<Args> read, ArgumentHandler<Args> run,
                std::string usage);

// What AddCommand registers beside the handler: the check of a line's arguments.
using ArgumentCheck = std::function<bool(const Command& command, Failure& failure)>;
bool AddCheckedCommand(std::string words, Handler handler, std::string usage, ArgumentCheck check);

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
    engine::Backend& GetBackend() { return backend; }
    // `longestSleep`: how long a window on a still screen may sleep before each frame (see
    // Backend::WaitForNextFrame); frames a script asks for come at the window's pace.
    void RunFrames(std::uint64_t count, double longestSleep = 0);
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
// Range-checked forms: a word that is not such a number, or out of [least, most], fails with
// "WHAT from LEAST to MOST" expected and the word found.
bool ReadNumber(const Word& word, double least, double most, const char* what, double& out,
                Failure& failure);
bool ReadInteger(const Word& word, std::int64_t least, std::int64_t most, const char* what,
                 std::int64_t& out, Failure& failure);
// One of the given keywords (an unquoted word): its index, or fails with "a|b|c" expected.
bool ReadKeyword(const Word& word, std::initializer_list<const char*> keywords, int& out,
                 Failure& failure);
// The name of a kind (an enum's names, as content writes them: "YesNo", "Main_0") or an
// unquoted none; with `listed`, several joined by commas ("YesNo,Shop").
bool ReadKindNames(const Word& word, std::span<const std::pair<const char*, int>> names,
                   bool listed, const char* what, Failure& failure);
bool ExpectEqual(const std::string& expected, const std::string& found, Failure& failure);
// A command written wrongly: the usage is what was expected.
bool Usage(const char* usage, Failure& failure, const Command& command);
engine::Value WordValue(const Word& word);

template <typename Args>
bool AddCommand(std::string words, ArgumentReader<Args> read, ArgumentHandler<Args> run,
                std::string usage) {
    return AddCheckedCommand(
        std::move(words),
        [read, run](Runner& runner, const Command& command, Failure& failure) {
            Args args{};
            return read(command, args, failure) && run(runner, command, args, failure);
        },
        std::move(usage),
        [read](const Command& command, Failure& failure) {
            Args args{};
            return read(command, args, failure);
        });
}

} // namespace app::scenario
