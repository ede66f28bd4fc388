/*
 * Plays one story as text on a headless backend, printing its lines and taking the answers from a
 * stream or from a seeded generator. RunRead checks the options, sets up a private data folder and
 * a session, loads the story's scene and hands over to Reading. Reading::Play then looks at the
 * runner's state, prints or answers, and lets frames pass so that the game moves on, until the
 * story stops or the input ends. The runner belongs to the scene, so it is looked up afresh after
 * frames have run.
 */
#include "app/writers/StoryReader.h"

#include "app/GameSession.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/kit/Toast.h"
#include "game/localization/Language.h"
#include "services/prefs/PlainPrefs.h"
#include "services/story/Flowchart.h"
#include "services/story/StoryLibrary.h"

#include <cstdlib>
#include <random>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;
using services::story::Flowchart;
using services::story::StoryRunner;

// Frames a scene may take to start its story, and a `wait` to end (at 60 a second).
constexpr int startFrameBound = 600;
// 60 * 3700 = 222,000 frames, a little over an hour of game time.
constexpr int waitFrameBound = 60 * 3700;

// The private saved state of one reading, removed when the reading ends.
class ScratchData {
public:
    bool Make(const fs::path& copyOf, std::string& error) {
        // In memory where the system has a memory file system for it, else the temporary
        // folder.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        // mkdtemp writes the final name over the X's in place, hence a string of its own that can
        // be changed.
        std::string pattern = (base / "kisah-read-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a scratch folder in " + base.string();
            return false;
        }
        // Kept before anything is copied, so the destructor removes the folder even when Make
        // fails further down.
        dir = pattern;
        if (copyOf.empty()) {
            return true;
        }
        if (!fs::is_directory(copyOf, ec)) {
            error = "--data " + copyOf.string() + " is not a folder";
            return false;
        }
        // The session works on this copy, so playing changes nothing in the folder given with
        // --data.
        fs::copy(copyOf, dir, fs::copy_options::recursive, ec);
        if (ec) {
            error = "cannot copy " + copyOf.string() + ": " + ec.message();
            return false;
        }
        return true;
    }
    ~ScratchData() {
        if (!dir.empty()) {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    }
    const fs::path& Dir() const { return dir; }

private:
    fs::path dir;
};

class Reading {
public:
    Reading(GameSession& session, const ReadOptions& options, std::istream& in, std::ostream& out)
        : session(session), options(options), in(in), out(out) {
        // The same seed gives the same sequence of picks; without one the generator is not used.
        if (options.seed) {
            random.seed(*options.seed);
        }
    }

    // Plays until the story stops or the input ends; the exit code.
    int Play() {
        StoryRunner* story = WaitForStory();
        if (!story) {
            out << "kisah --read: the scene " << options.story << " started no story\n";
            return 1;
        }
        // The first block began before onBlock was set, so it has to be noted by hand.
        NoteBlock(*story);
        // Blocks passed through between lines and choices (jumps, branches) count too.
        story->onBlock = [this](const services::story::Block& block) { Note(block.name); };
        for (;;) {
            // Frames run in the round before may have replaced the scene and its runner, so the
            // old pointer is not used again.
            story = Story();
            if (!story) {
                out << "(the scene left)\n";
                return Finish(0);
            }
            NoteBlock(*story);
            ShowToast();
            switch (story->GetState()) {
            case StoryRunner::State::Saying:
                Say(*story);
                // Tells the runner that the line has been shown; otherwise the next round would
                // find it still Saying and print it again.
                story->LineDone();
                break;
            case StoryRunner::State::Choosing:
                if (!Choose(*story)) {
                    out << "(end of input)\n";
                    return Finish(0);
                }
                break;
            case StoryRunner::State::Waiting:
                if (!Wait()) {
                    out << "(the story waits for ever)\n";
                    return Finish(1);
                }
                // Wait has already run the frames, so the one at the end of the loop is skipped.
                continue;
            case StoryRunner::State::Ended:
                out << "(the end, in block " << story->CurrentBlock() << ")\n";
                return Finish(0);
            case StoryRunner::State::Left: {
                // Copied before NextScene runs frames, since the runner may go away with its
                // scene.
                const std::string from = story->CurrentBlock();
                const std::string scene = NextScene();
                out << "(the story leaves for " << scene << ", from block " << from << ")\n";
                return Finish(0);
            }
            case StoryRunner::State::Failed:
                out << "(the story stopped on an error in block " << story->CurrentBlock() << ")\n";
                return Finish(1);
            default:
                break;
            }
            // After the last line or answer the story may have stopped already; then no frame is
            // run and the next round reports how it ended.
            if (story->IsRunning()) {
                RunFrames(1); // the game goes on around the story: toasts, dialogs, music
            }
        }
    }

private:
    StoryRunner* Story() {
        auto* flowchart = session.GetEngine().FindComponent<Flowchart>();
        return flowchart ? flowchart->Runner() : nullptr;
    }

