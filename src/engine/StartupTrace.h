#pragma once
// Where the start-up goes: named moments from the start of the process to the first picture,
// printed as one line on stderr when KISAH_TRACE_START is set. A launcher that sets it to its
// CLOCK_MONOTONIC time at fork, in nanoseconds (tools/winbench/winprobe.c does), gets the
// times from the fork; any other value counts from the program's first static initializer.

namespace engine::StartupTrace {

// Notes the moment; cheap enough to leave in (one clock read when tracing, none otherwise).
void Mark(const char* moment);
// Prints the moments noted so far, once.
void Report();

} // namespace engine::StartupTrace
