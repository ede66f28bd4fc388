#include "app/writers/GraphvizLibrary.h"

#include <dlfcn.h>
#include <graphviz/gvc.h>

namespace app {
namespace {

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

constexpr const char* libraryName = "libgvc.so.6";

// The graph reader and its end (agmemread, agclose) are libcgraph's, which libgvc depends on:
// dlsym looks there too.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function && error.empty()) {
        error = std::string(libraryName) + " has no " + name;
    }
    return function != nullptr;
}

struct Loaded {
    GraphvizCalls calls;
    std::string error;
    bool ok = false;

    Loaded() {
        void* library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            error = std::string(why ? why : "cannot be loaded") +
                    " (Graphviz draws the flowchart: install libgraphviz-dev, or use "
                    "--format dot)";
            return;
        }
        ok = Resolve(library, "gvContext", calls.Context, error) &
             Resolve(library, "gvFreeContext", calls.FreeContext, error) &
             Resolve(library, "agmemread", calls.MemRead, error) &
             Resolve(library, "agclose", calls.Close, error) &
             Resolve(library, "gvLayout", calls.Layout, error) &
             Resolve(library, "gvFreeLayout", calls.FreeLayout, error) &
             Resolve(library, "gvRenderData", calls.RenderData, error) &
             Resolve(library, "gvFreeRenderData", calls.FreeRenderData, error);
    }
};

} // namespace

bool RenderGraph(std::string_view dot, const char* format, std::string& out, std::string& error) {
    static const Loaded loaded; // loaded once; its plugins stay with it
    if (!loaded.ok) {
        error = loaded.error;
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
            out.assign(data, length);
            ok = true;
        }
        gv.FreeRenderData(data);
        gv.FreeLayout(context, graph);
    }
    if (graph) {
        gv.Close(graph);
    }
    gv.FreeContext(context);
    return ok;
}

} // namespace app
