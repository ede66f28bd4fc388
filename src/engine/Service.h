#pragma once
// The class-level `instance` of a service: one live component that others reach by its type.
//
//   class Toast : public engine::Component, public engine::Service<Toast> { ... };
//   void Toast::Awake() { instance = this; }            // each service keeps its own rule
//   if (Toast* toast = Toast::Require("ShopDialog")) {}  // null with an error line if none
//
// `instance` is a generation-checked handle, so it reads as none once its component is
// destroyed, and it is reset when the game is started again in the same process.

#include "engine/Handle.h"
#include "engine/ProcessState.h"

#include <string_view>
#include <typeindex>

namespace engine {

namespace detail {
void LogMissingService(std::string_view caller, std::type_index type);
} // namespace detail

template <class T> class Service {
public:
    static inline Ref<T> instance;

    // The live instance, or null.
    static T* Get() { return instance.Get(); }
    // The live instance, or null with an error line naming the caller.
    static T* Require(std::string_view caller) {
        if (T* live = instance.Get()) {
            return live;
        }
        detail::LogMissingService(caller, typeid(T));
        return nullptr;
    }

protected:
    // Naming the flag here makes every service that is ever built register its reset.
    Service() { (void)resetRegistered; }

private:
    static inline const bool resetRegistered = ProcessState::OnReset([] { instance.Reset(); });
};

} // namespace engine
