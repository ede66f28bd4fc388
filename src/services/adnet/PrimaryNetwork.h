#pragma once
// The primary ad network, simulated in process. Ad objects are created per unit id and loaded
// with a request; every event (loaded, failed to load, opening, closed, failed to show,
// earned reward, impression, paid) is raised on the network's own thread, through the event
// sink the owner of the ad object sets. The sink must hand the event to the main thread
// (`RunOnMainThread`) before game code sees it.
//
// Time: the network thread never reads the engine's clocks. The main thread hands it the
// unscaled time once per frame (`Sync`); a request made during a frame counts from the time
// handed at that frame's start, and an event is raised once the handed time has reached its
// due time. In lockstep (headless) `Sync` waits until the thread has raised, and so handed
// to the main thread, every event due by then, so an event lands in the same frame on every
// run.
//
// Ad objects stay alive for the whole session, also when their owner has replaced them: the
// network may still raise events on them. Stop() joins the thread; nothing is raised after.
// An ad object the game keeps past Stop() holds only a token of its network: a late Load or
// Show is a logged no-op.

#include "services/adnet/AdTypes.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace services::adnet {

using Executor = std::function<void(std::function<void()>)>;
class PrimaryNetwork;

class PrimaryAd : public std::enable_shared_from_this<PrimaryAd> {
public:
    using EventSink = std::function<void(const AdEvent&)>;
    enum class BannerState { Loading, Shown, Hidden, Failed };

    AdKind Kind() const { return kind; }
    const std::string& UnitId() const { return unitId; }
    AdSize Size() const { return size; }
    AdPosition Position() const { return position; }
    int Serial() const { return serial; }

    // Called on the network thread for every event of this ad. Set it before loading.
    void SetEventSink(EventSink sink);

    // Main thread.
    bool IsLoaded() const { return loaded.load(std::memory_order_acquire); }
    void Load(const AdRequest& request);
    // A full-screen ad covers the screen until it ends; a banner is displayed (it also is
    // as soon as it has loaded, unless hidden).
    void Show();
    void Hide(); // banners
    const std::optional<AdRequest>& LastRequest() const { return lastRequest; }
    BannerState State() const { return bannerState; }

    PrimaryAd(PrimaryNetwork& network, std::weak_ptr<bool> networkAlive, AdKind kind,
              std::string unitId, AdSize size, AdPosition position, int serial);

private:
    friend class PrimaryNetwork;
    void Raise(const AdEvent& event); // network thread
    void OnBannerLoaded(bool ok);     // main thread
    // Main thread: true (and said in the log) once the network is gone.
    bool NetworkStopped(const char* call) const;

    PrimaryNetwork& network; // reached only while networkAlive holds
    std::weak_ptr<bool> networkAlive;
    const AdKind kind;
    const std::string unitId;
    const AdSize size;
    const AdPosition position;
    const int serial;
    std::atomic<bool> loaded{false};
    std::mutex sinkMutex;
    EventSink sink;
    std::optional<AdRequest> lastRequest;
    BannerState bannerState = BannerState::Loading;
    bool hiddenByGame = false;
};

class PrimaryNetwork {
public:
    // The network of the running session, or null. Main thread: a sink on the network thread
    // uses the network it captured when it was made.
    static PrimaryNetwork* Get();
    // `mainThread` runs work on the main thread (the engine's queue).
    static void Start(Executor mainThread, bool lockstep);
    static void Stop();

    std::shared_ptr<PrimaryAd> CreateBanner(std::string unitId, AdKind kind, AdSize size,
                                            AdPosition position);
    std::shared_ptr<PrimaryAd> CreateInterstitial(std::string unitId);
    std::shared_ptr<PrimaryAd> CreateRewarded(std::string unitId);

    // The network's main-thread executor; safe from any thread while the network runs.
    void RunOnMainThread(std::function<void()> work);
    // Main thread, once per frame, before the main-thread queue is drained.
    void Sync(double unscaledNow);
    // Main thread: the unscaled time by which a frame must hand the thread its clock (the
    // soonest event it holds); the time handed last while it still works on a pass.
    double NextDue();

    // Main thread: every ad object of this session, oldest first, and the one on screen.
    const std::vector<std::shared_ptr<PrimaryAd>>& Ads() const { return ads; }
    std::shared_ptr<PrimaryAd> OnScreen() const { return onScreen.lock(); }

    PrimaryNetwork(Executor mainThread, bool lockstep);
    ~PrimaryNetwork();

private:
    friend class PrimaryAd;
    struct Scheduled {
        double due = 0;
        std::uint64_t order = 0;
        std::shared_ptr<PrimaryAd> ad;
        AdEvent event;
    };
    std::shared_ptr<PrimaryAd> Create(AdKind kind, std::string unitId, AdSize size,
                                      AdPosition position);
    // Main thread: events of `ad` due `delay` seconds after the time handed last.
    void Schedule(const std::shared_ptr<PrimaryAd>& ad, std::vector<AdEvent> events, double delay);
    void ShowFullScreen(PrimaryAd& ad);
    void RunThread();
    void Join();

    Executor mainThread;
    const bool lockstep;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // its ads hold it weakly
    std::vector<std::shared_ptr<PrimaryAd>> ads;
    std::weak_ptr<PrimaryAd> onScreen;
    double handedTime = 0; // main thread's copy
    std::uint64_t nextOrder = 1;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable caughtUp;
    std::vector<Scheduled> incoming;
    double knownTime = 0;
    std::uint64_t syncCount = 0;
    std::uint64_t doneCount = 0;
    // The earliest due time among the events the thread holds, published at the end of each
    // pass; a frame before it with nothing new and no pass running does not wake the thread.
    double nextDue = std::numeric_limits<double>::infinity();
    bool passRunning = false;
    bool stopping = false;
    std::thread thread;
};

} // namespace services::adnet
