/*
 * Connects the menu's buttons to panels, language switching and outside links. Awake claims the
 * shared instance and wires the buttons; the panels they open are picked by position in
 * `dialogs.items`, so the order of that list is part of the behaviour. A language choice is stored
 * first and then applied through the localization managers that exist. The link methods build an
 * address from the content settings and hand it to the system.
 */
#include "game/links/FacebookManager.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Utf8.h"
#include "game/localization/Language.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/MultiLangManager.h"
#include "services/prefs/PlainPrefs.h"

namespace game {

namespace {

const auto registration =
    engine::Register<FacebookManager>("FacebookManager")
        .Field("rating_url", &FacebookManager::rating_url)
        .Field("otherGamePackageId", &FacebookManager::otherGamePackageId)
        .Field("supportWebsiteUrl", &FacebookManager::supportWebsiteUrl)
        .Field("instagramAccount", &FacebookManager::instagramAccount)
        .Field("likePageUrl", &FacebookManager::likePageUrl)
        .Field("comicPageUrl", &FacebookManager::comicPageUrl)
        .Field("developerId", &FacebookManager::developerId)
        .Field("btnLogin", &FacebookManager::btnLogin)
        .Field("btnLogout", &FacebookManager::btnLogout)
        .Field("btnLeaderboard", &FacebookManager::btnLeaderboard)
        .Field("btnLanguage", &FacebookManager::btnLanguage)
        .Field("btnLanguageID", &FacebookManager::btnLanguageID)
        .Field("btnLanguageEN", &FacebookManager::btnLanguageEN)
        .Field("logTxt", &FacebookManager::logTxt)
        .Field("dialogs", &FacebookManager::dialogs)
        .Method("PrintLog", &FacebookManager::PrintLog)
        .Method("GoToRatingUrl", &FacebookManager::GoToRatingUrl)
        .Method("GoToOtherGameUrl", &FacebookManager::GoToOtherGameUrl)
        .Method("GoToTarvokUrl", &FacebookManager::GoToTarvokUrl)
        .Method("GoToSupportWebsite", &FacebookManager::GoToSupportWebsite)
        .Method("GoToSupportUrl", &FacebookManager::GoToSupportUrl)
        .Method("GoToIgUrl", &FacebookManager::GoToIgUrl)
        .Method("GoToLikeUrl", &FacebookManager::GoToLikeUrl)
        .Method("GoToComicUrl", &FacebookManager::GoToComicUrl)
        .Method("GoToDeveloperProfileUrl", &FacebookManager::GoToDeveloperProfileUrl)
        .Method("GoToGameScene", &FacebookManager::GoToGameScene)
        .Method("FacebookInvite", &FacebookManager::FacebookInvite);

bool Online() {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

// An unassigned button is skipped, so a menu that lacks some of these buttons can still wire the
// rest.
void Wire(const engine::Ref<engine::Button>& button, const engine::Component* owner,
          std::function<void()> action) {
    if (button) {
        button->AddListener(owner, std::move(action));
    }
}

} // namespace

void FacebookManager::Awake() {
    // The first manager keeps `instance`; a later one has its own object destroyed instead of
    // taking over.
    if (instance && instance.Get() != this) {
        engine::Destroy(&GetObject());
    } else {
        instance = this;
    }
    SetButtonsListeners();
}

void FacebookManager::SetButtonsListeners() {
    PrintLog("Start !");
    // The numbers are positions in `dialogs.items`. Login opens panel 2 and logout panel 6 when
    // there is a connection, and panel 0 stands in for both when there is none. The language
    // chooser, panel 8, needs no connection. Inserting an entry ahead of these in the list would
    // make the buttons open the wrong panels.
    Wire(btnLogin, this, [this] { ShowDialog(Online() ? 2 : 0); });
    Wire(btnLogout, this, [this] { ShowDialog(Online() ? 6 : 0); });
    Wire(btnLeaderboard, this, [this] {
        PrintLog("Btn Leaderboard clicked");
        if (!Online()) {
            ShowDialog(0);
        }
    });
    Wire(btnLanguage, this, [this] { ShowDialog(8); });
    Wire(btnLanguageID, this, [this] { ChooseLanguage(Language::indonesian); });
    Wire(btnLanguageEN, this, [this] { ChooseLanguage(Language::english); });
}

void FacebookManager::ChooseLanguage(const char* language) {
    // Stored before the managers are called, because neither call below is passed the language.
    // Either manager may be absent; the choice is still saved and the chooser still closes.
    services::PlainPrefs::SetString(Language::prefKey, language);
    services::PlainPrefs::Save();
    // Every keyed label on screen follows the new language at once, not only the menu's art.
    if (LocalizationManager* manager = LocalizationManager::instance.Get()) {
        manager->ApplySavedLanguage();
    }
    if (MultiLangManager* menu = MultiLangManager::instance.Get()) {
        menu->refreshMainMenu();
    }
    HideDialog(8);
}

// A position past the end of the list, or an empty entry, is ignored: with six panels, asking for
// number 8 does nothing.
void FacebookManager::ShowDialog(std::size_t index) {
    if (index < dialogs.items.size() && dialogs.items[index]) {
        dialogs.items[index]->SetActive(true);
    }
}

void FacebookManager::HideDialog(std::size_t index) {
    if (index < dialogs.items.size() && dialogs.items[index]) {
        dialogs.items[index]->SetActive(false);
    }
}

void FacebookManager::PrintLog(const std::string& msg) {
    engine::Log::Info(msg);
    // The log gets the full message in any case; only the label is limited. Length is counted in
    // code points, not bytes, so 2000 two-byte characters (4000 bytes) are still shown. Exactly
    // 3000 fits, and 3001 brings up the fixed notice.
    if (logTxt) {
        logTxt->SetText(engine::CodePointCount(msg) <= maxLogLength ? msg
                                                                    : std::string(hugeLogText));
    }
}

void FacebookManager::GoToRatingUrl() {
    // The setting must hold the bare package id, since the store prefix is put in front of it
    // here.
    engine::Application::OpenURL(storeLinkPrefix + rating_url);
}

void FacebookManager::GoToOtherGameUrl() {
    engine::Application::OpenURL(storeLinkPrefix + rating_url);
}

void FacebookManager::GoToTarvokUrl() {
    engine::Application::OpenURL(storeLinkPrefix + otherGamePackageId);
}

void FacebookManager::GoToSupportWebsite() {
    // Closes panel 5 before leaving for the browser, so it is not still open on return;
    // GoToSupportUrl opens the same address and leaves the panels alone.
    HideDialog(5);
    engine::Application::OpenURL(supportWebsiteUrl);
}

void FacebookManager::GoToSupportUrl() {
    engine::Application::OpenURL(supportWebsiteUrl);
}

void FacebookManager::GoToIgUrl() {
    // The app's own link scheme, not a web address: the setting holds just the account name, and
    // something on the device must handle the scheme.
    engine::Application::OpenURL("instagram://user?username=" + instagramAccount);
}

void FacebookManager::GoToLikeUrl() {
    // Used exactly as stored, so unlike the id settings this one must be a complete address; the
    // same holds for `comicPageUrl`.
    engine::Application::OpenURL(likePageUrl);
}

void FacebookManager::GoToComicUrl() {
    engine::Application::OpenURL(comicPageUrl);
}

void FacebookManager::GoToDeveloperProfileUrl() {
    // A web address rather than the store scheme used above, so a browser can open it too.
    engine::Application::OpenURL("https://play.google.com/store/apps/dev?id=" + developerId);
}

void FacebookManager::GoToGameScene() {
    engine::SceneManager::LoadScene("Game");
}

} // namespace game
