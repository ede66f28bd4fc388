#include "game/core/SaveProblemNotice.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Time.h"
#include "game/kit/Toast.h"
#include "services/prefs/PrefsStorage.h"

namespace game {
namespace {

const auto registration = engine::Register<SaveProblemNotice>("SaveProblemNotice")
                              .Field("repeatSeconds", &SaveProblemNotice::repeatSeconds);

} // namespace

void SaveProblemNotice::Awake() {
    if (GetObject().IsOnItsWayOut()) {
        return; // a duplicate service holder: the surviving one tells
    }
    connection = services::PrefsStorage::SaveReported().Connect(
        this, [this](const services::SaveReport& report) { OnSaveReported(report); });
}

void SaveProblemNotice::OnSaveReported(const services::SaveReport& report) {
    const double now = engine::Time::UnscaledTime();
    // Tested before saved, because a report with both flags set would otherwise end silently
    // below.
    if (report.recovered) {
        lastToldAt = -1.0;
        Tell(recoveredText);
        return;
    }
    if (report.saved) {
        return;
    }
    // With repeatSeconds at 30 and a toast at 100, a failure at 120 stays quiet and one at 130 is
    // told.
    if (!report.firstFailure && lastToldAt >= 0.0 && now - lastToldAt < repeatSeconds) {
        return;
    }
    lastToldAt = now;
    Tell(failingText);
}

void SaveProblemNotice::Tell(const CodeText& text) {
    // The language is read from memory, so it is there whether or not saving works.
    if (Toast* toast = Toast::Require("SaveProblemNotice")) {
        toast->ShowMessage(InPlayersLanguage(text), toastSeconds);
    }
}

} // namespace game
