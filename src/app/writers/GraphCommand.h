#pragma once
// `kisah --graph STORY [--format dot|svg]`: the story's flowchart on standard output, in
// Graphviz's dot language or drawn as SVG (services/story/StoryGraph.h says what it shows).
// Exit 0, or 2 on bad arguments or content or when Graphviz cannot draw it.

#include <filesystem>
#include <ostream>
#include <string>

namespace app {

int RunGraph(const std::filesystem::path& contentDir, const std::string& story,
             const std::string& format, std::ostream& out, std::ostream& err);

} // namespace app
