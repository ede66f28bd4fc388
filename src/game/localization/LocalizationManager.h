#pragma once

#include "engine/Component.h"
#include "engine/Service.h"
#include "engine/Signal.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

// The keyed text table of the interface, loaded from the streaming-assets file of the saved
// language. The first manager to wake is the one in use and survives scene loads; a later one
// removes itself.
class LocalizationManager : public engine::Component, public engine::Service<LocalizationManager> {
public:
    std::unordered_map<std::string, std::string> localizedText;
    bool isReady = false;
    std::string missingTextString;

    void Awake() override;

    // Replaces the table by the file's entries. A missing, unreadable or invalid file is
    // reported (file and place) and leaves the table empty, so labels keep their authored text.
    void LoadLocalizedText(const std::string& fileName);
    std::string GetLocalizedValue(const std::string& key) const;
    bool GetIsReady() const { return isReady; }

    // After the saved language changed: loads the table of the new language and tells every
    // keyed label to apply it.
    void ApplySavedLanguage();
    // Loads the table of the saved language when the one loaded is of another, so a label
    // never shows the other language's text whoever changed the preference.
    void FollowSavedLanguage();
    // Raised after ApplySavedLanguage has loaded the new table.
    engine::Signal<LocalizationManager> onLanguageChanged;

private:
    std::string loadedFile;
};

} // namespace game
