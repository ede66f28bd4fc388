#pragma once
// Opening links from the game in the system's browser or store app. Only web, store and mail
// links are handed over: a URL from content must not become a local file or program to open.

#include <string>
#include <string_view>

namespace backend {

// http(s), market, itms-apps(s) and mailto links, without control characters or blanks.
bool IsOpenableUrl(std::string_view url);

// Starts the system opener detached (SDL_OpenURL runs it with an argument vector, no shell).
void OpenUrlInSystem(const std::string& url);

} // namespace backend
