#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The entries of a localization file, in file order, or why the file was refused.
struct LocalizationTable {
    std::vector<std::pair<std::string, std::string>> items;
    std::string error; // "file: /items/3/key: reason"; empty when the file was read
};

// Reads {"items": [{"key": ..., "value": ...}, ...]}. Other members are ignored. A file that
// is not such an object, an entry without string key and value, or a key given twice is
// refused as a whole, naming the file and the JSON pointer.
LocalizationTable ParseLocalizationFile(std::string_view fileName, std::string_view text);

} // namespace game
