#pragma once

#include <string>

namespace game {

// The episode tile the player pressed last. Kept in memory only: it starts afresh with every
// run of the game (and with every restart of a scenario run). The episode map writes it just
// before it loads a scene; the lasting unlock state is in the plain store, not here.
struct GameState {
    GameState() = delete;

    static int currentWorld;
    static int currentSubWorld;
    static int currentLevel;
    static std::string currentSubWorldName;
    static int unlockedWorld;
    static int unlockedSubWord; // spelled so: content and scripts know it by this name
    static int unlockedLevel;

    // Puts every field back to its start value.
    static void Reset();
};

} // namespace game
