#include "app/SessionBus.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

extern char** environ;

namespace app {
namespace {

constexpr const char* addressSetting = "DBUS_SESSION_BUS_ADDRESS";
// A socket path that cannot exist (below a file): connecting fails without a fork.
constexpr const char* nowhere = "unix:path=/dev/null/no-session-bus";

bool settingIsOurs = false;

// Where libdbus finds the bus without launching one: the user's runtime folder.
bool RuntimeBusExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) {
        return false;
    }
    struct stat info {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

void KeepSessionBusFromLaunching() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* address = std::getenv(addressSetting);
    const bool launches =
        !address || !*address ? !RuntimeBusExists() : std::strncmp(address, "autolaunch:", 11) == 0;
    if (launches && ::setenv(addressSetting, nowhere, 1) == 0) {
        settingIsOurs = true;
    }
#endif
}

std::vector<char*> ChildEnvironment() {
    std::vector<char*> entries;
    const std::size_t length = std::strlen(addressSetting);
    for (char** entry = environ; *entry; ++entry) {
        if (!settingIsOurs || std::strncmp(*entry, addressSetting, length) != 0 ||
            (*entry)[length] != '=') {
            entries.push_back(*entry);
        }
    }
    entries.push_back(nullptr);
    return entries;
}

} // namespace app
