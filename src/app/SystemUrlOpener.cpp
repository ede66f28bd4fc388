#include "app/SystemUrlOpener.h"

#include "app/OwnSettings.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace app {
namespace {

bool AllowedScheme(const std::string& url) {
    for (const char* scheme :
         {"https://", "http://", "market://", "itms-apps://", "instagram://"}) {
        // Searching back from position 0 can match only at the very start, so a scheme further
        // inside the text does not count. Case matters.
        if (url.rfind(scheme, 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool OpenUrlWithSystemOpener(const std::string& url, std::function<void()> failedLater) {
    if (!AllowedScheme(url) || url.find('\0') != std::string::npos) {
        engine::Log::Error("Open URL refused (not a web or store link): " + url);
        return false;
    }
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // Its own session: the opener outlives the game and gets none of its terminal signals.
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t opener = 0;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    std::vector<char*> environment = ChildEnvironment();
    const int rc =
        ::posix_spawnp(&opener, "xdg-open", nullptr, &attributes, argv, environment.data());
    ::posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        engine::Log::Error("Open URL: the system opener xdg-open could not be started");
        return false;
    }
    // Reap it whenever it ends, without holding up the frame; xdg-open ends with a non-zero
    // status when it finds nothing to open the link with.
    std::thread([opener, failedLater = std::move(failedLater)] {
        int status = 0;
        const bool reaped = ::waitpid(opener, &status, 0) == opener;
        if (reaped && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && failedLater) {
            failedLater();
        }
    }).detach();
    return true;
}

void UrlFailureGate::Close() {
    std::lock_guard lock(mutex);
    engine = nullptr;
}

void UrlFailureGate::Report(const std::string& url) {
    std::lock_guard lock(mutex);
    if (engine) {
        engine->Post([url] { engine::Application::ReportUrlFailed(url); });
    }
}

} // namespace app
