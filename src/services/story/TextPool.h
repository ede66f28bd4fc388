#pragma once
// Texts kept once each, for a parsed story's many repeated names.

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace services::story {

// The texts of one story, each kept once however often it appears (a speaker, a slot, a
// block name, a sprite, a variable), in a few large pieces instead of one allocation a text.
// The views it hands out live as long as the pool; a story owns its pool and is never copied.
class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    std::string_view Intern(std::string_view text);
    // Forgets which texts it holds (they stay): a read story adds no more.
    void Seal();
    std::size_t Bytes() const { return bytes; }

private:
    struct ViewHash {
        std::size_t operator()(std::string_view v) const {
            return std::hash<std::string_view>{}(v);
        }
    };
    std::vector<std::unique_ptr<char[]>> pieces;
    std::vector<std::unique_ptr<char[]>> longTexts;
    std::size_t left = 0; // free bytes at the end of the last piece
    std::size_t bytes = 0;
    std::unordered_set<std::string_view, ViewHash> known;
};

} // namespace services::story
