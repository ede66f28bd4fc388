#pragma once
// The story files of a content folder as the writers' tools edit them: read as text, and
// written back whole (to a new file that then replaces the old one, so a failed write never
// leaves half a story).

#include "services/story/StoryFileTexts.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct StoryFile {
    std::string name;           // "scene1"
    std::filesystem::path path; // where it is
    std::string display;        // "content/stories/scene1.json", for messages
    services::story::StoryFileTexts texts;
};

// Every stories/*.json below `contentDir`, by name; a file that cannot be read or is not
// JSON is an error ("file: reason").
void ReadStoryFiles(const std::filesystem::path& contentDir, std::vector<StoryFile>& out,
                    std::vector<std::string>& errors);

// Writes `text` as the story's file once it reads back as JSON with the same texts in the
// same places (only their forms and ids may differ).
bool WriteStoryFile(const StoryFile& story, const std::string& text, std::string& error);

} // namespace app
