#pragma once

#include "engine/Reflection.h"

namespace game {

// The music kind of a scene. The number of a kind is its index in the music clip table, so
// entry 0 belongs to None and is never played.
enum class MusicType { None = 0, Menu = 1, Main_0 = 2, Main_1 = 3, Main_2 = 4 };

inline constexpr int musicTypeCount = 5;

} // namespace game

template <> struct engine::EnumNames<game::MusicType> {
    static constexpr std::pair<const char*, int> table[] = {
        {"None", 0}, {"Menu", 1}, {"Main_0", 2}, {"Main_1", 3}, {"Main_2", 4}};
    static_assert(engine::NamesCoverEnum(table, game::MusicType::Main_2) &&
                  std::size(table) == game::musicTypeCount);
    static constexpr std::span<const std::pair<const char*, int>> names{table};
};
