#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

// What the content check says of the interface texts, each "file: /pointer: what": a
// localization file that cannot be read, a label's key missing from either file, and a label
// with authored words but neither a key nor the FilledByCode mark, also where a template copy's
// "set" writes the words (then the copy sets the key too, unless the words are the template's
// own). All are warnings: the game
// runs with the authored Indonesian texts in their place.
std::vector<std::string> CheckLocalization(const std::filesystem::path& contentDir);

} // namespace game
