#pragma once

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/CodeText.h"

#include <string>

namespace game {

// The main menu's start step: clears the story's jump block and checks the saved state.
//
// Anti-tamper rule: the start control is withheld (not interactable) only on evidence of
// tampering, that is a secure value that failed to decipher while the key file was intact.
// A lost key file (the balances start over) only shows a warning and keeps the game
// playable. See docs/gameplay-rules.md.
class MainMenuManager : public engine::Component {
public:
    static constexpr CodeText tamperedWarning{
        "menu_save_tampered", "Data simpanan rusak atau telah diubah. Tombol main dinonaktifkan."};
    static constexpr CodeText lostKeyWarning{
        "menu_save_key_lost", "Kunci data simpanan hilang. Koin dan berlian dimulai dari awal."};

    engine::Ref<engine::Button> btnPlayMainmenu;
    engine::Ref<engine::Text> hackerWarningText;

    void Start() override;

private:
    void CheckSavedState();
    void ShowWarning(const std::string& text);
};

} // namespace game
