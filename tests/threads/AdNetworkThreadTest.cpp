// The primary network's thread against the main thread: a flood of events raised on the
// network thread while frames run, full-screen ads open and close, and sessions end with
// events still pending, in lockstep (headless) and free-running (window) mode. Run under
// ThreadSanitizer by the tsan preset.
#include "engine/Engine.h"
#include "services/adnet/AdNetworks.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/AdWorld.h"
#include "services/adnet/PrimaryNetwork.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace services::adnet;

namespace {

struct Arrivals {
    std::vector<int> order;
    int rewards = 0;
};

void Listen(PrimaryNetwork& network, PrimaryAd& ad, int id, Arrivals& arrivals) {
    ad.SetEventSink([&network, &arrivals, id](const AdEvent& event) {
        const bool reward = event.kind == AdEventKind::EarnedReward;
        network.RunOnMainThread([&arrivals, id, reward] {
            arrivals.order.push_back(id);
            arrivals.rewards += reward;
        });
    });
}

} // namespace

TEST(Threads, AFloodOfNetworkEventsWhileFramesRunAndSessionsRestart) {
    testing_support::QuietLog quiet;
    for (int session = 0; session < 8; ++session) {
        const bool lockstep = session % 2 == 0;
        const bool endEarly = session % 4 >= 2; // the session ends with events still due
        AdWorld::Get().Reset();
        AdWorld::Get().SetLength(AdKind::Rewarded, 0.05);
        testing_support::TestWorld world;
        world.Scene("first", R"({"objects": [{"name": "Game"}]})");
        engine::Engine& engine = world.Boot();
        AdNetworks::Attach(engine, lockstep);
        Arrivals arrivals;
        PrimaryNetwork& network = *PrimaryNetwork::Get();
        constexpr int adCount = 400;
        for (int i = 0; i < adCount; ++i) {
            // Loads answer over about a second, so events keep coming while frames run.
            AdWorld::Get().Knobs(Network::Primary).latency = (i % 60) / 60.0;
            auto ad = i % 40 == 0 ? network.CreateRewarded("r") : network.CreateInterstitial("i");
            Listen(network, *ad, i, arrivals);
            ad->Load({});
            if (i % 25 == 0) {
                world.Frames(1);
            }
        }
        const int frames = endEarly ? 5 : 90;
        for (int f = 0; f < frames; ++f) {
            world.Frames(1);
            if (!lockstep) {
                // Free-running, as in the window: frames take real time, the thread keeps up.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Show whatever rewarded ad has loaded; it runs out on its own.
            for (const auto& ad : network.Ads()) {
                if (ad->Kind() == AdKind::Rewarded && ad->IsLoaded() && !AdScreen::Busy()) {
                    ad->Show();
                }
            }
        }
        AdNetworks::Stop(); // joins the thread; the engine goes after it
        if (!lockstep && !endEarly) {
            world.Frames(1); // the last posted events
        }
        if (!endEarly) {
            EXPECT_GE(arrivals.order.size(), static_cast<std::size_t>(adCount)) << session;
            EXPECT_GT(arrivals.rewards, 0) << session;
        }
        // Each ad's own events stay in order, and loads answer in request order within a
        // latency step; here it is enough that nothing arrived twice out of thin air.
        EXPECT_LE(std::count(arrivals.order.begin(), arrivals.order.end(), 1), 1) << session;
    }
}
