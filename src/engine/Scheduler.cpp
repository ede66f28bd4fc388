#include "engine/Scheduler.h"

#include "engine/Component.h"
#include "engine/ErrorGuard.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& promise = h.promise();
    promise.wait = kind;
    promise.suspendedFrame = Time::FrameCount();
    switch (kind) {
    case WaitKind::GameSeconds:
        promise.until = Time::GameTime() + seconds;
        break;
    case WaitKind::UnscaledSeconds:
        promise.until = Time::UnscaledTime() + seconds;
        break;
    case WaitKind::RealSeconds:
        promise.until = Time::RealTime() + seconds;
        break;
    default:
        promise.until = 0;
        break;
    }
}

Scheduler::~Scheduler() {
    Clear();
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) {
        return 0;
    }
    Entry entry;
    entry.id = nextId++;
    entry.owner = &owner;
    entry.handle = routine.Release();
    entries.push_back(entry);
    const RoutineId id = entry.id;
    // Run up to the first wait now. Look the entry up again: the vector may have grown.
    for (auto& e : entries) {
        if (e.id == id) {
            Resume(e);
            break;
        }
    }
    Sweep();
    return id;
}

void Scheduler::Resume(Entry& entry) {
    if (entry.cancelled || !entry.handle || entry.handle.done()) {
        return;
    }
    const RoutineId id = entry.id;
    Routine::Handle handle = entry.handle;
    Ref<Component> owner = entry.owner;
    entry.running = true;
    handle.promise().wait = WaitKind::None;
    ++depth;
    handle.resume();
    --depth;
    // `entry` may have moved if the routine started another one: find it again.
    auto it =
        std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries.end()) {
        return;
    }
    it->running = false;
    if (auto error = handle.promise().error) {
        handle.promise().error = nullptr;
        LogCaughtException(error, "routine", owner.Get());
        it->cancelled = true;
    }
    if (handle.done()) {
        it->cancelled = true;
    }
}

bool Scheduler::Due(const Entry& entry) const {
    const auto& promise = entry.handle.promise();
    const bool nextFrame = Time::FrameCount() > promise.suspendedFrame;
    switch (promise.wait) {
    case WaitKind::NextFrame:
        return nextFrame;
    case WaitKind::GameSeconds:
        return nextFrame && Time::GameTime() >= promise.until;
    case WaitKind::UnscaledSeconds:
        return nextFrame && Time::UnscaledTime() >= promise.until;
    case WaitKind::RealSeconds:
        return nextFrame && Time::RealTime() >= promise.until;
    default:
        return false;
    }
}

void Scheduler::ResumeTimed() {
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i].cancelled && !entries[i].running && Due(entries[i])) {
            Resume(entries[i]);
        }
    }
    Sweep();
}

void Scheduler::ResumeEndOfFrame() {
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i].cancelled && !entries[i].running &&
            entries[i].handle.promise().wait == WaitKind::EndOfFrame) {
            Resume(entries[i]);
        }
    }
    Sweep();
}

void Scheduler::ResumeFixed() {
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i].cancelled && !entries[i].running &&
            entries[i].handle.promise().wait == WaitKind::FixedUpdate) {
            Resume(entries[i]);
        }
    }
    Sweep();
}

void Scheduler::Stop(RoutineId id) {
    for (auto& entry : entries) {
        if (entry.id == id) {
            entry.cancelled = true;
        }
    }
    Sweep();
}

void Scheduler::StopAll(const Component& owner) {
    const HandleId target = owner.Handle();
    for (auto& entry : entries) {
        if (entry.owner.Id() == target) {
            entry.cancelled = true;
        }
    }
    for (auto& invoke : invokes) {
        if (invoke.owner.Id() == target) {
            invoke.cancelled = true;
        }
    }
    Sweep();
}

std::size_t Scheduler::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.cancelled; }));
}

void Scheduler::Sweep() {
    if (depth > 0) {
        return; // a routine is on the stack: its frame must not be destroyed under it
    }
    // Destroying a frame runs destructors of its locals, which may start or stop routines:
    // take the dead ones out first.
    std::vector<Routine::Handle> dead;
    std::erase_if(entries, [&](const Entry& e) {
        if (e.cancelled && !e.running) {
            if (e.handle) {
                dead.push_back(e.handle);
            }
            return true;
        }
        return false;
    });
    std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
    for (auto handle : dead) {
        handle.destroy();
    }
}

void Scheduler::AddInvoke(Component& owner, std::string method, double delay, double repeat) {
    invokes.push_back(InvokeEntry{&owner, std::move(method),
                                  Time::GameTime() + std::max(0.0, delay), repeat,
                                  Time::FrameCount(), false});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view method) {
    for (auto& invoke : invokes) {
        if (invoke.owner.Id() == owner.Handle() && (method.empty() || invoke.method == method)) {
            invoke.cancelled = true;
        }
    }
    Sweep();
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(invokes.begin(), invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner.Id() == owner.Handle() &&
               (method.empty() || e.method == method);
    });
}

void Scheduler::RunInvokes() {
    const std::size_t count = invokes.size();
    for (std::size_t i = 0; i < count && i < invokes.size(); ++i) {
        InvokeEntry& invoke = invokes[i];
        if (invoke.cancelled || Time::FrameCount() <= invoke.frame ||
            Time::GameTime() < invoke.due) {
            continue;
        }
        Component* owner = invoke.owner.Get();
        if (!owner) {
            invoke.cancelled = true;
            continue;
        }
        const std::string method = invoke.method;
        if (invoke.repeat > 0) {
            invoke.due += invoke.repeat;
        } else {
            invoke.cancelled = true;
        }
        const MethodInfo* info = owner->Type().FindMethod(method, 0);
        if (!info) {
            Log::Error("Invoke: " + owner->Path() + " has no method " + method +
                       " without arguments");
            continue;
        }
        GuardedCall("delayed call " + method, owner, [&] {
            CallResult result = info->Invoke(owner, {});
            if (!result.ok) {
                Log::Error("Invoke " + method + " on " + owner->Path() + ": " + result.error);
            }
        });
    }
    Sweep();
}

void Scheduler::Clear() {
    for (auto& entry : entries) {
        entry.cancelled = true;
        entry.running = false;
    }
    depth = 0;
    Sweep();
    invokes.clear();
}

} // namespace engine
