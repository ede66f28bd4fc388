#pragma once
// Rendered labels, kept between frames: a label is laid out and rendered once for its text,
// pixel size, weight and wrapping width, then drawn from the cache (tinted at draw time, so a
// colour or alpha change renders nothing). Entries not drawn for a while are dropped.

#include "backend/sdl/FontLibrary.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace backend {

struct RenderedLine {
    SDL_Texture* texture = nullptr; // null for an empty line
    int width = 0;
    int height = 0;
};

struct RenderedText {
    std::vector<RenderedLine> lines;
    int lineSkip = 0;
    std::uint64_t lastUsed = 0;
};

class TextTextures {
public:
    explicit TextTextures(FontLibrary& fonts) : fonts(fonts) {}
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // `wrapWidth` in pixels, 0 for no wrapping. Null when no font can be opened.
    const RenderedText* Get(SDL_Renderer* renderer, const std::string& text, int pixelSize,
                            bool bold, int wrapWidth);
    // Called once per drawn frame: ages entries and drops the stale ones.
    void EndFrame();
    void Clear();
    std::size_t Size() const { return entries.size(); }
    std::uint64_t RenderCount() const { return renders; }

private:
    FontLibrary& fonts;
    std::unordered_map<std::string, RenderedText> entries;
    std::uint64_t frame = 0;
    std::uint64_t renders = 0;
};

} // namespace backend
