/*
 * Loads a shared library and looks up symbols in it, keeping failures as error text instead of
 * throwing.
 */
#include "engine/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* name, std::string_view whatItNeeds) : name(name) {
    handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = std::string(why ? why : "cannot be loaded") + " (" + std::string(whatItNeeds) + ")";
    }
}

void* SharedLibrary::Find(const char* symbol) {
    void* found = handle ? ::dlsym(handle, symbol) : nullptr;
    // The first error stays, so a failed load is not hidden by later missing symbols.
    if (!found && error.empty()) {
        error = std::string(name) + " has no " + symbol;
    }
    return found;
}

} // namespace engine
