#pragma once
// Class-level helpers: the action timer (when a named action last happened, kept across runs
// in the secure store under the action name + "_time") and the small ad helpers, among them
// the paced interstitial with its wall-clock gate.
//
// Times are seconds since 1970-01-01 00:00 on the device's local clock, as a double. A stored
// time that is not a finite number (a damaged or hand-edited "nan" or "inf") counts as no
// time recorded, so an action never stays unavailable for ever because of it; differences are
// cut toward zero to a 32-bit integer that saturates instead of overflowing. A stored time in
// the future (the device clock set back) keeps the action unavailable until the clock passes
// it by the period again.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class CUtils {
public:
    CUtils() = delete;

    // Action timer.
    static double GetCurrentTime();
    static void SetActionTime(std::string_view action);
    static void SetActionTime(std::string_view action, double time);
    static double GetActionTime(std::string_view action); // 0 when none is recorded
    static double GetActionDeltaTime(std::string_view action);
    static bool IsActionAvailable(std::string_view action, int period, bool availableFirstTime);

    // Ads.
    static void ShowInterstitialAd();
    static void ShowBannerAd();
    static void CloseBannerAd();
    static bool IsAdsRemoved();
    static void SetRemoveAds(bool value);

    static constexpr const char* showAdsAction = "show_ads";
    // Seconds to a whole number toward zero, saturating at the 32-bit range; NaN gives 0.
    static std::int32_t WholeSeconds(double seconds);

private:
    // The recorded time if one is stored and is a finite number.
    static bool RecordedTime(std::string_view action, double& time);
};

} // namespace game
