#include "game/localization/LocalizedText.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/localization/Language.h"
#include "game/localization/LocalizationManager.h"

namespace game {
namespace {

const auto registration = engine::Register<LocalizedText>("LocalizedText")
                              .Field("key", &LocalizedText::key)
                              .Method("Apply", &LocalizedText::Apply);

} // namespace

void LocalizedText::Start() {
    engine::Log::Info("langpref:" + Language::Saved());
    if (LocalizationManager* manager = LocalizationManager::instance.Get()) {
        languageChanged = manager->onLanguageChanged.Connect(this, [this] { Apply(); });
    }
    Apply();
}

void LocalizedText::Apply() {
    auto* label = GetObject().GetComponent<engine::Text>();
    if (!label) {
        return;
    }
    if (!authoredKept) {
        authored = label->text;
        authoredKept = true;
    }
    if (!Language::IsEnglish()) {
        label->SetText(authored);
        return;
    }
    LocalizationManager* manager = LocalizationManager::instance.Get();
    if (!manager) {
        return; // without a table the label keeps its authored text
    }
    const std::string value = manager->GetLocalizedValue(key);
    label->SetText(value.empty() ? authored : value);
}

} // namespace game
