#pragma once
// Where a story starts, the same for every story:
//   1. "SkipIntroBlock" (the loader's hand-over after a game over) when not empty: it is
//      emptied and saved, and the story starts at that block;
//   2. else "SkipIntroBlock" + the episode index (continue from the episode map);
//   3. else, for a story that dresses first, with "SkipIntro" 0: "SkipIntro" becomes 1 and
//      the wardrobe scene loads instead;
//   4. else the story's start block.
// A stored block the story lacks is a stale save, not a programming error: a warning names
// it and the story starts at its start block. On starting, "currentSceneName" and
// "CurrBlockName" are written, so a game over before the first checkpoint resumes here.

#include "services/story/Story.h"
#include "services/story/StoryView.h"

#include <string>

namespace services::story {

struct StartDecision {
    bool detour = false; // load `wardrobeScene` instead of starting
    std::string block;
};

inline constexpr const char* wardrobeScene = "wardrobe";

// Applies the rule, with its writes to the stores (saved).
StartDecision DecideStart(const Story& story, StoryHost& host);

} // namespace services::story
