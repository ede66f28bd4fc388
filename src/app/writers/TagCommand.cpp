/*
 * Gives story texts their line ids and adds a check of those ids to the content check. RunTag
 * reads every story first, then goes through them one by one: it collects the ids in use, has
 * MakeId derive an unused one for each text without a key, and writes back the stories that gained
 * any. CheckLineIds reads the same files but changes nothing; it only adds warnings to the
 * findings it is handed.
 */
#include "app/writers/TagCommand.h"

#include "app/ContentCheck.h"
#include "app/writers/StoryFiles.h"

#include <cstdio>
#include <map>
#include <set>

namespace app {
namespace {

using services::story::FileText;
using services::story::Finding;

// An id from where the text first stood and what it said, so two tagging runs of one file
// agree; `round` moves on past an id the story already has.
std::string MakeId(const std::string& story, const FileText& text, unsigned round) {
    // Unsigned 32-bit arithmetic wraps by definition, so the hash, and with it the id, comes out
    // the same on every platform.
    std::uint32_t h = 2166136261u; // FNV-1a
    auto mix = [&h](std::string_view s) {
        // Taken as unsigned char, a byte above 127 is not sign-extended into the upper bits of the
        // hash.
        for (unsigned char c : s) {
            h = (h ^ c) * 16777619u;
        }
        // A separator after each part: without it "ab" then "c" would hash the same as "a" then
        // "bc".
        h = (h ^ 0x1f) * 16777619u;
    };
    mix(story);
    mix(text.pointer);
    mix(text.id);
    mix(std::to_string(round));
    // Exactly the "t", eight hex digits and the terminating zero: 1 + 8 + 1 = 10.
    char id[10];
    std::snprintf(id, sizeof id, "t%08x", h);
    return id;
}

// Duplicate ids, and texts without one in a story that has ids (a story not tagged yet is
// one warning, not one per text).
void CheckLineIds(const engine::ContentStore&, const std::filesystem::path& contentDir,
                  CheckFindings& findings) {
    std::vector<StoryFile> stories;
    std::vector<std::string> errors; // unreadable files are the content check's to report
    ReadStoryFiles(contentDir, stories, errors);
    for (const StoryFile& story : stories) {
        std::map<std::string, const FileText*> byId;
        std::vector<const FileText*> missing;
        for (const FileText& text : story.texts.Texts()) {
            if (text.key.empty()) {
                missing.push_back(&text);
                continue;
            }
            // The first text with an id stays in the map, so three texts sharing one give two
            // warnings, both naming the first.
            auto [first, fresh] = byId.emplace(text.key, &text);
            if (!fresh) {
                findings.push_back(Finding{Finding::Level::Warning,
                                           story.display + ": " + text.pointer +
                                               ": the line id \"" + text.key + "\" is given to " +
                                               first->second->pointer + " too"});
            }
        }
        if (byId.empty()) {
            if (!missing.empty()) {
                findings.push_back(Finding{Finding::Level::Warning,
                                           story.display + ": no text has a line id yet (" +
                                               std::to_string(missing.size()) +
                                               " texts; kisah --tag gives them theirs)"});
            }
            continue;
        }
        for (const FileText* text : missing) {
            findings.push_back(Finding{Finding::Level::Warning,
                                       story.display + ": " + text->pointer +
                                           ": the text has no line id (kisah --tag gives it one)"});
        }
    }
}

// The initializer is what registers the check, when the program's static objects are set up;
// nothing here reads the value.
const bool lineIdsChecked = AddContentCheck(CheckLineIds);

} // namespace

int RunTag(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    std::vector<StoryFile> stories;
    std::vector<std::string> errors;
    ReadStoryFiles(contentDir, stories, errors);
    if (!errors.empty()) {
        for (const std::string& e : errors) {
            err << "error: " << e << "\n";
        }
        err << "kisah --tag: nothing written\n";
        return 2;
    }
    std::size_t written = 0;
    std::size_t files = 0;
    for (StoryFile& story : stories) {
        // Ids already in the story are gathered before any is made, so a new one cannot clash with
        // an id that stands further down the file.
        std::set<std::string> taken;
        for (const FileText& text : story.texts.Texts()) {
            if (!text.key.empty()) {
                taken.insert(text.key);
            }
        }
        for (const FileText& text : story.texts.Texts()) {
            if (!text.key.empty()) {
                continue;
            }
            std::string id;
            // The empty id forces the first pass with round 0; if that result is taken, round 1
            // gives another hash, and so on.
            for (unsigned round = 0; id.empty() || taken.contains(id); ++round) {
                id = MakeId(story.name, text, round);
            }
            taken.insert(id);
            story.texts.SetKey(text, id);
            ++written;
        }
        if (!story.texts.HasEdits()) {
            continue;
        }
        std::string error;
        if (!WriteStoryFile(story, story.texts.Edited(), error)) {
            err << "kisah --tag: " << error << "\n";
            return 2;
        }
        ++files;
    }
    out << "kisah --tag: " << written << " line ids written into " << files << " stories\n";
    return 0;
}

} // namespace app
