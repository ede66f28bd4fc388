// The two ad controllers against the simulated networks: the listeners that stay on replaced
// ads, rewards from either rewarded ad, and the secondary network's reload rules.
#include "game/ads/PrimaryAdController.h"
#include "game/ads/SecondaryAdController.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/AdnetFixture.h"
#include "services/adnet/SecondaryNetwork.h"
#include "support/Probe.h"

using game::AdHandle;
using game::PrimaryAdController;
using game::SecondaryAdController;
using services::adnet::AdKind;
using services::adnet::AdScreen;
using services::adnet::AdWorld;
using services::adnet::Network;
using testing_support::Probe;

namespace {

// The odd values are there for the tests. The spaces around first-rewarded must be gone when the
// unit id is read, and the placement "edited" must be ignored while BottomLeft is applied.
// Listener hears rewards through the content event list, whereas Watcher owns the listeners
// connected in code, so one can be destroyed without silencing the other.
const char* scene = R"({"objects": [
  {"name": "Config", "components": [{"type": "ConfigController", "config": {"adUnits": {
     "androidRewarded": " first-rewarded ", "secondaryAndroidGameId": "game"}}}]},
  {"name": "Ads", "components": [
     {"type": "PrimaryAdController", "OnUserEarnedRewardEvent": [{"target": "Listener", "call": "Probe.Ping"}]},
     {"type": "SecondaryAdController", "bannerPlacementId": "edited", "bannerPosition": "BottomLeft"}]},
  {"name": "Listener", "components": [{"type": "Probe", "label": "list"}]},
  {"name": "Watcher", "components": [{"type": "Probe", "label": "watcher"}]}
]})";

// Brings up the scene with both controllers and gives each test a loaded second rewarded ad, a
// watcher to own its listeners and an empty journal.
class AdControllersTest : public testing_support::AdnetFixture {
protected:
    void AddContent(testing_support::TestWorld& w) override { w.Scene("ads", scene); }
    void SetUp() override {
        AdnetFixture::SetUp();
        // Both latencies must be zero before the scene is requested, because its first loads go
        // out while it starts and have to be answered within the three frames below.
        AdWorld::Get().Knobs(Network::Primary).latency = 0;
        AdWorld::Get().Knobs(Network::Secondary).latency = 0;
        engine->RequestLoad("ads");
        world.Frames(3); // woken, started, first loads answered
        ads = PrimaryAdController::instance.Get();
        ASSERT_NE(ads, nullptr);
        watcher = engine->FindObject("Watcher")->GetComponent<Probe>();
        // Done last, so that Pings() in a test holds nothing from start-up.
        Probe::Journal().clear();
    }
    // Shows the ad and lets it run to its end.
    void Watch(AdHandle& ad) {
        ad.Show();
        world.Frames(1);
        AdScreen::End(true);
        // Events reach the listeners on the main thread, so frames have to run after the end of
        // the ad before a test looks at what was heard.
        world.Frames(2);
    }
    // The lambda keeps a reference to heard, so the caller's vector must live as long as the
    // connection can still fire. The watcher is the owner: once it is destroyed, the listener is
    // no longer called.
    engine::Connection Listen(AdHandle& ad, std::vector<std::string>& heard) {
        return ad.OnUserEarnedReward.Connect(
            watcher, [&heard](const game::Reward& r) { heard.push_back(r.type); });
    }
    PrimaryAdController* ads = nullptr;
    Probe* watcher = nullptr;
};

} // namespace

TEST_F(AdControllersTest, AListenerStaysOnTheReplacedRewardedAdAndStillHearsItsReward) {
    // This copy of the shared pointer keeps the ad alive after the controller swaps in a new one;
    // with a plain pointer, showing it below could touch freed memory.
    std::shared_ptr<AdHandle> old = ads->rewardedAd2;
    ASSERT_TRUE(old && old->IsLoaded());
    std::vector<std::string> heard;
    engine::Connection connection = Listen(*old, heard);
    ads->InitRewardedVideo2();
    ASSERT_NE(ads->rewardedAd2, old);
    EXPECT_EQ(ads->rewardedAd2->OnUserEarnedReward.ListenerCount(), 1u)
        << "only the controller's own handler is on the new ad";
    Watch(*old);
    EXPECT_EQ(heard, std::vector<std::string>{"coins"});
    // The ping comes through the controller's event list, so the controller's own handler also
    // still works on the replaced ad.
    EXPECT_EQ(Probe::Pings(), std::vector<std::string>{"Ping:list"});
}

