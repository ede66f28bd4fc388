#include "app/App.h"

#include "app/ComposeTable.h"
#include "app/ContentCheck.h"
#include "app/DeferredContentCheck.h"
#include "app/GameSession.h"
#include "app/SessionBus.h"
#include "app/crawl/Crawler.h"
#include "app/scenario/Runner.h"
#include "app/writers/GraphCommand.h"
#include "app/writers/StoryReader.h"
#include "app/writers/TagCommand.h"
#include "app/writers/TextsCommand.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/FileRead.h"
#include "engine/Log.h"
#include "engine/StartupTrace.h"
#include "engine/Time.h"

#ifdef KISAH_HAVE_SDL
#include "backend/sdl/DecodedAhead.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/ScenePictures.h"
#endif

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <future>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iostream>
#include <limits>

namespace app {
namespace {

// A run long enough for any soak test (about eleven days), short of what a cast or a clock
// could not hold.
constexpr int maxRunSeconds = 1000000;
// More random play-throughs of every story than anyone waits for.
constexpr std::uint64_t maxPlaytestRuns = 1000000;

// Numbers on the command line are read whole ("12", not "12abc"), finite and in range; the
// message names the range and what was given.
CLI::Validator NumberIn(double least, double most, const std::string& what) {
    return CLI::Validator(
        [least, most, what](std::string& text) -> std::string {
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
                !std::isfinite(value) || value < least || value > most) {
                return what + " from " + std::to_string(static_cast<std::int64_t>(least)) + " to " +
                       std::to_string(static_cast<std::int64_t>(most)) + " is needed, not " + text;
            }
            return {};
        },
        "NUMBER");
}

CLI::Validator WholeNumberIn(std::uint64_t least, std::uint64_t most, const std::string& what) {
    return CLI::Validator(
        [least, most, what](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
                value < least || value > most) {
                return what + " from " + std::to_string(least) + " to " + std::to_string(most) +
                       " is needed, not " + text;
            }
            return {};
        },
        "N");
}

struct Arguments {
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    double seconds = 0;
    std::string logFile;
    bool verbose = false;
    bool check = false;
    int playtest = 0;
    double crawlSeconds = 0;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string read; // a story to play in the terminal
    std::string lang;
    std::string from;
    std::string graph; // a story whose flowchart to print
    std::string format = "dot";
    std::string exportTexts; // a folder for the PO files
    std::string importTexts;
    bool stats = false;
    std::vector<std::string> statsStories; // none: every story
    bool json = false;
    bool watch = false;
    bool tag = false;
};

std::unique_ptr<engine::Backend>
MakeBackend(const Arguments& args, const std::filesystem::path& contentDir, std::string& error) {
    if (args.headless) {
        return std::make_unique<backend::HeadlessBackend>();
    }
#ifdef KISAH_HAVE_SDL
    return backend::CreateSdlBackend(contentDir, error);
#else
    (void)contentDir;
    error = "this build has no window backend; run with --headless";
    return nullptr;
#endif
}

// The part of a frame the rest of the content check may take while the first scene shows.
constexpr double deferredCheckSecondsPerFrame = 0.004;

int Play(GameSession& session, const Arguments& args, DeferredContentCheck* check) {
    std::string error;
    if (!session.Start(error)) {
        std::cerr << "kisah: " << error << "\n";
        return 2;
    }
    bool contentFailed = false;
    if (check) {
        session.GetEngine().SetSceneLoadGate([&session, check, &contentFailed] {
            std::string contentError;
            if (check->Finish(contentError)) {
                return true;
            }
            if (!contentFailed) {
                std::cerr << "kisah: bad content: " << contentError << "\n";
                contentFailed = true;
            }
            session.GetEngine().RequestQuit();
            return false;
        });
    }
    engine::Backend& backend = session.GetBackend();
    const bool timed = args.seconds > 0;
    bool firstFrameDone = false;
    while (session.IsRunning() && !session.GetEngine().QuitDone()) {
        if (timed && engine::Time::RealTime() >= args.seconds) {
            break;
        }
        // A still screen sleeps until something is due, but not while the content check has
        // work for the frames; a timed run wakes for its end.
        double longestSleep = std::numeric_limits<double>::infinity();
        if (check && !check->Done()) {
            longestSleep = 0;
        } else if (timed) {
            longestSleep = std::max(0.0, args.seconds - engine::Time::RealTime());
        }
        backend.WaitForNextFrame(longestSleep);
        session.Frame();
        if (check && firstFrameDone && !check->Done()) {
            check->Step(deferredCheckSecondsPerFrame);
        }
        firstFrameDone = true;
    }
    if (contentFailed) {
        session.End(false);
        return 2;
    }
    if (!args.screenshot.empty() && session.IsRunning()) {
        if (!backend.Screenshot(session.GetEngine(), args.screenshot, error)) {
            std::cerr << "kisah: screenshot failed: " << error << "\n";
            session.End(false);
            return 1;
        }
    }
    session.End(false);
    if (session.UnsavedWrites() > 0) {
        std::cerr << "kisah: " << session.UnsavedWrites()
                  << " writes to the saved state could not be saved (see the log)\n";
        return scenario::Runner::unsavedExitCode;
    }
    return 0;
}

} // namespace

