/*
 * Turns the JSON files of the stories folder into parsed stories and keeps them in one
 * process-wide list. LoadAll reads through ReadAll and swaps the result in with Replace; Find and
 * All then read that same list, so they give nothing until it has been filled.
 */
#include "services/story/StoryLibrary.h"

#include "engine/Blueprints.h"

#include <algorithm>

namespace services::story {
namespace {

namespace fs = std::filesystem;

// A local static is built at first use, so the list exists however early another static object
// asks for it.
std::vector<std::shared_ptr<const Story>>& Stories() {
    static std::vector<std::shared_ptr<const Story>> stories;
    return stories;
}

} // namespace

std::vector<std::shared_ptr<const Story>> StoryLibrary::ReadAll(const fs::path& contentRoot,
                                                                const StoryEnvironment& env,
                                                                std::vector<Finding>& findings) {
    std::vector<std::shared_ptr<const Story>> stories;
    const fs::path dir = contentRoot / "stories";
    std::error_code ec;
    // A content folder without stories is no error: the result is empty and no finding is added.
    if (!fs::is_directory(dir, ec)) {
        return stories;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps stories and findings in the same order on
    // every run.
    std::sort(files.begin(), files.end());
    const std::string folder = contentRoot.filename().generic_string();
    for (const fs::path& file : files) {
        const std::string name = file.stem().generic_string();
        const std::string display =
            (folder.empty() ? std::string() : folder + "/") + "stories/" + file.filename().string();
        if (auto story = StoryParser::ParseFile(file.string(), name, display, env, findings)) {
            stories.push_back(std::move(story));
        }
    }
    return stories;
}

bool StoryLibrary::LoadAll(const fs::path& contentRoot, const engine::ContentStore& content,
                           std::vector<Finding>& findings) {
    // The caller's list may already hold findings, so only growth counts as failure. The library
    // is replaced even then, with the stories that did parse.
    const std::size_t before = findings.size();
    ContentEnvironment env(content);
    auto stories = ReadAll(contentRoot, env, findings);
    Replace(std::move(stories));
    return findings.size() == before;
}

// A linear search by exact name, null when absent. The shared pointer keeps a story alive for its
// holder after Replace drops it from the list.
std::shared_ptr<const Story> StoryLibrary::Find(std::string_view name) {
    for (const auto& story : Stories()) {
        if (story->name == name) {
            return story;
        }
    }
    return nullptr;
}

const std::vector<std::shared_ptr<const Story>>& StoryLibrary::All() {
    return Stories();
}

void StoryLibrary::Replace(std::vector<std::shared_ptr<const Story>> stories) {
    Stories() = std::move(stories);
}

} // namespace services::story
