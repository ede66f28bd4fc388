#pragma once
// Which lines of a story the player has read, kept in the plain store under
// "readLines_" + story name, compactly: eight hex digits per line, the hash of the line's
// id. A line with an id stays read whatever becomes of its words. A line without one is
// marked by the hash of its block and Indonesian text, so editing it forgets only it; such a
// mark, made before the line had an id, still counts while the text is unchanged.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace game {

class StoryReadLines {
public:
    static std::string KeyFor(std::string_view story) { return "readLines_" + std::string(story); }
    static std::uint32_t Hash(std::string_view block, std::string_view text);
    static std::uint32_t IdHash(std::string_view lineId);

    // Reads the story's record; a damaged record (not whole groups of hex digits) keeps
    // what it can read.
    void Load(std::string_view story);
    // `lineId` may be empty (a line not tagged).
    bool IsRead(std::string_view block, std::string_view text, std::string_view lineId) const;
    // Marks the line read; writes the record (the store saves it with the next save).
    void MarkRead(std::string_view block, std::string_view text, std::string_view lineId);
    std::size_t Count() const { return hashes.size(); }

private:
    std::string key;
    std::string record;
    std::unordered_set<std::uint32_t> hashes;
};

} // namespace game
