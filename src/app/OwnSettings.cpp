/*
 * Names set through SetOwnSetting collect in one process-wide list, and ChildEnvironment copies
 * the environment's entry pointers without the entries that list names.
 */
#include "app/OwnSettings.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace app {
namespace {

std::vector<std::string>& OwnNames() {
    static std::vector<std::string> names;
    return names;
}

bool IsOwn(const char* entry) {
    for (const std::string& name : OwnNames()) {
        // Requiring '=' right after the name spares longer names: an own "AB" drops "AB=1" but
        // keeps "ABC=1".
        if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=') {
            return true;
        }
    }
    return false;
}

} // namespace

bool SetOwnSetting(const char* name, const char* value) {
    if (::setenv(name, value, 1) != 0) {
        return false;
    }
    OwnNames().emplace_back(name);
    return true;
}

std::vector<char*> ChildEnvironment() {
    std::vector<char*> entries;
    for (char** entry = environ; *entry; ++entry) {
        if (!IsOwn(*entry)) {
            entries.push_back(*entry);
        }
    }
    entries.push_back(nullptr);
    return entries;
}

} // namespace app
