#pragma once
// The file layer the preference database is opened through: SQLite's own layer, passed
// through unchanged, with two knobs for tests and scenario runs. A disk that fills: once the
// budget of bytes is used up, every write fails as a full disk would (and the shared-memory
// index cannot grow, which SQLite's own layer reports as an I/O error with ENOSPC), until the
// budget is lifted. And a database file that can only be read, as a write-protected file opens
// (even for a user whom file modes do not stop). The knobs are process-wide and off unless set.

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
    // Database files opened from now on open read-only.
    static void OpenReadOnly(bool on);
};

} // namespace services
