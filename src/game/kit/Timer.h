#pragma once

#include "engine/Component.h"

#include <functional>

namespace game {

// Timed tasks: a callback run once after a delay of game time, owned by a component. The task
// belongs to that component: if the component is destroyed or its object deactivated before
// the delay has passed, the task never runs. A delay of 0 runs it on the next frame.
class Timer {
public:
    using Task = std::function<void()>;

    Timer() = delete;

    // The component on which the most recent task was scheduled.
    static engine::Ref<engine::Component> behaviour;

    static void Schedule(engine::Component* component, double delaySeconds, Task task);

private:
    static engine::Routine Run(double delaySeconds, Task task);
};

} // namespace game
