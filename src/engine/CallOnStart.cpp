#include "engine/CallOnStart.h"

namespace engine {
namespace {

const auto registration = Register<CallOnStart>("CallOnStart").Field("calls", &CallOnStart::calls);

} // namespace

void CallOnStart::Start() {
    const auto bindings = calls; // a call may change this component
    for (const Binding& binding : bindings) {
        binding.Invoke();
    }
}

} // namespace engine
