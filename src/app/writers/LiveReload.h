#pragma once
// `kisah --watch` (for authors; builds for players leave it out): a story or scene file
// saved while the game runs is checked and, when it passes, taken in at once. A story that
// is playing resumes at the start of its current block (or at its start block when that
// block is gone) with its variables kept; a scene that is showing loads again. A file that
// fails the check changes nothing: its errors go to the log and over the screen, until the
// notice is closed or a later save passes.
//
// A thread waits on inotify (no polling) for files written or moved into content/stories
// and content/scenes, and hands each over to the main thread through the engine's queue;
// everything else happens there.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace engine {
class Engine;
}

namespace app {

class LiveReload {
public:
    LiveReload(engine::Engine& engine, std::filesystem::path contentDir);
    ~LiveReload(); // stops the thread; work it posted and the engine has not run does nothing
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    // False with `error` when the folders cannot be watched.
    bool Start(std::string& error);

    // What the main thread does with a saved file ("stories" or "scenes", and its name
    // without ".json"); public so that tests can drive it without the thread.
    void FileSaved(const std::string& folder, const std::string& name);

    struct Shared;

private:
    void Watch();

    std::shared_ptr<Shared> shared;
    std::thread thread;
    int inotifyFd = -1;
    std::array<int, 2> watches{-1, -1}; // of content/stories and content/scenes
    int stopFd = -1;
};

} // namespace app
