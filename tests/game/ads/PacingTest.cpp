// Paced interstitials: the game-time timer of MobileAdController, the wall-clock gate of
// CUtils::ShowInterstitialAd, the removed-ads episode, and the fallback to the secondary
// network.
#include "game/ads/CUtils.h"
#include "game/ads/MobileAdController.h"
#include "game/ads/PrimaryAdController.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/AdnetFixture.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/SecurePrefs.h"

using game::MobileAdController;
using services::adnet::AdKind;
using services::adnet::AdScreen;
using services::adnet::AdWorld;
using services::adnet::Network;

namespace {

std::string Scene(int adPeriod) {
    return R"({"objects": [
  {"name": "Config", "components": [{"type": "ConfigController", "config": {"adPeriod": )" +
           std::to_string(adPeriod) + R"(}}]},
  {"name": "Ads", "components": [{"type": "PrimaryAdController"}, {"type": "SecondaryAdController"}]},
  {"name": "PacedAds", "components": [{"type": "MobileAdController"}]}
]})";
}

class PacingTest : public testing_support::AdnetFixture {
protected:
    void AddContent(testing_support::TestWorld& w) override {
        w.Scene("paced", Scene(0));
        w.Scene("gated", Scene(500));
        w.OpenStores();
    }
    void Enter(const char* scene) {
        engine->RequestLoad(scene);
        world.Frames(1);
    }
    // Runs frames until the game time passes `seconds`, ending every ad that comes up and
    // counting them.
    int RunUntil(double seconds) {
        int ads = 0;
        while (engine::Time::GameTime() <= seconds) {
            world.Frames(1);
            if (AdScreen::Busy()) {
                ++ads;
                AdScreen::End(true);
            }
        }
        world.Frames(2);
        return ads;
    }
    int Shows() const {
        return AdWorld::Get().Shows(Network::Primary, AdKind::Interstitial) +
               AdWorld::Get().Shows(Network::Secondary, AdKind::Interstitial);
    }
};

} // namespace

TEST_F(PacingTest, AttemptsComeAfter200400And600SecondsOfGameTime) {
    Enter("paced");
    auto* paced = engine->FindComponent<MobileAdController>();
    std::vector<int> showsAt;
    for (double t : {199.9, 200.1, 399.9, 400.1, 600.1}) {
        RunUntil(t);
        showsAt.push_back(Shows());
    }
    EXPECT_EQ(showsAt, (std::vector<int>{0, 1, 1, 2, 3}));
    EXPECT_FLOAT_EQ(paced->NextActionTime(), 800);
    EXPECT_TRUE(services::SecurePrefs::HasKey("show_ads_time"));
}

TEST_F(PacingTest, ARemovedAdsEpisodeHoldsTheTimerWhereItIs) {
    services::PlainPrefs::SetString("currentSceneName", "scene5");
    services::PlainPrefs::SetInt("adsRemoved_scene5", 1);
    Enter("paced");
    auto* paced = engine->FindComponent<MobileAdController>();
    RunUntil(450);
    EXPECT_EQ(Shows(), 0);
    EXPECT_FLOAT_EQ(paced->NextActionTime(), 200);
    services::PlainPrefs::SetString("currentSceneName", "scene6"); // another episode
    world.Frames(1);
    EXPECT_FLOAT_EQ(paced->NextActionTime(), 400) << "the attempt comes in that very frame";
    EXPECT_EQ(Shows(), 1);
}

// With adPeriod 500 the attempts at 400 and 600 fall inside the gate and do nothing at all;
// the one at 600 + ... passes once the wall clock has moved on 500 s.
TEST_F(PacingTest, TheWallClockGateHoldsAttemptsBackAcrossARestart) {
    Enter("gated");
    RunUntil(200.1);
    EXPECT_EQ(Shows(), 1);
    const double recorded = services::SecurePrefs::GetDouble("show_ads_time");
    const int requests = AdWorld::Get().Requests(Network::Primary, AdKind::Interstitial);
    RunUntil(600.1);
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(AdWorld::Get().Requests(Network::Primary, AdKind::Interstitial), requests + 0)
        << "no request either";
    EXPECT_DOUBLE_EQ(services::SecurePrefs::GetDouble("show_ads_time"), recorded);
    // A new controller (a scene entered again, as after a restart) starts at 200 again; the
    // stored time still holds it back until the clock has moved on.
    Enter("gated");
    world.Frames(2);
    EXPECT_EQ(Shows(), 1);
    engine::Time::MoveWallClock(500);
    world.Frames(2);
    EXPECT_EQ(Shows(), 2);
}

TEST_F(PacingTest, WithoutAPrimaryAdOneLoadRequestThenOneSecondaryShowAndTheTimeIsRecorded) {
    AdWorld::Get().Knobs(Network::Primary).fill.fill(false);
    Enter("gated");
    world.Frames(60);
    const int loads = AdWorld::Get().Requests(Network::Primary, AdKind::Interstitial);
    const int secondaryLoads = AdWorld::Get().Requests(Network::Secondary, AdKind::Interstitial);
    engine::Time::MoveWallClock(10);
    game::CUtils::ShowInterstitialAd();
    EXPECT_EQ(AdWorld::Get().Requests(Network::Primary, AdKind::Interstitial), loads + 1);
    EXPECT_EQ(AdWorld::Get().Shows(Network::Secondary, AdKind::Interstitial), 1);
    EXPECT_EQ(AdWorld::Get().Requests(Network::Secondary, AdKind::Interstitial),
              secondaryLoads + 1);
    EXPECT_DOUBLE_EQ(services::SecurePrefs::GetDouble("show_ads_time"), engine::Time::WallClock());
}
