// Content files made from the input (see support/ContentInput.h) go through the loader
// exactly as the shipped content does: Resources::SetRoot, then ContentLoader::Load.
// Whatever they hold, loading must end in content or in an error that names one of the
// files; never a crash, a hang or a leak.
#include "engine/Assets.h"
#include "engine/ContentLoader.h"
#include "engine/Log.h"
#include "support/ContentInput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// KISAH_FUZZ_VERBOSE=1 prints what each input loaded to, for checking seeds.
bool Verbose() {
    static const bool verbose = std::getenv("KISAH_FUZZ_VERBOSE") != nullptr;
    return verbose;
}

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "content loader: %s\n  %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    fuzzing::FuzzContentFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::ContentFolder& folder = fuzzing::FuzzContentFolder();
    const fuzzing::ContentPresence present = fuzzing::WriteContent(folder, data, size);

    engine::Resources::SetRoot(folder.Root());
    const engine::ContentLoadResult result = engine::ContentLoader::Load(folder.Root());
    if (Verbose()) {
        std::fprintf(stderr, "%s\n", result.content ? "loaded" : result.error.c_str());
    }
    if (result.content && !result.error.empty()) {
        Broken("content came back together with an error", result.error);
    }
    if (!result.content) {
        if (result.error.empty()) {
            Broken("no content and no error", "");
        }
        if (!fuzzing::NamesContentFile(result.error, present)) {
            Broken("the error does not name a content file", result.error);
        }
        return 0;
    }
    if (result.content->scenes.size() != 1 || result.content->scenes[0].name != "fuzz") {
        Broken("the build list did not come through",
               std::to_string(result.content->scenes.size()));
    }
    if (present[1] != (result.content->FindTemplate("fuzz") != nullptr)) {
        Broken("template \"fuzz\" loaded or went missing unasked", "");
    }
    return 0;
}
