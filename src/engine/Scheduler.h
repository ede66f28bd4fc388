#pragma once
// Runs the routines and delayed calls of components. Owned by the engine; components reach
// it through their StartRoutine / Invoke members.

#include "engine/Handle.h"
#include "engine/Routine.h"

#include <string>
#include <vector>

namespace engine {

class Component;

class Scheduler {
public:
    ~Scheduler();

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    std::size_t RoutineCount() const;

    void AddInvoke(Component& owner, std::string method, double delay, double repeat);
    void CancelInvoke(const Component& owner, std::string_view method); // empty: all
    bool IsInvoking(const Component& owner, std::string_view method) const;

    // Frame phases.
    void ResumeTimed(); // game/unscaled/real seconds and next-frame waits
    void ResumeEndOfFrame();
    void ResumeFixed();
    void RunInvokes();
    void Clear();

private:
    struct Entry {
        RoutineId id = 0;
        Ref<Component> owner;
        Routine::Handle handle;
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

    void Resume(Entry& entry);
    void Sweep();
    bool Due(const Entry& entry) const;

    std::vector<Entry> entries;
    std::vector<InvokeEntry> invokes;
    RoutineId nextId = 1;
    int depth = 0; // > 0 while resuming: entries are only marked, not erased
};

} // namespace engine
