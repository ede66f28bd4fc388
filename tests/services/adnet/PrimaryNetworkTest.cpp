// The simulated primary network: events on its own thread, handed to the main thread in the
// order raised, in the frame they fall due; full-screen ads and banners on screen.
#include "services/adnet/PrimaryNetwork.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Overlay.h"
#include "services/adnet/AdNetworks.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/AdnetFixture.h"
#include "support/LogText.h"
#include "support/Probe.h"

#include <thread>

using services::adnet::AdEvent;
using services::adnet::AdEventKind;
using services::adnet::AdKind;
using services::adnet::AdScreen;
using services::adnet::AdWorld;
using services::adnet::Network;
using services::adnet::PrimaryAd;
using services::adnet::PrimaryNetwork;

namespace {

// Gives each event kind a short text, so the tests can compare whole sequences as lists of
// strings. The switch has no default, which lets a compiler that checks enum switches point out a
// kind added later; until then such a kind reads "?".
const char* Name(AdEventKind kind) {
    switch (kind) {
    case AdEventKind::Loaded:
        return "loaded";
    case AdEventKind::FailedToLoad:
        return "failed";
    case AdEventKind::Opening:
        return "opening";
    case AdEventKind::Closed:
        return "closed";
    case AdEventKind::FailedToShow:
        return "failed-to-show";
    case AdEventKind::EarnedReward:
        return "earned";
    case AdEventKind::Impression:
        return "impression";
    case AdEventKind::Paid:
        return "paid";
    }
    return "?";
}

// Records every event on the main thread, with the frame it arrived in, and checks that the
// network raised it on another thread.
struct Recorder {
    // Filled together with frames and raw in one closure on the main thread, so the same index in
    // all three lists means the same event.
    std::vector<std::string> events;
    std::vector<std::uint64_t> frames;
    std::vector<AdEvent> raw;
    // Atomic because the sink writes it on whichever thread raises the event while the test reads
    // it on the main thread.
    std::atomic<bool> raisedOnMainThread{false};
    // Taken when the recorder is constructed, so a recorder has to be made on the thread that runs
    // the frames.
    std::thread::id mainThread = std::this_thread::get_id();

    // The sink itself only compares thread ids; the recording is posted with RunOnMainThread, so
    // the lists need no lock. Both closures hold a plain pointer to this recorder, which must
    // therefore outlive the last event of the ad.
    void Attach(PrimaryAd& ad) {
        PrimaryNetwork* network = PrimaryNetwork::Get();
        ad.SetEventSink([this, network](const AdEvent& event) {
            if (std::this_thread::get_id() == mainThread) {
                raisedOnMainThread = true;
            }
            // The event is captured by value: the sink gets it by reference, and the closure runs
            // later, after the sink has returned.
            network->RunOnMainThread([this, event] {
                events.push_back(Name(event.kind));
                frames.push_back(engine::Time::FrameCount());
                raw.push_back(event);
            });
        });
    }
};

class PrimaryNetworkTest : public testing_support::AdnetFixture {
protected:
    // Shares its name with the enum. Network::Primary still means the enum inside the tests, since
    // a name before :: is looked up among types and namespaces only.
    PrimaryNetwork& Network() { return *PrimaryNetwork::Get(); }
    Recorder recorder;
};

} // namespace

TEST_F(PrimaryNetworkTest, ALoadAnswersOnTheNetworkThreadInTheFrameItFallsDue) {
    AdWorld::Get().Knobs(Network::Primary).latency = 0.5;
    world.Frames(1);
    auto ad = Network().CreateInterstitial("unit-1");
    recorder.Attach(*ad);
    const std::uint64_t asked = engine::Time::FrameCount();
    ad->Load(services::adnet::AdRequest{}.AddKeyword("game"));
    // One frame short of the 30 that half a second takes, so neither the loaded state nor the
    // event may show yet.
    world.Frames(29);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(recorder.events.empty());
    world.Frames(2);
    EXPECT_TRUE(ad->IsLoaded());
    ASSERT_EQ(recorder.events, std::vector<std::string>{"loaded"});
    EXPECT_EQ(recorder.frames[0], asked + 30) << "due 0.5 s = 30 frames after the request";
    // Says something only because an event is known to have arrived by now: the flag is also false
    // when nothing was raised.
    EXPECT_FALSE(recorder.raisedOnMainThread);
    EXPECT_EQ(ad->LastRequest()->keywords, std::vector<std::string>{"game"});
}

