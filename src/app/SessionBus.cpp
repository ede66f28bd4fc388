#include "app/SessionBus.h"

#include "app/OwnSettings.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace app {
namespace {

constexpr const char* addressSetting = "DBUS_SESSION_BUS_ADDRESS";
// A socket path that cannot exist (below a file): connecting fails without a fork.
constexpr const char* nowhere = "unix:path=/dev/null/no-session-bus";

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
    if (launches) {
        SetOwnSetting(addressSetting, nowhere);
    }
#endif
}

} // namespace app
