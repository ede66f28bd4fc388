/*
 * Runs both networks and the ad screen as one unit for a game session. Attach ties them to an
 * engine: work is posted to its main-thread queue, Sync passes the frame's unscaled time on, and
 * SecondsUntilDue tells how long the next frame can wait. Start stops whatever ran before.
 */
#include "services/adnet/AdNetworks.h"

#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/SecondaryNetwork.h"

#include <algorithm>
#include <limits>

namespace services::adnet {
namespace {

const bool resetRegistered = engine::ProcessState::OnReset([] { AdScreen::Reset(); });

} // namespace

void AdNetworks::Start(Executor mainThread, bool lockstep) {
    Stop();
    PrimaryNetwork::Start(mainThread, lockstep);
    SecondaryNetwork::Start(std::move(mainThread));
}

void AdNetworks::Attach(engine::Engine& engine, bool lockstep) {
    engine::Engine* live = &engine;
    Start([live](std::function<void()> work) { live->Post(std::move(work)); }, lockstep);
    engine.SetBeforeQueueDrain([] { Sync(engine::Time::UnscaledTime()); });
    engine.SetOutsideDue([] { return SecondsUntilDue(engine::Time::UnscaledTime()); });
}

double AdNetworks::SecondsUntilDue(double unscaledNow) {
    double soonest = std::numeric_limits<double>::infinity();
    if (auto* primary = PrimaryNetwork::Get()) {
        soonest = std::min(soonest, primary->NextDue());
    }
    if (auto* secondary = SecondaryNetwork::Get()) {
        soonest = std::min(soonest, secondary->NextDue());
    }
    return std::max(0.0, soonest - unscaledNow);
}

void AdNetworks::Sync(double unscaledNow) {
    if (auto* primary = PrimaryNetwork::Get()) {
        primary->Sync(unscaledNow);
    }
    if (auto* secondary = SecondaryNetwork::Get()) {
        secondary->Sync(unscaledNow);
    }
}

void AdNetworks::Stop() {
    PrimaryNetwork::Stop();
    SecondaryNetwork::Stop();
    // Drops the onEnd of an ad still showing without calling it, as it points into a network that
    // is gone.
    AdScreen::Reset();
}

} // namespace services::adnet
