/*
 * Answers the wardrobe's lookups: a style's index by name, a part's sprite folder, and ownership
 * as recorded in the preferences.
 */
#include "game/wardrobe/WardrobeParts.h"

#include "game/core/PrefKeys.h"
#include "services/prefs/PlainPrefs.h"

namespace game {

int WardrobeParts::StyleIndex(std::string_view name) {
    for (int style = 0; style < styleCount; ++style) {
        // The match is exact, so "Casual" gives -1.
        if (styleNames[style] == name) {
            return style;
        }
    }
    return -1;
}

std::string WardrobeParts::ChoiceFolder(std::string_view partName) {
    std::string folder = "Textures/";
    folder += partName;
    return folder;
}

bool WardrobeParts::IsOwned(std::string_view partName, int choice) {
    // Choices below 1, negative ones included, count as owned without reading the preferences.
    return choice < 1 ||
           services::PlainPrefs::GetInt(PrefKeys::PaidWardrobeChoice(partName, choice), 0) != 0;
}

} // namespace game