TEST_F(PrimaryNetworkTest, LoadsFailWithoutFillOrNetworkAndShowsOfUnloadedAdsFail) {
    AdWorld::Get().Knobs(Network::Primary).latency = 0;
    AdWorld::Get().Knobs(Network::Primary).fill[static_cast<int>(AdKind::Rewarded)] = false;
    auto rewarded = Network().CreateRewarded("r");
    auto interstitial = Network().CreateInterstitial("i");
    recorder.Attach(*rewarded);
    rewarded->Load({});
    // The connection is down only around the interstitial's Load and is back before a frame runs,
    // so that load has to fail on the state at the time of the request. The rewarded ad asked
    // earlier and fails for lack of fill instead.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    interstitial->Load({});
    engine::Application::SetInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    world.Frames(2);
    EXPECT_FALSE(rewarded->IsLoaded());
    EXPECT_FALSE(interstitial->IsLoaded());
    rewarded->Show();
    world.Frames(2);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"failed", "failed-to-show"}));
    EXPECT_EQ(recorder.raw[0].message, "No fill.");
    EXPECT_FALSE(engine::Overlay::IsOpen());
    // The counters take in attempts, not successes: the load that failed and the show that was
    // refused count as one each.
    EXPECT_EQ(AdWorld::Get().Requests(Network::Primary, AdKind::Rewarded), 1);
    EXPECT_EQ(AdWorld::Get().Shows(Network::Primary, AdKind::Rewarded), 1);
}

// How a shown rewarded ad ends decides its events; a shown ad is used up.
TEST_F(PrimaryNetworkTest, ARewardedAdPaysOnlyWhenItRunsToItsEnd) {
    struct Case {
        const char* how;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"runs out", {"earned", "closed"}},
        {"finish", {"earned", "closed"}},
        {"skip", {"closed"}},
    };
    AdWorld::Get().Knobs(Network::Primary).latency = 0;
    AdWorld::Get().SetLength(AdKind::Rewarded, 2);
    AdWorld::Get().reward = {25, "coins"};
    for (const Case& c : cases) {
        // A new recorder for each case, so the event positions used below start from zero again.
        Recorder local;
        auto ad = Network().CreateRewarded("r");
        local.Attach(*ad);
        ad->Load({});
        world.Frames(2);
        ad->Show();
        // Checked before any frame runs: the ad is used up by the call to Show, not by its end.
        EXPECT_FALSE(ad->IsLoaded()) << c.how;
        EXPECT_TRUE(engine::Overlay::IsOpen()) << c.how;
        world.Frames(60);
        EXPECT_EQ(local.events,
                  (std::vector<std::string>{"loaded", "opening", "impression", "paid"}))
            << c.how << ": the ad is still on screen after one of its two seconds";
        if (std::string(c.how) == "runs out") {
            // With the 60 frames above this makes 121, one more than the 120 frames of a
            // two-second ad.
            world.Frames(61);
        } else {
            AdScreen::End(std::string(c.how) == "finish");
            world.Frames(2);
        }
        EXPECT_FALSE(AdScreen::Busy()) << c.how;
        // The first four events are those compared above, so the tail starts with what the ending
        // caused, and raw[4] below is the earned event when there is one.
        std::vector<std::string> tail(local.events.begin() + 4, local.events.end());
        EXPECT_EQ(tail, c.after) << c.how;
        if (tail.size() == 2) {
            EXPECT_EQ(local.raw[4].reward.amount, 25);
            EXPECT_EQ(local.raw[4].reward.type, "coins");
        }
        // The overlay gets one more frame to go away after the ad screen is no longer busy.
        world.Frames(1);
        EXPECT_FALSE(engine::Overlay::IsOpen()) << c.how;
    }
}

