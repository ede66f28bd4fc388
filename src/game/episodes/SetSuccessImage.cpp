/*
 * Chooses the picture that closes a story run from the saved level and the interface language.
 * Each component does this in Start: it reads the level, lines up its sprite fields in one array
 * per language, turns the level into an index and hands the sprite found there to its image. Both
 * arrays of a component keep the same order, so one index serves either language.
 */
#include "game/episodes/SetSuccessImage.h"

#include "engine/Log.h"
#include "game/episodes/EndingPictures.h"
#include "game/localization/Language.h"
#include "services/prefs/PlainPrefs.h"

#include <array>

namespace game {
namespace {

// The quoted names are plain strings to the compiler: one that no longer matches its member still
// builds.
const auto successRegistration =
    engine::Register<SetSuccessImage>("SetSuccessImage")
        .Field("imageSuccess", &SetSuccessImage::imageSuccess)
        .Field("pdktImageSuccess", &SetSuccessImage::pdktImageSuccess)
        .Field("firstDateImageSuccess", &SetSuccessImage::firstDateImageSuccess)
        .Field("valentineImageSuccess", &SetSuccessImage::valentineImageSuccess)
        .Field("standardImageSuccess", &SetSuccessImage::standardImageSuccess)
        .Field("putusImageSuccess", &SetSuccessImage::putusImageSuccess)
        .Field("jombloImageSuccess", &SetSuccessImage::jombloImageSuccess)
        .Field("continueImageSuccess", &SetSuccessImage::continueImageSuccess)
        .Field("jadianRiniImageSuccess", &SetSuccessImage::jadianRiniImageSuccess)
        .Field("HariLancarRiniImageSuccess", &SetSuccessImage::HariLancarRiniImageSuccess)
        .Field("HariLancarRiniLebaranSuccess", &SetSuccessImage::HariLancarRiniLebaranSuccess)
        .Field("BersambungSeason2Success", &SetSuccessImage::BersambungSeason2Success)
        .Field("pdktImageSuccessEN", &SetSuccessImage::pdktImageSuccessEN)
        .Field("firstDateImageSuccessEN", &SetSuccessImage::firstDateImageSuccessEN)
        .Field("valentineImageSuccessEN", &SetSuccessImage::valentineImageSuccessEN)
        .Field("standardImageSuccessEN", &SetSuccessImage::standardImageSuccessEN)
        .Field("putusImageSuccessEN", &SetSuccessImage::putusImageSuccessEN)
        .Field("jombloImageSuccessEN", &SetSuccessImage::jombloImageSuccessEN)
        .Field("continueImageSuccessEN", &SetSuccessImage::continueImageSuccessEN)
        .Field("jadianRiniImageSuccessEN", &SetSuccessImage::jadianRiniImageSuccessEN)
        .Field("HariLancarRiniImageSuccessEN", &SetSuccessImage::HariLancarRiniImageSuccessEN)
        .Field("HariLancarRiniLebaranSuccessEN", &SetSuccessImage::HariLancarRiniLebaranSuccessEN)
        .Field("BersambungSeason2SuccessEN", &SetSuccessImage::BersambungSeason2SuccessEN);

const auto gameOverRegistration =
    engine::Register<SetGameOverImage>("SetGameOverImage")
        .Field("imageGameOver", &SetGameOverImage::imageGameOver)
        .Field("smaGameOver", &SetGameOverImage::smaGameOver)
        .Field("firstDateImageGameOver", &SetGameOverImage::firstDateImageGameOver)
        .Field("teesImageGameOver", &SetGameOverImage::teesImageGameOver)
        .Field("smaGameOverEN", &SetGameOverImage::smaGameOverEN)
        .Field("firstDateImageGameOverEN", &SetGameOverImage::firstDateImageGameOverEN)
        .Field("teesImageGameOverEN", &SetGameOverImage::teesImageGameOverEN);

// The level comes from the current score, not the high score, and counts as 0 when nothing is
// saved. Both screens read it here, so each leaves the level in the log.
int RecordedLevel() {
    const int level = services::PlainPrefs::GetInt("CurrScoreLevel", 0);
    engine::Log::Info("Curr Score Level : " + std::to_string(level));
    return level;
}

// An unset image is passed over. A null sprite is not: it is assigned like any other and replaces
// the sprite the image had.
void Put(const engine::Ref<engine::Image>& image, const engine::Sprite* sprite) {
    if (image) {
        image->sprite = sprite;
    }
}

} // namespace

void SetSuccessImage::Start() {
    const int level = RecordedLevel();
    const bool english = Language::IsEnglish();
    // The position is the meaning here: entry 0 must be the picture for value 0 of
    // `SuccessPictureFor`, and so on up to 10. Reordering one without the other shows the wrong
    // milestone.
    const std::array<const engine::Sprite*, 11> indonesian = {
        pdktImageSuccess,           firstDateImageSuccess,
        valentineImageSuccess,      standardImageSuccess,
        putusImageSuccess,          jombloImageSuccess,
        continueImageSuccess,       jadianRiniImageSuccess,
        HariLancarRiniImageSuccess, HariLancarRiniLebaranSuccess,
        BersambungSeason2Success};
    // Entry for entry the same order as above; a swap here would show up in English only.
    const std::array<const engine::Sprite*, 11> englishPictures = {
        pdktImageSuccessEN,           firstDateImageSuccessEN,
        valentineImageSuccessEN,      standardImageSuccessEN,
        putusImageSuccessEN,          jombloImageSuccessEN,
        continueImageSuccessEN,       jadianRiniImageSuccessEN,
        HariLancarRiniImageSuccessEN, HariLancarRiniLebaranSuccessEN,
        BersambungSeason2SuccessEN};
    // The subscript does no range check, so the value must lie within 0 to 10. For example, 3
    // gives `standardImageSuccessEN` in English and `standardImageSuccess` otherwise.
    const auto index = static_cast<std::size_t>(SuccessPictureFor(level));
    Put(imageSuccess, english ? englishPictures[index] : indonesian[index]);
}

void SetGameOverImage::Start() {
    const int level = RecordedLevel();
    const bool english = Language::IsEnglish();
    // Ordered by the values of `GameOverPictureFor`, so 1 stands for the first-date picture in
    // both arrays.
    const std::array<const engine::Sprite*, 3> indonesian = {smaGameOver, firstDateImageGameOver,
                                                             teesImageGameOver};
    const std::array<const engine::Sprite*, 3> englishPictures = {
        smaGameOverEN, firstDateImageGameOverEN, teesImageGameOverEN};
    // With three entries to an array, the value must be 0, 1 or 2.
    const auto index = static_cast<std::size_t>(GameOverPictureFor(level));
    Put(imageGameOver, english ? englishPictures[index] : indonesian[index]);
}

} // namespace game
