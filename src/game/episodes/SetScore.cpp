/*
 * Turns the saved high score into the count of open episodes and draws both status lines from the
 * saved scores. The recount comes first in every refresh, because it may replace both scores that
 * the lines then show. It is static and works on the preferences alone, so it can run where no
 * SetScore object exists.
 */
#include "game/episodes/SetScore.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "game/core/PrefKeys.h"
#include "game/episodes/EpisodeRules.h"
#include "game/localization/MultiLangManager.h"
#include "services/prefs/PlainPrefs.h"

namespace game {

namespace {

using services::PlainPrefs;

const auto registration = engine::Register<SetScore>("SetScore")
                              .Field("hiScoreLevelLabel", &SetScore::hiScoreLevelLabel)
                              .Field("currScoreLevelLabel", &SetScore::currScoreLevelLabel)
                              .Method("refreshScore", &SetScore::refreshScore)
                              .Static("RecountProgress", &SetScore::RecountProgress);

// High scores written by an older numbering of the levels, and the level each one means.
struct Repair {
    int old;
    int level;
};
constexpr Repair repairs[] = {{210, 55}, {193, 36}};

} // namespace

void SetScore::Awake() {
    SetScore* registered = instance.Get();
    // A second instance removes its own object and returns before it registers or listens for
    // language switches, so the first one stays in charge.
    if (registered && registered != this) {
        engine::Destroy(&GetObject());
        return;
    }
    instance = this;
    // A language switch redraws the lines in the new language before the menu itself.
    languageRedressed = MultiLangManager::onRedressed.Connect(this, [this] { refreshScore(); });
}

void SetScore::Start() {
    refreshScore();
}

int SetScore::RecountProgress() {
    PlainPrefs::SetInt(PrefKeys::UNLOCKED_WORLD, 0);
    PlainPrefs::Save();

    int hi = PlainPrefs::GetInt(PrefKeys::HI_SCORE_LEVEL, 0);
    // Has to run before the range test below, since both old values lie above 159. 210 becomes 55,
    // which reaches the eight thresholds up to 53.
    for (const Repair& repair : repairs) {
        if (hi == repair.old) {
            // Saved together with the recount below.
            PlainPrefs::SetInt(PrefKeys::HI_SCORE_LEVEL, repair.level);
            PlainPrefs::SetInt(PrefKeys::CURR_SCORE_LEVEL, repair.level);
            hi = repair.level;
            break;
        }
    }

    // Below 7 no threshold is reached and the zero written at the top stands.
    if (hi >= EpisodeRules::thresholds[0] && hi <= EpisodeRules::thresholds.back()) {
        PlainPrefs::SetInt(PrefKeys::UNLOCKED_WORLD, EpisodeRules::OpenEpisodesForScore(hi));
        PlainPrefs::Save();
    }
    return hi;
}

void SetScore::refreshScore() {
    const int hi = RecountProgress();
    const ScoreWords& words = ScoreWords::For(PlainPrefs::GetString(PrefKeys::LANG_PREF, "id"));
    if (hiScoreLevelLabel) {
        hiScoreLevelLabel->SetText(ScoreLines::HighLine(hi, words));
    }
    const int curr = PlainPrefs::GetInt(PrefKeys::CURR_SCORE_LEVEL, 0);
    if (currScoreLevelLabel) {
        currScoreLevelLabel->SetText(ScoreLines::CurrentLine(curr, words));
    }
}

} // namespace game
