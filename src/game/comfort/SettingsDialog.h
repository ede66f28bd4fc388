#pragma once

#include "game/ui/Dialog.h"

namespace game {

// The reading-comfort settings: one button a option, each showing its current value and
// stepping it on a click (text size goes normal, large, larger and round again), and a done
// button. Every change is saved at once.
class SettingsDialog : public Dialog {
public:
    // Each carries a text label the dialog fills with the option and its value.
    engine::Ref<engine::Object> textSizeLabel;
    engine::Ref<engine::Object> voiceLabel;
    engine::Ref<engine::Object> contrastLabel;
    engine::Ref<engine::Object> motionLabel;

    void Start() override;

    void CycleTextSize();
    void ToggleVoice();
    void ToggleContrast();
    void ToggleMotion();
    void OnDoneClick();

private:
    void ShowValues();
    engine::Connection changed;
};

} // namespace game
