/*
 * Keeps started coroutines in one list and delayed calls in another, and moves both forward when a
 * frame phase calls in. An awaitable records in the promise what it waits for; a phase takes the
 * ids present, puts a Due test to each entry and resumes those that pass. Ending or stopping a
 * routine only marks its entry, and Sweep later erases it and destroys its frame, once no routine
 * is being resumed. Running a routine can add entries and move the list, so entries are looked up
 * again by id afterwards.
 */
#include "engine/Scheduler.h"

#include "engine/Component.h"
#include "engine/ErrorGuard.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace detail {

// Turns a duration into a deadline on the clock of its kind: WaitSeconds(0.5) at game time 10
// stores until = 10.5. The frame number lets DueTimed hold even a zero or negative wait until a
// later frame.
void SuspendOn(RoutinePromiseBase& promise, WaitKind kind, double seconds) {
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

// The result goes back through await_suspend: false lets the awaiter carry on without suspending.
// A child destroyed unrun leaves the outcome at its initial value, Stopped.
bool AwaitRoutine(RoutinePromiseBase& awaiter, RoutineFrame child) {
    if (!awaiter.scheduler) {
        // Not run by a scheduler (a programming error): the child cannot run either.
        child.handle.destroy();
        return false;
    }
    return awaiter.scheduler->AwaitRoutine(awaiter, child);
}

} // namespace detail

Scheduler::~Scheduler() {
    // A coroutine handle does not destroy its frame when it goes away, so the frames left must be
    // destroyed explicitly.
    Clear();
}

// Takes over the frame, which Sweep will destroy. The scheduler and id go into the promise so that
// a co_await inside the routine can find its own entry. Ids start at 1, which leaves 0 to mean no
// routine.
RoutineId Scheduler::Add(Ref<Component> owner, detail::RoutineFrame frame, RoutineId awaiter) {
    Entry entry;
    entry.id = nextId++;
    entry.owner = owner;
    entry.handle = frame.handle;
    entry.promise = frame.promise;
    entry.awaiter = awaiter;
    frame.promise->scheduler = this;
    frame.promise->id = entry.id;
    entries.push_back(entry);
    return entry.id;
}

Scheduler::Entry* Scheduler::Find(RoutineId id) {
    for (auto& entry : entries) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

RoutineId Scheduler::StartFrame(Component& owner, detail::RoutineFrame frame) {
    if (!frame) {
        return 0;
    }
    const RoutineId id = Add(&owner, frame, 0);
    Resume(id); // up to its first wait
    // Removes the routine now if it ended in its first run. When one routine starts another, depth
    // is above 0 and the entry stays for a later sweep.
    Sweep();
    return id;
}

bool Scheduler::AwaitRoutine(detail::RoutinePromiseBase& awaiter, detail::RoutineFrame child) {
    Entry* parent = Find(awaiter.id);
    if (!parent || parent->cancelled) {
        child.handle.destroy();
        return false; // the awaiter goes on (and ends at its next wait); the child is stopped
    }
    // The owner is passed by value and parent is not used again, because Add may reallocate the
    // list it points into.
    const RoutineId childId = Add(parent->owner, child, awaiter.id);
    // Set before the child runs: Ended and Cancel look for this wait and this id, and clear the
    // wait if the child ends during its first run.
    awaiter.wait = WaitKind::Routine;
    awaiter.awaiting = childId;
    Resume(childId);
    // A child that ended in its first run cleared the wait: the awaiter goes on at once.
    return awaiter.wait == WaitKind::Routine;
}

// Runs a routine from its present wait to the next one or to its end, then settles how it ended.
// Resuming a coroutine that is running or done is undefined, so both are refused here.
void Scheduler::Resume(RoutineId id) {
    Entry* entry = Find(id);
    if (!entry || entry->cancelled || entry->running || !entry->handle || entry->handle.done()) {
        return;
    }
    // The promise lives in the coroutine frame, not in the list, so this reference stays good when
    // entries move.
    const std::coroutine_handle<> handle = entry->handle;
    detail::RoutinePromiseBase& promise = *entry->promise;
    const Ref<Component> owner = entry->owner;
    entry->running = true;
    // Cleared before the run, so that afterwards the wait is whatever the next co_await recorded.
    promise.wait = WaitKind::None;
    promise.condition = nullptr;
    ++depth;
    handle.resume();
    --depth;
    // The entry may have moved if the routine started another one: find it again. Nothing
    // is erased while depth > 0 or while it runs, so it is there.
    entry = Find(id);
    if (!entry) {
        return;
    }
    entry->running = false;
    // Tested before done(): a coroutine that threw is also done, and would otherwise count as
    // Finished.
    if (auto error = promise.error) {
        promise.error = nullptr;
        LogCaughtException(error, "routine", owner.Get());
        Ended(id, RoutineEnd::Threw);
    } else if (handle.done()) {
        Ended(id, RoutineEnd::Finished);
    }
}

void Scheduler::Ended(RoutineId id, RoutineEnd end) {
    Entry* entry = Find(id);
    if (!entry) {
        return;
    }
    const RoutineId awaiterId = entry->awaiter;
    if (entry->cancelled) {
        return; // stopped while it ran: Cancel has dealt with its awaiter
    }
    entry->cancelled = true;
    // Written before the awaiter can resume, since its await_resume moves the outcome out. The
    // slot is null when no routine awaits this one.
    if (entry->promise->endSlot) {
        *entry->promise->endSlot = end;
    }
    Entry* awaiter = awaiterId ? Find(awaiterId) : nullptr;
    if (!awaiter || awaiter->cancelled || awaiter->promise->wait != WaitKind::Routine ||
        awaiter->promise->awaiting != id) {
        return;
    }
    // A running awaiter is still inside AwaitRoutine, which sees the cleared wait and returns
    // false. One suspended earlier is resumed from here, so a chain of three can finish in a
    // single phase.
    if (awaiter->running) {
        awaiter->promise->wait = WaitKind::None; // ended inside the awaiter's own co_await
    } else {
        Resume(awaiterId); // still inside the scheduler's phase: the chain goes on now
    }
}

void Scheduler::Cancel(Entry& entry) {
    if (entry.cancelled) {
        return;
    }
    // Marked first, so the recursion does not wake this routine. With A awaiting B and B awaiting
    // C, cancelling B also cancels C and sets only A to Woken.
    entry.cancelled = true;
    const RoutineId id = entry.id;
    const RoutineId awaiterId = entry.awaiter;
    // The routine it awaits goes with it.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].awaiter == id) {
            Cancel(entries[i]);
        }
    }
    // Its awaiter wakes with "stopped" at the next resume point, not here: Stop may be
    // called from a listener.
    if (Entry* awaiter = awaiterId ? Find(awaiterId) : nullptr) {
        if (!awaiter->cancelled && awaiter->promise->wait == WaitKind::Routine &&
            awaiter->promise->awaiting == id) {
            awaiter->promise->wait = awaiter->running ? WaitKind::None : WaitKind::Woken;
        }
    }
}

