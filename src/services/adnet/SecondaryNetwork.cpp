#include "services/adnet/SecondaryNetwork.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/AdWorld.h"

#include <algorithm>
#include <limits>

namespace services::adnet {
namespace {

// Sole owner of the network. It is null before Start and after Stop, so callers of Get have to
// allow for null.
std::unique_ptr<SecondaryNetwork> running;

bool Offline() {
    return engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable;
}

const char* PositionName(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return "top centre";
    case AdPosition::Bottom:
        return "bottom centre";
    case AdPosition::TopLeft:
        return "top left";
    case AdPosition::TopRight:
        return "top right";
    case AdPosition::BottomLeft:
        return "bottom left";
    case AdPosition::BottomRight:
        return "bottom right";
    case AdPosition::Center:
        return "centre";
    }
    // Reached by a value that none of the cases lists, so the log line still gets a usable name.
    return "centre";
}

// ShowBanner and HideBanner must pass the same key, since it is what ties the hide to the banner
// put up earlier.
constexpr const char* bannerKey = "secondary-banner";

} // namespace

const char* ErrorName(InitializationError error) {
    return error == InitializationError::InvalidArgument ? "INVALID_ARGUMENT" : "INTERNAL_ERROR";
}

const char* ErrorName(LoadError error) {
    switch (error) {
    case LoadError::InitializeFailed:
        return "INITIALIZE_FAILED";
    case LoadError::InternalError:
        return "INTERNAL_ERROR";
    case LoadError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case LoadError::NoFill:
        return "NO_FILL";
    case LoadError::NoConnection:
        return "NO_CONNECTION";
    }
    return "INTERNAL_ERROR";
}

const char* ErrorName(ShowError error) {
    switch (error) {
    case ShowError::NotInitialized:
        return "NOT_INITIALIZED";
    case ShowError::NotReady:
        return "NOT_READY";
    case ShowError::AlreadyShowing:
        return "ALREADY_SHOWING";
    case ShowError::InternalError:
        return "INTERNAL_ERROR";
    }
    return "INTERNAL_ERROR";
}

SecondaryNetwork* SecondaryNetwork::Get() {
    return running.get();
}

// Calling this while a network is running replaces it: the new one is built first, then the old
// one is destroyed along with its waiting callbacks. Initialization, loaded placements and banner
// state all start afresh.
void SecondaryNetwork::Start(Executor mainThread) {
    running = std::make_unique<SecondaryNetwork>(std::move(mainThread));
}

void SecondaryNetwork::Stop() {
    running.reset();
}

SecondaryNetwork::SecondaryNetwork(Executor mainThread) : mainThread(std::move(mainThread)) {}

// Destruction releases `alive`, which expires the weak tokens held by jobs already handed to the
// main-thread queue and by the end handler of a showing ad. They then do nothing instead of using
// a dead `this`.
SecondaryNetwork::~SecondaryNetwork() = default;

// The delay counts from the time of the last Sync, not from the moment of the call. With `now` at
// 10 and a delay of 0.5 the entry is due at 10.5. A delay of 0 still waits for the next Sync, so a
// listener is not called from inside the request it made.
void SecondaryNetwork::After(double delay, std::function<void()> deliver) {
    due.push_back(Due{now + delay, nextOrder++, std::move(deliver)});
}

double SecondaryNetwork::NextDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Due& entry : due) {
        soonest = std::min(soonest, entry.at);
    }
    return soonest;
}

void SecondaryNetwork::Sync(double unscaledNow) {
    now = unscaledNow;
    // Entries are appended in call order with differing delays, so they need sorting by time.
    // Equal times fall back to `order`, which keeps an initialization answer ahead of a load that
    // was waiting for it.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at < b.at || (a.at == b.at && a.order < b.order);
    });
    std::size_t n = 0;
    while (n < due.size() && due[n].at <= now + timeEpsilon) {
        // The state change and the listener's call both run from the main-thread queue, in
        // order, guarded like every queued job.
        mainThread([token = std::weak_ptr<bool>(alive), deliver = std::move(due[n].deliver)] {
            // Checked when the job runs, not when it is queued, because the network can be stopped
            // in between. This check is what lets the delivered functions capture a plain `this`.
            if (!token.expired()) {
                deliver();
            }
        });
        ++n;
    }
    // The first n entries have had their functions moved out and must not stay for another Sync.
    // Later ones keep their place.
    due.erase(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(n));
}

// Matching is exact and case-sensitive. On false, `kind` is left as the caller set it, so callers
// give it a value first.
bool SecondaryNetwork::KnownPlacement(const std::string& placementId, AdKind& kind) const {
    if (placementId == "video") {
        kind = AdKind::Interstitial;
    } else if (placementId == "rewardedVideo") {
        kind = AdKind::Rewarded;
    } else if (placementId == "BannerAdPlacement") {
        kind = AdKind::Banner;
    } else {
        return false;
    }
    return true;
}

