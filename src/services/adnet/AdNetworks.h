#pragma once
// Both simulated networks for one game session: started with the session, handed the
// frame's time before the main-thread queue drains, stopped (the primary's thread joined)
// before the engine goes away, also on a restart and a crash.

#include "services/adnet/PrimaryNetwork.h"

namespace engine {
class Engine;
}

namespace services::adnet {

class AdNetworks {
public:
    // `lockstep`: each frame waits until the primary thread has raised every event due
    // (headless runs); the window does not wait.
    static void Start(Executor mainThread, bool lockstep);
    // Start for a game session: work goes to the engine's main-thread queue, and the engine
    // hands the networks the unscaled time each frame before draining it.
    static void Attach(engine::Engine& engine, bool lockstep);
    static void Sync(double unscaledNow);
    // Unscaled seconds from `unscaledNow` until a frame must hand the networks their clock.
    static double SecondsUntilDue(double unscaledNow);
    static void Stop();
};

} // namespace services::adnet