    StoryRunner* WaitForStory() {
        for (int frame = 0; frame < startFrameBound; ++frame) {
            RunFrames(1);
            StoryRunner* story = Story();
            // Idle and Running mean there is nothing to show yet. Any other state will do, also
            // Ended or Failed, so a story that stops at once is still reported by Play.
            if (story && story->GetState() != StoryRunner::State::Idle &&
                story->GetState() != StoryRunner::State::Running) {
                return story;
            }
        }
        return nullptr;
    }

    void RunFrames(int count) {
        // Once the session has stopped this does nothing, and callers that loop on a state still
        // end at their frame bound.
        for (int i = 0; i < count && session.IsRunning(); ++i) {
            session.GetBackend().WaitForNextFrame();
            session.Frame();
        }
    }

    void NoteBlock(const StoryRunner& story) { Note(story.CurrentBlock()); }
    void Note(const std::string& block) {
        // Both Play and onBlock report blocks, so a repeat of the last one is dropped: a, b, b, a
        // is kept as a, b, a.
        if (path.empty() || path.back() != block) {
            path.push_back(block);
        }
    }

    void ShowToast() {
        const game::Toast* toast = game::Toast::Get();
        const std::string message = toast ? toast->MessageOnScreen() : std::string();
        // A toast stays up for many frames but is printed once. When none is showing, `lastToast`
        // becomes empty, so the same message is printed again if it returns later.
        if (!message.empty() && message != lastToast) {
            out << "[toast] " << message << "\n";
        }
        lastToast = message;
    }

    void Say(const StoryRunner& story) {
        const auto& line = story.CurrentLine();
        out << (line.speaker.empty() ? std::string() : line.speaker + ": ") << line.text << "\n";
    }

    // Reads an answer (or picks one); false at the end of input.
    bool Choose(StoryRunner& story) {
        const auto& choices = story.CurrentChoices();
        for (std::size_t i = 0; i < choices.size(); ++i) {
            out << "  " << (i + 1) << ". " << choices[i] << "\n";
        }
        std::size_t picked = 0;
        if (options.seed) {
            // Taken by remainder, then counted from 1 like the printed list: with 3 choices a
            // random 10 gives 10 % 3 + 1 = 2, which goes to the runner as index 1.
            picked = static_cast<std::size_t>(random() % choices.size()) + 1;
            out << "> " << picked << "\n";
        } else {
            std::string answer;
            for (;;) {
                out << "> " << std::flush;
                if (!std::getline(in, answer)) {
                    out << "\n";
                    return false;
                }
                char* end = nullptr;
                const long n = std::strtol(answer.c_str(), &end, 10);
                // The whole row must be a number: an empty row leaves `end` at the start, and "2x"
                // leaves it at the x. Testing n >= 1 first keeps a negative number from turning
                // huge in the cast. A number too long for a long comes back as its largest value
                // and fails the upper bound.
                if (end != answer.c_str() && *end == '\0' && n >= 1 &&
                    static_cast<std::size_t>(n) <= choices.size()) {
                    picked = static_cast<std::size_t>(n);
                    break;
                }
                out << "(a number from 1 to " << choices.size() << ", please)\n";
            }
        }
        // Kept counting from 1, as typed, so the list Finish prints can be given as input to a run
        // without a seed.
        answers.push_back(picked);
        story.Choose(picked - 1);
        return true;
    }

