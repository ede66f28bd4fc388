#include "services/story/StartRule.h"

namespace services::story {
namespace {

// The stored block if the story has it; a warning and nothing otherwise.
std::string Honour(const Story& story, StoryHost& host, const std::string& key,
                   const std::string& block) {
    if (story.FindBlock(block)) {
        return block;
    }
    host.Report(false, story.file + ": saved block \"" + block + "\" (from \"" + key +
                           "\") is not in this story; starting at \"" + story.start + "\"");
    return story.start;
}

} // namespace

StartDecision DecideStart(const Story& story, StoryHost& host) {
    StartDecision decision;
    const std::string handOver = host.GetPrefString("SkipIntroBlock", "");
    const std::string continueKey =
        story.episode >= 0 ? "SkipIntroBlock" + std::to_string(story.episode) : std::string();
    const std::string continueBlock =
        continueKey.empty() ? std::string() : host.GetPrefString(continueKey, "");
    if (!handOver.empty()) {
        host.SetPrefString("SkipIntroBlock", "");
        host.SavePrefs();
        decision.block = Honour(story, host, "SkipIntroBlock", handOver);
    } else if (!continueBlock.empty()) {
        decision.block = Honour(story, host, continueKey, continueBlock);
    } else if (story.wardrobe && host.GetPrefInt("SkipIntro", 0) == 0) {
        // The wardrobe picks its briefing and the story it returns to from "currentWorld",
        // which a restart on the map or any other way in may have left on another episode.
        if (story.episode >= 0) {
            host.SetPrefInt("currentWorld", story.episode);
        }
        host.SetPrefInt("SkipIntro", 1);
        host.SavePrefs();
        decision.detour = true;
        return decision;
    } else {
        decision.block = story.start;
    }
    host.SetPrefString("currentSceneName", story.name);
    host.SetPrefString("CurrBlockName", decision.block);
    host.SavePrefs();
    return decision;
}

} // namespace services::story
