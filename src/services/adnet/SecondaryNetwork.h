#pragma once
// The secondary ad network, simulated in process. Works with a game id and placement ids:
// initialize once with a listener, load and show placements, one banner with a position.
// Every callback is delivered on the main thread (handed to the main-thread queue at the
// frame whose time it falls due in). Listeners are held weakly: one that is gone is skipped.
//
// The network's placements, as agreed with it: "video" (interstitial), "rewardedVideo"
// (rewarded video) and "BannerAdPlacement" (banner); banners also load under "video". A load
// of any other placement fails with INVALID_ARGUMENT.

#include "services/adnet/AdTypes.h"
#include "services/adnet/PrimaryNetwork.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace services::adnet {

enum class InitializationError { InternalError, InvalidArgument };
enum class LoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, NoConnection };
enum class ShowError { NotInitialized, NotReady, AlreadyShowing, InternalError };
enum class ShowCompletionState { Skipped, Completed, Unknown };
// Upper-case names: "INVALID_ARGUMENT", "NO_FILL", "NOT_READY", ...
const char* ErrorName(InitializationError error);
const char* ErrorName(LoadError error);
const char* ErrorName(ShowError error);

class SecondaryInitializationListener {
public:
    virtual ~SecondaryInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class SecondaryLoadListener {
public:
    virtual ~SecondaryLoadListener() = default;
    virtual void OnPlacementLoaded(const std::string& placementId) = 0;
    virtual void OnPlacementFailedToLoad(const std::string& placementId, LoadError error,
                                         const std::string& message) = 0;
};

class SecondaryShowListener {
public:
    virtual ~SecondaryShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

struct BannerLoadCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> error;
};
struct BannerShowCallbacks {
    std::function<void()> clicked;
    std::function<void()> hidden;
    std::function<void()> shown;
};

class SecondaryNetwork {
public:
    static SecondaryNetwork* Get();
    static void Start(Executor mainThread);
    static void Stop();

    // All main thread.
    void Initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<SecondaryInitializationListener> listener);
    void Load(const std::string& placementId, std::weak_ptr<SecondaryLoadListener> listener);
    void Show(const std::string& placementId, std::weak_ptr<SecondaryShowListener> listener);
    void SetBannerPosition(AdPosition position);
    void LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks);
    void ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks);
    void HideBanner();
    // Once per frame: callbacks due by `unscaledNow` go to the main-thread queue.
    void Sync(double unscaledNow);
    // The unscaled time at which the next callback is due; infinity when none waits.
    double NextDue() const;

    // For scripts and tests.
    bool IsInitialized() const { return initialized; }
    const std::vector<std::string>& GameIds() const { return gameIds; } // every initialize
    bool IsPlacementLoaded(const std::string& placementId) const;
    AdPosition BannerPosition() const { return bannerPosition; }
    bool IsBannerShown() const { return bannerShown; }

    explicit SecondaryNetwork(Executor mainThread);
    ~SecondaryNetwork();

private:
    struct Due {
        double at = 0;
        std::uint64_t order = 0;
        std::function<void()> deliver;
    };
    void After(double delay, std::function<void()> deliver);
    bool KnownPlacement(const std::string& placementId, AdKind& kind) const;
    void EndShow(const std::string& placementId, std::weak_ptr<SecondaryShowListener> listener,
                 bool completed);

    Executor mainThread;
    std::vector<Due> due;
    std::uint64_t nextOrder = 1;
    double now = 0;
    bool initialized = false;
    bool initFailed = false;
    double initDoneAt = 0;
    bool initRequested = false;
    std::vector<std::string> gameIds;
    std::map<std::string, bool> loaded;
    AdPosition bannerPosition = AdPosition::Top;
    bool bannerLoaded = false;
    bool bannerShown = false;
    BannerShowCallbacks lastBannerCallbacks;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace services::adnet
