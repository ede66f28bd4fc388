#include "app/GameSession.h"

#ifdef KISAH_DEBUG_PANEL
#include "app/debug/DebugPanel.h"
#endif

#include "app/SystemUrlOpener.h"
#include "app/writers/LiveReload.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Reflection.h"
#include "engine/StartupTrace.h"
#include "engine/Time.h"
#include "services/adnet/AdNetworks.h"
#include "services/iap/PurchaseService.h"
#include "services/prefs/PrefsStorage.h"
#include "services/story/StoryLibrary.h"

#include <cstdlib>
#include <ctime>
#include <future>

#ifndef KISAH_CONTENT_DIR
#define KISAH_CONTENT_DIR "content"
#endif

namespace app {

namespace fs = std::filesystem;

double LocalWallClockNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<double>(now) + static_cast<double>(local.tm_gmtoff);
}

namespace {

// Fills the asset index and resolves every base type, which the check would otherwise
// resolve lazily.
bool IndexAssets(const fs::path& contentDir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        error = "content folder " + contentDir.string() + " does not exist";
        return false;
    }
    engine::StartupTrace::Mark("worker-started");
    engine::Resources::SetRoot(contentDir);
    engine::StartupTrace::Mark("assets-indexed");
    (void)engine::TypeRegistry::CheckBases(); // resolves every base; the check reports it
    return true;
}

// Reads and checks every scene, template and story.
std::shared_ptr<const engine::ContentStore> CheckContent(const fs::path& contentDir,
                                                         std::string& error) {
    auto result = engine::ContentLoader::Load(contentDir);
    if (!result.error.empty()) {
        error = result.error;
        return nullptr;
    }
    engine::StartupTrace::Mark("scenes-read");
    // The stories are content too: checked against the build list, the sprites and the
    // bindable methods, and a bad one stops the start like any bad content.
    std::vector<services::story::Finding> findings;
    if (!services::story::StoryLibrary::LoadAll(contentDir, result.content, findings)) {
        for (const auto& finding : findings) {
            error += (error.empty() ? "" : "\n") + finding.text;
        }
        return nullptr;
    }
    return result.content;
}

} // namespace

std::shared_ptr<const engine::ContentStore> GameSession::LoadContent(const fs::path& contentDir,
                                                                     std::string& error) {
    if (!IndexAssets(contentDir, error)) {
        return nullptr;
    }
    auto content = CheckContent(contentDir, error);
    engine::StartupTrace::Mark("content-checked");
    return content;
}

std::shared_ptr<const engine::ContentStore>
GameSession::ReadContentForStart(const fs::path& contentDir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        error = "content folder " + contentDir.string() + " does not exist";
        return nullptr;
    }
    engine::StartupTrace::Mark("worker-started");
    // Walking the sprite and sound folders and reading the scene files take about as long as
    // each other with much content, and neither needs the other: the walk runs on a thread
    // of its own meanwhile. The index's problems are reported before the files'.
    auto indexed = std::async(std::launch::async, [&contentDir] {
        engine::Resources::IndexNames(contentDir);
        engine::StartupTrace::Mark("assets-indexed");
    });
    auto result = engine::ContentLoader::ReadFiles(contentDir);
    indexed.get();
    if (!engine::Resources::Problems().empty()) {
        error = engine::Resources::Problems().front();
        return nullptr;
    }
    if (!result.error.empty()) {
        error = result.error;
        return nullptr;
    }
    engine::StartupTrace::Mark("scenes-read");
    // Read succeeded, so the build list has a first scene.
    if (!engine::Engine::CheckScene(*result.content, result.content->scenes.front(), error)) {
        return nullptr;
    }
    engine::StartupTrace::Mark("first-scene-checked");
    return result.content;
}

fs::path GameSession::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "kisah";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "kisah";
    }
    return fs::path("kisah-data");
}

fs::path GameSession::DefaultContentDir() {
    if (const char* dir = std::getenv("KISAH_CONTENT"); dir && *dir) {
        return dir;
    }
    return KISAH_CONTENT_DIR;
}

