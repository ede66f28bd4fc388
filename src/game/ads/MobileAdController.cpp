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

double MobileAdController::NextUpdateDue() const {
    if (services::PlainPrefs::GetInt(PrefKeys::AdsRemoved(PrefKeys::CurrentSceneName()), 0) != 0) {
        return never; // the timer stands still; removing the ads is a purchase, in a frame
    }
    // Update asks for strictly later than the due time.
    return engine::Time::UnscaledUntil(static_cast<double>(nextActionTime)) + 1e-3;
}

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
