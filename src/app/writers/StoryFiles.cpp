/*
 * Loads the story files of a content folder in a fixed order and writes an edited one back.
 * WriteStoryFile compares the new text with the texts the StoryFile has held since it was read, so
 * it needs a StoryFile that ReadStoryFiles filled. The old file stays as it was until the last
 * step, a rename.
 */
#include "app/writers/StoryFiles.h"

#include "engine/ContentLimits.h"
#include "engine/FileRead.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace app {

namespace fs = std::filesystem;

void ReadStoryFiles(const fs::path& contentDir, std::vector<StoryFile>& out,
                    std::vector<std::string>& errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(contentDir / "stories", ec)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        errors.push_back((contentDir / "stories").string() + ": " + ec.message());
        return;
    }
    // A directory lists its files in no set order; sorting makes the results the same on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        StoryFile story;
        story.name = path.stem().string();
        story.path = path;
        story.display = "content/stories/" + path.filename().string();
        std::string text;
        std::string error;
        if (!engine::FileRead::Whole(path, engine::ContentLimits::maxJsonFileBytes, text, error) ||
            !story.texts.Read(std::move(text), error)) {
            errors.push_back(story.display + ": " + error);
            // One bad file costs only itself: its error is noted and the rest are still read.
            continue;
        }
        out.push_back(std::move(story));
    }
}

bool WriteStoryFile(const StoryFile& story, const std::string& text, std::string& error) {
    services::story::StoryFileTexts check;
    if (!check.Read(text, error)) {
        error = story.display + ": the edited file would not read (" + error + "); not written";
        return false;
    }
    const auto& before = story.texts.Texts();
    const auto& after = check.Texts();
    // Texts must match pair by pair, in order, in both pointer and id. The sizes are compared
    // first because this form of std::equal would run past the end of a shorter `after`.
    const bool same =
        before.size() == after.size() &&
        std::equal(before.begin(), before.end(), after.begin(), [](const auto& a, const auto& b) {
            return a.pointer == b.pointer && a.id == b.id;
        });
    if (!same) {
        error = story.display + ": the edited file would not hold the same texts; not written";
        return false;
    }
    // In the same folder, so the rename stays within one file system. A leftover "scene1.json.new"
    // has the extension ".new", which ReadStoryFiles passes over.
    const fs::path temporary = story.path.string() + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        // Closed before the test, so that a failure to flush the last bytes is seen as well.
        file.close();
        if (!file) {
            error = story.display + ": cannot be written";
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, story.path, ec);
    if (ec) {
        error = story.display + ": cannot be replaced: " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace app
