/*
 * Checks each update whether game time has passed the due time, and if so moves it on and asks for
 * an interstitial.
 */
#include "game/ads/MobileAdController.h"

#include "engine/Time.h"
#include "game/ads/CUtils.h"
#include "game/core/PrefKeys.h"
#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

const auto registration = engine::Register<MobileAdController>("MobileAdController")
                              .Field("period", &MobileAdController::period)
                              .Method("NextActionTime", &MobileAdController::NextActionTime);

} // namespace

void MobileAdController::Update() {
    const std::string scene = PrefKeys::CurrentSceneName();
    if (services::PlainPrefs::GetInt(PrefKeys::AdsRemoved(scene), 0) != 0) {
        return;
    }
    if (!(static_cast<float>(engine::Time::GameTime()) > nextActionTime)) {
        return;
    }
    // With the defaults, a first update at 650 seconds asks in three successive updates, as the
    // due time goes from 200 to 400, 600 and 800.
    nextActionTime += period;
    CUtils::ShowInterstitialAd();
}

} // namespace game
