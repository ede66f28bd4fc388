#pragma once
// Components and their hooks.
//
// Hook order, fixed by the engine and pinned by tests:
//   Awake      once, when the component first exists in an object that is active in the
//              hierarchy (for a scene: every Awake of the scene runs before any Start).
//   OnEnable   right after Awake, and whenever the component or its object becomes active.
//   Start      once, in the start phase of the frame after it was enabled, before its first
//              Update (also for objects created later).
//   FixedUpdate / Update   each fixed step / each frame while enabled and active.
//   OnDisable  when the component or its object stops being active, and before OnDestroy.
//   OnDestroy  once, at the end of the frame in which Destroy was asked, if Awake ran. A
//              root that the old scene's last hooks make during a scene load wakes at once
//              and joins the next scene (its hooks then run as for any of that scene's);
//              at the application's end it is torn down with its hooks after the rest.
//   OnApplicationPause(paused)  when the application goes to the background or returns.
// Within one object components run in their order; objects run parent first, in tree order.
// A component added to an active object wakes (Awake, OnEnable) inside AddComponent, also
// from another component's hook: that hook's own component keeps the order above.
// A throw from any hook is caught, logged with the object's path, and ends only that call.

#include "engine/Handle.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"

#include <limits>
#include <string>
#include <string_view>

namespace engine {

class Object;
class TypeInfo;

class Component : public Handled {
public:
    Component() = default;
    ~Component() override;

    Object& GetObject() const { return *owner; }
    const TypeInfo& Type() const { return *typeInfo; }
    std::string Path() const; // "Root/Child@Type"

    bool enabled = true;
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool on);
    // Enabled, awake and in an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Routines owned by this component: they end when it is destroyed or its object is
    // deactivated. The routine runs at once up to its first wait. On an inactive object it
    // does not start (0).
    template <class T> RoutineId StartRoutine(RoutineOf<T> routine) {
        return StartRoutineFrame(routine.Release());
    }
    RoutineId StartRoutineFrame(detail::RoutineFrame frame);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed calls of a bindable method without arguments, by name, on game time.
    void Invoke(std::string_view methodName, double delaySeconds);
    void InvokeRepeating(std::string_view methodName, double delaySeconds, double repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking(std::string_view methodName) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // While nothing happens (no input, nothing handed over, no routine or delayed call due),
    // how many seconds of unscaled time may pass before this component's Update must run
    // again: 0, the default, when it needs every frame; `never` when it only follows what
    // other frames did (a key went down, a call changed what it shows). A window on a still
    // screen sleeps until the soonest of these.
    static constexpr double never = std::numeric_limits<double>::infinity();
    virtual double NextUpdateDue() const { return 0; }

    // How scripts print a reference to this component ("expect field").
    virtual std::string Describe() const;

private:
    friend class Engine;
    friend class Object;

    Object* owner = nullptr;
    const TypeInfo* typeInfo = nullptr;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool onEnableCalled = false; // OnEnable ran without a matching OnDisable
};

} // namespace engine
