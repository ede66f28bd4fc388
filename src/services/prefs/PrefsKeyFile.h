#pragma once
// The per-install key of the secure store: 64 hex digits in a file that only its owner may
// read. Created on first run under a temporary name and linked into place, so a crash never
// leaves a half-written key behind the real name.

#include "services/prefs/PrefsCipher.h"

#include <filesystem>
#include <optional>
#include <string>

namespace services {

struct PrefsKeyFileResult {
    PrefsCipher::Key key{};
    bool created = false; // there was no usable key file: this key is new
};

class PrefsKeyFile {
public:
    static constexpr const char* fileName = "prefs.key";

    // Reads the key file in dataDir, or makes a new key there. Another secret of the install
    // (the purchase service's) is kept the same way under its own name. A key file that cannot be
    // read as a key is moved aside (kept) and replaced. nullopt when no key could be read or made;
    // the reason is logged.
    static std::optional<PrefsKeyFileResult> LoadOrCreate(const std::filesystem::path& dataDir,
                                                          const std::string& name = fileName);
};

} // namespace services
