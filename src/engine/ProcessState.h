#pragma once
// Class-level state that a new process would start afresh (the scenario runner's restart
// runs the game again inside one process). Each holder registers how to reset itself.

#include <functional>

namespace engine {

class ProcessState {
public:
    static bool OnReset(std::function<void()> reset);
    static void ResetAll();
};

} // namespace engine
