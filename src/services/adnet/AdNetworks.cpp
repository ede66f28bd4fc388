#include "services/adnet/AdNetworks.h"

#include "engine/ProcessState.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/SecondaryNetwork.h"

namespace services::adnet {
namespace {

const bool resetRegistered = engine::ProcessState::OnReset([] { AdScreen::Reset(); });

} // namespace

void AdNetworks::Start(Executor mainThread, bool lockstep) {
    Stop();
    PrimaryNetwork::Start(mainThread, lockstep);
    SecondaryNetwork::Start(std::move(mainThread));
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
    AdScreen::Reset();
}

} // namespace services::adnet
