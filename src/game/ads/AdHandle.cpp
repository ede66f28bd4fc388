/*
 * Passes the game's calls on to one network ad and raises the signal that matches each event it is
 * given.
 */
#include "game/ads/AdHandle.h"

#include "services/adnet/PrimaryNetwork.h"

namespace game {

using services::adnet::AdEventKind;

// `ad` must not be null: the methods dereference it without a check.
AdHandle::AdHandle(std::shared_ptr<services::adnet::PrimaryAd> ad) : ad(std::move(ad)) {}

bool AdHandle::IsLoaded() const {
    return ad->IsLoaded();
}

void AdHandle::Load(const services::adnet::AdRequest& request) {
    ad->Load(request);
}

void AdHandle::Show() {
    // Never cleared, so WasShown stays true even if the network then reports FailedToShow.
    shown = true;
    ad->Show();
}

void AdHandle::Hide() {
    ad->Hide();
}

void AdHandle::Dispatch(const services::adnet::AdEvent& event) {
    // Only the failures pass on the message, only EarnedReward the reward and only Paid the value.
    switch (event.kind) {
    case AdEventKind::Loaded:
        OnAdLoaded.Raise();
        break;
    case AdEventKind::FailedToLoad:
        OnAdFailedToLoad.Raise(event.message);
        break;
    case AdEventKind::Opening:
        OnAdOpening.Raise();
        break;
    case AdEventKind::Closed:
        OnAdClosed.Raise();
        break;
    case AdEventKind::FailedToShow:
        OnAdFailedToShow.Raise(event.message);
        break;
    case AdEventKind::EarnedReward:
        OnUserEarnedReward.Raise(event.reward);
        break;
    case AdEventKind::Impression:
        OnAdImpressionRecorded.Raise();
        break;
    case AdEventKind::Paid:
        OnAdPaid.Raise(event.value);
        break;
    }
}

} // namespace game