bool Scheduler::DueTimed(Entry& entry) {
    auto& promise = *entry.promise;
    // A timed wait needs a later frame as well as its deadline: 0 seconds begun in frame 7 resumes
    // in frame 8 at the earliest.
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
    case WaitKind::Woken:
        return true;
    case WaitKind::Condition: {
        bool holds = false;
        // Copied because the condition may start a routine and move the list, after which entry
        // must not be used. The failure path therefore finds the entry again by id.
        const Ref<Component> owner = entry.owner;
        const RoutineId id = entry.id;
        if (!GuardedCall("routine condition", owner.Get(),
                         [&] { holds = promise.condition && promise.condition(); })) {
            if (Entry* e = Find(id)) {
                Cancel(*e);
            }
            return false;
        }
        return holds;
    }
    default:
        return false;
    }
}

// No frame test: a wait begun earlier in a frame can resume at the end of that same frame.
bool Scheduler::DueEndOfFrame(Entry& entry) {
    return entry.promise->wait == WaitKind::EndOfFrame;
}

bool Scheduler::DueFixed(Entry& entry) {
    return entry.promise->wait == WaitKind::FixedUpdate;
}

double Scheduler::SecondsUntilDue(std::string* why) const {
    double soonest = std::numeric_limits<double>::infinity();
    auto consider = [&](double seconds, const Ref<Component>& owner, std::string_view what) {
        // On a tie the first one found keeps its place in why. A wait at infinity is not reported.
        if (seconds >= soonest) {
            return;
        }
        soonest = seconds;
        if (why) {
            const Component* c = owner.Get();
            *why = std::string(what) + " of " +
                   (c ? std::string(c->Type().name) + " on " + c->GetObject().Path()
                      : "a component gone");
        }
    };
    for (const Entry& entry : entries) {
        if (entry.cancelled || entry.running) {
            continue;
        }
        const auto& promise = *entry.promise;
        switch (promise.wait) {
        case WaitKind::GameSeconds:
            consider(Time::UnscaledUntil(promise.until), entry.owner, "a routine");
            break;
        // A deadline already passed counts as 0, not as a negative time.
        case WaitKind::UnscaledSeconds:
            consider(std::max(0.0, promise.until - Time::UnscaledTime()), entry.owner, "a routine");
            break;
        case WaitKind::RealSeconds:
            consider(std::max(0.0, promise.until - Time::RealTime()), entry.owner, "a routine");
            break;
        case WaitKind::None:
        case WaitKind::Routine:
            break; // running, or woken through the routine it awaits
        default:
            consider(0, entry.owner, "a routine waiting for the next frame or a condition");
            // Nothing can be sooner than 0, so the remaining entries and the delayed calls need no
            // look.
            return 0;
        }
    }
    for (const InvokeEntry& invoke : invokes) {
        if (!invoke.cancelled) {
            consider(Time::UnscaledUntil(invoke.due), invoke.owner,
                     "the delayed call " + invoke.method);
        }
    }
    return soonest;
}

