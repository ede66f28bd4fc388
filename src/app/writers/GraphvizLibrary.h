#pragma once
// Graphviz (its layout and renderers), loaded when a writer asks for a drawn flowchart
// rather than linked: linked, it and what it brings (cairo, pango, fontconfig and more)
// would be loaded and relocated at every start of the game.

#include <string>
#include <string_view>

namespace app {

// Lays out `dot` with Graphviz's dot layout and renders it in `format` ("svg"); false with
// `error` when the library cannot be loaded or the graph not drawn.
bool RenderGraph(std::string_view dot, const char* format, std::string& out, std::string& error);

} // namespace app
