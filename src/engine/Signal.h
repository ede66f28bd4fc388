#pragma once
// Multicast notifications with owned connections.
//
// A signal is raised only by the class that declares it, and anyone may connect:
//
//   class Dialog : public Component {
//   public:
//       Signal<Dialog, Dialog&> onDialogOpened; // Dialog raises, everyone connects
//   };
//   Connection c = dialog.onDialogOpened.Connect(this, [](Dialog& d) { ... });
//
// The first template argument names the owner; only it (not its subclasses) may Raise or
// Clear. Code that only connects can take a Sink<Args...>, which every Signal<Owner, Args...>
// converts to.
//
// A connection made with an owner component stops by itself when that component is destroyed;
// a Connection disconnects when it goes out of scope. Listeners may connect or disconnect
// (themselves or others) while the signal is being raised: the raise works on the listeners
// present when it began and skips those removed meanwhile. A listener that throws is logged
// (exception type and the owner's path) and ends only that listener; the others still run.

#include "engine/ErrorGuard.h"
#include "engine/Handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

namespace detail {
bool OwnerAlive(HandleId owner);
HandleId OwnerHandle(const Component* owner);
const Component* OwnerComponent(HandleId owner);
} // namespace detail

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<void> core, std::function<void()> disconnect)
        : core(std::move(core)), disconnect(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            core = std::move(other.core);
            disconnect = std::move(other.disconnect);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (disconnect && !core.expired()) {
            disconnect();
        }
        disconnect = nullptr;
        core.reset();
    }
    // Keeps the listener connected for the signal's whole life.
    void Release() {
        disconnect = nullptr;
        core.reset();
    }

private:
    std::weak_ptr<void> core;
    std::function<void()> disconnect;
};

// What every signal shares whatever its arguments: how often it was raised (scripts check
// it with `expect signal`) and how many live listeners it has.
class SignalBase {
public:
    virtual ~SignalBase() = default;
    std::uint64_t RaiseCount() const { return raiseCount; }
    virtual std::size_t ListenerCount() const = 0;

protected:
    std::uint64_t raiseCount = 0;
};

template <class... Args> class Sink;

namespace detail {

// The listeners and the raise; Signal<Owner, Args...> hides Raise and Clear from all but
// its owner.
template <class... Args> class SignalCore : public SignalBase {
public:
    using Listener = std::function<void(Args...)>;

    SignalCore() : state(std::make_shared<State>()) {}
    SignalCore(const SignalCore&) = delete;
    SignalCore& operator=(const SignalCore&) = delete;

    [[nodiscard]] Connection Connect(Listener listener) {
        return Add(nullptr, std::move(listener));
    }
    // The listener lives as long as `owner` does.
    [[nodiscard]] Connection Connect(const Component* owner, Listener listener) {
        return Add(owner, std::move(listener));
    }

    std::size_t ListenerCount() const override {
        std::size_t n = 0;
        for (const auto& entry : state->entries) {
            n += !entry.hasOwner || OwnerAlive(entry.owner);
        }
        return n;
    }

protected:
    void Raise(Args... args) {
        ++raiseCount;
        auto keep = state;
        std::vector<std::uint64_t> ids;
        ids.reserve(keep->entries.size());
        for (const auto& entry : keep->entries) {
            ids.push_back(entry.id);
        }
        for (std::uint64_t id : ids) {
            Entry* entry = keep->Find(id);
            if (!entry) {
                continue;
            }
            const Component* where = nullptr;
            if (entry->hasOwner) {
                where = OwnerComponent(entry->owner);
                if (!where) {
                    keep->Remove(id);
                    continue;
                }
            }
            auto listener = entry->listener; // the entry may go away during the call
            GuardedCall("signal listener", where, [&] { listener(args...); });
        }
    }

    void Clear() { state->entries.clear(); }

private:
    struct Entry {
        std::uint64_t id;
        HandleId owner;
        bool hasOwner;
        Listener listener;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
        Entry* Find(std::uint64_t id) {
            for (auto& entry : entries) {
                if (entry.id == id) {
                    return &entry;
                }
            }
            return nullptr;
        }
        void Remove(std::uint64_t id) {
            std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
        }
    };

    Connection Add(const Component* owner, Listener listener) {
        const std::uint64_t id = state->nextId++;
        state->entries.push_back(
            Entry{id, OwnerHandle(owner), owner != nullptr, std::move(listener)});
        std::weak_ptr<State> weak = state;
        return Connection(std::weak_ptr<void>(state), [weak, id] {
            if (auto s = weak.lock()) {
                s->Remove(id);
            }
        });
    }

    std::shared_ptr<State> state;
};

} // namespace detail

template <class Owner, class... Args> class Signal : public detail::SignalCore<Args...> {
    friend Owner;
    using detail::SignalCore<Args...>::Raise;
    using detail::SignalCore<Args...>::Clear;
};

// The connecting side of a signal, for code that takes any signal with these arguments.
template <class... Args> class Sink {
public:
    using Listener = typename detail::SignalCore<Args...>::Listener;

    template <class Owner> Sink(Signal<Owner, Args...>& signal) : core(&signal) {}

    [[nodiscard]] Connection Connect(Listener listener) const {
        return core->Connect(std::move(listener));
    }
    [[nodiscard]] Connection Connect(const Component* owner, Listener listener) const {
        return core->Connect(owner, std::move(listener));
    }
    std::size_t ListenerCount() const { return core->ListenerCount(); }

private:
    detail::SignalCore<Args...>* core;
};

} // namespace engine
