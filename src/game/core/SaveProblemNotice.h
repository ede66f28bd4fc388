#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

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
    static constexpr const char* failingText = "Progres tidak bisa disimpan…";
    static constexpr const char* failingTextEnglish = "Progress cannot be saved…";
    static constexpr const char* recoveredText = "Progres tersimpan lagi.";
    static constexpr const char* recoveredTextEnglish = "Progress saved again.";
    static constexpr float toastSeconds = 3.0f;

    float repeatSeconds = 30.0f;

    void Awake() override;

private:
    void OnSaveReported(const services::SaveReport& report);
    void Tell(const char* indonesian, const char* english);

    engine::Connection connection;
    double lastToldAt = -1.0;
};

} // namespace game
