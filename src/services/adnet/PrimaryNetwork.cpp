/*
 * Simulates the ad network with a single worker thread that turns requests into timed events. Load
 * and Show run on the main thread, settle the outcome at once and pass it to Schedule, which
 * stamps it with a due time and queues it under the mutex. Sync hands over the clock, and
 * RunThread takes in the queue, sorts it and calls Raise for what is due, which reaches the
 * owner's sink. Passes are matched to frames by two counters: syncCount numbers the hand-overs,
 * doneCount tells the last one fully worked off.
 */
#include "services/adnet/PrimaryNetwork.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/AdWorld.h"

#include <algorithm>

namespace services::adnet {
namespace {

std::unique_ptr<PrimaryNetwork> running;

std::string Describe(const PrimaryAd& ad) {
    return std::string(AdKindName(ad.Kind())) + " \"" + ad.UnitId() + "\"";
}

// The serial keeps two banners of the same kind apart, so each draws and hides its own view.
std::string BannerKey(const PrimaryAd& ad) {
    return "primary-" + std::string(AdKindName(ad.Kind())) + "-" + std::to_string(ad.Serial());
}

AdEvent Event(AdEventKind kind, std::string message = {}) {
    AdEvent event;
    event.kind = kind;
    event.message = std::move(message);
    return event;
}

bool IsBanner(AdKind kind) {
    return kind == AdKind::Banner || kind == AdKind::Square;
}

} // namespace

// ---- Ad objects ---------------------------------------------------------------------

PrimaryAd::PrimaryAd(PrimaryNetwork& network, std::weak_ptr<bool> networkAlive, AdKind kind,
                     std::string unitId, AdSize size, AdPosition position, int serial)
    : network(network), networkAlive(std::move(networkAlive)), kind(kind),
      unitId(std::move(unitId)), size(size), position(position), serial(serial) {}

// Has to come before any use of `network`, since that reference is dead once the token has
// expired. The log line uses only the ad's own fields.
bool PrimaryAd::NetworkStopped(const char* call) const {
    if (!networkAlive.expired()) {
        return false;
    }
    engine::Log::Warning(std::string("Primary network: ") + call + " of " + Describe(*this) +
                         " ignored: the network has stopped");
    return true;
}

void PrimaryAd::SetEventSink(EventSink value) {
    std::lock_guard lock(sinkMutex);
    sink = std::move(value);
}

void PrimaryAd::Raise(const AdEvent& event) {
    if (event.kind == AdEventKind::Loaded || event.kind == AdEventKind::FailedToLoad) {
        const bool ok = event.kind == AdEventKind::Loaded;
        // Stored before the sink is called, so whoever hears of the event already sees the
        // matching IsLoaded.
        loaded.store(ok, std::memory_order_release);
        if (IsBanner(kind)) {
            // A loaded banner view displays itself. Drawing is main-thread work, handed over
            // before the event so that the view is up when the game hears of it.
            network.RunOnMainThread([self = weak_from_this(), ok] {
                // The work may wait in the main-thread queue, so it holds the ad weakly and does
                // nothing if the ad is gone by then.
                if (auto ad = self.lock()) {
                    ad->OnBannerLoaded(ok);
                }
            });
        }
    }
    // The sink is called on a copy, outside the lock: it may then call SetEventSink itself without
    // deadlock, and a slow sink does not hold up the main thread there.
    EventSink copy;
    {
        std::lock_guard lock(sinkMutex);
        copy = sink;
    }
    if (copy) {
        copy(event);
    }
}

void PrimaryAd::Load(const AdRequest& request) {
    if (NetworkStopped("load")) {
        return;
    }
    AdWorld& world = AdWorld::Get();
    world.CountRequest(Network::Primary, kind);
    world.CountUnitRequest(unitId);
    lastRequest = request;
    std::string line = "Primary network: load " + Describe(*this) + ", keywords [";
    for (std::size_t i = 0; i < request.keywords.size(); ++i) {
        line += (i ? ", " : "") + request.keywords[i];
    }
    line += "], extras [";
    for (std::size_t i = 0; i < request.extras.size(); ++i) {
        line += (i ? ", " : "") + request.extras[i].first + "=" + request.extras[i].second;
    }
    engine::Log::Info(line + "]");
    if (IsBanner(kind)) {
        bannerState = hiddenByGame ? BannerState::Hidden : BannerState::Loading;
    }
    // The outcome is fixed at the time of the request, so turning a knob while the load is pending
    // does not change its answer. Being offline wins over the fill setting.
    const NetworkKnobs& knobs = world.Knobs(Network::Primary);
    AdEvent outcome = Event(AdEventKind::Loaded);
    if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
        outcome = Event(AdEventKind::FailedToLoad, "Network error: the device is offline.");
    } else if (!knobs.fill[static_cast<std::size_t>(kind)]) {
        outcome = Event(AdEventKind::FailedToLoad, "No fill.");
    }
    network.Schedule(shared_from_this(), {outcome}, knobs.latency);
}

