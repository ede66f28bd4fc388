/*
 * Decides by scheme, length and characters whether a link may leave the game, and hands the
 * accepted ones to SDL. OpenUrlInSystem runs the check itself, so callers need not; a refusal or
 * an SDL failure ends in a logged warning and is not reported back.
 */
#include "backend/sdl/UrlOpener.h"

#include "engine/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>

namespace backend {

bool IsOpenableUrl(std::string_view url) {
    static constexpr std::string_view schemes[] = {"http://",      "https://",      "market://",
                                                   "itms-apps://", "itms-appss://", "mailto:"};
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    std::string lower(url.substr(0, std::min(url.size(), colon + 3)));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool knownScheme =
        std::any_of(std::begin(schemes), std::end(schemes), [&](std::string_view scheme) {
            return lower.compare(0, scheme.size(), scheme) == 0;
        });
    if (!knownScheme || url.size() > 4096) {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the unsigned cast, UTF-8 bytes above 0x7F could be negative and count as control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

void OpenUrlInSystem(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("Not opening \"" + url +
                             "\": only web, store and mail links are opened");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Warning("Cannot open " + url + ": " + SDL_GetError());
    }
}

} // namespace backend
