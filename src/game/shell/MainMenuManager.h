#pragma once

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace game {

// The main menu's start step: clears the story's jump block and checks the saved state.
//
// Anti-tamper rule: the start control is withheld (not interactable) only on evidence of
// tampering, that is a secure value that failed to decipher while the key file was intact.
// A lost key file (the balances start over) only shows a warning and keeps the game
// playable. See docs/gameplay-rules.md.
class MainMenuManager : public engine::Component {
public:
    static constexpr std::string_view tamperedWarning =
        "Data simpanan rusak atau telah diubah. Tombol main dinonaktifkan.";
    static constexpr std::string_view lostKeyWarning =
        "Kunci data simpanan hilang. Koin dan berlian dimulai dari awal.";

    engine::Ref<engine::Button> btnPlayMainmenu;
    engine::Ref<engine::Text> hackerWarningText;

    void Start() override;

private:
    void CheckSavedState();
    void ShowWarning(std::string_view text);
};

} // namespace game
