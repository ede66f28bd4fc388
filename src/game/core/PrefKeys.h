#pragma once
// The names of the saved keys, and the rules that build the per-episode and per-item ones.
// Names are case-sensitive and used exactly as written: "SkipIntroBlock", "SkipIntroBlock3"
// and "skipIntroBLock" are three different keys. Reading a key never creates it.

#include <string>
#include <string_view>

namespace game {

struct PrefKeys {
    PrefKeys() = delete;

    // Secure store: the coin balance (the ledger's table holds the same name).
    static constexpr std::string_view CURRENCY = "coins";
    // Reserved; nothing reads or writes them.
    static constexpr std::string_view SAVE_VERSION_CODE = "save_version_code";
    static constexpr std::string_view CURRENT_LEVEL = "current_level";

    // Plain store, fixed names.
    static constexpr std::string_view CURRENT_SCENE_NAME = "currentSceneName";
    static constexpr std::string_view CURRENT_WORLD = "currentWorld";
    static constexpr std::string_view UNLOCKED_WORLD = "unlockedWorld";
    static constexpr std::string_view UNLOCKED_SUB_WORLD = "unlockedSubWorld";
    // The block the story scene about to be loaded jumps to (not the per-episode key).
    static constexpr std::string_view SKIP_INTRO_BLOCK = "SkipIntroBlock";
    static constexpr std::string_view SKIP_INTRO = "SkipIntro";
    // Written empty when an episode starts from its play button; note the capital L.
    static constexpr std::string_view SKIP_INTRO_BLOCK_PLAY_BUTTON = "skipIntroBLock";
    static constexpr std::string_view CURR_BLOCK_NAME = "CurrBlockName";
    static constexpr std::string_view CURR_SCORE_LEVEL = "CurrScoreLevel";
    static constexpr std::string_view HI_SCORE_LEVEL = "HiScoreLevel";
    static constexpr std::string_view LANG_PREF = "LangPref";
    static constexpr std::string_view MUTE = "Mute";

    // Secure store, fixed names besides the balances.
    static constexpr std::string_view MUSIC_ENABLED = "music_enabled";
    static constexpr std::string_view SOUND_ENABLED = "sound_enabled";
    static constexpr std::string_view REMOVE_ADS = "remove_ads";

    // The story scene whose per-episode flags apply: "currentSceneName", "scene1" when unset.
    static constexpr std::string_view DEFAULT_SCENE_NAME = "scene1";
    static std::string CurrentSceneName();

    // Per-episode keys: the episode index in decimal, no separator ("paidWorld_12").
    static std::string PaidWorld(int episodeIndex);
    static std::string SkipIntroBlock(int episodeIndex); // "SkipIntroBlock3"

    // Per-scene keys: the story scene name appended ("adsRemoved_scene5").
    static std::string AdsRemoved(std::string_view sceneName);
    static std::string ClueOpened(std::string_view sceneName);

    // Wardrobe keys: the worn choice ("YouHair_room") and a bought choice ("paid_YouHair_2").
    static std::string WardrobeRoom(std::string_view partName);
    static std::string PaidWardrobeChoice(std::string_view partName, int choiceIndex);

    // Secure store: when a timed action last happened ("rewarded_video_time").
    static std::string ActionTime(std::string_view actionName);
};

} // namespace game
