#pragma once
// Failures stay small: a throw from a hook, a bound call, a delayed call, a queued closure or
// a routine step is caught here, logged with its type and the object's path, and ends only
// that call.

#include <exception>
#include <functional>
#include <string_view>

namespace engine {

class Component;

void LogCaughtException(std::exception_ptr error, std::string_view what, const Component* where);

template <class Fn> bool GuardedCall(std::string_view what, const Component* where, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        LogCaughtException(std::current_exception(), what, where);
        return false;
    }
}

} // namespace engine