// Both rewarded ads raise the same list; the first comes into being only when asked for.
TEST_F(AdControllersTest, EitherRewardedAdRaisesTheEarnedRewardList) {
    EXPECT_EQ(ads->rewardedAd, nullptr);
    ads->EnsureRewardedVideo();
    world.Frames(2);
    ASSERT_TRUE(ads->rewardedAd && ads->rewardedAd->IsLoaded());
    EXPECT_EQ(ads->rewardedAd->NetworkAd().UnitId(), "first-rewarded");
    for (AdHandle* ad : {ads->rewardedAd.get(), ads->rewardedAd2.get()}) {
        // Emptied for each ad, so a single ping must come from the ad just watched and the two
        // cannot cover for each other.
        Probe::Journal().clear();
        Watch(*ad);
        EXPECT_EQ(Probe::Pings(), std::vector<std::string>{"Ping:list"});
    }
    // Holding the shown ad also keeps its address in use, so the replacement cannot be allocated
    // in the same place and wrongly compare equal.
    std::shared_ptr<AdHandle> shown = ads->rewardedAd;
    ads->EnsureRewardedVideo();
    EXPECT_NE(ads->rewardedAd, shown) << "a shown first rewarded ad is replaced";
    shown = ads->rewardedAd;
    ads->EnsureRewardedVideo();
    EXPECT_EQ(ads->rewardedAd, shown) << "one not shown yet is kept";
}

TEST_F(AdControllersTest, AComponentDestroyedMeanwhileIsNotCalledByALaterReward) {
    std::vector<std::string> heard;
    engine::Connection connection = Listen(*ads->rewardedAd2, heard);
    // The watcher pointer must not be used after the next frame, in which the object goes away.
    // Listener is a separate object, so its ping is still expected although heard stays empty.
    engine::Destroy(&watcher->GetObject());
    world.Frames(1);
    Watch(*ads->rewardedAd2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Probe::Pings(), std::vector<std::string>{"Ping:list"});
}

// The network raises events on its thread; the main thread sees them in that order.
TEST_F(AdControllersTest, ARewardedAdsEventsReachTheMainThreadInTheOrderRaised) {
    std::vector<std::string> order;
    AdHandle& ad = *ads->rewardedAd2;
    // Builds one listener that fits every event, whatever arguments it carries, since the generic
    // parameter pack accepts and ignores them. Only the name is recorded, and order is held by
    // reference.
    auto note = [&order](const char* what) {
        return [&order, what](auto&&...) { order.push_back(what); };
    };
    engine::Connection a = ad.OnAdOpening.Connect(watcher, note("opening"));
    engine::Connection b = ad.OnAdImpressionRecorded.Connect(watcher, note("impression"));
    engine::Connection c = ad.OnAdPaid.Connect(watcher, note("paid"));
    engine::Connection d = ad.OnUserEarnedReward.Connect(watcher, note("earned"));
    engine::Connection e = ad.OnAdClosed.Connect(watcher, note("closed"));
    Watch(ad);
    EXPECT_EQ(order,
              (std::vector<std::string>{"opening", "impression", "paid", "earned", "closed"}));
}

TEST_F(AdControllersTest, SecondaryReloadsOnlyAfterACompletedRewardedShow) {
    struct Case {
        const char* placement;
        services::adnet::ShowCompletionState state;
        int rewardedLoads;
    };
    using State = services::adnet::ShowCompletionState;
    // A reload needs both the exact placement name and a completed show. "RewardedVideo" differs
    // from "rewardedVideo" only in its first letter and must load nothing.
    const Case cases[] = {
        {"video", State::Completed, 0},
        {"rewardedVideo", State::Completed, 1},
        {"rewardedVideo", State::Skipped, 0},
        {"RewardedVideo", State::Completed, 0},
    };
    SecondaryAdController* secondary = SecondaryAdController::instance.Get();
    ASSERT_NE(secondary, nullptr);
    for (const Case& c : cases) {
        // The request counters keep running across cases, so each case compares against counts
        // read just before its call. No frame runs in between: the request has to be made inside
        // OnShowComplete itself.
        const int interstitials = AdWorld::Get().Requests(Network::Secondary, AdKind::Interstitial);
        const int rewarded = AdWorld::Get().Requests(Network::Secondary, AdKind::Rewarded);
        secondary->OnShowComplete(c.placement, c.state);
        EXPECT_EQ(AdWorld::Get().Requests(Network::Secondary, AdKind::Rewarded) - rewarded,
                  c.rewardedLoads)
            << c.placement;
        EXPECT_EQ(AdWorld::Get().Requests(Network::Secondary, AdKind::Interstitial), interstitials);
    }
}

