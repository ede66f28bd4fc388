#pragma once
// The developers' panel: F1 in the window opens it over the game. It flips the network, the
// two ad networks' fill, the store's next answer and prompt, and sets the balances while
// playing. Builds for players leave it out (the KISAH_DEBUG_PANEL option).

namespace engine {
class Engine;
}

namespace app::debug {

// Puts the key's listener on a survivor of this run.
void InstallDebugPanel(engine::Engine& engine);

} // namespace app::debug
