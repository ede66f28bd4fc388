/*
 * Holds the table of script commands that command files fill through AddCommand, checks a whole
 * script against it and runs the script line by line on a game session. The same lookup by first
 * words serves the check and the run, so a line means the same command in both. The check comes
 * before Run creates a session, so a bad line stops the script before it has changed a save. Run,
 * or Begin followed by Execute and End, creates the session; frame stepping, Restart and the
 * handlers use it without testing for null.
 */
#include "app/scenario/Runner.h"

#include "engine/Log.h"
#include "engine/Saturate.h"
#include "engine/Time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace app::scenario {
namespace {

struct Registered {
    Handler handler;
    std::string usage;
    ArgumentCheck check; // empty: the words are free
};

std::map<std::string, Registered>& Commands() {
    // A static inside the function is built at the first call, so command files can register from
    // their own static initializers whatever order those run in. Map entries do not move when
    // others are added, so the pointers Lookup gives stay good.
    static std::map<std::string, Registered> commands;
    return commands;
}

// Commands refused when they were added (registered twice, a usage that does not fit its
// words); every script run reports the first.
std::vector<std::string>& RegistrationFaults() {
    // Faults are kept as text because they arise in static initializers, where a thrown exception
    // would end the program before a script could report it.
    static std::vector<std::string> faults;
    return faults;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false; // a quoted placeholder ("TEXT TO FIND") is one word
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        }
        if (c == ' ' && !quoted) {
            if (!current.empty()) {
                words.push_back(std::move(current));
                current.clear();
            }
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        words.push_back(std::move(current));
    }
    return words;
}

// Whether `count` words fit one form of the usage ("restart [crash]", "call SEL.Method ARGS...").
bool FitsForm(const std::string& form, std::size_t count) {
    // `restart [crash]` allows 1 to 2 words, `call SEL.Method ARGS...` 2 or more. A bare "..."
    // fails the size test below and counts as an ordinary required word.
    std::size_t least = 0, most = 0;
    bool unbounded = false;
    for (const std::string& word : SplitWords(form)) {
        if (word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0) {
            unbounded = true;
        } else if (word.size() > 1 && word.front() == '[' && word.back() == ']') {
            ++most;
        } else {
            ++least;
            ++most;
        }
    }
    return count >= least && (unbounded || count <= most);
}

bool FitsUsage(const std::string& usage, std::size_t count) {
    if (usage.empty()) {
        return true;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = usage.find('\n', start);
        // On the last form `end` is npos and `end - start` is a huge count, which substr cuts to
        // what is left.
        if (FitsForm(usage.substr(start, end - start), count)) {
            return true;
        }
        if (end == std::string::npos) {
            return false;
        }
        start = end + 1;
    }
}

std::string OneLine(const std::string& usage) {
    std::string out = usage;
    for (std::size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at)) {
        out.replace(at, 1, " | ");
    }
    return out;
}

