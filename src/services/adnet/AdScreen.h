#pragma once
// What a player sees of the simulated networks, on the main thread: a shown interstitial or
// rewarded ad is a full-screen overlay (engine/Overlay.h) above everything, with a close
// control, and for a rewarded ad a countdown. It ends by itself when its length has run on
// the unscaled clock, or earlier when the player or a script ends it. A banner is drawn at its
// place above the scene until hidden. All of it is our own plain art, marked as a test ad.

#include "services/adnet/AdTypes.h"

#include <functional>
#include <optional>
#include <string>

namespace services::adnet {

struct ScreenSpec {
    Network network = Network::Primary;
    AdKind kind = AdKind::Interstitial;
    double length = 5;
    // Once, on the main thread: true when the ad ran to its end (or a script finished it),
    // false when it was closed early.
    std::function<void(bool completed)> onEnd;
};

struct OnScreen {
    Network network;
    AdKind kind;
};

class AdScreen {
public:
    static bool Busy();
    // False (nothing shown) when another ad is on screen or no engine runs.
    static bool Present(ScreenSpec screen);
    // Ends the ad on screen now; false when there is none.
    static bool End(bool completed);
    static std::optional<OnScreen> Current();

    // Banners, by the key their network gives them.
    static void ShowBanner(const std::string& key, Network network, AdKind kind,
                           AdPosition position, AdSize size);
    static void HideBanner(const std::string& key);
    static bool IsBannerDrawn(const std::string& key);

    // The language the ad screens speak, as a real network follows the device's: the game
    // says which when it applies its own. Indonesian until told otherwise.
    static void SetEnglish(bool english);

    // The session ends: forget what was on screen (its objects go with the engine).
    static void Reset();
};

} // namespace services::adnet
