/*
 * Keeps a component's enabled flag in step with the engine and hands its routines and delayed
 * calls to the engine's scheduler. The scheduler gets this component along with each request,
 * except that StopRoutine needs only the id. The functions in detail turn a component into a
 * handle and back, so that code holding the handle can find out whether its owner still exists.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Signal.h"

namespace engine {
namespace {

// The root of all component types: references may name any component.
const auto registration = Register<Component>("Component");

} // namespace

Component::~Component() = default;

std::string Component::Path() const {
    return (owner ? owner->Path() : std::string("?")) + "@" +
           (typeInfo ? typeInfo->name : std::string("?"));
}

std::string Component::Describe() const {
    return enabled ? "enabled" : "disabled";
}

void Component::SetEnabled(bool on) {
    if (enabled == on) {
        // Setting the same value again stops here, so the engine hears only of real changes.
        return;
    }
    enabled = on;
    // With no engine running, only the flag changes.
    if (Engine* engine = Engine::TryGet()) {
        engine->OnComponentEnabledChanged(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && awoken && owner && owner->ActiveInHierarchy();
}

RoutineId Component::StartRoutineFrame(detail::RoutineFrame frame) {
    if (!owner || !owner->ActiveInHierarchy()) {
        // Same rule as a deactivation: a routine cannot run on an inactive object.
        if (frame) {
            // StartRoutine has already released the frame from its routine, so this path must
            // destroy it or the coroutine's state would leak.
            frame.handle.destroy();
        }
        return 0;
    }
    return Engine::Get().GetScheduler().StartFrame(*this, frame);
}

void Component::StopRoutine(RoutineId id) {
    Engine::Get().GetScheduler().Stop(id);
}
void Component::StopAllRoutines() {
    Engine::Get().GetScheduler().StopAll(*this);
}

void Component::Invoke(std::string_view methodName, double delaySeconds) {
    Engine::Get().GetScheduler().AddInvoke(*this, std::string(methodName), delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view methodName, double delaySeconds,
                                double repeatSeconds) {
    // A repeat time of zero or less becomes -1, the value Invoke passes, so it asks for the same
    // thing as a plain delayed call.
    Engine::Get().GetScheduler().AddInvoke(*this, std::string(methodName), delaySeconds,
                                           repeatSeconds > 0 ? repeatSeconds : -1);
}

void Component::CancelInvoke() {
    Engine::Get().GetScheduler().CancelInvoke(*this, {});
}
void Component::CancelInvoke(std::string_view methodName) {
    // An empty name is ignored because the overload without a name passes an empty one to cancel
    // everything.
    if (!methodName.empty()) {
        Engine::Get().GetScheduler().CancelInvoke(*this, methodName);
    }
}
bool Component::IsInvoking(std::string_view methodName) const {
    return Engine::Get().GetScheduler().IsInvoking(*this, methodName);
}

} // namespace engine

namespace engine::detail {

bool OwnerAlive(HandleId owner) {
    return HandleTable::Resolve(owner) != nullptr;
}
HandleId OwnerHandle(const Component* owner) {
    return owner ? owner->Handle() : HandleId{};
}
const Component* OwnerComponent(HandleId owner) {
    // The cast is unchecked, so the handle must have come from a component. A handle that no
    // longer resolves gives null.
    return static_cast<const Component*>(HandleTable::Resolve(owner));
}

} // namespace engine::detail
