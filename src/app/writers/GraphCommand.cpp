/*
 * Runs the graph command from start to end: loads the content, finds the story, turns it into dot
 * text and prints that or a drawing of it.
 */
#include "app/writers/GraphCommand.h"

#include "app/GameSession.h"
#include "app/writers/GraphvizLibrary.h"
#include "services/story/StoryGraph.h"
#include "services/story/StoryLibrary.h"

namespace app {

int RunGraph(const std::filesystem::path& contentDir, const std::string& story,
             const std::string& format, std::ostream& out, std::ostream& err) {
    std::string error;
    if (!GameSession::LoadContent(contentDir, error)) {
        err << "kisah: bad content: " << error << "\n";
        return 2;
    }
    const auto found = services::story::StoryLibrary::Find(story);
    if (!found) {
        err << "kisah --graph: no story \"" << story << "\" in "
            << (contentDir / "stories").string() << "\n";
        return 2;
    }
    const std::string dot = services::story::StoryDot(*found);
    // Dot text returns before Graphviz is needed, so this format works without the library
    // installed.
    if (format == "dot") {
        out << dot;
        return 0;
    }
    // The drawing is collected first, so a failed render writes nothing to the output.
    std::string drawn;
    if (!RenderGraph(dot, format.c_str(), drawn, error)) {
        err << "kisah --graph: " << error << "\n";
        return 2;
    }
    out << drawn;
    return 0;
}

} // namespace app