int RunApp(int argc, char** argv) {
    engine::StartupTrace::Mark("main");
#if defined(__GLIBC__)
    // Pictures (decoded sprites, scaled copies, labels) are large blocks that come and go
    // with the screens. A fixed threshold keeps them mapped on their own, so a freed one goes
    // back to the system at once; glibc would otherwise raise the threshold after the first
    // free and keep later ones in the heap, where they stay resident until a trim.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    Arguments args;
    CLI::App cli{"kisah - a story game"};
    cli.add_flag("--headless", args.headless, "run without a window, on virtual clocks");
    cli.add_option("--script", args.script, "run a scenario script")->check(CLI::ExistingFile);
    cli.add_option("--data", args.dataDir, "folder of the saved state");
    cli.add_option("--content", args.contentDir, "content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", args.screenshot, "write the last frame to this PNG file");
    cli.add_option("--seconds", args.seconds, "stop after this many seconds")
        ->check(NumberIn(0, maxRunSeconds, "a number of seconds"));
    cli.add_option("--crawl", args.crawlSeconds,
                   "play headless at random for SECONDS, checking the game's rules every step")
        ->check(NumberIn(0, maxRunSeconds, "a number of seconds"));
    cli.add_option("--log", args.logFile, "also write the log to this file");
    cli.add_flag("--verbose", args.verbose, "print every log line");
    cli.add_flag(
        "--check", args.check,
        "check all content and report probable mistakes (exit 0 clean, 1 warnings, 2 errors)");
    cli.add_option("--playtest", args.playtest, "play every story N times with random choices")
        ->check(WholeNumberIn(1, maxPlaytestRuns, "a number of runs"));
    cli.add_option("--seed", args.seed,
                   "first seed of --playtest (run r uses seed + r); the seed of --crawl (the same "
                   "seed replays a crawl); with --read, answers at random from this seed")
        ->check(WholeNumberIn(0, std::numeric_limits<std::uint64_t>::max(), "a seed"));
    cli.add_option("--read", args.read,
                   "play the story STORY in the terminal, on a throwaway copy of the saved state "
                   "(with --data, of that folder's)");
    cli.add_option("--lang", args.lang, "the language --read plays in")
        ->check(CLI::IsMember({"id", "en"}));
    cli.add_option("--from", args.from, "the block --read starts at (the story's start)");
    cli.add_option("--graph", args.graph, "print the flowchart of the story STORY");
    cli.add_option("--format", args.format, "what --graph prints: dot (the default) or svg")
        ->check(CLI::IsMember({"dot", "svg"}));
    cli.add_option("--export-texts", args.exportTexts,
                   "write every story's texts into DIR as gettext PO files (one per story)");
    cli.add_option("--import-texts", args.importTexts,
                   "write the English translations of DIR's PO files into the story files")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--stats", args.statsStories,
                   "print the figures of the stories STORY... (every story when none is named): "
                   "blocks, lines, words, menus, endings, paid choices, lines and choices a "
                   "play over 200 random plays from --seed, and lines and choices of a play "
                   "from the start to the success ending")
        ->expected(0, -1);
    cli.add_flag("--json", args.json, "with --stats, print JSON instead of a table");
    cli.add_flag("--tag", args.tag,
                 "give every story text without a line id one, written into the story files");
#ifdef KISAH_WATCH
    cli.add_flag("--watch", args.watch,
                 "take in story and scene files as they are saved: checked, then reloaded");
