#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Signal.h"

#include <string>

namespace game {

// A countdown written into the text label of its own object, once a second of game time.
// A countdown of N seconds completes N + 1 seconds after it is run; running it with 0 while
// it is not running completes at once.
class TimerText : public engine::Component {
public:
    int timeValue = 0;
    bool countUp = false;
    bool showHour = false;
    bool showMinute = true;
    bool showSecond = true;
    bool isRunning = false;

    engine::Signal<TimerText> onCountDownComplete;

    void SetTime(int seconds) { timeValue = seconds < 0 ? 0 : seconds; }
    void Run();
    void UpdateText();
    // "05:00", or "01:02:03" with hours shown.
    static std::string Format(int seconds, bool showHour, bool showMinute, bool showSecond);

    void OnDisable() override { isRunning = false; }

private:
    engine::Routine CountDown();
};

} // namespace game