void SecondaryNetwork::Initialize(const std::string& gameId, bool testMode,
                                  std::weak_ptr<SecondaryInitializationListener> listener) {
    engine::Log::Info("Secondary network: initialize with game id \"" + gameId + "\", test mode " +
                      (testMode ? "on" : "off"));
    // Recorded before any check, so repeated and failing calls are listed too.
    gameIds.push_back(gameId);
    const double latency = AdWorld::Get().Knobs(Network::Secondary).latency;
    if (initialized) {
        // A repeated call after success is confirmed again at the next Sync, without the latency
        // and without looking at the new game id.
        After(0, [listener] {
            if (auto l = listener.lock()) {
                l->OnInitializationComplete();
            }
        });
        return;
    }
    initRequested = true;
    initFailed = false;
    // Load reads this time to hold back requests made before the answer is due.
    initDoneAt = now + latency;
    if (gameId.empty() || Offline()) {
        const bool empty = gameId.empty();
        // The cause is settled at the call: going online during the latency does not rescue the
        // attempt. An empty id takes precedence over a missing connection.
        After(latency, [this, listener, empty] {
            initFailed = true;
            if (auto l = listener.lock()) {
                l->OnInitializationFailed(empty ? InitializationError::InvalidArgument
                                                : InitializationError::InternalError,
                                          empty ? "The game id is empty."
                                                : "No connection to the network.");
            }
        });
        return;
    }
    After(latency, [this, listener] {
        // Set before the listener is called, and set even if the listener is gone, so loads
        // answered afterwards see an initialized network.
        initialized = true;
        if (auto l = listener.lock()) {
            l->OnInitializationComplete();
        }
    });
}

void SecondaryNetwork::Load(const std::string& placementId,
                            std::weak_ptr<SecondaryLoadListener> listener) {
    AdKind kind = AdKind::Interstitial;
    const bool known = KnownPlacement(placementId, kind);
    if (known) {
        AdWorld::Get().CountRequest(Network::Secondary, kind);
    }
    engine::Log::Info("Secondary network: load \"" + placementId + "\"");
    const NetworkKnobs& knobs = AdWorld::Get().Knobs(Network::Secondary);
    // A load asked for before initialization has finished waits for it.
    const double at = std::max(now + knobs.latency, initRequested ? initDoneAt : now);
    // Whether the network has an ad is decided when it answers.
    const bool online = !Offline();
    // The later of the two times wins. At `now` 10 with latency 0.5 and initialization due at 12,
    // `at` is 12 and the delay 2; once 12 has passed, only the latency counts. Reachability is
    // captured at the call, while the fill setting is read at delivery.
    After(at - now, [this, placementId, listener, known, kind, online] {
        LoadError error = LoadError::InternalError;
        bool ok = true;
        if (!known || kind == AdKind::Banner) {
            ok = false;
            error = LoadError::InvalidArgument;
        } else if (!online) {
            ok = false;
            error = LoadError::NoConnection;
        } else if (!AdWorld::Get().Knobs(Network::Secondary).fill[static_cast<std::size_t>(kind)]) {
            ok = false;
            error = LoadError::NoFill;
        }
        // Only an otherwise good load gets this error; a bad placement or no connection is
        // reported as such. Returning here leaves `loaded` untouched.
        if (ok && !initialized) {
            if (auto l = listener.lock()) {
                l->OnPlacementFailedToLoad(placementId, LoadError::InitializeFailed,
                                           "The network is not initialized.");
            }
            return;
        }
        // A failed reload also clears an ad loaded earlier under this id. The map is updated
        // before the listener hears, so a listener may call Show straight away.
        loaded[placementId] = ok;
        auto l = listener.lock();
        if (!l) {
            return;
        }
        if (ok) {
            l->OnPlacementLoaded(placementId);
        } else {
            const char* why = error == LoadError::NoFill         ? "No ad to show."
                              : error == LoadError::NoConnection ? "The device is offline."
                                                                 : "Unknown placement.";
            l->OnPlacementFailedToLoad(placementId, error, why);
        }
    });
}