TEST_F(AdControllersTest, SecondaryKeepsItsPlacementsButAppliesTheEditedBannerPosition) {
    SecondaryAdController* secondary = SecondaryAdController::instance.Get();
    EXPECT_EQ(secondary->bannerPlacementId, "BannerAdPlacement");
    EXPECT_EQ(secondary->GameId(), "game");
    auto* network = services::adnet::SecondaryNetwork::Get();
    EXPECT_EQ(network->BannerPosition(), services::adnet::AdPosition::BottomLeft);
    // Moved away on purpose. Without this the position would already be BottomLeft from start-up,
    // and the check after LoadBanner would prove nothing.
    network->SetBannerPosition(services::adnet::AdPosition::Top);
    secondary->LoadBanner();
    EXPECT_EQ(network->BannerPosition(), services::adnet::AdPosition::BottomLeft);
    world.Frames(2);
    EXPECT_TRUE(network->IsBannerShown()) << "a loaded banner is shown at once";
}

// The pause is 5 s doubled for each failure after the first: the fourth gives 40, and the fifth
// would give 80 but is held at 60.
TEST(RewardedRetry, ThePauseDoublesFromFiveSecondsUpToAMinute) {
    const double expected[] = {5, 10, 20, 40, 60, 60};
    for (int failures = 1; failures <= 6; ++failures) {
        EXPECT_EQ(PrimaryAdController::RetryPause(failures), expected[failures - 1]) << failures;
    }
}

TEST_F(AdControllersTest, AFailedRewardedLoadIsAskedForAgainAndASuccessStartsThePausesOver) {
    // Turned off only now, after SetUp has loaded the second rewarded ad. The retries counted
    // below therefore belong to the first ad, reported as slot 0.
    AdWorld::Get().Knobs(Network::Primary).fill.fill(false);
    ads->InitRewardedVideo();
    world.Frames(2);
    // Kept only to compare addresses later. The controller drops this ad when it retries, so the
    // pointer must not be followed after that.
    const AdHandle* failed = ads->rewardedAd.get();
    ASSERT_FALSE(failed->IsLoaded());
    std::vector<const AdHandle*> replaced;
    auto listening =
        ads->onRewardedRetried.Connect(watcher, [&replaced](int slot, const AdHandle* old) {
            EXPECT_EQ(slot, 0);
            replaced.push_back(old);
        });
    // The first pause is 5 s: nothing may happen at 4.9 s, and the retry must have come by 5.1 s.
    world.Seconds(4.9);
    EXPECT_TRUE(replaced.empty());
    world.Seconds(0.2);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0], failed);
    // The second failure waits twice as long; then an ad is found.
    world.Seconds(9.8);
    EXPECT_EQ(replaced.size(), 1u);
    // Switched on just before the 10 s pause runs out, so the second retry is the request that
    // succeeds.
    AdWorld::Get().Knobs(Network::Primary).fill.fill(true);
    world.Seconds(0.3);
    ASSERT_EQ(replaced.size(), 2u);
    world.Frames(2);
    EXPECT_TRUE(ads->rewardedAd->IsLoaded());
    // After the success the next failure starts again at 5 s.
    AdWorld::Get().Knobs(Network::Primary).fill.fill(false);
    ads->InitRewardedVideo();
    world.Frames(2);
    // If the success had not reset the count, this would be the third failure with a pause of 20
    // s, and replaced would still hold two entries.
    world.Seconds(5.1);
    EXPECT_EQ(replaced.size(), 3u);
}
