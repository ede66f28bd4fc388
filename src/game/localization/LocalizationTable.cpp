/*
 * Turns the text of a localization file into key and value pairs, or into an error that names the
 * place. The checks run in file order and the first to fail returns through Refuse, so a result
 * never holds both entries and an error. An empty "items" array is accepted and gives neither.
 */
#include "game/localization/LocalizationTable.h"

#include "engine/Value.h"

#include <set>
#include <stdexcept>

namespace game {
namespace {

// Builds a fresh table, so the entries read before the faulty one are dropped.
LocalizationTable Refuse(std::string_view fileName, const std::string& where,
                         const std::string& reason) {
    LocalizationTable table;
    table.error = std::string(fileName) + ": " + where + ": " + reason;
    return table;
}

} // namespace

LocalizationTable ParseLocalizationFile(std::string_view fileName, std::string_view text) {
    // The content JSON reader: the same depth and number limits as every content file.
    engine::Value root;
    // A parse failure reaches the caller as an error text, so callers test `error` and need no
    // handler for it.
    try {
        root = engine::Value::ParseJson(text);
    } catch (const std::runtime_error& error) {
        return Refuse(fileName, "/", std::string("not valid JSON (") + error.what() + ")");
    }
    if (!root.IsObject()) {
        return Refuse(fileName, "/", "expected an object with \"items\"");
    }
    const engine::Value* items = root.Find("items");
    if (!items || !items->IsArray()) {
        return Refuse(fileName, "/items", "expected an array of entries");
    }
    LocalizationTable table;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < items->Items().size(); ++i) {
        const engine::Value& entry = items->Items()[i];
        const std::string where = "/items/" + std::to_string(i);
        if (!entry.IsObject()) {
            return Refuse(fileName, where, "expected an object with \"key\" and \"value\"");
        }
        const engine::Value* key = entry.Find("key");
        const engine::Value* value = entry.Find("value");
        if (!key || !key->IsString()) {
            return Refuse(fileName, where + "/key", "expected a text");
        }
        if (!value || !value->IsString()) {
            return Refuse(fileName, where + "/value", "expected a text");
        }
        // insert gives false for a key that is already there. With the same key in entries 0 and
        // 2, the error names /items/2/key, the second use.
        if (!seen.insert(key->AsString()).second) {
            return Refuse(fileName, where + "/key",
                          "the key \"" + key->AsString() + "\" is given twice");
        }
        table.items.emplace_back(key->AsString(), value->AsString());
    }
    return table;
}

} // namespace game
