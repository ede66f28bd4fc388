#include "app/SystemUrlOpener.h"

#include "engine/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app {
namespace {

bool AllowedScheme(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "market://", "itms-apps://"}) {
        if (url.rfind(scheme, 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool OpenUrlWithSystemOpener(const std::string& url) {
    if (!AllowedScheme(url) || url.find('\0') != std::string::npos) {
        engine::Log::Error("Open URL refused (not a web or store link): " + url);
        return false;
    }
    // A double fork leaves the opener detached: nobody has to reap it.
    const pid_t child = ::fork();
    if (child < 0) {
        engine::Log::Error("Open URL: cannot start the system opener");
        return false;
    }
    if (child == 0) {
        ::setsid();
        pid_t opener = 0;
        char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
        const int rc = ::posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ);
        ::_exit(rc == 0 ? 0 : 127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        engine::Log::Error("Open URL: the system opener xdg-open could not be started");
        return false;
    }
    return true;
}

} // namespace app
