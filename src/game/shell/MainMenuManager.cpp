/*
 * Clears the jump block, then settles on one of three outcomes for the saved state: start control
 * disabled with a warning, warning only, or no warning. CheckSavedState returns at the first
 * match, so a decipher failure outranks a missing key file when both are reported.
 */
#include "game/shell/MainMenuManager.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "game/core/PrefKeys.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"

namespace game {
namespace {

const auto registration = engine::Register<MainMenuManager>("MainMenuManager")
                              .Field("btnPlayMainmenu", &MainMenuManager::btnPlayMainmenu)
                              .Field("hackerWarningText", &MainMenuManager::hackerWarningText);

} // namespace

void MainMenuManager::Start() {
    services::PlainPrefs::SetString(PrefKeys::SKIP_INTRO_BLOCK, "");
    services::PlainPrefs::Save();
    CheckSavedState();
}

void MainMenuManager::CheckSavedState() {
    if (services::PrefsStorage::HadDecipherFailure()) {
        engine::Log::Warning(
            "Main menu: a saved value failed to decipher; the start control is withheld");
        // The control is disabled even if the scene has no warning label, as the two references
        // are checked separately.
        if (btnPlayMainmenu) {
            btnPlayMainmenu->SetInteractable(false);
        }
        ShowWarning(InPlayersLanguage(tamperedWarning));
        return;
    }
    if (services::PrefsStorage::KeyFileWasMissing()) {
        engine::Log::Warning(
            "Main menu: the key file of the saved state was lost; balances start over");
        ShowWarning(InPlayersLanguage(lostKeyWarning));
        return;
    }
    ShowWarning({});
}

// The text also decides visibility: an empty string hides the label's object, which clears a
// warning left showing in the scene.
void MainMenuManager::ShowWarning(const std::string& text) {
    if (!hackerWarningText) {
        return;
    }
    hackerWarningText->SetText(text);
    hackerWarningText->GetObject().SetActive(!text.empty());
}

} // namespace game
