#pragma once
// Runs the routines and delayed calls of components. Owned by the engine; components reach
// it through their StartRoutine / Invoke members.
//
// Lists are walked by index over the entries present when a phase began; what a routine or a
// delayed call starts, stops or cancels meanwhile is only marked, and swept when no walk is
// under way, so no entry is skipped and none runs twice.

#include "engine/Handle.h"
#include "engine/Routine.h"

#include <string>
#include <vector>

namespace engine {

class Component;

class Scheduler {
public:
    ~Scheduler();

    template <class T> RoutineId Start(Component& owner, RoutineOf<T> routine) {
        return StartFrame(owner, routine.Release());
    }
    RoutineId StartFrame(Component& owner, detail::RoutineFrame frame);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    std::size_t RoutineCount() const;

    void AddInvoke(Component& owner, std::string method, double delay, double repeat);
    void CancelInvoke(const Component& owner, std::string_view method); // empty: all
    bool IsInvoking(const Component& owner, std::string_view method) const;

    // Frame phases.
    void ResumeTimed(); // game/unscaled/real seconds, next-frame waits, conditions, wakes
    void ResumeEndOfFrame();
    void ResumeFixed();
    void RunInvokes();
    void Clear();

    // Seconds of unscaled time until a routine or a delayed call is due: 0 when one waits for
    // the next frame, a fixed step, the end of a frame or a condition (checked every frame);
    // infinity when none waits at all.
    // `why` names the soonest: the routine's or delayed call's owner.
    double SecondsUntilDue(std::string* why = nullptr) const;
    bool HasFixedWaits() const;

    // For the awaitables.
    bool AwaitRoutine(detail::RoutinePromiseBase& awaiter, detail::RoutineFrame child);

private:
    struct Entry {
        RoutineId id = 0;
        Ref<Component> owner;
        std::coroutine_handle<> handle;
        detail::RoutinePromiseBase* promise = nullptr;
        RoutineId awaiter = 0; // the routine awaiting this one
        bool running = false;
        bool cancelled = false;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        std::string method;
        double due = 0;
        double repeat = -1;
        std::uint64_t frame = 0;
        bool cancelled = false;
    };

    RoutineId Add(Ref<Component> owner, detail::RoutineFrame frame, RoutineId awaiter);
    Entry* Find(RoutineId id);
    void Resume(RoutineId id);
    void Ended(RoutineId id, RoutineEnd end);
    void Cancel(Entry& entry);
    void ResumeWhere(bool (Scheduler::*due)(Entry&));
    bool DueTimed(Entry& entry);
    bool DueEndOfFrame(Entry& entry);
    bool DueFixed(Entry& entry);
    void Sweep();

    std::vector<Entry> entries;
    std::vector<InvokeEntry> invokes;
    RoutineId nextId = 1;
    int depth = 0;       // > 0 while resuming: entries are only marked, not erased
    int invokeWalks = 0; // > 0 while running delayed calls: likewise for invokes
};

} // namespace engine
