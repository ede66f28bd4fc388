/*
 * Keeps the last time of each named action in the secure store and paces the interstitial with it.
 * Reads of a time go through RecordedTime, which turns away missing and non-finite values.
 * ShowInterstitialAd asks IsActionAvailable first, tries the primary network, falls back to the
 * secondary one, and then records the time. The class holds no state of its own.
 */
#include "game/ads/CUtils.h"

#include "engine/Reflection.h"
#include "engine/Saturate.h"
#include "engine/Time.h"
#include "game/ads/PrimaryAdController.h"
#include "game/ads/SecondaryAdController.h"
#include "game/core/ConfigController.h"
#include "game/core/PrefKeys.h"
#include "services/prefs/SecurePrefs.h"

#include <cmath>

namespace game {
namespace {

// Class-level operations bindable from content and scripts (`call CUtils.IsActionAvailable ...`).
void SetNow(std::string action) {
    CUtils::SetActionTime(action);
}
void SetAt(std::string action, double time) {
    CUtils::SetActionTime(action, time);
}
double Recorded(std::string action) {
    return CUtils::GetActionTime(action);
}
double Delta(std::string action) {
    return CUtils::GetActionDeltaTime(action);
}
bool Available(std::string action, int period, bool first) {
    return CUtils::IsActionAvailable(action, period, first);
}

// SetActionTime is registered twice, with one argument and with two; the wrappers above give each
// overload a function of its own to point at.
const auto registration = engine::Register<CUtils>("CUtils")
                              .Static("GetCurrentTime", &CUtils::GetCurrentTime)
                              .Static("SetActionTime", &SetNow)
                              .Static("SetActionTime", &SetAt)
                              .Static("GetActionTime", &Recorded)
                              .Static("GetActionDeltaTime", &Delta)
                              .Static("IsActionAvailable", &Available)
                              .Static("ShowInterstitialAd", &CUtils::ShowInterstitialAd)
                              .Static("ShowBannerAd", &CUtils::ShowBannerAd)
                              .Static("CloseBannerAd", &CUtils::CloseBannerAd)
                              .Static("IsAdsRemoved", &CUtils::IsAdsRemoved)
                              .Static("SetRemoveAds", &CUtils::SetRemoveAds);

} // namespace

double CUtils::GetCurrentTime() {
    return engine::Time::WallClock();
}

std::int32_t CUtils::WholeSeconds(double seconds) {
    // 59.9 gives 59, -0.5 gives 0 and 3e9 gives 2147483647.
    return engine::SaturatingCast<std::int32_t>(std::trunc(seconds));
}

void CUtils::SetActionTime(std::string_view action) {
    SetActionTime(action, GetCurrentTime());
}

void CUtils::SetActionTime(std::string_view action, double time) {
    // Doubles are kept as round-trip decimal text, never enciphered; the store saves by itself.
    services::SecurePrefs::SetDouble(PrefKeys::ActionTime(action), time);
}

bool CUtils::RecordedTime(std::string_view action, double& time) {
    const std::string key = PrefKeys::ActionTime(action);
    // Asked first because the default of 0.0 could not be told from a stored 0.
    if (!services::SecurePrefs::HasKey(key)) {
        return false;
    }
    time = services::SecurePrefs::GetDouble(key, 0.0);
    // `time` is written even when this returns false, so callers must check the result before
    // using it.
    return std::isfinite(time);
}

double CUtils::GetActionTime(std::string_view action) {
    double time = 0;
    return RecordedTime(action, time) ? time : 0.0;
}

double CUtils::GetActionDeltaTime(std::string_view action) {
    const double recorded = GetActionTime(action);
    // 0 stands for no record, so the answer is 0 then and not the whole time since 1970.
    return recorded == 0 ? 0 : GetCurrentTime() - recorded;
}

bool CUtils::IsActionAvailable(std::string_view action, int period, bool availableFirstTime) {
    double recorded = 0;
    if (RecordedTime(action, recorded)) {
        // With a period of 60, a record 59.9 seconds old is cut to 59 and refused; at 60 it
        // passes. A record in the future gives a negative difference, which any positive period
        // refuses.
        return WholeSeconds(GetCurrentTime() - recorded) >= period;
    }
    if (availableFirstTime) {
        return true;
    }
    // Asking is not a pure query: this refusal starts the timer, so the action becomes available
    // one period later. It also overwrites a stored time that was not finite.
    SetActionTime(action);
    return false;
}

void CUtils::ShowInterstitialAd() {
    // With no time recorded yet, the first attempt goes through at once.
    if (!IsActionAvailable(showAdsAction, ConfigController::Config().adPeriod, true)) {
        return;
    }
    PrimaryAdController* primary = PrimaryAdController::instance.Get();
    if (primary && primary->interstitial && primary->interstitial->IsLoaded()) {
        primary->interstitial->Show();
    } else {
        // The primary ad is requested for a later attempt, while the secondary network gets this
        // one.
        if (primary) {
            primary->RequestInterstitial();
        }
        if (SecondaryAdController* secondary = SecondaryAdController::instance.Get()) {
            secondary->ShowSecondaryInterstitial();
        }
    }
    // Recorded whether or not an ad appeared, so an attempt that shows nothing uses up the period
    // as well.
    SetActionTime(showAdsAction);
}

void CUtils::ShowBannerAd() {
    if (PrimaryAdController* primary = PrimaryAdController::instance.Get()) {
        primary->ShowBanner();
    }
}

void CUtils::CloseBannerAd() {
    if (PrimaryAdController* primary = PrimaryAdController::instance.Get()) {
        primary->HideBanner();
    }
}

bool CUtils::IsAdsRemoved() {
    return services::SecurePrefs::GetBool(PrefKeys::REMOVE_ADS, false);
}

void CUtils::SetRemoveAds(bool value) {
    services::SecurePrefs::SetBool(PrefKeys::REMOVE_ADS, value);
}

} // namespace game
