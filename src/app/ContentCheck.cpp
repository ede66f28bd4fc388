/*
 * Runs the three console reports on the content: the check, the random plays and the story
 * figures. Each one loads everything through LoadEverything first and returns 2 when that fails,
 * so the code after it can rely on a filled StoryLibrary. The check collects what the panel
 * measuring, the story lint and the registered checks find in one list, then prints it and derives
 * its exit code from it. Checks are registered by the initialisers of namespace-scope constants,
 * here and in other files.
 */
#include "app/ContentCheck.h"

#include "app/GameSession.h"
#include "app/StoryCheckSetup.h"
#ifdef KISAH_HAVE_SDL
#include "backend/sdl/FontMeasurer.h"
#endif
#include "engine/Blueprints.h"
#include "engine/Reflection.h"
#include "services/story/Playtest.h"
#include "services/story/StoryLibrary.h"
#include "services/story/StoryLint.h"
#include "services/story/StoryStats.h"

#include <algorithm>

namespace app {
namespace {

using services::story::Finding;
using services::story::StoryLibrary;

// A local static is built on first use, so a constant in another file can register its check
// before this file's own globals are initialised.
std::vector<ContentCheck>& Checks() {
    static std::vector<ContentCheck> checks;
    return checks;
}

// Searches the object's own components, then the template it copies, then its children, and stops
// at the first match. Depth grows with template copies and child nesting alike.
bool HasFlowchart(const engine::ObjectBlueprint& object, const engine::ContentStore& content,
                  int depth = 0) {
    // Ends the search when templates copy each other in a circle: depths 0 to 32 are searched, 33
    // gives up.
    if (depth > 32) {
        return false;
    }
    for (const auto& component : object.components) {
        if (component.type && component.type->name == "Flowchart") {
            return true;
        }
    }
    if (!object.templateName.empty()) {
        // A template name the store does not know is passed over, and the children are still
        // searched.
        if (const auto* copied = content.FindTemplate(object.templateName);
            copied && HasFlowchart(*copied, content, depth + 1)) {
            return true;
        }
    }
    for (const auto& child : object.children) {
        if (HasFlowchart(child, content, depth + 1)) {
            return true;
        }
    }
    return false;
}

// A story scene whose flowchart finds no story plays nothing.
void CheckStoryScenes(const engine::ContentStore& content, const std::filesystem::path&,
                      CheckFindings& findings) {
    for (const auto& scene : content.scenes) {
        bool flowchart = false;
        for (const auto& root : scene.roots) {
            // Once one root has matched, the || skips the search of the remaining roots.
            flowchart = flowchart || HasFlowchart(root, content);
        }
        if (flowchart && !StoryLibrary::Has(scene.name)) {
            findings.push_back(Finding{Finding::Level::Warning,
                                       scene.file + ": the scene tells a story, but there is no " +
                                           "stories/" + scene.name + ".json"});
        }
    }
}

// The constant exists for its initialiser, which registers the check.
const bool storyScenesChecked = AddContentCheck(CheckStoryScenes);

void PrintFindings(const CheckFindings& findings, std::ostream& out) {
    for (const Finding& f : findings) {
        out << (f.level == Finding::Level::Error ? "error: " : "warning: ") << f.text << "\n";
    }
}

// Loads the content and the stories; false (with the errors printed) when they are bad.
bool LoadEverything(const std::filesystem::path& contentDir, std::ostream& out,
                    std::shared_ptr<const engine::ContentStore>& content) {
    std::string error;
    content = GameSession::LoadContent(contentDir, error);
    if (!content) {
        std::size_t start = 0;
        // Gives each line of the error text its own prefix. For "a\nb" the first pass prints "a"
        // and sets start to 2; the second finds no newline, prints "b" and stops. The <= lets an
        // empty text still print one line.
        while (start <= error.size()) {
            const std::size_t end = error.find('\n', start);
            out << "error: " << error.substr(start, end - start) << "\n";
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        return false;
    }
    return true;
}

} // namespace

// Returns true so that the call can initialise a constant. Checks run in the order they were
// added, which between source files is not fixed.
bool AddContentCheck(ContentCheck check) {
    Checks().push_back(std::move(check));
    return true;
}

int RunCheck(const std::filesystem::path& contentDir, std::ostream& out) {
    std::shared_ptr<const engine::ContentStore> content;
    if (!LoadEverything(contentDir, out, content)) {
        out << "kisah --check: errors; the game would not start\n";
        return 2;
    }
    CheckFindings findings;
    StoryCheckSetup setup(*content, contentDir, findings);
#ifdef KISAH_HAVE_SDL
    // The window's fonts measure the texts; without them the estimate of headless runs does.
    const backend::FontMeasurer fonts(contentDir);
    // A note goes straight to the output and not into the findings, so it leaves the exit code as
    // it is.
    if (!fonts.Real()) {
        out << "note: no font found; text widths are estimated\n";
    }
#endif
    setup.MeasurePanels(*content, findings);
    const auto stories = StoryLibrary::All();
    for (const auto& story : stories) {
        services::story::StoryLint::Check(*story, setup.For(*story), findings);
    }
    for (const auto& check : Checks()) {
        check(*content, contentDir, findings);
    }
    PrintFindings(findings, out);
    std::size_t errors = 0;
    for (const Finding& f : findings) {
        errors += f.level == Finding::Level::Error;
    }
    out << "kisah --check: " << stories.size() << " stories, " << errors << " error(s), "
        << findings.size() - errors << " warning(s)\n";
    // Three warnings and no error give 1, a single error gives 2 whatever else was found, and an
    // empty list gives 0.
    return errors > 0 ? 2 : (findings.empty() ? 0 : 1);
}

int RunPlaytest(const std::filesystem::path& contentDir, int runs, std::uint64_t seed,
                std::ostream& out) {
    std::shared_ptr<const engine::ContentStore> content;
    if (!LoadEverything(contentDir, out, content)) {
        return 2;
    }
    bool clean = true;
    for (const auto& story : StoryLibrary::All()) {
        // A replay finds a high score above every level the episode records.
        const auto episode = StoryCheckSetup::EpisodeOfScene(story->name);
        // A story whose scene belongs to no episode, or whose episode has no levels, uses 1000.
        // With a success level of 60 the replay score is 61.
        const auto levels = episode ? StoryCheckSetup::LevelsOf(*episode) : std::nullopt;
        const auto report =
            services::story::Playtest::Run(story, runs, seed, levels ? levels->success + 1 : 1000);
        services::story::Playtest::Print(report, out);
        // One bad report settles the exit code, but the later stories are still played and
        // printed.
        clean = clean && report.Clean();
    }
    out << "kisah --playtest: " << StoryLibrary::All().size() << " stories, " << runs
        << " runs each from seed " << seed << (clean ? ", clean" : ", problems above") << "\n";
    return clean ? 0 : 1;
}

int RunStats(const std::filesystem::path& contentDir, const std::vector<std::string>& names,
             bool json, std::uint64_t seed, std::ostream& out, std::ostream& err) {
    std::shared_ptr<const engine::ContentStore> content;
    // Load errors go to err, so out carries nothing but the table or the JSON.
    if (!LoadEverything(contentDir, err, content)) {
        return 2;
    }
    std::vector<std::shared_ptr<const services::story::Story>> stories;
    if (names.empty()) {
        stories = StoryLibrary::All();
        // In the order of the episodes, the side story last.
        std::stable_sort(stories.begin(), stories.end(), [](const auto& a, const auto& b) {
            // As unsigned, -1 becomes the largest value, so episodes 2, -1, 1 sort as 1, 2, -1.
            // Stories of the same episode keep the library's order.
            const unsigned ea = static_cast<unsigned>(a->episode); // -1: after every episode
            const unsigned eb = static_cast<unsigned>(b->episode);
            return ea < eb;
        });
    }
    // Does nothing when no names were given. Named stories keep the order of the command line, and
    // a name given twice is measured twice.
    for (const std::string& name : names) {
        auto story = StoryLibrary::Find(name);
        if (!story) {
            err << "kisah --stats: no story \"" << name << "\" in "
                << (contentDir / "stories").generic_string() << "\n";
            // Leaves before anything is measured, so one unknown name means no figures for the
            // others either.
            return 2;
        }
        stories.push_back(std::move(story));
    }
    std::vector<services::story::StoryStats> figures;
    // Each story starts from the same seed, whichever other stories were named.
    for (const auto& story : stories) {
        figures.push_back(services::story::StoryStatistics::Measure(story, statsPlays, seed,
                                                                    StoryCheckSetup::IsPayment));
    }
    if (json) {
        services::story::StoryStatistics::PrintJson(figures, out);
    } else {
        services::story::StoryStatistics::PrintTable(figures, out);
    }
    return 0;
}

} // namespace app
