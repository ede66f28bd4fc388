#include "services/story/TextPool.h"

#include <cstring>

namespace services::story {
namespace {

// Large enough that a story's texts take a handful of pieces, small enough that a short
// story wastes little of its last one.
constexpr std::size_t pieceBytes = 8192;

} // namespace

std::string_view TextPool::Intern(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (auto it = known.find(text); it != known.end()) {
        return *it;
    }
    char* at = nullptr;
    if (text.size() > pieceBytes / 4) {
        // A long text gets a piece of its own, so the current piece keeps its room.
        at = longTexts.emplace_back(std::make_unique<char[]>(text.size())).get();
    } else {
        if (left < text.size()) {
            pieces.push_back(std::make_unique<char[]>(pieceBytes));
            left = pieceBytes;
        }
        at = pieces.back().get() + (pieceBytes - left);
        left -= text.size();
    }
    std::memcpy(at, text.data(), text.size());
    bytes += text.size();
    const std::string_view kept(at, text.size());
    known.insert(kept);
    return kept;
}

void TextPool::Seal() {
    known = {};
}

} // namespace services::story