#endif
    cli.footer(scenario::CommandHelp());
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    args.seedGiven = cli.count("--seed") > 0;
    args.stats = cli.count("--stats") > 0;
    // A bare --stats (every story) may leave one empty name behind.
    std::erase(args.statsStories, std::string());
    if (!args.read.empty()) {
        engine::Log::SetConsoleLevel(args.verbose ? engine::LogLevel::Debug
                                                  : engine::LogLevel::Warning);
        ReadOptions read;
        read.contentDir = args.contentDir.empty() ? GameSession::DefaultContentDir()
                                                  : std::filesystem::path(args.contentDir);
        read.dataDir = args.dataDir;
        if (const char* key = std::getenv("KISAH_PREFS_KEY"); key && *key) {
            read.prefsKeyHex = std::string(key);
        }
        read.story = args.read;
        read.lang = args.lang;
        read.from = args.from;
        if (args.seedGiven) {
            read.seed = args.seed;
        }
        return RunRead(read, std::cin, std::cout, std::cerr);
    }
    if (args.tag) {
        return RunTag(args.contentDir.empty() ? GameSession::DefaultContentDir()
                                              : std::filesystem::path(args.contentDir),
                      std::cout, std::cerr);
    }
    if (!args.exportTexts.empty() || !args.importTexts.empty()) {
        const auto contentDir = args.contentDir.empty() ? GameSession::DefaultContentDir()
                                                        : std::filesystem::path(args.contentDir);
        return args.exportTexts.empty()
                   ? RunImportTexts(contentDir, args.importTexts, std::cout, std::cerr)
                   : RunExportTexts(contentDir, args.exportTexts, std::cout, std::cerr);
    }
    if (!args.graph.empty()) {
        engine::Log::SetConsoleLevel(args.verbose ? engine::LogLevel::Debug
                                                  : engine::LogLevel::Off);
        return RunGraph(args.contentDir.empty() ? GameSession::DefaultContentDir()
                                                : std::filesystem::path(args.contentDir),
                        args.graph, args.format, std::cout, std::cerr);
    }
    if (args.stats) {
        engine::Log::SetConsoleLevel(args.verbose ? engine::LogLevel::Debug
                                                  : engine::LogLevel::Off);
        return RunStats(args.contentDir.empty() ? GameSession::DefaultContentDir()
                                                : std::filesystem::path(args.contentDir),
                        args.statsStories, args.json, args.seed, std::cout, std::cerr);
    }
    if (args.check || args.playtest > 0) {
        engine::Log::SetConsoleLevel(args.verbose ? engine::LogLevel::Debug
                                                  : engine::LogLevel::Off);
        const auto contentDir = args.contentDir.empty() ? GameSession::DefaultContentDir()
                                                        : std::filesystem::path(args.contentDir);
        return args.check ? RunCheck(contentDir, std::cout)
                          : RunPlaytest(contentDir, args.playtest, args.seed, std::cout);
    }
    if (args.crawlSeconds > 0) {
        args.headless = true;
    }
    if (args.headless && args.script.empty() && args.seconds <= 0 && args.crawlSeconds <= 0) {
        // Virtual clocks never wait: without a script or an end it would spin forever.
        std::cerr << "kisah: --headless needs --script FILE or --seconds N\n";
        return 2;
    }

    engine::Log::SetConsoleLevel(args.verbose ? engine::LogLevel::Debug
                                              : (args.script.empty() && args.crawlSeconds <= 0
                                                     ? engine::LogLevel::Info
                                                     : engine::LogLevel::Warning));
    if (!args.logFile.empty()) {
        engine::Log::SetFile(args.logFile);
    }

    SessionOptions options;
    options.contentDir = args.contentDir.empty() ? GameSession::DefaultContentDir()
                                                 : std::filesystem::path(args.contentDir);
    options.dataDir =
        args.dataDir.empty() ? GameSession::DefaultDataDir() : std::filesystem::path(args.dataDir);
    options.headless = args.headless;
    options.watch = args.watch;
    if (const char* key = std::getenv("KISAH_PREFS_KEY"); key && *key) {
        options.prefsKeyHex = std::string(key);
    }
    if (const char* key = std::getenv("KISAH_STORE_KEY"); key && *key) {
        options.storeKeyHex = std::string(key);
    }

    // The window's start (SDL and the X connection) takes about as long as indexing and
    // checking the content, so with a window the check runs on a worker meanwhile. Nothing
    // is built from the content until the check has passed, and a failed check stops the
    // start as it would without the window.
    std::string error;
    std::string contentError;
    std::shared_ptr<const engine::ContentStore> content;
    std::unique_ptr<engine::Backend> backend;
    // A game in the window checks only what its first picture needs before showing it; the
    // rest of the check follows while the first scene shows (DeferredContentCheck). Scripts
    // and headless runs check everything first.
    const bool deferCheck = !args.headless && args.script.empty() && args.crawlSeconds <= 0;
    if (args.headless) {
        content = GameSession::LoadContent(options.contentDir, contentError);
    } else {
        // Both before the worker starts: SDL's start must not fork, nor read a table of
        // typing rules the game has no use for.
        KeepSessionBusFromLaunching();
        SkipComposeTable();
        std::atomic<bool> windowWaits = false;
        auto checked =
            std::async(std::launch::async, [&options, &contentError, deferCheck, &windowWaits] {
                auto read = deferCheck
                                ? GameSession::ReadContentForStart(options.contentDir, contentError)
                                : GameSession::LoadContent(options.contentDir, contentError);
#ifdef KISAH_HAVE_SDL
                // While SDL is still starting, the worker decodes the pictures the first scene
                // shows, which the first frame would otherwise decode once the window is open;
                // once the window waits for the check, the first frame decodes the rest.
                for (const auto& file : read ? engine::PicturesShownAtOpen(read->scenes.front())
                                             : std::vector<std::filesystem::path>()) {
                    if (windowWaits) {
                        break;
                    }
                    backend::DecodeAhead({file});
                }
                engine::StartupTrace::Mark("pictures-decoded");
#else
            (void)windowWaits;
#endif
                return read;
            });
        backend = MakeBackend(args, options.contentDir, error);
        windowWaits = true;
        content = checked.get();
    }
    engine::StartupTrace::Mark("check-joined");
