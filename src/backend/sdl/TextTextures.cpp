/*
 * Turns label text into one texture per line and keeps the results in a map that Get searches
 * before rendering. Get stamps an entry with the current frame number, and EndFrame advances that
 * number and evicts by age and by count. The textures belong to the renderer passed to Get, which
 * is not part of the key, so Clear has to come before a change of renderer.
 */
#include "backend/sdl/TextTextures.h"

#include "backend/sdl/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace backend {
namespace {

// Past this many, entries not drawn for a couple of seconds go: a story read quickly makes a
// new label for every line.
constexpr std::size_t keepAtMost = 64;
constexpr std::uint64_t staleAfterFrames = 120;

void Free(RenderedText& rendered) {
    for (RenderedLine& line : rendered.lines) {
        if (line.texture) {
            SDL_DestroyTexture(line.texture);
        }
    }
    rendered.lines.clear();
}

} // namespace

TextTextures::~TextTextures() {
    Clear();
}

const RenderedText* TextTextures::Get(SDL_Renderer* renderer, const std::string& text,
                                      int pixelSize, bool bold, int wrapWidth) {
    // For example "24r300:Hello" is regular text at 24 pixels wrapped at 300. The text comes last,
    // so a colon inside it cannot be confused with the separator.
    std::string key = std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    key += std::to_string(wrapWidth);
    key += ':';
    key += text;
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* font = fonts.Get(pixelSize, bold);
    if (!font) {
        return nullptr;
    }
    const auto measure = [font](const std::string& line) {
        int w = 0;
        int h = 0;
        return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
    };
    RenderedText rendered;
    rendered.lineSkip = TTF_FontLineSkip(font);
    rendered.lastUsed = frame;
    const SDL_Color white{255, 255, 255, 255};
    for (const TextLine& line :
         WrapText(text, static_cast<float>(wrapWidth), wrapWidth > 0, measure)) {
        RenderedLine out;
        out.height = rendered.lineSkip;
        if (!line.text.empty()) {
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.text.c_str(), white)) {
                out.texture = SDL_CreateTextureFromSurface(renderer, surface);
                out.width = surface->w;
                out.height = surface->h;
                SDL_FreeSurface(surface);
                if (out.texture) {
                    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
                }
            }
        }
        rendered.lines.push_back(out);
    }
    ++renders;
    // An unordered_map keeps element addresses when it grows, so earlier results stay valid until
    // EndFrame or Clear erases them.
    return &entries.emplace(std::move(key), std::move(rendered)).first->second;
}

void TextTextures::EndFrame() {
    ++frame;
    if (entries.size() <= keepAtMost) {
        return;
    }
    for (auto it = entries.begin(); it != entries.end();) {
        // Above 128 entries even fresh ones go, in map order, until 128 remain; the size is read
        // again at each step.
        if (frame - it->second.lastUsed > staleAfterFrames || entries.size() > keepAtMost * 2) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextTextures::Clear() {
    for (auto& [key, rendered] : entries) {
        Free(rendered);
    }
    entries.clear();
}

} // namespace backend
