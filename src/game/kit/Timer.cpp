#include "game/kit/Timer.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ProcessState.h"

namespace game {

engine::Ref<engine::Component> Timer::behaviour;

namespace {

const bool resetRegistered = engine::ProcessState::OnReset([] { Timer::behaviour.Reset(); });

} // namespace

void Timer::Schedule(engine::Component* component, double delaySeconds, Task task) {
    if (!component) {
        engine::Log::Error("Timer.Schedule: no component to run the task on");
        return;
    }
    behaviour = component;
    if (!component->GetObject().ActiveInHierarchy()) {
        // A routine cannot run on an inactive object, so the task is dropped here rather
        // than left to wait forever.
        engine::Log::Warning("Timer.Schedule: " + component->Path() +
                             " is inactive; the task will not run");
        return;
    }
    component->StartRoutine(Run(delaySeconds < 0 ? 0 : delaySeconds, std::move(task)));
}

engine::Routine Timer::Run(double delaySeconds, Task task) {
    co_await engine::WaitSeconds(delaySeconds);
    if (task) {
        task();
    }
}

} // namespace game
