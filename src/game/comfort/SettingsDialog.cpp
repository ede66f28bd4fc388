/*
 * Shows the reading options as lines of text and changes them on a click. The dialog keeps no copy
 * of the values: each click method reads the current one, stores the next through ReadingOptions
 * and calls ShowValues, which builds every line afresh. Start fills the lines once and then
 * listens for changes made elsewhere.
 */
#include "game/comfort/SettingsDialog.h"

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/comfort/ReadingOptions.h"
#include "game/localization/CodeText.h"

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<SettingsDialog>("SettingsDialog")
        .Base<Dialog>()
        .Field("textSizeLabel", &SettingsDialog::textSizeLabel)
        .Field("voiceLabel", &SettingsDialog::voiceLabel)
        .Field("contrastLabel", &SettingsDialog::contrastLabel)
        .Field("motionLabel", &SettingsDialog::motionLabel)
        .Method("CycleTextSize", &SettingsDialog::CycleTextSize)
        .Method("ToggleVoice", &SettingsDialog::ToggleVoice)
        .Method("ToggleContrast", &SettingsDialog::ToggleContrast)
        .Method("ToggleMotion", &SettingsDialog::ToggleMotion)
        .Method("OnDoneClick", &SettingsDialog::OnDoneClick);
}();

// The {0} takes the value's own text, so in Indonesian the line can read "Ukuran teks: Besar".
constexpr CodeText textSizeText{"settings_text_size", "Ukuran teks: {0}"};
// Indexed by the number of a TextSize, so the order must match that enum.
constexpr CodeText sizeNames[] = {{"settings_size_normal", "Normal"},
                                  {"settings_size_large", "Besar"},
                                  {"settings_size_larger", "Lebih besar"}};
constexpr CodeText voiceText{"settings_voice", "Suara pembaca: {0}"};
constexpr CodeText contrastText{"settings_contrast", "Kontras tinggi: {0}"};
constexpr CodeText motionText{"settings_motion", "Gerak tenang: {0}"};
constexpr CodeText onText{"settings_on", "Nyala"};
constexpr CodeText offText{"settings_off", "Mati"};

// A holder that is not set, or has no Text on the object itself, is passed over, so a layout may
// leave a line out.
void Fill(const engine::Ref<engine::Object>& holder, const std::string& text) {
    if (!holder) {
        return;
    }
    if (auto* label = holder->GetComponent<engine::Text>()) {
        label->SetText(text);
    }
}

std::string OnOff(bool on) {
    return InPlayersLanguage(on ? onText : offText);
}

} // namespace

void SettingsDialog::Start() {
    // This override hides the base's Start, so it has to be called by name.
    Dialog::Start();
    ShowValues();
    // V switches the voice on any screen, this one too.
    changed = ReadingOptions::changed.Connect(this, [this] { ShowValues(); });
}

void SettingsDialog::ShowValues() {
    // ReadingOptions::Get turns unknown stored numbers into 0, so this stays within 0 to 2 and
    // inside sizeNames.
    const auto size = static_cast<std::size_t>(ReadingOptions::GetTextSize());
    Fill(textSizeLabel, InPlayersLanguage(textSizeText, InPlayersLanguage(sizeNames[size])));
    Fill(voiceLabel, InPlayersLanguage(voiceText, OnOff(ReadingOptions::SelfVoicing())));
    Fill(contrastLabel, InPlayersLanguage(contrastText, OnOff(ReadingOptions::HighContrast())));
    Fill(motionLabel, InPlayersLanguage(motionText, OnOff(ReadingOptions::CalmMotion())));
}

void SettingsDialog::CycleTextSize() {
    // Goes 0, 1, 2 and back to 0. The 3 is the number of sizes and has to change along with
    // TextSize, sizeNames and MostOf.
    const int next = (static_cast<int>(ReadingOptions::GetTextSize()) + 1) % 3;
    ReadingOptions::SetTextSize(static_cast<TextSize>(next));
    ShowValues();
}

void SettingsDialog::ToggleVoice() {
    ReadingOptions::SetSelfVoicing(!ReadingOptions::SelfVoicing());
    // The setter raises `changed`, which also leads to ShowValues; a second run only writes the
    // same texts again.
    ShowValues();
}

void SettingsDialog::ToggleContrast() {
    ReadingOptions::SetHighContrast(!ReadingOptions::HighContrast());
    ShowValues();
}

void SettingsDialog::ToggleMotion() {
    ReadingOptions::SetCalmMotion(!ReadingOptions::CalmMotion());
    ShowValues();
}

// Each click has already saved its option, so closing has nothing left to store.
void SettingsDialog::OnDoneClick() {
    Close();
}

} // namespace game
