#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "game/localization/CodeText.h"

namespace game {

// The game-over screen: the main-menu button after 3 seconds, and another try once the
// device is online, rewarded when a first rewarded ad is ready and ads are not removed for
// the episode. Online at the start, the square banner is asked for half a second in; a screen
// that started offline initialises the secondary network and asks for the banner when the
// connection comes.
class GameOverManager : public engine::Component {
public:
    static constexpr double bannerDelay = 0.5;
    static constexpr double revealDelay = 3.0;
    static constexpr double recheckSeconds = 2.0;
    static constexpr CodeText offlineNotice{"game_over_offline",
                                            "Aktifkan internet untuk Coba Lagi."};

    engine::Ref<engine::Object> btnPlayRewardedAgain;
    engine::Ref<engine::Object> btnPlayAgain;
    engine::Ref<engine::Object> btnMainMenu;
    engine::Ref<engine::Text> internetInfo;
    bool hasInternetFirst = false;

    void Start() override;
    // The square banner belongs to this screen: whatever way the player leaves, it goes.
    void OnDestroy() override;
    void RequestBanner();
    void CheckConnectionDelay();
    void ShowButton();
    static bool HasInternetConnection();

private:
    engine::Routine CheckConnection();
    void SetInfo(const std::string& text);
};

} // namespace game
