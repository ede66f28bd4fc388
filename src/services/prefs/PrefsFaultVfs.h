#pragma once
// The file layer the preference database is opened through: SQLite's own layer, passed
// through unchanged, with one knob for tests and scenario runs: a disk that fills. Once the
// budget of bytes is used up, every write fails as a full disk would, until the budget is
// lifted. The knob is process-wide and off unless set.

#include <cstdint>
#include <optional>

namespace services {

class PrefsFaultVfs {
public:
    static constexpr const char* name = "kisah-prefs";

    // Registers the layer (once); false when SQLite has no default layer to wrap.
    static bool Register();
    // Writes of up to `bytes` more bytes succeed, later ones fail with "disk full";
    // nullopt lifts the limit.
    static void LimitWrites(std::optional<std::uint64_t> bytes);
    static bool Limited();
};

} // namespace services
