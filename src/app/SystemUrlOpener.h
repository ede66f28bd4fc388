#pragma once

#include <string>

namespace app {

// Opens a URL with the desktop's opener (xdg-open), started detached with an argument
// vector: the URL is never seen by a shell. Only http, https and market links are opened.
bool OpenUrlWithSystemOpener(const std::string& url);

} // namespace app
