#pragma once
// One run of the game: content, stores, engine and backend put together. The scenario
// runner's restart ends one session and starts another on the same data.

#include "engine/Backend.h"
#include "engine/Blueprints.h"
#include "engine/Engine.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct SessionOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    std::optional<std::string> prefsKeyHex; // from the KISAH_PREFS_KEY setting
    std::optional<std::string> storeKeyHex; // from the KISAH_STORE_KEY setting
    bool headless = true;
    bool watch = false; // take in story and scene files saved while it runs (--watch)
};

class LiveReload;
class UrlFailureGate;

class GameSession {
public:
    // Indexes the assets and reads and checks all content; the error names file and place.
    // The window's start runs it on a worker thread: it fills the asset index and resolves
    // the type registry's base types there, and nothing else touches either until it ends.
    static std::shared_ptr<const engine::ContentStore>
    LoadContent(const std::filesystem::path& contentDir, std::string& error);
    // What the window's first picture needs: the assets indexed by name, every content file read
    // and its values checked, and the first scene of the build list built once. The rest of the
    // check (DeferredContentCheck) must pass before the game goes past that scene.
    static std::shared_ptr<const engine::ContentStore>
    ReadContentForStart(const std::filesystem::path& contentDir, std::string& error);
    static std::filesystem::path DefaultDataDir();
    static std::filesystem::path DefaultContentDir();

    GameSession(SessionOptions options, std::shared_ptr<const engine::ContentStore> content,
                engine::Backend& backend);
    ~GameSession();

    bool Start(std::string& error);
    // One frame: input, the engine's step, drawing.
    void Frame();
    // A normal end saves the stores; a crash loses what was not saved and runs no hook.
    void End(bool crash);

    bool IsRunning() const { return running; }
    // Writes the stores could not save by the time the session ended (0 after a crash
    // restart, whose dropped writes are meant).
    std::size_t UnsavedWrites() const { return unsavedWrites; }
    engine::Engine& GetEngine() { return *engine; }
    engine::Backend& GetBackend() { return backend; }
    // The live reload of --watch; null without it.
    LiveReload* GetLiveReload() { return liveReload.get(); }
    const SessionOptions& Options() const { return options; }

private:
    SessionOptions options;
    std::shared_ptr<const engine::ContentStore> content;
    engine::Backend& backend;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<LiveReload> liveReload;
    std::shared_ptr<UrlFailureGate> urlFailures; // the window's opener only
    engine::Connection saveOnQuit;
    engine::Connection saveOnPause;
    bool running = false;
    std::size_t unsavedWrites = 0;
};

// Seconds since 1 January 1970 counted on the local clock (the device's wall clock).
double LocalWallClockNow();
// 2026-01-01 00:00:00 on that clock: where headless runs start.
constexpr double headlessWallClockStart = 1767225600.0;

} // namespace app
