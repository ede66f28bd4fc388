#pragma once

#include "engine/Reflection.h"

#include <string_view>

namespace game {

// The dialog kinds. The number of a kind is also its index in the dialog controller's table
// of templates.
enum class DialogType {
    PromoteQuit = 0,
    PromotePopup = 1,
    QuitGame = 2,
    Pause = 3,
    Settings = 4,
    YesNo = 5,
    Ok = 6,
    Shop = 7,
    InviteFriends = 8,
    HowtoPlay = 9,
    ExtraWord = 10,
    Win = 11,
    RewardedVideo = 12,
    RateGame = 13,
    OpenClue = 14,
    OpenRemoveAds = 15,
    ShopDiamond = 16,
};

inline constexpr int dialogTypeCount = 17;

// "YesNo" for DialogType::YesNo; "?" for a number outside the kinds.
std::string_view DialogTypeName(DialogType type);
bool IsDialogType(int value);

} // namespace game

template <> struct engine::EnumNames<game::DialogType> {
    static constexpr std::pair<const char*, int> table[] = {
        {"PromoteQuit", 0},    {"PromotePopup", 1}, {"QuitGame", 2},   {"Pause", 3},
        {"Settings", 4},       {"YesNo", 5},        {"Ok", 6},         {"Shop", 7},
        {"InviteFriends", 8},  {"HowtoPlay", 9},    {"ExtraWord", 10}, {"Win", 11},
        {"RewardedVideo", 12}, {"RateGame", 13},    {"OpenClue", 14},  {"OpenRemoveAds", 15},
        {"ShopDiamond", 16}};
    static_assert(engine::NamesCoverEnum(table, game::DialogType::ShopDiamond) &&
                  game::dialogTypeCount == std::size(table));
    static constexpr std::span<const std::pair<const char*, int>> names{table};
};
