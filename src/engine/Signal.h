#pragma once
// Multicast notifications with owned connections. A connection made with an owner component
// stops by itself when that component is destroyed; a Connection disconnects when it goes
// out of scope. Listeners may connect or disconnect (themselves or others) while the signal
// is being raised: the raise works on the listeners present when it began and skips those
// removed meanwhile.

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

template <class... Args> class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() : state(std::make_shared<State>()) {}

    [[nodiscard]] Connection Connect(Listener listener) {
        return Add(nullptr, std::move(listener));
    }
    // The listener lives as long as `owner` does.
    [[nodiscard]] Connection Connect(const Component* owner, Listener listener) {
        return Add(owner, std::move(listener));
    }

    void Raise(Args... args) {
        auto keep = state;
        const std::size_t count = keep->entries.size();
        std::vector<std::uint64_t> ids;
        ids.reserve(count);
        for (const auto& entry : keep->entries) {
            ids.push_back(entry.id);
        }
        for (std::uint64_t id : ids) {
            Entry* entry = keep->Find(id);
            if (!entry) {
                continue;
            }
            if (entry->hasOwner && !detail::OwnerAlive(entry->owner)) {
                keep->Remove(id);
                continue;
            }
            auto listener = entry->listener; // the entry may go away during the call
            listener(args...);
        }
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& entry : state->entries) {
            n += !entry.hasOwner || detail::OwnerAlive(entry.owner);
        }
        return n;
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
            Entry{id, detail::OwnerHandle(owner), owner != nullptr, std::move(listener)});
        std::weak_ptr<State> weak = state;
        return Connection(std::weak_ptr<void>(state), [weak, id] {
            if (auto s = weak.lock()) {
                s->Remove(id);
            }
        });
    }

    std::shared_ptr<State> state;
};

} // namespace engine
