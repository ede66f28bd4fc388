#pragma once
// What is legal in a story but probably wrong, for `kisah --check`: blocks no path reaches,
// blocks that end without end, load or jump (the player is stuck), menus none of whose
// choices can ever be enabled, variables set but never read, and texts with an Indonesian
// form and no English one. Every finding is a warning naming the file and the JSON pointer.

#include "services/story/Story.h"
#include "services/story/StoryParser.h"

#include <vector>

namespace services::story {

class StoryLint {
public:
    static void Check(const Story& story, std::vector<Finding>& warnings);
    // The blocks a player can reach: from the start, from a saved checkpoint the story writes,
    // and along every jump, branch and choice.
    static std::vector<bool> Reachable(const Story& story);
};

} // namespace services::story
