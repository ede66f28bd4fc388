/*
 * Keeps an index of stories by name without holding their contents in memory. LoadAll parses each
 * file once to check it and note its episode, then keeps little more than its path; Find parses it
 * again on demand and remembers it through a weak pointer, so a story lives as long as somebody
 * uses it. Replace fills the index with ready stories instead. The index is one object for all
 * threads, guarded by its mutex; ReadAll does not touch it.
 */
#include "services/story/StoryLibrary.h"

#include "engine/Blueprints.h"
#include "engine/ContentFiles.h"
#include "engine/Log.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace services::story {
namespace {

namespace fs = std::filesystem;

// Comes in two forms: from a file, with `path` set and `loaded` following the story while others
// hold it, or from Replace, with `kept` owning the story and no path.
struct Entry {
    std::string path;                  // to read it from
    std::string display;               // "content/stories/scene1.json", for messages
    std::shared_ptr<const Story> kept; // a story given to Replace, which has no file
    std::weak_ptr<const Story> loaded;
    int episode = -1; // the story's episode index, known without reading it again
};

// The content check may fill the library on a worker thread while the main thread plays.
struct Library {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries;
    // What Find parses against. Null after Replace, whose entries all have `kept`, so Find returns
    // before it would use this.
    std::shared_ptr<const engine::ContentStore> content;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

struct StoryFile {
    std::string name;
    std::string path;
    std::string display;
};

// The story files of the content folder; a story file that is no regular file, or a link
// out of the content folder, is an error naming it.
std::vector<StoryFile> StoryFiles(const fs::path& contentRoot, std::vector<Finding>& findings) {
    std::vector<StoryFile> files;
    std::vector<std::string> refused;
    for (const engine::ContentFile& file :
         engine::ContentFiles::Find(contentRoot, contentRoot / "stories", {".json"},
                                    engine::ContentFiles::Depth::Folder, refused)) {
        // The file name without its extension becomes the story's name: "scene1.json" is found as
        // "scene1".
        files.push_back(StoryFile{file.path.stem().generic_string(), file.path.string(),
                                  engine::ContentFiles::Display(file.path, contentRoot)});
    }
    for (std::string& text : refused) {
        findings.push_back(Finding{Finding::Level::Error, std::move(text)});
    }
    return files;
}

} // namespace

std::vector<std::shared_ptr<const Story>> StoryLibrary::ReadAll(const fs::path& contentRoot,
                                                                const StoryEnvironment& env,
                                                                std::vector<Finding>& findings) {
    std::vector<std::shared_ptr<const Story>> stories;
    for (const StoryFile& file : StoryFiles(contentRoot, findings)) {
        if (auto story =
                StoryParser::ParseFile(file.path, file.name, file.display, env, findings)) {
            // A file that gives no story is left out, so the list can be shorter than the folder.
            stories.push_back(std::move(story));
        }
    }
    return stories;
}

bool StoryLibrary::LoadAll(const fs::path& contentRoot,
                           std::shared_ptr<const engine::ContentStore> content,
                           std::vector<Finding>& findings) {
    // The caller's list may already hold findings; comparing sizes counts just those added here,
    // of whatever level. `content` must not be null.
    const std::size_t before = findings.size();
    ContentEnvironment env(*content);
    std::map<std::string, Entry, std::less<>> entries;
    for (const StoryFile& file : StoryFiles(contentRoot, findings)) {
        // Checked now and let go: the story is read again when a scene plays it.
        if (auto story =
                StoryParser::ParseFile(file.path, file.name, file.display, env, findings)) {
            entries[file.name] = Entry{file.path, file.display, nullptr, {}, story->episode};
        }
    }
    // Locked only once all files are parsed, so a thread in Find waits for the swap and not for
    // the whole check. The new index goes in even when the result is false.
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    library.entries = std::move(entries);
    library.content = std::move(content);
    return findings.size() == before;
}

std::shared_ptr<const Story> StoryLibrary::Find(std::string_view name) {
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    auto it = library.entries.find(name);
    if (it == library.entries.end()) {
        return nullptr;
    }
    Entry& entry = it->second;
    if (entry.kept) {
        return entry.kept;
    }
    if (auto story = entry.loaded.lock()) {
        return story;
    }
    // Parsed with the lock held: a second thread asking for the same story waits and then shares
    // this one, but calls for other stories wait too.
    std::vector<Finding> findings;
    const ContentEnvironment env(*library.content);
    std::shared_ptr<const Story> story =
        StoryParser::ParseFile(entry.path, it->first, entry.display, env, findings);
    for (const Finding& finding : findings) {
        engine::Log::Error(finding.text);
    }
    // After a failed parse this stays empty, so the next Find reads the file and logs its findings
    // again.
    entry.loaded = story;
    return story;
}

bool StoryLibrary::Has(std::string_view name) {
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    // Says only that the name is listed. No file is read, so Find can still return null for it.
    return library.entries.find(name) != library.entries.end();
}

std::vector<std::shared_ptr<const Story>> StoryLibrary::All() {
    // The names are copied first because Find takes the same mutex, which a thread must not lock
    // twice. A story replaced or unreadable by its turn is skipped.
    std::vector<std::string> names;
    {
        Library& library = TheLibrary();
        std::lock_guard lock(library.mutex);
        for (const auto& [name, entry] : library.entries) {
            names.push_back(name);
        }
    }
    std::vector<std::shared_ptr<const Story>> stories;
    for (const std::string& name : names) {
        if (auto story = Find(name)) {
            stories.push_back(std::move(story));
        }
    }
    return stories;
}

std::size_t StoryLibrary::Resident() {
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    // Asks the weak pointers without locking them, so counting does not prolong a story's life.
    return static_cast<std::size_t>(
        std::count_if(library.entries.begin(), library.entries.end(),
                      [](const auto& e) { return e.second.kept || !e.second.loaded.expired(); }));
}

void StoryLibrary::Replace(std::vector<std::shared_ptr<const Story>> stories) {
    std::map<std::string, Entry, std::less<>> entries;
    for (auto& story : stories) {
        // Name and episode are copied out before the pointer is moved away. The file is still
        // readable in the braces, which are evaluated left to right. Pointers must not be null,
        // and of two stories with one name the later stays.
        const std::string name = story->name;
        const int episode = story->episode;
        entries[name] = Entry{{}, story->file, std::move(story), {}, episode};
    }
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    library.entries = std::move(entries);
    library.content = nullptr;
}

int StoryLibrary::EpisodeOf(std::string_view name) {
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    const auto it = library.entries.find(name);
    // Answered from the number noted when the entry was made, so no file is read; an unknown name
    // gives -1.
    return it == library.entries.end() ? -1 : it->second.episode;
}

} // namespace services::story
