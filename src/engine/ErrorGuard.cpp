/*
 * Turns a caught exception into one error line that says what was running, which type was thrown,
 * on which component and with what message.
 */
#include "engine/ErrorGuard.h"

#include "engine/Component.h"
#include "engine/Log.h"

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {
namespace {

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    // A name that cannot be demangled is returned as it stands.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

} // namespace

void LogCaughtException(std::exception_ptr error, std::string_view what, const Component* where) {
    std::string type = "unknown exception";
    std::string message;
    try {
        // An exception_ptr shows its contents only when rethrown and caught again.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        type = Demangle(typeid(e).name());
        message = e.what();
    } catch (...) {
        // A thrown int, say, has no what(), so only its type is logged.
        if (auto* t = abi::__cxa_current_exception_type()) {
            type = Demangle(t->name());
        }
    }
    std::string line = std::string(what) + " threw " + type;
    if (where) {
        line += " at " + where->Path();
    }
    if (!message.empty()) {
        line += ": " + message;
    }
    Log::Error(line);
}

} // namespace engine
