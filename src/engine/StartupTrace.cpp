/*
 * Collects named clock readings in one process-wide trace and prints them as milliseconds from a
 * common origin. The environment is read once, when the trace is constructed; without the setting,
 * Mark and Report return at once. Marks fill a fixed array until Report prints them and turns
 * later ones away.
 */
#include "engine/StartupTrace.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace engine::StartupTrace {
namespace {

double NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

struct Moment {
    // Only the pointer is kept, so the text must live until Report.
    const char* name;
    double ns;
};

struct Trace {
    bool on = false;
    bool reported = false;
    double origin = 0;
    std::array<Moment, 32> moments{};
    std::atomic<int> count = 0; // marks come from the start-up's worker thread too

    Trace() {
        const char* setting = std::getenv("KISAH_TRACE_START");
        if (!setting || !*setting) {
            return;
        }
        on = true;
        char* end = nullptr;
        const double launched = std::strtod(setting, &end);
        // The whole text must parse to more than 1e6: "5000000000" becomes the origin, while "1"
        // or "12x" falls back to the current time.
        origin = end && *end == 0 && launched > 1e6 ? launched : NowNs();
        moments[count++] = {"static-init", NowNs()};
    }
};

Trace& Get() {
    static Trace trace;
    return trace;
}

// Starts the clock with the program's static initializers rather than at the first mark.
const bool started = (Get(), true);

} // namespace

void Mark(const char* moment) {
    Trace& trace = Get();
    if (!trace.on || trace.reported) {
        return;
    }
    // The atomic increment gives concurrent marks different slots. The count can pass 32, so extra
    // marks are dropped here and Report clamps it.
    const int slot = trace.count.fetch_add(1);
    if (slot < static_cast<int>(trace.moments.size())) {
        trace.moments[slot] = {moment, NowNs()};
    }
}

void Report() {
    Trace& trace = Get();
    if (!trace.on || trace.reported) {
        return;
    }
    trace.reported = true;
    std::string line = "kisah start:";
    char item[96];
    const int count = std::min(trace.count.load(), static_cast<int>(trace.moments.size()));
    for (int i = 0; i < count; ++i) {
        std::snprintf(item, sizeof item, " %s=%.1f", trace.moments[i].name,
                      (trace.moments[i].ns - trace.origin) / 1e6);
        line += item;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace engine::StartupTrace
