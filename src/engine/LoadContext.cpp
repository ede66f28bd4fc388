/*
 * Tracks the place being read as a JSON pointer, keeps the first failure, and runs the delayed
 * reference fixups.
 */
#include "engine/LoadContext.h"

#include "engine/JsonReader.h"

namespace engine {

bool LoadContext::Fail(std::string_view why) {
    if (error.empty()) {
        error =
            file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + std::string(why);
        reason = std::string(why);
        failurePointer = pointer;
    }
    return false;
}

void LoadContext::Push(std::string_view segment) {
    pointer += '/';
    JsonReader::AppendPointerToken(pointer, segment);
}

void LoadContext::PushIndex(std::size_t index) {
    Push(std::to_string(index));
}

void LoadContext::Pop() {
    // Push escaped a '/' inside a segment as "~1", so the last slash is where the last segment
    // began.
    const auto slash = pointer.rfind('/');
    pointer.resize(slash == std::string::npos ? 0 : slash);
}

bool LoadContext::RunFixups() {
    // Moved out first, so a fixup that adds another does not disturb this loop.
    auto pending = std::move(fixups);
    fixups.clear();
    for (auto& fixup : pending) {
        if (!fixup()) {
            return false;
        }
    }
    return true;
}

} // namespace engine
