#pragma once
// SDL's X11 video start opens an input method, and with no input-method server running Xlib
// reads the locale's compose table (some 6,000 rules for a UTF-8 locale, a character at a
// time) before the window can open: 5 to 15 ms of the start, the most once other threads
// run and every character read takes a lock. The table only turns dead keys and the compose
// key into text, and the game reads no typed text (keys come as key codes), so Xlib is
// pointed at an empty table instead.

namespace app {

// Call before any other thread starts. Leaves a table the player chose (XCOMPOSEFILE) alone;
// the programs the game starts do not get the setting (ChildEnvironment).
void SkipComposeTable();

} // namespace app
