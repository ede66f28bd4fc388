#pragma once
// What is legal in a story but probably wrong, for `kisah --check` (and only there: none of
// this runs when the game starts). Every finding names the file, the JSON pointer and the
// reason; errors where the game would misbehave, warnings for probable mistakes:
// - blocks no path reaches, blocks that end without end, load or jump (the player is stuck),
//   blocks that reach each other in a cycle with no line and no choice on the way;
// - menus none of whose choices can ever be enabled, a choice or branch behind a condition the
//   story's own assignments never make true, two choices of a menu that lead to the same
//   place with nothing different on the way;
// - variables set but never read, declared but never used;
// - texts without English, with an empty form, with an English form that copies the
//   Indonesian, or too long for the say panel or a choice button;
// - checkpoints under another episode's key or naming no block, an episode index the scene
//   name does not give, endings that record no level or one outside the episode's range;
// - speakers missing from the cast, lines shown with another speaker's picture;
// - paid choices whose refusal leads only to a game over, or whose text hides the price.
// What lies outside the story (the cast, the level table, the panels' sizes, prices) comes in
// through StoryCheckContext; a check whose part is missing is skipped.

#include "services/story/Story.h"
#include "services/story/StoryParser.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services::story {

class StoryCast;

// The levels an episode's endings may record.
struct LevelRule {
    int lowest = 0;          // no ending records less (the episode's own opening level)
    int success = 0;         // what the success ending records (it opens the next episode)
    int highestGameOver = 0; // a game over records at most this
};

struct StoryCheckContext {
    std::optional<int> episodeOfName; // the episode index the story's scene name gives
    std::optional<LevelRule> levels;  // for the episode of the story
    const StoryCast* cast = nullptr;  // who may speak
    // The price a paying call charges, or nothing for a call that takes no payment.
    std::function<std::optional<int>(const Command& call)> priceOf;
    // Why a text does not fit the say panel / a choice button; empty when it fits.
    std::function<std::string(const std::string& text)> sayFit;
    std::function<std::string(const std::string& text)> choiceFit;
};

class StoryLint {
public:
    static void Check(const Story& story, const StoryCheckContext& context,
                      std::vector<Finding>& findings);
    static void Check(const Story& story, std::vector<Finding>& findings) {
        Check(story, StoryCheckContext{}, findings);
    }
    // The blocks a player can reach: from the start, from a saved checkpoint the story writes,
    // and along every jump, branch and choice.
    static std::vector<bool> Reachable(const Story& story);
};

} // namespace services::story