    // The scene a `load` asked for, once the engine has left the story's.
    std::string NextScene() {
        const std::string here = session.GetEngine().ActiveScene().name;
        // The change of scene may take some frames. If the name is still the same after 600 of
        // them, as when a story loads its own scene, that name is returned.
        for (int frame = 0; frame < startFrameBound; ++frame) {
            RunFrames(1);
            ShowToast();
            if (session.GetEngine().ActiveScene().name != here) {
                break;
            }
        }
        return session.GetEngine().ActiveScene().name;
    }

    // Lets game time pass until the story's `wait` is over.
    bool Wait() {
        for (int frame = 0; frame < waitFrameBound; ++frame) {
            RunFrames(1);
            StoryRunner* story = Story();
            // A runner that has gone also ends the wait; Play then finds no story and says that
            // the scene left.
            if (!story || story->GetState() != StoryRunner::State::Waiting) {
                return true;
            }
        }
        return false;
    }

    int Finish(int code) {
        // Only a seeded run prints its path and answers, for example "path (seed 7): start > shop"
        // and "answers: 2 1".
        if (options.seed) {
            out << "path (seed " << *options.seed << "):";
            for (std::size_t i = 0; i < path.size(); ++i) {
                out << (i ? " > " : " ") << path[i];
            }
            out << "\nanswers:";
            for (std::size_t answer : answers) {
                out << " " << answer;
            }
            out << "\n";
        }
        return code;
    }

    GameSession& session;
    const ReadOptions& options;
    std::istream& in;
    std::ostream& out;
    std::mt19937_64 random;
    std::vector<std::string> path;
    std::vector<std::size_t> answers;
    std::string lastToast;
};

} // namespace

// Returns 2 when the reading cannot be set up, 1 when the story does not start, fails or waits
// past the bound, and 0 when it ends, leaves or runs out of input.
int RunRead(const ReadOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!options.lang.empty() && options.lang != "id" && options.lang != "en") {
        err << "kisah --read: --lang is id or en, not " << options.lang << "\n";
        return 2;
    }
    std::string error;
    auto content = GameSession::LoadContent(options.contentDir, error);
    if (!content) {
        err << "kisah: bad content: " << error << "\n";
        return 2;
    }
    // Find is given no folder, so it has to come after LoadContent.
    auto story = services::story::StoryLibrary::Find(options.story);
    if (!story) {
        err << "kisah --read: no story \"" << options.story << "\" in "
            << (options.contentDir / "stories").string() << "\n";
        return 2;
    }
    const std::string block = options.from.empty() ? story->start : options.from;
    // Checked before any folder or session is made, so a mistyped block name ends here with a
    // message.
    if (!story->FindBlock(block)) {
        err << "kisah --read: " << story->file << " has no block \"" << block << "\"\n";
        return 2;
    }
    // Declared before the session so that it is destroyed after it: the folder must outlast
    // everything that uses it.
    ScratchData scratch;
    if (!scratch.Make(options.dataDir, error)) {
        err << "kisah --read: " << error << "\n";
        return 2;
    }

    backend::HeadlessBackend backend;
    SessionOptions sessionOptions;
    sessionOptions.contentDir = options.contentDir;
    sessionOptions.dataDir = scratch.Dir();
    sessionOptions.prefsKeyHex = options.prefsKeyHex;
    sessionOptions.headless = true;
    GameSession session(sessionOptions, content, backend);
    if (!session.Start(error)) {
        err << "kisah: " << error << "\n";
        return 2;
    }
    // The loader's hand-over block comes first in the start rule: the story starts there,
    // with no wardrobe detour and no saved checkpoint in the way.
    services::PlainPrefs::SetString("SkipIntroBlock", block);
    // Replaces a language that came with the copied data; without --lang that one stays. Like the
    // block above, it is set after Start and before the scene loads.
    if (!options.lang.empty()) {
        services::PlainPrefs::SetString(game::Language::prefKey, options.lang);
    }
    if (!session.GetEngine().LoadNow(story->name)) {
        err << "kisah --read: the story " << story->name
            << " has no scene of that name in the build list\n";
        // The session has started by now, so this early return has to end it too.
        session.End(false);
        return 2;
    }
    Reading reading(session, options, in, out);
    const int code = reading.Play();
    session.End(false);
    return code;
}

} // namespace app
