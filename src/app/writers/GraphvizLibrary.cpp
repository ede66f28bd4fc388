/*
 * Draws a dot graph through functions looked up in libgvc at run time. The first call opens the
 * library and fills a table of function pointers, which later calls share. Each call then makes
 * its own context, reads the text into a graph, lays it out, renders it and releases everything in
 * the reverse order.
 */
#include "app/writers/GraphvizLibrary.h"

#include "engine/SharedLibrary.h"

#include <graphviz/gvc.h>

namespace app {
namespace {

// decltype takes the pointer types from Graphviz's own header, so the header is needed to compile
// but nothing here refers to the library when linking.
struct GraphvizCalls {
    decltype(&::gvContext) Context = nullptr;
    decltype(&::gvFreeContext) FreeContext = nullptr;
    decltype(&::agmemread) MemRead = nullptr;
    decltype(&::agclose) Close = nullptr;
    decltype(&::gvLayout) Layout = nullptr;
    decltype(&::gvFreeLayout) FreeLayout = nullptr;
    decltype(&::gvRenderData) RenderData = nullptr;
    decltype(&::gvFreeRenderData) FreeRenderData = nullptr;
};

// The graph reader and its end (agmemread, agclose) are libcgraph's, which libgvc depends on:
// dlsym looks there too.
struct Loaded {
    GraphvizCalls calls;
    engine::SharedLibrary library{"libgvc.so.6", "Graphviz draws the flowchart: install "
                                                 "libgraphviz-dev, or use --format dot"};
    bool ok = false;

    Loaded() {
        // The single & runs every lookup even after one has failed, while the && before them skips
        // them all when the library did not open.
        ok = library.Loaded() &&
             (library.Resolve("gvContext", calls.Context) &
              library.Resolve("gvFreeContext", calls.FreeContext) &
              library.Resolve("agmemread", calls.MemRead) &
              library.Resolve("agclose", calls.Close) & library.Resolve("gvLayout", calls.Layout) &
              library.Resolve("gvFreeLayout", calls.FreeLayout) &
              library.Resolve("gvRenderData", calls.RenderData) &
              library.Resolve("gvFreeRenderData", calls.FreeRenderData));
    }
};

} // namespace

bool RenderGraph(std::string_view dot, const char* format, std::string& out, std::string& error) {
    // A failure is kept as well: later calls give the same error without trying again.
    static const Loaded loaded; // loaded once; its plugins stay with it
    if (!loaded.ok) {
        error = loaded.library.Error();
        return false;
    }
    const GraphvizCalls& gv = loaded.calls;
    GVC_t* context = gv.Context();
    if (!context) {
        error = "Graphviz did not start";
        return false;
    }
    const std::string text(dot); // the reader wants a terminated string
    Agraph_t* graph = gv.MemRead(text.c_str());
    bool ok = false;
    if (!graph) {
        error = "Graphviz could not read the flowchart";
    } else if (gv.Layout(context, graph, "dot") != 0) {
        error = "Graphviz could not lay the flowchart out";
    } else {
        char* data = nullptr;
        unsigned int length = 0;
        if (gv.RenderData(context, graph, format, &data, &length) != 0 || !data) {
            error = std::string("Graphviz could not render ") + format;
        } else {
            // The bytes are copied by length before Graphviz's buffer is released below.
            out.assign(data, length);
            ok = true;
        }
        gv.FreeRenderData(data);
        // The layout is freed only where it was made, and before its graph is closed; the context
        // goes last.
        gv.FreeLayout(context, graph);
    }
    if (graph) {
        gv.Close(graph);
    }
    gv.FreeContext(context);
    return ok;
}

} // namespace app
