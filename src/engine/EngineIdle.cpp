// How long the engine may go without a frame: what a window on a still screen sleeps by.

#include "engine/Component.h"
#include "engine/Engine.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

std::string Who(const char* hook, const Component& c) {
    return std::string(hook) + " of " + c.Type().name + " on " + c.GetObject().Path();
}

} // namespace

// Reasons to step at once are tested first and return 0; after them the smallest time wins, and a
// given `why` ends up naming its source. The version test also comes before both update lists are
// walked, so neither is read while the versions differ.
double Engine::SecondsUntilNextStep(std::string* why) {
    auto due = [why](double seconds, std::string reason) {
        if (why) {
            *why = std::move(reason);
        }
        return seconds;
    };
    if (!queuedKeys.empty() || !queuedClicks.empty() || !queuedButtonClicks.empty()) {
        return due(0, "input waits");
    }
    if (!startQueue.empty() || !destroyQueue.empty() || pendingLoad ||
        (quitRequested && !quitDone) || listVersion != structureVersion) {
        return due(0, "the tree changed (starts, destruction, a load or a quit to come)");
    }
    {
        // The lock covers only this look at the queue and is released before the component calls
        // below.
        std::lock_guard lock(queueMutex);
        if (!mainThreadQueue.empty()) {
            return due(0, "work was posted");
        }
    }
    auto steps = [](const Ref<Component>& ref) {
        const Component* c = ref.Get();
        return c && c->started && c->IsActiveAndEnabled();
    };
    if (auto it = std::find_if(fixedUpdateList.begin(), fixedUpdateList.end(), steps);
        it != fixedUpdateList.end()) {
        return due(0, Who("FixedUpdate", *it->Get()));
    }
    // The scheduler's text needs its own string: `due` overwrites `*why` with "" after its
    // argument has been evaluated.
    std::string scheduled;
    double soonest = due(scheduler.SecondsUntilDue(why ? &scheduled : nullptr), "");
    if (why) {
        *why = scheduled;
    }
    for (const auto& ref : updateList) {
        if (soonest <= 0) {
            break;
        }
        if (steps(ref)) {
            // With the scheduler due in 2 s and updates in 0.5 s and 0.5 s, the first update is
            // named, as a tie replaces nothing.
            if (const double next = ref.Get()->NextUpdateDue(); next < soonest) {
                soonest = due(next, Who("Update", *ref.Get()));
            }
        }
    }
    if (outsideDue && soonest > 0) {
        if (const double next = outsideDue(); next < soonest) {
            soonest = due(next, "work outside the engine (the ad networks)");
        }
    }
    // An overdue time such as -0.2 becomes 0.
    return std::max(0.0, soonest);
}

} // namespace engine
