// Script commands on what the game does while nothing happens: a window on a still screen
// sleeps until the engine has something due, so a screen that should be still must have
// nothing due.
#include "app/scenario/Runner.h"
#include "engine/Engine.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace app::scenario {
namespace {

std::string Seconds(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3g", value);
    return buffer;
}

bool ExpectAsleep(Runner& runner, const Command& c, Failure& f) {
    double within = INFINITY;
    if (c.Size() > 3 || (c.Size() == 3 && (!ParseNumber(c.At(2), within) || within < 0))) {
        return Usage("expect asleep [SECONDS]", f, c);
    }
    std::string why;
    const double due = runner.GetEngine().SecondsUntilNextStep(&why);
    if (due >= within) {
        return true;
    }
    f = Failure{std::isinf(within) ? std::string("nothing due before input")
                                   : "nothing due within " + Seconds(within) + " s",
                "due in " + Seconds(due) + " s: " + why};
    return false;
}

const bool registered = [] {
    AddCommand("expect asleep", ExpectAsleep, "expect asleep [SECONDS]");
    return true;
}();

} // namespace
} // namespace app::scenario
