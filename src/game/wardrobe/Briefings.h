#pragma once
// The short briefing the wardrobe shows before an episode, by the value of "currentWorld".
// Only seven episodes have one; note that the last entry is episode 44, not 4.

#include <optional>
#include <string_view>

namespace game {

struct Briefing {
    std::string_view title;
    std::string_view description;
};

std::optional<Briefing> BriefingFor(int currentWorld);

} // namespace game