TEST_F(PrimaryNetworkTest, ALoadedBannerIsDrawnUntilHiddenAndOneHiddenEarlyStaysHidden) {
    AdWorld::Get().Knobs(Network::Primary).latency = 0.1;
    auto bottom = Network().CreateBanner("b", AdKind::Banner, services::adnet::AdSize::Banner(),
                                         services::adnet::AdPosition::Bottom);
    auto square =
        Network().CreateBanner("s", AdKind::Square, services::adnet::AdSize::MediumRectangle(),
                               services::adnet::AdPosition::Center);
    bottom->Load({});
    square->Load({});
    // Hidden while its load is still under way. The load must not bring it on screen when it
    // finishes, which 10 frames leave time for: the latency of 0.1 s is 6 frames.
    square->Hide();
    EXPECT_EQ(bottom->State(), PrimaryAd::BannerState::Loading);
    world.Frames(10);
    EXPECT_EQ(bottom->State(), PrimaryAd::BannerState::Shown);
    EXPECT_EQ(square->State(), PrimaryAd::BannerState::Hidden);
    engine::Object* drawn = engine->FindObject("AdBanners/primary-banner-1");
    ASSERT_NE(drawn, nullptr);
    // The phone's 360 points span 720 canvas units, two per point, hence 320 * 2 = 640.
    EXPECT_EQ(drawn->rect.size.x, 640) << "320 points on a 360-point phone are 640 canvas units";
    EXPECT_EQ(engine->FindObject("AdBanners/primary-square-2"), nullptr);
    engine->RequestLoad("second");
    world.Frames(1);
    EXPECT_NE(engine->FindObject("AdBanners/primary-banner-1"), nullptr) << "across scene loads";
    bottom->Hide();
    world.Frames(1);
    EXPECT_EQ(engine->FindObject("AdBanners/primary-banner-1"), nullptr);
}

// Many ads answering at once, while frames run: every event arrives, each ad's in order.
TEST_F(PrimaryNetworkTest, AFloodOfEventsArrivesInTheOrderRaised) {
    AdWorld::Get().Knobs(Network::Primary).latency = 0;
    std::vector<std::shared_ptr<PrimaryAd>> ads;
    std::vector<int> arrived;
    for (int i = 0; i < 300; ++i) {
        auto ad = Network().CreateInterstitial("unit");
        PrimaryNetwork* network = &Network();
        // Takes i by value, because the closures run after the loop has moved on. The list is
        // reached by reference but changed only on the main thread.
        ad->SetEventSink([&arrived, i, network](const AdEvent&) {
            network->RunOnMainThread([&arrived, i] { arrived.push_back(i); });
        });
        ads.push_back(ad);
        ad->Load({});
        // Frames run after ads 0, 50, 100, 150, 200 and 250, so events are handed over while
        // further loads are being asked for.
        if (i % 50 == 0) {
            world.Frames(1);
        }
    }
    // One frame has to bring in whatever is left, at least the answers of the 49 ads from 251 to
    // 299, which no earlier frame could have delivered.
    world.Frames(1);
    ASSERT_EQ(arrived.size(), 300u);
    EXPECT_TRUE(std::is_sorted(arrived.begin(), arrived.end()));
}

// The game may keep an ad object past the network's end: a teardown hook of the last scene
// that loads or shows one then finds a stopped network, and the call does nothing but say so.
TEST_F(PrimaryNetworkTest, AnAdKeptPastTheNetworksStopIgnoresLoadAndShowAndSaysSo) {
    std::shared_ptr<PrimaryAd> ad = Network().CreateRewarded("unit-late");
    auto* hook = engine->FindObject("Game")->AddComponent<testing_support::Probe>();
    // The hook holds its own shared pointer, so the ad object is still alive when the scene is
    // destroyed.
    hook->onDestroy = [ad](testing_support::Probe&) {
        ad->Load(services::adnet::AdRequest{});
        ad->Show();
    };
    // Stopped before the scene goes, so the hook meets a stopped network. TearDown stops it once
    // more, so a second stop has to be harmless.
    services::adnet::AdNetworks::Stop();
    const auto mark = engine::Log::LastSequence();
    // Loading the second scene destroys the "Game" object of the first one, and that runs the
    // hook.
    ASSERT_TRUE(engine->LoadNow("second"));
    const std::string logged = testing_support::LogSince(mark);
    EXPECT_NE(logged.find(R"(load of rewarded "unit-late" ignored: the network has stopped)"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find(R"(show of rewarded "unit-late" ignored: the network has stopped)"),
              std::string::npos)
        << logged;
}
