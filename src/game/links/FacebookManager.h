#pragma once

#include "engine/Component.h"
#include "engine/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/links/LinkDialogs.h"

#include <string>
#include <vector>

namespace game {

// The main menu's links panel: buttons that open store listings and the maker's pages, the
// language chooser with its two language buttons, and three account-style buttons that only
// open panels. The addresses are content settings; the opener starts the system's browser or
// store with an argument vector, never through a shell.
class FacebookManager : public engine::Component, public engine::Service<FacebookManager> {
public:
    static constexpr std::size_t maxLogLength = 3000;
    static constexpr const char* hugeLogText =
        "Huge Data, can't be Displayed in Log View! Please see Console!";
    static constexpr const char* storeLinkPrefix = "market://details?id=";

    // This game's store package id, appended to the store link.
    std::string rating_url;
    // The maker's addresses (content settings).
    std::string otherGamePackageId;
    std::string supportWebsiteUrl;
    std::string instagramAccount;
    std::string likePageUrl;
    std::string comicPageUrl;
    std::string developerId;

    engine::Ref<engine::Button> btnLogin;
    engine::Ref<engine::Button> btnLogout;
    engine::Ref<engine::Button> btnLeaderboard;
    engine::Ref<engine::Button> btnLanguage;
    engine::Ref<engine::Button> btnLanguageID;
    engine::Ref<engine::Button> btnLanguageEN;
    engine::Ref<engine::Text> logTxt;
    LinkDialogs dialogs;

    void Awake() override;

    void PrintLog(const std::string& msg);

    void GoToRatingUrl();
    void GoToOtherGameUrl();
    void GoToTarvokUrl();
    void GoToSupportWebsite();
    void GoToSupportUrl();
    void GoToIgUrl();
    void GoToLikeUrl();
    void GoToComicUrl();
    void GoToDeveloperProfileUrl();
    void GoToGameScene();
    void FacebookInvite() {}

private:
    void SetButtonsListeners();
    void ShowDialog(std::size_t index);
    void HideDialog(std::size_t index);
    void ChooseLanguage(const char* language);
};

} // namespace game
