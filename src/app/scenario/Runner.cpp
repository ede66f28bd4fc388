#include "app/scenario/Runner.h"

#include "engine/Log.h"
#include "engine/Saturate.h"
#include "engine/Time.h"

#include <cmath>
#include <map>

namespace app::scenario {
namespace {

struct Registered {
    Handler handler;
    std::string usage;
};

std::map<std::string, Registered>& Commands() {
    static std::map<std::string, Registered> commands;
    return commands;
}

const Registered* Lookup(const Command& command) {
    auto& commands = Commands();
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

bool AddCommand(std::string words, Handler handler, std::string usage) {
    Commands()[std::move(words)] = Registered{std::move(handler), std::move(usage)};
    return true;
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
    return word.quoted ? engine::Value(word.text) : engine::Value::FromWord(word.text);
}

Runner::Runner(SessionOptions options, std::shared_ptr<const engine::ContentStore> content,
               engine::Backend& backend, std::ostream& out, std::ostream& err)
    : options(std::move(options)), content(std::move(content)), backend(backend), out(out),
      err(err) {}

void Runner::RunFrames(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count && session->IsRunning(); ++i) {
        backend.WaitForNextFrame();
        session->Frame();
        framesRun = true;
        if (session->GetEngine().QuitDone()) {
            break;
        }
    }
}

void Runner::RunSeconds(double seconds) {
    if (backend.IsHeadless()) {
        // Whole frames of 1/60 s; a tiny margin keeps 3 s at exactly 180 frames.
        const auto frames = engine::SaturatingCast<std::uint64_t>(std::ceil(seconds * 60.0 - 1e-6));
        RunFrames(frames);
        return;
    }
    const double end = engine::Time::UnscaledTime() + seconds;
    while (session->IsRunning() && engine::Time::UnscaledTime() < end &&
           !session->GetEngine().QuitDone()) {
        RunFrames(1);
    }
}

bool Runner::Restart(bool crash, std::string& error) {
    session->End(crash);
    unsavedWrites += session->UnsavedWrites();
    session = std::make_unique<GameSession>(options, content, backend);
    framesRun = false;
    return session->Start(error);
}

int Runner::Run(const std::string& scriptName, const std::vector<Command>& commands,
                const std::string& screenshot) {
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
            session->End(false);
            return 1;
        }
    }
    const auto finish = [&](int code) {
        session->End(false);
        unsavedWrites += session->UnsavedWrites();
        if (unsavedWrites > 0) {
            err << "kisah: " << unsavedWrites
                << " writes to the saved state could not be saved (see the log)\n";
            return code == 0 ? unsavedExitCode : code;
        }
        return code;
    };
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
