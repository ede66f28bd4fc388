/*
 * Asks the preferences on each call and keeps no copy, so the file name follows the saved
 * language.
 */
#include "game/localization/Language.h"

#include "services/prefs/PlainPrefs.h"

namespace game {

std::string Language::Saved() {
    return services::PlainPrefs::GetString(prefKey, indonesian);
}

const char* Language::FileName() {
    return IsEnglish() ? "localizedText_en.json" : "localizedText_id.json";
}

} // namespace game
