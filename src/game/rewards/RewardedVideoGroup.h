#pragma once

#include "game/kit/TimerText.h"
#include "game/rewards/RewardedListener.h"

namespace game {

// A watch button with a cool-down: the button shows while a first rewarded ad is loaded;
// after a reward it gives way to a countdown of the configured period. It credits nothing
// itself (a RewardedVideoCallBack beside it does).
class RewardedVideoGroup : public RewardedListener {
public:
    engine::Ref<engine::Object> buttonGroup;
    engine::Ref<engine::Object> textGroup;
    engine::Ref<TimerText> timerText;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    void IUpdate();
    void OnClick();
    bool IsAvailableToShow() const { return IsAdLoaded(); }
    bool IsActionAvailable() const { return true; }
    bool IsAdAvailable() const { return IsAdLoaded(); }
    void ShowTimerText(int seconds);
    void OnCountDownComplete();

protected:
    void OnReward() override;

private:
    void SetGroupActive(const engine::Ref<engine::Object>& group, bool active);

    engine::Connection countDownConnection;
};

} // namespace game