#if defined(__GLIBC__)
    // No new heap arenas from here on: the picture decoders and the ad and speech threads
    // would each get one of their own, whose freed pages stay resident beside the main
    // heap's (0.8 MiB at the menu); they share the arenas there are. Not before: while SDL
    // starts, the content check's worker and the font lookup allocate as much as the main
    // thread, and on one shared lock the three waited on one another (the first picture
    // some 10 ms later). glibc fixes its arena limit only once more arenas than its test
    // count exist, so a limit set now still holds.
    mallopt(M_ARENA_MAX, 1);
#endif
    if (!content) {
        std::cerr << "kisah: bad content: " << contentError << "\n";
        return 2;
    }
    if (!backend && args.headless) {
        backend = MakeBackend(args, options.contentDir, error);
    }
    if (!backend) {
        std::cerr << "kisah: " << error << "\n";
        return 2;
    }

    if (args.crawlSeconds > 0) {
        if (args.dataDir.empty()) {
            // A crawl starts as a first launch, on saved state of its own.
            options.dataDir = std::filesystem::temp_directory_path() /
                              ("kisah-crawl-" + std::to_string(args.seed));
            std::error_code ignored;
            std::filesystem::remove_all(options.dataDir, ignored);
        }
        crawl::CrawlOptions crawlOptions;
        crawlOptions.seconds = args.crawlSeconds;
        crawlOptions.seed = args.seed;
        return crawl::Crawl(options, content, *backend, crawlOptions, std::cout, std::cerr);
    }
    if (args.script.empty()) {
        std::unique_ptr<DeferredContentCheck> check;
        if (deferCheck) {
            check = std::make_unique<DeferredContentCheck>(options.contentDir, content);
        }
        GameSession session(options, content, *backend);
        return Play(session, args, check.get());
    }

    std::string text;
    if (!engine::FileRead::Whole(args.script, scenario::maxScriptBytes, text, error)) {
        std::cerr << "kisah: " << args.script << ": " << error << "\n";
        return 2;
    }
    std::vector<scenario::Command> commands;
    if (!scenario::ParseScript(text, commands, error)) {
        std::cerr << args.script << ": " << error << "\n";
        return 2;
    }
    scenario::Runner runner(options, content, *backend, std::cout, std::cerr);
    const int code = runner.Run(args.script, commands, args.screenshot);
    return code;
}

} // namespace app