void SecondaryNetwork::Show(const std::string& placementId,
                            std::weak_ptr<SecondaryShowListener> listener) {
    AdKind kind = AdKind::Interstitial;
    const bool known = KnownPlacement(placementId, kind);
    if (known) {
        AdWorld::Get().CountShow(Network::Secondary, kind);
    }
    engine::Log::Info("Secondary network: show \"" + placementId + "\"");
    auto fail = [this, placementId, listener](ShowError error, std::string message) {
        After(0, [placementId, listener, error, message] {
            if (auto l = listener.lock()) {
                l->OnShowFailure(placementId, error, message);
            }
        });
    };
    if (!initialized) {
        fail(ShowError::NotInitialized, "The network is not initialized.");
        return;
    }
    if (!IsPlacementLoaded(placementId)) {
        fail(ShowError::NotReady, "Placement " + placementId + " is not ready.");
        return;
    }
    if (AdScreen::Busy()) {
        fail(ShowError::AlreadyShowing, "Another ad is on screen.");
        return;
    }
    loaded[placementId] = false; // a loaded placement is used up by its show
    if (AdWorld::Get().ConsumeFailShow(Network::Secondary)) {
        fail(ShowError::InternalError, "The ad could not be shown.");
        return;
    }
    ScreenSpec screen;
    screen.network = Network::Secondary;
    screen.kind = kind;
    const AdWorld& world = AdWorld::Get();
    screen.length = kind == AdKind::Rewarded ? world.RewardedLength() : world.InterstitialLength();
    screen.onEnd = [this, placementId, listener,
                    token = std::weak_ptr<bool>(alive)](bool completed) {
        if (!token.expired()) {
            EndShow(placementId, listener, completed);
        }
    };
    AdScreen::Present(std::move(screen));
    After(0, [placementId, listener] {
        if (auto l = listener.lock()) {
            l->OnShowStart(placementId);
        }
    });
}

void SecondaryNetwork::EndShow(const std::string& placementId,
                               std::weak_ptr<SecondaryShowListener> listener, bool completed) {
    // Queued after the start notice, so an end reported later gets a higher order number and
    // OnShowStart comes first.
    After(0, [placementId, listener, completed] {
        if (auto l = listener.lock()) {
            l->OnShowComplete(placementId, completed ? ShowCompletionState::Completed
                                                     : ShowCompletionState::Skipped);
        }
    });
}

bool SecondaryNetwork::IsPlacementLoaded(const std::string& placementId) const {
    auto it = loaded.find(placementId);
    return it != loaded.end() && it->second;
}

void SecondaryNetwork::SetBannerPosition(AdPosition position) {
    engine::Log::Info(std::string("Secondary network: banner position ") + PositionName(position));
    // Only stored here; ShowBanner passes it on, so a change takes effect at the next show.
    bannerPosition = position;
}

void SecondaryNetwork::LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) {
    AdWorld::Get().CountRequest(Network::Secondary, AdKind::Banner);
    engine::Log::Info("Secondary network: load banner \"" + placementId + "\"");
    const NetworkKnobs& knobs = AdWorld::Get().Knobs(Network::Secondary);
    AdKind kind = AdKind::Banner;
    std::string error;
    if (!KnownPlacement(placementId, kind)) {
        error = "Unknown placement " + placementId + ".";
    } else if (Offline()) {
        error = "The device is offline.";
    } else if (!knobs.fill[static_cast<std::size_t>(AdKind::Banner)]) {
        error = "No banner to show.";
    }
    // The error text is fixed at the call and its absence means success. Unlike Load, this does
    // not wait for `initDoneAt`: with latency 0.5 for both, a banner requested right after
    // Initialize falls due at the same time and is answered second, when the network is already
    // initialized.
    After(knobs.latency, [this, callbacks, error] {
        if (error.empty() && !initialized) {
            if (callbacks.error) {
                callbacks.error("The network is not initialized.");
            }
            return;
        }
        // A failure withdraws a banner loaded earlier. Hiding does not clear this flag, so one
        // load serves repeated shows.
        bannerLoaded = error.empty();
        if (bannerLoaded && callbacks.loaded) {
            callbacks.loaded();
        } else if (!bannerLoaded && callbacks.error) {
            callbacks.error(error);
        }
    });
}

void SecondaryNetwork::ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) {
    AdWorld::Get().CountShow(Network::Secondary, AdKind::Banner);
    engine::Log::Info("Secondary network: show banner \"" + placementId + "\"");
    if (!bannerLoaded) {
        engine::Log::Info("Secondary network: no banner has loaded");
        return;
    }
    bannerShown = true;
    AdScreen::ShowBanner(bannerKey, Network::Secondary, AdKind::Banner, bannerPosition,
                         AdSize::Banner());
    After(0, [callbacks] {
        if (callbacks.shown) {
            callbacks.shown();
        }
    });
    // Must follow the queued lambda, which has taken its own copy; moving first would leave it
    // empty callbacks. The kept set supplies `hidden` to HideBanner.
    lastBannerCallbacks = std::move(callbacks);
}

void SecondaryNetwork::HideBanner() {
    engine::Log::Info("Secondary network: hide banner");
    if (!bannerShown) {
        return;
    }
    bannerShown = false;
    AdScreen::HideBanner(bannerKey);
    // Copied into the job, so a ShowBanner made before delivery cannot swap in its own `hidden`.
    After(0, [callbacks = lastBannerCallbacks] {
        if (callbacks.hidden) {
            callbacks.hidden();
        }
    });
}

} // namespace services::adnet
