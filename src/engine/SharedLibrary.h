#pragma once
// A library loaded when a feature first needs it (dlopen), so that the game's start and its
// resident memory pay nothing for it before then. Once loaded it stays for the process: the
// libraries loaded this way keep state (plugins, voices) that outlives any one call.

#include <string>
#include <string_view>

namespace engine {

class SharedLibrary {
public:
    // Loads `name`; when it cannot be loaded, Error() gives the loader's reason followed by
    // `whatItNeeds` in brackets (what the feature is for and what to install).
    SharedLibrary(const char* name, std::string_view whatItNeeds);

    bool Loaded() const { return handle != nullptr; }
    const std::string& Error() const { return error; }

    // Finds `symbol` and stores it in `function`; false when it is missing, and the first
    // missing symbol becomes the error.
    template <typename Function> bool Resolve(const char* symbol, Function& function) {
        function = reinterpret_cast<Function>(Find(symbol));
        return function != nullptr;
    }

    // For a failure found after loading (a library that starts but finds no data).
    void Fail(std::string why) { error = std::move(why); }

private:
    void* Find(const char* symbol);

    const char* name;
    void* handle = nullptr;
    std::string error;
};

} // namespace engine
