#pragma once
// The window's start runs beside the content check's thread. SDL's video start asks D-Bus for
// the session bus, and where no bus is running libdbus forks a helper to launch one; a fork
// while another thread holds a lock (the sanitizers' allocator takes one on every
// allocation) can leave that lock held in the child for good, and the start waits on the
// child forever. SDL wants the bus only for the screensaver and input methods, and a game has
// no use for one it would have to launch: where none is running, the lookup is pointed at a
// bus that is not there, so it fails at once and nothing forks.

namespace app {

// Call before any other thread starts. Leaves the setting alone where a bus is reachable; the
// programs the game starts do not get it (ChildEnvironment).
void KeepSessionBusFromLaunching();

} // namespace app
