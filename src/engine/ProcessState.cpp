/*
 * Collects reset callbacks and runs them in the order they were registered.
 */
#include "engine/ProcessState.h"

#include <vector>

namespace engine {
namespace {

// Built on first use, so static initializers elsewhere may already register.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

} // namespace

bool ProcessState::OnReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ProcessState::ResetAll() {
    for (auto& reset : Resets()) {
        reset();
    }
}

} // namespace engine
