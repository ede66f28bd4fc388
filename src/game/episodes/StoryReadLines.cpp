/*
 * Remembers read lines as 32-bit hashes, held twice: a set for lookup and a hex string that goes
 * to the store. Load fills both for one story and must run before MarkRead, which otherwise stores
 * nothing. IsRead consults only the set.
 */
#include "game/episodes/StoryReadLines.h"

#include "services/prefs/PlainPrefs.h"

#include <charconv>
#include <cstdio>

namespace game {

namespace {

void Mix(std::uint32_t& h, std::string_view s) {
    for (unsigned char c : s) {
        h = (h ^ c) * 16777619u; // FNV-1a
    }
}

} // namespace

std::uint32_t StoryReadLines::Hash(std::string_view block, std::string_view text) {
    std::uint32_t h = 2166136261u;
    Mix(h, block);
    // Without this separator, block "ab" with text "c" would hash like "a" with "bc".
    Mix(h, std::string_view("\x1f", 1));
    Mix(h, text);
    return h;
}

std::uint32_t StoryReadLines::IdHash(std::string_view lineId) {
    // Its own prefix keeps an id's hash apart from a block and text's.
    std::uint32_t h = 2166136261u;
    Mix(h, std::string_view("\x1eid\x1f", 4));
    Mix(h, lineId);
    return h;
}

void StoryReadLines::Load(std::string_view story) {
    key = KeyFor(story);
    record = services::PlainPrefs::GetString(key, "");
    hashes.clear();
    std::string kept;
    for (std::size_t i = 0; i + 8 <= record.size(); i += 8) {
        std::uint32_t h = 0;
        const char* begin = record.data() + i;
        auto [end, ec] = std::from_chars(begin, begin + 8, h, 16);
        // A group such as "12g45678" parses only as far as "12", so the end check drops it;
        // repeats go too.
        if (ec == std::errc() && end == begin + 8 && hashes.insert(h).second) {
            kept.append(begin, 8);
        }
    }
    record = std::move(kept);
}

bool StoryReadLines::IsRead(std::string_view block, std::string_view text,
                            std::string_view lineId) const {
    return (!lineId.empty() && hashes.contains(IdHash(lineId))) ||
           hashes.contains(Hash(block, text));
}

void StoryReadLines::MarkRead(std::string_view block, std::string_view text,
                              std::string_view lineId) {
    const std::uint32_t h = lineId.empty() ? Hash(block, text) : IdHash(lineId);
    // The insert runs first, so an unstored line still counts as read until Load clears the set.
    if (!hashes.insert(h).second || key.empty()) {
        return;
    }
    // Zero padding keeps the groups eight wide for Load's fixed steps: 0xabc becomes "00000abc".
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", h);
    record.append(digits, 8);
    services::PlainPrefs::SetString(key, record);
}

} // namespace game
