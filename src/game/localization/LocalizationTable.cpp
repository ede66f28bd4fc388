#include "game/localization/LocalizationTable.h"

#include <nlohmann/json.hpp>
#include <set>

namespace game {
namespace {

LocalizationTable Refuse(std::string_view fileName, const std::string& where,
                         const std::string& reason) {
    LocalizationTable table;
    table.error = std::string(fileName) + ": " + where + ": " + reason;
    return table;
}

} // namespace

LocalizationTable ParseLocalizationFile(std::string_view fileName, std::string_view text) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        return Refuse(fileName, "/", std::string("not valid JSON (") + error.what() + ")");
    }
    if (!root.is_object()) {
        return Refuse(fileName, "/", "expected an object with \"items\"");
    }
    const auto items = root.find("items");
    if (items == root.end() || !items->is_array()) {
        return Refuse(fileName, "/items", "expected an array of entries");
    }
    LocalizationTable table;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const auto& entry = (*items)[i];
        const std::string where = "/items/" + std::to_string(i);
        if (!entry.is_object()) {
            return Refuse(fileName, where, "expected an object with \"key\" and \"value\"");
        }
        const auto key = entry.find("key");
        const auto value = entry.find("value");
        if (key == entry.end() || !key->is_string()) {
            return Refuse(fileName, where + "/key", "expected a text");
        }
        if (value == entry.end() || !value->is_string()) {
            return Refuse(fileName, where + "/value", "expected a text");
        }
        if (!seen.insert(key->get<std::string>()).second) {
            return Refuse(fileName, where + "/key",
                          "the key \"" + key->get<std::string>() + "\" is given twice");
        }
        table.items.emplace_back(key->get<std::string>(), value->get<std::string>());
    }
    return table;
}

} // namespace game