void PrimaryAd::Show() {
    if (NetworkStopped("show")) {
        return;
    }
    if (IsBanner(kind)) {
        engine::Log::Info("Primary network: show " + Describe(*this));
        hiddenByGame = false;
        // A banner that has not loaded yet is not drawn here; clearing hiddenByGame is enough for
        // OnBannerLoaded to draw it later.
        if (IsLoaded()) {
            bannerState = BannerState::Shown;
            AdScreen::ShowBanner(BannerKey(*this), Network::Primary, kind, position, size);
        }
        return;
    }
    network.ShowFullScreen(*this);
}

void PrimaryAd::Hide() {
    if (!IsBanner(kind)) {
        return;
    }
    engine::Log::Info("Primary network: hide " + Describe(*this));
    // Remembered beyond this call, so a load that finishes afterwards does not bring the banner
    // back.
    hiddenByGame = true;
    bannerState = BannerState::Hidden;
    AdScreen::HideBanner(BannerKey(*this));
}

void PrimaryAd::OnBannerLoaded(bool ok) {
    if (!ok) {
        if (!hiddenByGame) {
            bannerState = BannerState::Failed;
        }
        return;
    }
    if (hiddenByGame) {
        return;
    }
    bannerState = BannerState::Shown;
    AdScreen::ShowBanner(BannerKey(*this), Network::Primary, kind, position, size);
}

// ---- The network ---------------------------------------------------------------------

PrimaryNetwork* PrimaryNetwork::Get() {
    return running.get();
}

void PrimaryNetwork::Start(Executor mainThread, bool lockstep) {
    Stop();
    running = std::make_unique<PrimaryNetwork>(std::move(mainThread), lockstep);
}

void PrimaryNetwork::Stop() {
    if (running) {
        running->Join(); // before the pointer changes: a sink may still be reading it
    }
    running.reset();
}

// Can be called twice, as Stop and then the destructor do: the second time the thread is no longer
// joinable. The flag is set under the mutex so that a thread about to wait cannot miss it.
void PrimaryNetwork::Join() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    caughtUp.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
}

PrimaryNetwork::PrimaryNetwork(Executor mainThread, bool lockstep)
    : mainThread(std::move(mainThread)), lockstep(lockstep) {
    // Started in the body, when all members are initialised, because the thread uses the mutex and
    // the queue at once.
    thread = std::thread([this] { RunThread(); });
}

PrimaryNetwork::~PrimaryNetwork() {
    Join();
    // Sinks may hold their owners' ad handles; drop them so nothing outlives the session.
    for (const auto& ad : ads) {
        ad->SetEventSink(nullptr);
    }
}

std::shared_ptr<PrimaryAd> PrimaryNetwork::Create(AdKind kind, std::string unitId, AdSize size,
                                                  AdPosition position) {
    auto ad = std::make_shared<PrimaryAd>(*this, alive, kind, std::move(unitId), size, position,
                                          static_cast<int>(ads.size()) + 1);
    // This reference keeps the ad alive for the session, and the list's length gives the next
    // serial, so entries must not be removed while the network runs.
    ads.push_back(ad);
    engine::Log::Info("Primary network: created " + Describe(*ad));
    return ad;
}

std::shared_ptr<PrimaryAd> PrimaryNetwork::CreateBanner(std::string unitId, AdKind kind,
                                                        AdSize size, AdPosition position) {
    return Create(IsBanner(kind) ? kind : AdKind::Banner, std::move(unitId), size, position);
}

std::shared_ptr<PrimaryAd> PrimaryNetwork::CreateInterstitial(std::string unitId) {
    return Create(AdKind::Interstitial, std::move(unitId), {}, AdPosition::Center);
}

std::shared_ptr<PrimaryAd> PrimaryNetwork::CreateRewarded(std::string unitId) {
    return Create(AdKind::Rewarded, std::move(unitId), {}, AdPosition::Center);
}

void PrimaryNetwork::RunOnMainThread(std::function<void()> work) {
    mainThread(std::move(work));
}

