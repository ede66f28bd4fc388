#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Opens a URL with the desktop's opener (xdg-open), started detached with an argument
// vector: the URL is never seen by a shell. Only http, https and market links are opened.
// False when it cannot even start; `failedLater` runs on the reaping thread when the opener
// ends without opening it (no browser, no handler for the link).
bool OpenUrlWithSystemOpener(const std::string& url, std::function<void()> failedLater);

// Hands the opener's late answer to the engine's main-thread queue for as long as the engine
// lives: the reaping thread may end after the session has.
class UrlFailureGate {
public:
    explicit UrlFailureGate(engine::Engine& engine) : engine(&engine) {}
    void Close();
    // Any thread: the link could not be opened.
    void Report(const std::string& url);

private:
    std::mutex mutex;
    engine::Engine* engine;
};

} // namespace app
