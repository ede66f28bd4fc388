/*
 * Checks dialog kind numbers and finds their names by searching the name table, where a cast
 * number may match nothing.
 */
#include "game/ui/DialogType.h"

namespace game {

bool IsDialogType(int value) {
    return value >= 0 && value < dialogTypeCount;
}

std::string_view DialogTypeName(DialogType type) {
    const int value = static_cast<int>(type);
    for (const auto& [name, number] : engine::EnumNames<DialogType>::names) {
        if (number == value) {
            return name;
        }
    }
    return "?";
}

} // namespace game
