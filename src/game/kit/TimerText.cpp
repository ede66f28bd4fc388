/*
 * Counts `timeValue` down in a routine and formats it for the label. SetTime only stores the value
 * and Run only starts the routine, so the label first changes at the first tick unless UpdateText
 * is called. `isRunning` keeps a second routine from starting.
 */
#include "game/kit/TimerText.h"

#include "engine/Object.h"
#include "engine/ui/Text.h"

#include <cstdio>

namespace game {
namespace {

const auto registration = engine::Register<TimerText>("TimerText")
                              .Field("timeValue", &TimerText::timeValue)
                              .Field("countUp", &TimerText::countUp)
                              .Field("showHour", &TimerText::showHour)
                              .Field("showMinute", &TimerText::showMinute)
                              .Field("showSecond", &TimerText::showSecond)
                              .Field("isRunning", &TimerText::isRunning)
                              .Method("SetTime", &TimerText::SetTime)
                              .Method("Run", &TimerText::Run);

std::string TwoDigits(int a, int b) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", a, b);
    return text;
}

} // namespace

// Negative input counts as 0. With all parts shown, 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and
// 3725 % 60 = 5, so "01:02:05".
std::string TimerText::Format(int seconds, bool withHour, bool withMinute, bool withSecond) {
    if (seconds < 0) {
        seconds = 0;
    }
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const int secs = seconds % 60;
    if (withHour && withMinute) {
        if (!withSecond) {
            return TwoDigits(hours, minutes);
        }
        char text[24];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
        return text;
    }
    return TwoDigits(minutes, secs);
}

void TimerText::UpdateText() {
    if (auto* label = GetObject().GetComponent<engine::Text>()) {
        label->SetText(Format(timeValue, showHour, showMinute, showSecond));
    }
}

void TimerText::Run() {
    if (isRunning) {
        return; // the running countdown picks up the new value at its next tick
    }
    if (timeValue <= 0) {
        onCountDownComplete.Raise();
        return;
    }
    isRunning = true;
    StartRoutine(CountDown());
}

engine::Routine TimerText::CountDown() {
    while (true) {
        co_await engine::WaitSeconds(1.0);
        // Zero is tested after the wait, so from 2 the label shows 1, then 0, and completion
        // follows at the third second.
        if (timeValue <= 0) {
            break;
        }
        --timeValue;
        UpdateText();
    }
    // Cleared before the signal, so a listener can set a new time and call Run again without being
    // turned away.
    isRunning = false;
    onCountDownComplete.Raise();
}

} // namespace game