const Registered* Lookup(const Command& command) {
    auto& commands = Commands();
    // The longest key is tried first: `expect pref int coins 5` looks for "expect pref int", then
    // finds "expect pref". Keys stop at three words, so a command's own words must not be more. A
    // line without words gives null.
    for (std::size_t words = std::min<std::size_t>(3, command.Size()); words > 0; --words) {
        std::string key;
        for (std::size_t i = 0; i < words; ++i) {
            key += (i ? " " : "") + command.At(i);
        }
        if (auto it = commands.find(key); it != commands.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::function<void(Runner&, std::ostream&)>>& DumpSections() {
    static std::vector<std::function<void(Runner&, std::ostream&)>> sections;
    return sections;
}

// Each form of a usage starts with the command's own words, so that the word count it gives
// is the count of a line that chose this command.
bool UsageFitsWords(const std::string& words, const std::string& usage) {
    if (usage.empty()) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = usage.find('\n', start);
        const std::string form = usage.substr(start, end - start);
        // The space after the words matters: for the command "disk", a form starting with "disks"
        // is refused, while "disk" alone or "disk free" passes.
        if (form != words && form.rfind(words + " ", 0) != 0) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

bool AddCommand(std::string words, Handler handler, std::string usage) {
    return AddCheckedCommand(std::move(words), std::move(handler), std::move(usage), {});
}

bool AddCheckedCommand(std::string words, Handler handler, std::string usage, ArgumentCheck check) {
    // The duplicate test must come before the insertion, as the assignment through `operator[]`
    // would overwrite the first entry.
    if (Commands().count(words)) {
        RegistrationFaults().push_back("the command \"" + words + "\" is registered twice");
        return false;
    }
    if (!UsageFitsWords(words, usage)) {
        RegistrationFaults().push_back("the usage of the command \"" + words +
                                       "\" does not start with its words: \"" + usage + "\"");
        return false;
    }
    Commands()[std::move(words)] =
        Registered{std::move(handler), std::move(usage), std::move(check)};
    return true;
}

bool CheckScript(const std::vector<Command>& commands, std::string& error) {
    if (!RegistrationFaults().empty()) {
        // Run prints the script's name and a colon before this text. The other errors go on with a
        // line number; this one belongs to no line and goes on with a space.
        error = " " + RegistrationFaults().front();
        return false;
    }
    for (const Command& command : commands) {
        const Registered* registered = Lookup(command);
        const std::string at = std::to_string(command.line) + ": " + command.source;
        if (!registered) {
            error = at + "\n  expected: a known command (kisah --help lists them)\n  found:    \"" +
                    command.At(0) + (command.Size() > 1 ? " " + command.At(1) : "") + "\"";
            return false;
        }
        // The word count is tested before the argument check, because readers take words by index:
        // ReadTyped asks for word 4 without looking at the size.
        if (!FitsUsage(registered->usage, command.Size())) {
            error = at + "\n  expected: " + OneLine(registered->usage) +
                    "\n  found:    " + std::to_string(command.Size()) +
                    (command.Size() == 1 ? " word" : " words");
            return false;
        }
        Failure failure;
        if (registered->check && !registered->check(command, failure)) {
            error = at + "\n  expected: " + failure.expected + "\n  found:    " + failure.found;
            return false;
        }
    }
    return true;
}

std::string CommandHelp() {
    std::string out = "Scenario script commands:\n";
    for (const auto& [words, registered] : Commands()) {
        out += "  " + (registered.usage.empty() ? words : OneLine(registered.usage)) + "\n";
    }
    return out;
}

bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so `ptr == end` refuses "12abc"; it
    // does read "inf" and "nan", which isfinite refuses. `out` may have changed even when the
    // answer is false: "12abc" leaves 12 in it.
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInteger(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

namespace {

std::string Shown(const Word& word) {
    return "\"" + word.text + "\"";
}

// In full up to the thousands of billions ("1000000", "0.5"), then in exponent form.
std::string Decimal(double value) {
    char buffer[64];
    const auto format =
        std::abs(value) < 1e15 ? std::chars_format::fixed : std::chars_format::scientific;
    // A tiny value such as 1e-300 needs far more than 64 characters in fixed form; to_chars then
    // reports an error and the text is empty.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

} // namespace

bool ReadNumber(const Word& word, double least, double most, const char* what, double& out,
                Failure& failure) {
    // The range is compared only once `out` holds a parsed number. A quoted "5" is text and is
    // refused. A number out of range stays in `out`, so callers must look at the answer first.
    if (word.quoted || !ParseNumber(word.text, out) || out < least || out > most) {
        failure = Failure{std::string(what) + " from " + Decimal(least) + " to " + Decimal(most),
                          Shown(word)};
        return false;
    }
    return true;
}

bool ReadInteger(const Word& word, std::int64_t least, std::int64_t most, const char* what,
                 std::int64_t& out, Failure& failure) {
    if (word.quoted || !ParseInteger(word.text, out) || out < least || out > most) {
        failure = Failure{std::string(what) + " from " + std::to_string(least) + " to " +
                              std::to_string(most),
                          Shown(word)};
        return false;
    }
    return true;
}

bool ReadKeyword(const Word& word, std::initializer_list<const char*> keywords, int& out,
                 Failure& failure) {
    std::string expected;
    int index = 0;
    for (const char* keyword : keywords) {
        // `expected` grows until a keyword matches, so after a full loop it names them all, as in
        // "ok|failing". The index counts from 0 in the order given.
        if (!word.quoted && word.text == keyword) {
            out = index;
            return true;
        }
        expected += (index++ ? "|" : "") + std::string(keyword);
    }
    failure = Failure{expected, Shown(word)};
    return false;
}

bool ReadKindNames(const Word& word, std::span<const std::pair<const char*, int>> names,
                   bool listed, const char* what, Failure& failure) {
    if (!word.quoted && word.text == "none") {
        return true;
    }
    std::size_t start = 0;
    for (;;) {
        // Without `listed` the whole word is one item, so "YesNo,Shop" is looked up as a single
        // name. With it, a comma at the end leaves an empty last item, which is looked up like the
        // others.
        const std::size_t end = listed ? word.text.find(',', start) : std::string::npos;
        const std::string item = word.text.substr(start, end - start);
        bool known = false;
        std::string all;
        for (const auto& [name, value] : names) {
            known = known || item == name;
            all += (all.empty() ? "" : "|") + std::string(name);
        }
        if (!known) {
            failure = Failure{std::string(what) + ": " + all +
                                  (listed ? ", joined by commas" : "") + ", or none",
                              Shown(word)};
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

bool AddDumpSection(std::function<void(Runner&, std::ostream&)> section) {
    DumpSections().push_back(std::move(section));
    return true;
}

bool ExpectEqual(const std::string& expected, const std::string& found, Failure& failure) {
    if (expected == found) {
        return true;
    }
    failure = Failure{expected, found};
    return false;
}

bool Usage(const char* usage, Failure& failure, const Command& command) {
    failure = Failure{usage, command.source};
    return false;
}

engine::Value WordValue(const Word& word) {
    // Quotes force text: a quoted "5" becomes a string value, while a bare word is left to
    // FromWord to interpret.
    return word.quoted ? engine::Value(word.text) : engine::Value::FromWord(word.text);
}

// The backend and the two streams are held by reference and must outlive the runner. Options and
// content are kept because Restart builds a new session from them. `session` is null until Run or
// Begin.
Runner::Runner(SessionOptions options, std::shared_ptr<const engine::ContentStore> content,
               engine::Backend& backend, std::ostream& out, std::ostream& err)
    : options(std::move(options)), content(std::move(content)), backend(backend), out(out),
      err(err) {}

void Runner::RunFrames(std::uint64_t count, double longestSleep) {
    // Fewer than `count` frames may run: the session is tested before each frame and the engine's
    // quit after it. A count of 0 leaves `framesRun` as it was.
    for (std::uint64_t i = 0; i < count && session->IsRunning(); ++i) {
        backend.WaitForNextFrame(longestSleep);
        session->Frame();
        framesRun = true;
        if (session->GetEngine().QuitDone()) {
            break;
        }
    }
}

void Runner::RunSeconds(double seconds) {
    // Headless time goes by frames, and a part of a frame rounds up: 0.01 s is 0.6 of a frame and
    // runs one, while 0 s runs none.
    if (backend.IsHeadless()) {
        // Whole frames of 1/60 s; a tiny margin keeps 3 s at exactly 180 frames.
        const auto frames = engine::SaturatingCast<std::uint64_t>(std::ceil(seconds * 60.0 - 1e-6));
        RunFrames(frames);
        return;
    }
    // The end is fixed once, and the time left is worked out afresh before each frame, so the
    // sleep asked for does not reach past the end.
    const double end = engine::Time::UnscaledTime() + seconds;
    while (session->IsRunning() && engine::Time::UnscaledTime() < end &&
           !session->GetEngine().QuitDone()) {
        // A still screen may sleep through the wait, as it would without the script, but no
        // longer than the engine has nothing to do: a key the script queued since the last
        // frame (no window event wakes the loop for it) is taken at once, not after the sleep.
        const double untilEnd = end - engine::Time::UnscaledTime();
        RunFrames(1, std::min(untilEnd, session->GetEngine().SecondsUntilNextStep()));
    }
}

bool Runner::Restart(bool crash, std::string& error) {
    // The order matters: ending the session may still save, so its unsaved writes are counted
    // after that and before the assignment destroys it. The new session is constructed while the
    // ended one still exists. `logMark` is not reset, unlike in Begin.
    session->End(crash);
    unsavedWrites += session->UnsavedWrites();
    session = std::make_unique<GameSession>(options, content, backend);
    framesRun = false;
    return session->Start(error);
}

bool Runner::Begin(std::string& error) {
    session = std::make_unique<GameSession>(options, content, backend);
    logMark = 0;
    return session->Start(error);
}

bool Runner::Execute(const Command& command, Failure& failure) {
    const Registered* registered = Lookup(command);
    if (!registered) {
        failure = Failure{"a known command", "\"" + command.source + "\""};
        return false;
    }
    // Lines that come through Begin and Execute have not passed CheckScript, so the count is
    // tested here, before a handler takes words by index. A failure does not end the session; the
    // driver decides whether to go on.
    if (!FitsUsage(registered->usage, command.Size())) {
        failure = Failure{OneLine(registered->usage), "\"" + command.source + "\""};
        return false;
    }
    try {
        return registered->handler(*this, command, failure);
    } catch (const std::exception& e) {
        failure = Failure{"the command to run", std::string("an error: ") + e.what()};
        return false;
    }
}

void Runner::End() {
    if (session) {
        session->End(false);
    }
}

int Runner::Run(const std::string& scriptName, const std::vector<Command>& commands,
                const std::string& screenshot) {
    std::string checkError;
    if (!CheckScript(commands, checkError)) {
        err << scriptName << ":" << checkError << "\n";
        return 2;
    }
    session = std::make_unique<GameSession>(options, content, backend);
    std::string error;
    if (!session->Start(error)) {
        err << "kisah: " << error << "\n";
        return 2;
    }
    logMark = 0;
    for (const Command& command : commands) {
        const Registered* registered = Lookup(command);
        Failure failure;
        bool ok = false;
        if (!registered) {
            failure = Failure{"a known command",
                              "\"" + command.At(0) +
                                  (command.Size() > 1 ? " " + command.At(1) : "") + "\""};
        } else {
            try {
                ok = registered->handler(*this, command, failure);
            } catch (const std::exception& e) {
                failure = Failure{"the command to run", std::string("an error: ") + e.what()};
            }
        }
        if (!ok) {
            err << scriptName << ":" << command.line << ": " << command.source << "\n"
                << "  expected: " << failure.expected << "\n"
                << "  found:    " << failure.found << "\n";
            // A failed command ends the game the ordinary way, not as a crash, and the answer is 1
            // whatever writes are left unsaved.
            session->End(false);
            return 1;
        }
    }
    const auto finish = [&](int code) {
        // End comes first because it may save and so change the count. Sessions closed by Restart
        // have added theirs already: 2 lost there and 1 here report 3. The exit code for unsaved
        // writes replaces only 0, so a failed screenshot still answers 1.
        session->End(false);
        unsavedWrites += session->UnsavedWrites();
        if (unsavedWrites > 0) {
            err << "kisah: " << unsavedWrites
                << " writes to the saved state could not be saved (see the log)\n";
            return code == 0 ? unsavedExitCode : code;
        }
        return code;
    };
    // The picture needs the live engine, so it is taken before `finish` ends the session.
    if (!screenshot.empty()) {
        std::string shotError;
        if (!backend.Screenshot(session->GetEngine(), screenshot, shotError)) {
            err << "kisah: screenshot failed: " << shotError << "\n";
            return finish(1);
        }
    }
    return finish(0);
}

} // namespace app::scenario
