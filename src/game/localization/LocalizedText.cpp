/*
 * Switches one label between its authored text and the table's text for its key. Start subscribes
 * to language changes and applies the language once; each Apply then picks a text and hands it to
 * Show, which runs the formatter if one is set.
 */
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

// Only the first call stores anything. Later the label may hold English or filled-in text, which
// must not replace the authored form.
void LocalizedText::KeepAuthored(const engine::Text& label) {
    if (!authoredKept) {
        authored = label.text;
        authoredKept = true;
    }
}

void LocalizedText::Apply() {
    auto* label = GetObject().GetComponent<engine::Text>();
    if (!label) {
        return;
    }
    KeepAuthored(*label);
    if (!Language::IsEnglish()) {
        Show(authored);
        return;
    }
    LocalizationManager* manager = LocalizationManager::instance.Get();
    if (!manager) {
        Show(authored); // without a table the label keeps its authored text
        return;
    }
    manager->FollowSavedLanguage();
    const std::string value = manager->GetLocalizedValue(key);
    // An empty value falls back to the authored text, so a missing key leaves the label readable
    // as long as the manager's missingTextString is empty.
    Show(value.empty() ? authored : value);
}

void LocalizedText::SetFormatter(std::function<std::string(const std::string&)> formatter) {
    // Before the caller fills the label in, so the format itself is what a switch goes back to.
    if (auto* label = GetObject().GetComponent<engine::Text>()) {
        KeepAuthored(*label);
    }
    format = std::move(formatter);
}

void LocalizedText::Show(const std::string& text) {
    if (auto* label = GetObject().GetComponent<engine::Text>()) {
        label->SetText(format ? format(text) : text);
    }
}

} // namespace game