bool Scheduler::HasFixedWaits() const {
    return std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
        return !e.cancelled && e.promise->wait == WaitKind::FixedUpdate;
    });
}

void Scheduler::ResumeWhere(bool (Scheduler::*due)(Entry&)) {
    // The routines present when the phase began, by id: what they start waits for the next
    // phase, and what they stop is only marked.
    std::vector<RoutineId> ids;
    ids.reserve(entries.size());
    for (const Entry& entry : entries) {
        ids.push_back(entry.id);
    }
    ++depth;
    for (RoutineId id : ids) {
        Entry* entry = Find(id);
        // Checked afresh for each id, because a routine resumed earlier in this walk may have
        // stopped this one or already resumed it through a chain.
        if (entry && !entry->cancelled && !entry->running && (this->*due)(*entry)) {
            Resume(id);
        }
    }
    --depth;
    Sweep();
}

void Scheduler::ResumeTimed() {
    ResumeWhere(&Scheduler::DueTimed);
}

void Scheduler::ResumeEndOfFrame() {
    ResumeWhere(&Scheduler::DueEndOfFrame);
}

void Scheduler::ResumeFixed() {
    ResumeWhere(&Scheduler::DueFixed);
}

// An unknown id stops nothing. A routine that stops itself is only marked: it runs on to its next
// wait and is not resumed after that.
void Scheduler::Stop(RoutineId id) {
    if (Entry* entry = Find(id)) {
        Cancel(*entry);
    }
    Sweep();
}

void Scheduler::StopAll(const Component& owner) {
    const HandleId target = owner.Handle();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Awaited routines carry their awaiter's owner, so the whole chain matches whichever link
        // comes first; Cancel ignores those already marked.
        if (entries[i].owner.Id() == target) {
            Cancel(entries[i]);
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
    // The lists have separate guards: a routine on the stack does not hold back the sweep of
    // delayed calls, nor the other way round.
    if (invokeWalks == 0) {
        std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
    }
    if (depth > 0) {
        return; // a routine is on the stack: its frame must not be destroyed under it
    }
    // Destroying a frame runs destructors of its locals, which may start or stop routines:
    // take the dead ones out first.
    std::vector<std::coroutine_handle<>> dead;
    std::erase_if(entries, [&](const Entry& e) {
        if (e.cancelled && !e.running) {
            if (e.handle) {
                dead.push_back(e.handle);
            }
            return true;
        }
        return false;
    });
    // These handles have left the list, so a Sweep reached from a destructor cannot destroy one
    // twice.
    for (auto handle : dead) {
        handle.destroy();
    }
}

// Times are game time, and a negative delay counts as 0. At game time 10, a delay of 1 with a
// repeat of 0.5 falls due at 11, 11.5, 12 and so on; a repeat of 0 or less runs once.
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

// A call that does not repeat is marked before it runs, so it no longer counts from within its own
// method.
bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(invokes.begin(), invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner.Id() == owner.Handle() &&
               (method.empty() || e.method == method);
    });
}

void Scheduler::RunInvokes() {
    // Cancelling inside a delayed call only marks; the list is swept after the walk.
    ++invokeWalks;
    // Calls added during the walk lie beyond this count and wait for a later one.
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
        // The name is copied and the entry updated before the call, because the method may add a
        // delayed call and move the list, leaving invoke dangling.
        const std::string method = invoke.method;
        if (invoke.repeat > 0) {
            // Counted from the old due time, so lateness does not add up. Due at 11 with a repeat
            // of 0.5 and run at 12.2, it is next due at 11.5 and catches up by one call per walk.
            invoke.due += invoke.repeat;
        } else {
            invoke.cancelled = true;
        }
        // Looked up at each run, so a repeating call to a missing method logs an error each time
        // it falls due.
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
    --invokeWalks;
    Sweep();
}

// Must not be called from inside a routine: resetting running and depth lets Sweep destroy every
// frame. No awaiter is woken, since all are marked directly.
void Scheduler::Clear() {
    for (auto& entry : entries) {
        entry.cancelled = true;
        entry.running = false;
    }
    depth = 0;
    invokeWalks = 0;
    Sweep();
    // Emptied after the sweep, so delayed calls added by destructors of the frames' locals go too.
    invokes.clear();
}

} // namespace engine