void PrimaryNetwork::ShowFullScreen(PrimaryAd& ad) {
    AdWorld& world = AdWorld::Get();
    // Counted before the checks, so refused shows are in the record too.
    world.CountShow(Network::Primary, ad.kind);
    world.CountUnitShow(ad.unitId);
    engine::Log::Info("Primary network: show " + Describe(ad));
    auto self = ad.shared_from_this();
    std::string failure;
    // The order matters: the fail knob is asked last, so a show refused because of a busy screen
    // or an unloaded ad does not use it up.
    if (AdScreen::Busy()) {
        failure = "Another ad is on screen.";
    } else if (!ad.IsLoaded()) {
        failure = "The ad is not ready.";
    } else if (world.ConsumeFailShow(Network::Primary)) {
        failure = "The ad could not be shown.";
        // A loaded ad that fails to show is used up, as one that was shown.
        ad.loaded.store(false, std::memory_order_release);
    }
    if (!failure.empty()) {
        // Even an immediate failure goes through the thread, so the owner hears of it through the
        // sink and not from inside Show.
        Schedule(self, {Event(AdEventKind::FailedToShow, failure)}, 0);
        return;
    }
    ad.loaded.store(false, std::memory_order_release); // an ad object is shown once
    const bool rewarded = ad.kind == AdKind::Rewarded;
    ScreenSpec screen;
    screen.network = Network::Primary;
    screen.kind = ad.kind;
    screen.length = rewarded ? world.RewardedLength() : world.InterstitialLength();
    // Runs from AdScreen::End on the main thread. The reward is read now, not when the ad opened,
    // and is queued ahead of Closed; a rewarded ad closed early yields Closed alone.
    screen.onEnd = [this, self, rewarded](bool completed) {
        onScreen.reset();
        std::vector<AdEvent> events;
        if (rewarded && completed) {
            AdEvent earned = Event(AdEventKind::EarnedReward);
            earned.reward = AdWorld::Get().reward;
            events.push_back(earned);
        }
        events.push_back(Event(AdEventKind::Closed));
        Schedule(self, std::move(events), 0);
    };
    AdScreen::Present(std::move(screen));
    onScreen = self;
    AdEvent paid = Event(AdEventKind::Paid);
    // In micros, 1500 is 0.0015 USD.
    paid.value = AdValue{"USD", 1500};
    Schedule(self, {Event(AdEventKind::Opening), Event(AdEventKind::Impression), paid}, 0);
}

void PrimaryNetwork::Schedule(const std::shared_ptr<PrimaryAd>& ad, std::vector<AdEvent> events,
                              double delay) {
    std::lock_guard lock(mutex);
    for (AdEvent& event : events) {
        // With 12.0 handed last and a delay of 0.5 the event is due at 12.5. Events of one call
        // share that time, and the rising order number keeps them in sequence.
        incoming.push_back(Scheduled{handedTime + delay, nextOrder++, ad, std::move(event)});
    }
    wake.notify_all();
}

void PrimaryNetwork::Sync(double unscaledNow) {
    std::unique_lock lock(mutex);
    handedTime = unscaledNow;
    knownTime = unscaledNow;
    if (!passRunning && incoming.empty() && doneCount == syncCount &&
        unscaledNow + timeEpsilon < nextDue) {
        return; // the thread has caught up and nothing of it is due yet: it would raise nothing
    }
    const std::uint64_t ticket = ++syncCount;
    wake.notify_all();
    if (lockstep) {
        // Waits for this call's own ticket: a pass that began earlier finishes with a lower number
        // and does not release the frame.
        caughtUp.wait(lock, [&] { return doneCount >= ticket || stopping; });
    }
}

double PrimaryNetwork::NextDue() {
    std::lock_guard lock(mutex);
    // The published nextDue may be out of date here, so the time already handed is returned, which
    // asks for a frame without delay.
    if (passRunning || !incoming.empty() || doneCount != syncCount) {
        return handedTime;
    }
    return nextDue;
}

void PrimaryNetwork::RunThread() {
    std::vector<Scheduled> pending; // the thread's own, kept in (due, order) order
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !incoming.empty() || doneCount < syncCount; });
        if (stopping) {
            return;
        }
        for (Scheduled& entry : incoming) {
            pending.push_back(std::move(entry));
        }
        incoming.clear();
        // Time and ticket are read under the same lock, so finishing the ticket means that
        // everything taken in and due by that time was raised.
        const double now = knownTime;
        const std::uint64_t ticket = syncCount;
        passRunning = true; // a pass woken by a request may still hold events due by now
        // From here to the next lock only `pending` is touched, which no other thread sees. Sinks
        // run unlocked, so the main thread can go on scheduling meanwhile.
        lock.unlock();

        std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        std::size_t raised = 0;
        // The list is sorted, so the first event not yet due ends the pass. At 12.4 an event due
        // at 12.5 stays for a later one.
        while (raised < pending.size() && pending[raised].due <= now + timeEpsilon) {
            pending[raised].ad->Raise(pending[raised].event);
            ++raised;
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(raised));

        lock.lock();
        // If Sync was called during the pass, syncCount is now ahead of doneCount and the wait
        // above returns immediately for another round.
        doneCount = std::max(doneCount, ticket);
        nextDue = pending.empty() ? std::numeric_limits<double>::infinity() : pending.front().due;
        passRunning = false;
        caughtUp.notify_all();
    }
}

} // namespace services::adnet
