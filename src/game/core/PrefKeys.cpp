/*
 * Builds the variable save keys by joining fixed text with an episode index, scene, part or action
 * name, and reads the current scene name from the plain store.
 */
#include "game/core/PrefKeys.h"

#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

// Copies both pieces into a new string, so callers may pass temporaries such as the result of
// std::to_string.
std::string Join(std::string_view prefix, std::string_view suffix) {
    std::string key;
    key.reserve(prefix.size() + suffix.size());
    key.append(prefix);
    key.append(suffix);
    return key;
}

} // namespace

std::string PrefKeys::CurrentSceneName() {
    return services::PlainPrefs::GetString(CURRENT_SCENE_NAME, DEFAULT_SCENE_NAME);
}

std::string PrefKeys::PaidWorld(int episodeIndex) {
    return Join("paidWorld_", std::to_string(episodeIndex));
}

std::string PrefKeys::SkipIntroBlock(int episodeIndex) {
    return Join(SKIP_INTRO_BLOCK, std::to_string(episodeIndex));
}

std::string PrefKeys::AdsRemoved(std::string_view sceneName) {
    return Join("adsRemoved_", sceneName);
}

std::string PrefKeys::ClueOpened(std::string_view sceneName) {
    return Join("clueOpened_", sceneName);
}

std::string PrefKeys::WardrobeRoom(std::string_view partName) {
    return Join(partName, "_room");
}

std::string PrefKeys::PaidWardrobeChoice(std::string_view partName, int choiceIndex) {
    // Joins two halves: "paid_" with "YouHair", and "_" with "2", give "paid_YouHair_2".
    return Join(Join("paid_", partName), Join("_", std::to_string(choiceIndex)));
}

std::string PrefKeys::ActionTime(std::string_view actionName) {
    return Join(actionName, "_time");
}

} // namespace game
