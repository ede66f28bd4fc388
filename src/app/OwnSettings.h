#pragma once
// Settings the game puts into its own environment for the libraries it starts (SDL's video
// start reads them before the first window), and keeps from the programs it starts (the URL
// opener): a browser opened from the game sees the player's environment as it was.

#include <vector>

namespace app {

// Sets NAME=VALUE for this process and remembers the setting as the game's own. Call before
// any other thread starts (the environment is not safe to change beside readers).
bool SetOwnSetting(const char* name, const char* value);
// The environment for programs the game starts, without the game's own settings
// (null-terminated, pointing into the process's environment).
std::vector<char*> ChildEnvironment();

} // namespace app
