#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"
#include "game/ads/AdHandle.h"

#include <memory>

namespace game {

// The base of the rewarded components: 0.1 s after it starts it adds its reward step to the
// earned-reward notification of the rewarded ad it watches, as that ad object is then. An ad
// object that the controller replaces after a reward is not listened to until the component
// starts again in a new scene; one that replaces a failed load (the controller retries with
// growing pauses) is followed, so a screen opened while offline pays once the video returns.
// Destroying the component removes the step.
class RewardedListener : public engine::Component {
public:
    static constexpr const char* ACTION_NAME = "rewarded_video";
    static constexpr double subscribeDelay = 0.1;

    void Start() override;

protected:
    enum class Watched { First, Second };
    virtual Watched WatchedAd() const { return Watched::First; }
    virtual void OnReward() = 0;

    // The watched ad object now; null when there is none.
    std::shared_ptr<AdHandle> Ad() const;
    bool IsAdLoaded() const;
    static int RewardAmount();

private:
    void Subscribe();
    void ListenTo(const std::shared_ptr<AdHandle>& ad);

    engine::Connection rewardConnection;
    engine::Connection retryConnection;
    const AdHandle* listenedAd = nullptr; // identity only: never dereferenced
};

} // namespace game
