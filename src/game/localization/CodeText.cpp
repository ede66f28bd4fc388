/*
 * Looks up a code-written text in the English table, falling back to the Indonesian form at each
 * miss, and fills in its placeholders.
 */
#include "game/localization/CodeText.h"

#include "game/localization/Language.h"
#include "game/localization/LocalizationManager.h"

namespace game {

std::string InPlayersLanguage(const CodeText& text) {
    if (!Language::IsEnglish()) {
        return std::string(text.indonesian);
    }
    LocalizationManager* manager = LocalizationManager::instance.Get();
    if (!manager) {
        return std::string(text.indonesian);
    }
    // The preference may have changed since the table was loaded, so the table is brought in step
    // before the lookup.
    manager->FollowSavedLanguage();
    const auto found = manager->localizedText.find(std::string(text.key));
    if (found == manager->localizedText.end() || found->second.empty()) {
        return std::string(text.indonesian);
    }
    return found->second;
}

std::string InPlayersLanguage(const CodeText& text, std::string_view value) {
    return FillIn(InPlayersLanguage(text), value);
}

std::string FillIn(std::string format, std::string_view value) {
    // The search resumes behind the inserted value, so a value that itself contains "{0}" is not
    // expanded again and cannot keep the loop running. With "{0}/{0}" and "10", the second search
    // starts at 2 and finds the mark at 3.
    for (std::size_t at = format.find("{0}"); at != std::string::npos;
         at = format.find("{0}", at + value.size())) {
        format.replace(at, 3, value);
    }
    return format;
}

} // namespace game
