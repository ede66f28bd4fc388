#pragma once
// The short briefing the wardrobe shows before an episode, by the value of "currentWorld".
// Only seven episodes have one; note that the last entry is episode 44, not 4.

#include "game/localization/CodeText.h"

#include <optional>
#include <string_view>
#include <vector>

namespace game {

struct Briefing {
    std::string_view title; // the same in both languages
    CodeText description;
};

std::optional<Briefing> BriefingFor(int currentWorld);
// The four descriptions, each once.
std::vector<CodeText> BriefingDescriptions();

} // namespace game
