// Localization files from outside: ParseLocalizationFile must never crash, must either refuse
// the whole file (with "file: /pointer: reason") or give entries with unique keys, and what it
// gives must survive being written back and read again.
#include "game/localization/LocalizationTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Broken(const char* what, std::size_t size) {
    std::fprintf(stderr, "localization: %s (input of %zu bytes)\n", what, size);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::LocalizationTable table = game::ParseLocalizationFile("f.json", text);
    if (!table.error.empty()) {
        if (table.error.rfind("f.json: /", 0) != 0) {
            Broken("a refusal that does not name the file and a place", size);
        }
        if (!table.items.empty()) {
            Broken("a refused file that still gave entries", size);
        }
        return 0;
    }
    std::set<std::string> keys;
    nlohmann::json items = nlohmann::json::array();
    for (const auto& [key, value] : table.items) {
        if (!keys.insert(key).second) {
            Broken("a key given twice was accepted", size);
        }
        items.push_back({{"key", key}, {"value", value}});
    }
    const std::string again = nlohmann::json{{"items", items}}.dump();
    const game::LocalizationTable reread = game::ParseLocalizationFile("f.json", again);
    if (!reread.error.empty() || reread.items != table.items) {
        Broken("entries that do not survive being written back", size);
    }
    return 0;
}
