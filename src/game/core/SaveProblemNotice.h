#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"
#include "game/localization/CodeText.h"

#include <string>

namespace services {
struct SaveReport;
}

namespace game {

// Tells the player when progress cannot be saved (a full disk, a read-only file): a toast the
// first time a save fails, again at most every `repeatSeconds` of unscaled time while saves
// keep failing, and one when a later save lands everything that waited. Lives on the service
// holder; the stores keep the writes pending and retry them at every save.
class SaveProblemNotice : public engine::Component {
public:
    static constexpr CodeText failingText{"save_failing", "Progres tidak bisa disimpan…"};
    static constexpr CodeText recoveredText{"save_recovered", "Progres tersimpan lagi."};
    static constexpr float toastSeconds = 3.0f;

    float repeatSeconds = 30.0f;

    void Awake() override;

private:
    void OnSaveReported(const services::SaveReport& report);
    void Tell(const CodeText& text);

    engine::Connection connection;
    double lastToldAt = -1.0;
};

} // namespace game
