/*
 * Moves story texts out to PO files and their English back in. Both directions read all stories
 * and index their texts by name, which also finds ids used twice. Export then writes one PO file
 * per story. Import matches each PO file to a story by its file name and each message to a text by
 * its msgctxt, sets the English in memory and collects every problem in one list; only when that
 * list is empty does it write the edited stories to disk.
 */
#include "app/writers/TextsCommand.h"

#include "app/writers/PoFiles.h"
#include "app/writers/StoryFiles.h"
#include "engine/ContentLimits.h"
#include "services/story/StoryFileTexts.h"

#include <algorithm>
#include <map>

namespace app {
namespace {

namespace fs = std::filesystem;
using services::story::FileText;
using services::story::StoryFileTexts;

// Two comment lines for the translator: the block, then who speaks or what kind of text it is. A
// line with no speaker reads "narration"; a text that is not a line shows its kind instead.
std::string Comments(const FileText& text) {
    std::string who = text.what == std::string_view("line")
                          ? (text.speaker.empty() ? "narration" : "speaker: " + text.speaker)
                          : std::string(text.what);
    return "block: " + text.block + "\n" + who;
}

// "file:line: reason", or "file: reason" when the line is not known.
std::string At(const fs::path& file, std::size_t line, const std::string& reason) {
    return file.string() + (line ? ":" + std::to_string(line) : std::string()) + ": " + reason;
}

// The texts of a story by the name a PO file gives them: the line id, and the place in the
// file too (a PO file written before the story was tagged still reads; an id never starts
// with '/'). False when two texts share an id.
bool IndexTexts(const StoryFile& story, std::map<std::string, const FileText*>& index,
                std::vector<std::string>& errors) {
    // Goes on after a duplicate, so one run reports all of them; the first text keeps the name in
    // the index.
    bool ok = true;
    for (const FileText& text : story.texts.Texts()) {
        if (!index.emplace(text.Name(), &text).second) {
            errors.push_back(story.display + ":" + std::to_string(text.line) +
                             ": another text has the line id \"" + text.Name() + "\"");
            ok = false;
        }
        // Without a key the text is known by its place alone, so only a tagged text needs this
        // second entry.
        if (!text.key.empty()) {
            index.emplace(text.pointer, &text);
        }
    }
    return ok;
}

} // namespace

int RunExportTexts(const fs::path& contentDir, const fs::path& dir, std::ostream& out,
                   std::ostream& err) {
    std::vector<StoryFile> stories;
    std::vector<std::string> errors;
    ReadStoryFiles(contentDir, stories, errors);
    for (const StoryFile& story : stories) {
        std::map<std::string, const FileText*> index;
        // The result can be ignored here: a duplicate has added to the errors, which stop the
        // export below, before any file is written.
        IndexTexts(story, index, errors);
    }
    if (!errors.empty()) {
        for (const std::string& e : errors) {
            err << "error: " << e << "\n";
        }
        err << "kisah --export-texts: nothing written\n";
        return 2;
    }
    std::error_code ec;
    // With an error code passed in, a failure here does not throw, and a directory that already
    // exists is no failure.
    fs::create_directories(dir, ec);
    std::size_t count = 0;
    for (const StoryFile& story : stories) {
        std::vector<PoEntry> entries;
        for (const FileText& text : story.texts.Texts()) {
            if (text.id.empty()) {
                continue; // an empty msgid is the PO header's; there is nothing to translate
            }
            PoEntry entry;
            entry.context = text.Name();
            entry.source = text.id;
            // A text without an English form goes out with an empty msgstr, which the import takes
            // as not translated yet.
            entry.translation = text.hasEnglish ? text.en : std::string();
            entry.comments = Comments(text);
            entry.reference = "stories/" + story.name + ".json";
            entry.referenceLine = text.line;
            entries.push_back(std::move(entry));
        }
        std::string error;
        if (!WritePoFile(dir / (story.name + ".po"), "en", entries, error)) {
            err << "kisah --export-texts: " << error << "\n";
            return 2;
        }
        // Counts the entries written, so texts skipped for being empty are not in the total.
        count += entries.size();
    }
    out << "kisah --export-texts: " << count << " texts of " << stories.size() << " stories in "
        << dir.string() << "\n";
    return 0;
}

int RunImportTexts(const fs::path& contentDir, const fs::path& dir, std::ostream& out,
                   std::ostream& err) {
    std::vector<fs::path> poFiles;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".po") {
            poFiles.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the errors come out in the same order
    // on each run.
    std::sort(poFiles.begin(), poFiles.end());
    // A directory that cannot be opened sets the error code, so it ends here just like one without
    // PO files.
    if (ec || poFiles.empty()) {
        err << "kisah --import-texts: no .po files in " << dir.string() << "\n";
        return 2;
    }
    std::vector<StoryFile> stories;
    std::vector<std::string> errors;
    // Errors from reading the stories join those of the PO files below; either kind refuses the
    // whole import.
    ReadStoryFiles(contentDir, stories, errors);

    std::size_t changed = 0;
    for (const fs::path& file : poFiles) {
        // The file name without its extension picks the story: "intro.po" belongs to the story
        // named "intro".
        const std::string name = file.stem().string();
        auto story = std::find_if(stories.begin(), stories.end(),
                                  [&](const StoryFile& s) { return s.name == name; });
        if (story == stories.end()) {
            errors.push_back(file.string() + ": there is no story " + name + " (stories/" + name +
                             ".json)");
            continue;
        }
        std::map<std::string, const FileText*> index;
        // With an id used twice, a msgctxt could mean either text, so none of this file's messages
        // are looked at.
        if (!IndexTexts(*story, index, errors)) {
            continue;
        }
        std::vector<PoEntry> entries;
        if (!ReadPoFile(file, entries, errors)) {
            continue;
        }
        for (const PoEntry& entry : entries) {
            if (!entry.hasContext) {
                errors.push_back(
                    At(file, entry.line,
                       "the message \"" + entry.source + "\" has no msgctxt (the text's line id)"));
                continue;
            }
            // The context may be a line id or a place in the file; the index holds both for a
            // tagged text.
            auto found = index.find(entry.context);
            if (found == index.end()) {
                errors.push_back(
                    At(file, entry.line, "no text \"" + entry.context + "\" in " + story->display));
                continue;
            }
            const FileText& text = *found->second;
            if (entry.plural) {
                errors.push_back(At(file, entry.line, "a story text has no plural forms"));
            } else if (entry.source != text.id) {
                // The msgid must match the story's present text byte for byte; otherwise the
                // translation was made for other wording and could say something no longer true.
                errors.push_back(At(file, entry.line,
                                    "\"" + entry.context + "\" reads \"" + text.id + "\" in " +
                                        story->display + ", not \"" + entry.source +
                                        "\" (export the texts again)"));
            } else if (entry.translation.size() > engine::ContentLimits::maxTextBytes) {
                // The limit counts bytes, not characters, so an accented letter in UTF-8 takes two
                // or more. It is tested before the fuzzy flag, so an overlong fuzzy translation
                // refuses the import too.
                errors.push_back(At(file, entry.line,
                                    "a translation of " + std::to_string(entry.translation.size()) +
                                        " bytes; a text may have at most " +
                                        std::to_string(engine::ContentLimits::maxTextBytes)));
            } else if (!entry.fuzzy && !entry.translation.empty() &&
                       (!text.hasEnglish || text.en != entry.translation)) {
                // A fuzzy translation is the translator's guess, and an empty one none yet.
                story->texts.SetEnglish(text, entry.translation);
                // Reached only when the English differs from what the story holds, so importing an
                // unchanged export counts nothing and leaves the stories without edits.
                ++changed;
            }
        }
    }
    // Up to here edits exist only in memory, so returning now discards them and leaves each story
    // file as it was.
    if (!errors.empty()) {
        for (const std::string& e : errors) {
            err << "error: " << e << "\n";
        }
        err << "kisah --import-texts: refused; no story file was changed\n";
        return 2;
    }
    std::size_t files = 0;
    for (StoryFile& story : stories) {
        // Stories that no PO file changed are not rewritten.
        if (!story.texts.HasEdits()) {
            continue;
        }
        std::string error;
        if (!WriteStoryFile(story, story.texts.Edited(), error)) {
            err << "kisah --import-texts: " << error << "\n";
            return 2;
        }
        ++files;
    }
    out << "kisah --import-texts: " << changed << " English texts changed in " << files
        << " stories\n";
    return 0;
}

} // namespace app
