/*
 * Keeps one key-to-text table for the interface and swaps it when the saved language changes.
 * Awake claims the shared instance and loads the first table; after that a load comes either from
 * ApplySavedLanguage, which also signals the labels, or from FollowSavedLanguage, which labels
 * call while applying themselves.
 */
#include "game/localization/LocalizationManager.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "game/localization/Language.h"
#include "game/localization/LocalizationTable.h"
#include "services/adnet/AdScreen.h"

namespace game {

namespace {

const auto registration =
    engine::Register<LocalizationManager>("LocalizationManager")
        .Field("isReady", &LocalizationManager::isReady)
        .Field("missingTextString", &LocalizationManager::missingTextString)
        .Method("LoadLocalizedText", &LocalizationManager::LoadLocalizedText)
        .Method("GetLocalizedValue", &LocalizationManager::GetLocalizedValue)
        .Method("GetIsReady", &LocalizationManager::GetIsReady)
        .Method("ApplySavedLanguage", &LocalizationManager::ApplySavedLanguage);

} // namespace

void LocalizationManager::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(&GetObject());
        return;
    }
    instance = this;
    // On the service holder it survives already; a manager placed at a scene's root is kept.
    if (!GetObject().Parent()) {
        engine::DontDestroyOnLoad(&GetObject());
    }
    LoadLocalizedText(Language::FileName());
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName) {
    localizedText.clear();
    // Noted before the read, so a file that fails counts as loaded and FollowSavedLanguage does
    // not read it again at each label's request.
    loadedFile = fileName;
    // The simulated networks' ad screens speak the language the game speaks.
    services::adnet::AdScreen::SetEnglish(Language::IsEnglish());
    const std::optional<std::string> text = engine::StreamingAssets::ReadText(fileName);
    if (!text) {
        engine::Log::Error("Localization: cannot read " + fileName +
                           " from the streaming assets; labels keep their authored texts");
    } else {
        const LocalizationTable table = ParseLocalizationFile(fileName, *text);
        if (!table.error.empty()) {
            engine::Log::Error("Localization: " + table.error +
                               "; labels keep their authored texts");
        }
        for (const auto& [key, value] : table.items) {
            localizedText[key] = value;
            engine::Log::Info("Data : " + key + " - " + value);
        }
    }
    engine::Log::Info("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) +
                      " entries");
    // Set after a failed load too: it means that loading has finished, not that the table has
    // entries.
    isReady = true;
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
    const auto found = localizedText.find(key);
    return found != localizedText.end() ? found->second : missingTextString;
}

// Compares file names, so the usual call costs no reading. It raises no signal because it runs
// inside a label's Apply, and a signal here would start Apply again on the connected labels.
void LocalizationManager::FollowSavedLanguage() {
    if (loadedFile != Language::FileName()) {
        LoadLocalizedText(Language::FileName());
    }
}

void LocalizationManager::ApplySavedLanguage() {
    LoadLocalizedText(Language::FileName());
    onLanguageChanged.Raise();
}

} // namespace game
