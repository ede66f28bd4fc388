#include "app/ComposeTable.h"

#include "app/OwnSettings.h"

#include <cstdlib>

namespace app {

void SkipComposeTable() {
#if defined(__linux__) && !defined(__ANDROID__)
    constexpr const char* tableSetting = "XCOMPOSEFILE";
    if (const char* table = std::getenv(tableSetting); !table || !*table) {
        SetOwnSetting(tableSetting, "/dev/null"); // read as a table with no rules
    }
#endif
}

} // namespace app