GameSession::GameSession(SessionOptions options,
                         std::shared_ptr<const engine::ContentStore> content,
                         engine::Backend& backend)
    : options(std::move(options)), content(std::move(content)), backend(backend) {}

GameSession::~GameSession() {
    if (running) {
        End(false);
    }
}

bool GameSession::Start(std::string& error) {
    services::PrefsOptions prefs; // the stores make the data folder, private to its owner
    prefs.dataDir = options.dataDir;
    prefs.keyHex = options.prefsKeyHex;
    if (!services::PrefsStorage::Open(prefs)) {
        error = "the saved state in " + options.dataDir.string() + " cannot be opened";
        return false;
    }
    engine::ProcessState::ResetAll();
    engine::Application::ResetForNewRun();
    auto& store = services::iap::PurchaseService::Get();
    store.Open(options.dataDir, options.storeKeyHex);
    static bool storeKnobsSet = false; // the store's knobs outlive restarts, like the store
    if (!storeKnobsSet) {
        services::iap::PurchaseService::Knobs().prompt = !options.headless;
        storeKnobsSet = true;
    }
    engine::StartupTrace::Mark("stores-open");
    engine = std::make_unique<engine::Engine>(content);
    backend.Attach(*engine);
    if (options.headless) {
        static bool clockSet = false;
        if (!clockSet) {
            engine::Time::SetWallClock(headlessWallClockStart);
            clockSet = true;
        }
        engine::Application::SetUrlOpener(nullptr); // headless runs only record the URL
    } else {
        engine::Time::SetWallClock(LocalWallClockNow());
        urlFailures = std::make_shared<UrlFailureGate>(*engine);
        engine::Application::SetUrlOpener([gate = urlFailures](const std::string& url) {
            return OpenUrlWithSystemOpener(url, [gate, url] { gate->Report(url); });
        });
    }
    // The ad networks talk to this engine only; they stop before it goes.
    services::adnet::AdNetworks::Attach(*engine, options.headless);
    saveOnQuit = engine->beforeQuit.Connect([] { services::PrefsStorage::SaveAll(); });
    saveOnPause = engine->pauseChanged.Connect([](bool paused) {
        if (paused) {
            services::PrefsStorage::SaveAll();
        }
    });
    running = true;
#ifdef KISAH_DEBUG_PANEL
    debug::InstallDebugPanel(*engine);
#endif
    if (!engine->Boot()) {
        error = "the first scene cannot be loaded";
        End(false);
        return false;
    }
    engine::StartupTrace::Mark("scene-built");
    if (options.watch) {
        liveReload = std::make_unique<LiveReload>(*engine, options.contentDir);
        if (!liveReload->Start(error)) {
            End(false);
            return false;
        }
    }
    return true;
}

void GameSession::Frame() {
    if (!running) {
        return;
    }
    if (!backend.PumpEvents(*engine)) {
        engine->RequestQuit();
    }
    const double delta = backend.NextFrameDelta();
    engine->Step(delta, backend.IdleSleep());
    backend.Present(*engine);
}

void GameSession::End(bool crash) {
    if (!running) {
        return;
    }
    running = false;
    liveReload.reset(); // its thread posts to the engine: it stops first
    if (urlFailures) {
        urlFailures->Close(); // the opener's reaping threads post to it too
        engine::Application::SetUrlOpener(nullptr);
    }
    services::adnet::AdNetworks::Stop();
    if (crash) {
        services::iap::PurchaseService::Get().Close(); // its file is always up to date
        services::PrefsStorage::Close(false);          // dropped on purpose, as kill -9 would
        engine->Abandon();
        engine.reset();
        return;
    }
    if (!engine->QuitDone()) {
        services::PrefsStorage::SaveAll();
    }
    saveOnQuit.Disconnect();
    saveOnPause.Disconnect();
    engine.reset(); // OnDestroy hooks may still write: save after them
    unsavedWrites += services::PrefsStorage::Close(true);
    services::iap::PurchaseService::Get().Close();
}

} // namespace app
