/*
 * Paints a DrawList through an SDL_Renderer and keeps the textures between frames. Draw decodes
 * unseen sprites, paints the items in list order inside the canvas, then advances `frame` and
 * drops what has gone stale. `sprites` holds the pictures at their own size and, for the software
 * renderer, `scaled` holds copies at the size drawn; both are stamped with the frame that last
 * used them. KeepOnlyLastFrame is for between draws: it trims both to the frame last drawn.
 */
#include "backend/sdl/Painter.h"

#include "backend/sdl/DecodedAhead.h"
#include "backend/sdl/NineSlice.h"
#include "backend/sdl/PngFile.h"
#include "backend/sdl/Sparkles.h"
#include "backend/sdl/TextLayout.h"
#include "engine/Log.h"
#include "engine/ui/Layout.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace backend {
namespace {

// Clamped first, since a value out of range would not fit the Uint8; 0.5 gives 127.5, which rounds
// to 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

SDL_Rect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.width, r.height};
}

SDL_Rect SourceRect(const engine::Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

// True lets DrawSprite turn blending off, so it takes full alpha in each pixel. A palette, or
// alpha in pixels that are not four bytes, counts as not opaque, which costs only speed.
bool IsOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (!format->Amask) {
        return !format->palette; // paletted images may carry a transparent entry
    }
    if (format->BytesPerPixel != 4) {
        return false;
    }
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & format->Amask) != format->Amask) {
                return false;
            }
        }
    }
    return true;
}

void Tint(SDL_Texture* texture, const engine::Color& color) {
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

constexpr int sparkleSize = 32;

// A four-pointed star with a soft glow, white, in its alpha channel.
SDL_Surface* MakeSparkle() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, sparkleSize, sparkleSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    for (int y = 0; y < sparkleSize; ++y) {
        auto* row = reinterpret_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < sparkleSize; ++x) {
            const float u = std::abs((x + 0.5f) / sparkleSize * 2 - 1);
            const float v = std::abs((y + 0.5f) / sparkleSize * 2 - 1);
            // u and v are distances from the centre, 0 to 1. On an axis (u 0, v 0.25) the star is
            // 1 - 0.5 = 0.5; on the diagonal (both 0.25) it is already 0, which draws the points
            // along the axes.
            const float star = std::clamp(1 - (std::sqrt(u) + std::sqrt(v)), 0.0f, 1.0f);
            const float glow = 0.45f * std::exp(-(u * u + v * v) * 9);
            const float a = std::clamp(std::pow(star, 0.8f) * 1.6f + glow, 0.0f, 1.0f);
            row[x * 4 + 0] = 255;
            row[x * 4 + 1] = 255;
            row[x * 4 + 2] = 255;
            row[x * 4 + 3] = Channel(a);
        }
    }
    return surface;
}

} // namespace

Painter::Painter(SDL_Renderer* renderer, FontLibrary& fonts, bool software)
    : renderer(renderer), software(software), labels(fonts) {}

Painter::~Painter() {
    DropTextures();
}

// Has to run while the renderer still lives, as SDL's textures belong to it. Entries may have no
// texture: a sprite whose pixels were let go, or a size only counted so far. Clearing `failed`
// gives files that did not load another try.
void Painter::DropTextures() {
    for (auto& [file, loaded] : sprites) {
        if (loaded.texture) {
            SDL_DestroyTexture(loaded.texture);
        }
    }
    sprites.clear();
    newSizes.clear();
    for (auto& [key, copy] : scaled) {
        if (copy.texture) {
            SDL_DestroyTexture(copy.texture);
        }
    }
    scaled.clear();
    scaledBytes = 0;
    failed.clear();
    labels.Clear();
    if (sparkle) {
        SDL_DestroyTexture(sparkle);
        sparkle = nullptr;
    }
}

// The entry may have a null texture when KeepOnlyLastFrame let its pixels go; its size and opacity
// still hold, and Pixels brings the texture back. Null means the file failed, which is remembered
// so that it is not decoded and logged again each frame.
Painter::Loaded* Painter::SpriteTexture(const engine::Sprite& sprite) {
    const std::string key = sprite.file.string();
    if (auto it = sprites.find(key); it != sprites.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    if (failed.count(key)) {
        return nullptr;
    }
    std::string error;
    SDL_Surface* surface = TakeDecodedAhead(key);
    return Upload(sprite, surface ? surface : LoadPng(key, error), error);
}

// Takes over `surface` and frees it on both paths; null stands for a failed decode, with the
// reason in `decodeError`. A failure also erases the file's entry, so a Loaded pointer to it must
// not be used afterwards.
Painter::Loaded* Painter::Upload(const engine::Sprite& sprite, SDL_Surface* surface,
                                 const std::string& decodeError) {
    const std::string key = sprite.file.string();
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (!texture) {
        engine::Log::Error("Cannot load sprite " + sprite.name + ": " +
                           (surface ? SDL_GetError() : decodeError));
        SDL_FreeSurface(surface);
        failed.insert(key);
        sprites.erase(key);
        return nullptr;
    }
    Loaded loaded{texture, surface->w, surface->h, IsOpaque(surface), frame, never};
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Loaded& entry = sprites[key];
    if (entry.texture) {
        SDL_DestroyTexture(entry.texture);
    }
    entry = loaded;
    return &entry;
}

// Decodes the file again if its texture was let go. `loaded` is replaced by Upload's result, so
// after a failure it is null rather than pointing at the erased entry.
bool Painter::Pixels(const engine::Sprite& sprite, Loaded*& loaded) {
    if (!loaded->texture) {
        std::string error;
        loaded = Upload(sprite, LoadPng(sprite.file.string(), error), error);
    }
    return loaded != nullptr;
}

void Painter::DecodeNewSprites(const DrawList& list) {
    std::vector<const engine::Sprite*> fresh;
    for (const DrawItem& item : list.Items()) {
        if (item.kind != DrawItem::Kind::Sprite || !item.sprite) {
            continue;
        }
        const std::string key = item.sprite->file.string();
        // An entry without a texture is passed over too: a scaled copy may do, and if not,
        // DrawSprite decodes it.
        if (sprites.count(key) || failed.count(key)) {
            continue;
        }
        if (SDL_Surface* surface = TakeDecodedAhead(key)) {
            Upload(*item.sprite, surface, {});
            continue;
        }
        if (std::none_of(fresh.begin(), fresh.end(),
                         [&](const engine::Sprite* s) { return s->file == item.sprite->file; })) {
            fresh.push_back(item.sprite);
        }
    }
    if (fresh.size() < 2) {
        return; // drawing decodes it
    }
    // PNG decoding only touches its own picture; the textures are made here afterwards, on
    // the renderer's thread.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    // Sized before the threads start: each writes only to the slots whose index it drew from
    // `next`, so the results need no lock.
    std::vector<Decoded> decoded(fresh.size());
    std::atomic<std::size_t> next = 0;
    const auto decode = [&] {
        for (std::size_t i = next++; i < fresh.size(); i = next++) {
            decoded[i].surface = LoadPng(fresh[i]->file.string(), decoded[i].error);
        }
    };
    constexpr std::size_t maxHelpers = 3;
    std::vector<std::thread> helpers;
    // This thread decodes as well: two pictures take one helper, six take three, so at most four
    // are decoded at a time.
    for (std::size_t i = 1; i < fresh.size() && helpers.size() < maxHelpers; ++i) {
        helpers.emplace_back(decode);
    }
    decode();
    // The helpers use this function's locals by reference, and their results are complete only
    // once they are joined.
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        Upload(*fresh[i], decoded[i].surface, decoded[i].error);
    }
}

SDL_Texture* Painter::SparkleTexture() {
    if (!sparkle) {
        if (SDL_Surface* surface = MakeSparkle()) {
            sparkle = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
            if (sparkle) {
                SDL_SetTextureBlendMode(sparkle, SDL_BLENDMODE_ADD);
                SDL_SetTextureScaleMode(sparkle, SDL_ScaleModeLinear);
            }
        }
    }
    return sparkle;
}

void Painter::Draw(const DrawList& list, const Viewport& viewport) {
    DecodeNewSprites(list);
    // DrawSprite fills this with the sizes first asked for in this frame; KeepOnlyLastFrame reads
    // it afterwards, so older frames' sizes must be gone.
    newSizes.clear();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    const SDL_Rect canvas = ToSdl(Snap(viewport.ToOutput(engine::Layout::Canvas())));
    SDL_RenderSetClipRect(renderer, &canvas);
    for (const DrawItem& item : list.Items()) {
        switch (item.kind) {
        case DrawItem::Kind::Fill:
            DrawFill(item, viewport);
            break;
        case DrawItem::Kind::Sprite:
            DrawSprite(item, viewport);
            break;
        case DrawItem::Kind::Label:
            DrawLabel(item, viewport);
            break;
        case DrawItem::Kind::Sparkles:
            DrawSparkles(item, viewport);
            break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    labels.EndFrame();
    // Counted before the stale checks: what was just drawn now has lastUsed == frame - 1, the
    // value DropStaleSprites and KeepOnlyLastFrame go by.
    ++frame;
    DropStaleScaled();
    DropStaleSprites();
}

void Painter::DrawFill(const DrawItem& item, const Viewport& viewport) {
    const SDL_Rect rect = ToSdl(Snap(viewport.ToOutput(item.rect)));
    SDL_SetRenderDrawBlendMode(renderer,
                               item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, Channel(item.color.r), Channel(item.color.g),
                           Channel(item.color.b), Channel(item.color.a));
    SDL_RenderFillRect(renderer, &rect);
}

// Draws with whatever target, tint and blend mode the caller has set, so the same code serves the
// screen and the scaled copies. `dest` is in the target's pixels.
void Painter::Compose(const engine::Sprite& sprite, const Loaded& loaded, const engine::Rect& dest,
                      float bordersScale) {
    if (!sprite.IsSliced()) {
        const SDL_Rect target = ToSdl(Snap(dest));
        SDL_RenderCopy(renderer, loaded.texture, nullptr, &target);
        return;
    }
    const SliceBorders borders{sprite.borderLeft, sprite.borderTop, sprite.borderRight,
                               sprite.borderBottom};
    const SlicePieces pieces =
        NineSlice(static_cast<float>(loaded.width), static_cast<float>(loaded.height), borders,
                  dest, bordersScale);
    for (int i = 0; i < pieces.count; ++i) {
        const SDL_Rect source = SourceRect(pieces.pieces[i].source);
        const SDL_Rect target = ToSdl(Snap(pieces.pieces[i].target));
        SDL_RenderCopy(renderer, loaded.texture, &source, &target);
    }
}

// Returns the sprite ready drawn at `dest`'s size, or null when the caller has to draw the
// original: the size is empty or too large, it was not asked for often enough (`firstAsk` is then
// set), the original's pixels are gone or no texture can be made. `now` makes the copy at the
// first request.
SDL_Texture* Painter::ScaledCopy(const engine::Sprite& sprite, const Loaded& loaded,
                                 const PixelRect& dest, float bordersScale, bool now,
                                 bool* firstAsk) {
    // A few screens' worth: what one screen draws, and the one before it while they cross.
    constexpr std::size_t budget = 6u << 20;
    const std::size_t bytes =
        static_cast<std::size_t>(dest.width) * static_cast<std::size_t>(dest.height) * 4;
    // One copy may take a quarter of the budget, 1,572,864 bytes: 600x600 needs 1,440,000 and is
    // kept, a full 720x1280 needs 3,686,400 and is not.
    if (dest.width <= 0 || dest.height <= 0 || dest.width > 4096 || dest.height > 4096 ||
        bytes > budget / 4) {
        return nullptr;
    }
    std::string key = sprite.file.string();
    key += '@';
    key += std::to_string(dest.width);
    key += 'x';
    key += std::to_string(dest.height);
    // The border scale changes how a sliced sprite looks at the same size, so it is part of the
    // key; an unsliced one ignores it.
    if (sprite.IsSliced()) {
        key += '/';
        key += std::to_string(bordersScale);
    }
    Scaled& copy = scaled[key];
    if (copy.texture) {
        copy.lastUsed = frame;
        return copy.texture;
    }
    // Only a size asked for in two frames in a row is kept: a scale or slide animation asks
    // for a new size most frames, and keeping each size it passes twice would fill memory
    // with sizes never drawn again.
    if (copy.requests > 0 && copy.lastUsed + 1 < frame) {
        copy.requests = 0;
    }
    copy.lastUsed = frame;
    if (++copy.requests < 2 && !now) {
        if (firstAsk) {
            *firstAsk = true;
        }
        return nullptr;
    }
    if (!loaded.texture) {
        return nullptr; // the caller decodes it again and draws it itself this once
    }
    // Makes room by dropping the least recently used copies. Entries without a texture hold no
    // bytes and are skipped; `copy` is still one of them, so it cannot be erased here while it is
    // in use.
    while (scaledBytes + bytes > budget && !scaled.empty()) {
        auto oldest = scaled.end();
        for (auto it = scaled.begin(); it != scaled.end(); ++it) {
            if (it->second.texture &&
                (oldest == scaled.end() || it->second.lastUsed < oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        if (oldest == scaled.end()) {
            break;
        }
        SDL_DestroyTexture(oldest->second.texture);
        scaledBytes -= oldest->second.bytes;
        scaled.erase(oldest);
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, dest.width, dest.height);
    if (!texture) {
        return nullptr;
    }
    // A copy can be made in the middle of Draw, so the target and the clip are noted and put back;
    // otherwise the rest of the frame would land in the copy or outside the canvas.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_SetRenderTarget(renderer, texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    // Copied, not blended: the pieces keep their own alpha.
    SDL_SetTextureBlendMode(loaded.texture, SDL_BLENDMODE_NONE);
    // The original may still carry the tint of its last draw. The copy is kept untinted, as
    // DrawSprite tints it each time; a tint baked in would be applied twice.
    SDL_SetTextureColorMod(loaded.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(loaded.texture, 255);
    Compose(sprite, loaded,
            engine::Rect{0, 0, static_cast<float>(dest.width), static_cast<float>(dest.height)},
            bordersScale);
    SDL_SetTextureBlendMode(loaded.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, previous);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    copy.texture = texture;
    copy.bytes = bytes;
    scaledBytes += bytes;
    return texture;
}

// Keeps `scaledBytes` in step, counting only entries with a texture, since their bytes were added
// when it was made.
template <class Pick> void Painter::DropScaledWhere(Pick pick) {
    for (auto it = scaled.begin(); it != scaled.end();) {
        if (!pick(it->second)) {
            ++it;
            continue;
        }
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
            scaledBytes -= it->second.bytes;
        }
        it = scaled.erase(it);
    }
}

template <class Pick> void Painter::DropSpritesWhere(Pick pick) {
    for (auto it = sprites.begin(); it != sprites.end();) {
        if (!pick(it->second)) {
            ++it;
            continue;
        }
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
        }
        it = sprites.erase(it);
    }
}

void Painter::DropStaleScaled() {
    constexpr std::uint64_t staleAfterFrames = 60;
    // Ages count drawn frames, not time: a copy last used in frame 100 goes when `frame` reaches
    // 161.
    DropScaledWhere([this](const Scaled& s) { return frame - s.lastUsed > staleAfterFrames; });
}

// Lets go of what the last frame did not use. For the software renderer, sizes first seen in that
// frame are also turned into copies now, and originals not needed beside their copies give up
// their pixels.
void Painter::KeepOnlyLastFrame() {
    if (frame == 0) {
        return;
    }
    const std::uint64_t last = frame - 1;
    DropScaledWhere([last](const Scaled& s) { return s.lastUsed != last; });
    DropSpritesWhere([last](const Loaded& l) { return l.lastUsed != last; });
    if (!software) {
        return;
    }
    for (const NewSize& size : newSizes) {
        auto it = sprites.find(size.sprite.file.string());
        // The last frame's ask was the first; `now` spares waiting for a second, which an
        // unchanged screen would not bring.
        if (it == sprites.end() || !it->second.texture ||
            !ScaledCopy(size.sprite, it->second, size.dest, size.bordersScale, true)) {
            if (it != sprites.end()) {
                it->second.lastDirect = last; // no copy of it: the picture stays
            }
        }
    }
    newSizes.clear();
    // Only the texture goes; the entry keeps the size and opacity that drawing from a copy needs.
    for (auto& [file, loaded] : sprites) {
        if (loaded.texture && loaded.lastDirect != last) {
            SDL_DestroyTexture(loaded.texture);
            loaded.texture = nullptr;
        }
    }
}

std::size_t Painter::PictureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [file, loaded] : sprites) {
        bytes += loaded.Bytes();
    }
    return bytes;
}

void Painter::DropStaleSprites() {
    // A screen that browses many pictures (the wardrobe's choices) would otherwise keep every
    // one it ever showed; a sprite not drawn for a while is loaded again when it comes back.
    // Quick play (a story read on tap after tap) shows many pictures in a few seconds, so
    // beyond a budget the least recently drawn go first, whatever their age.
    constexpr std::uint64_t staleAfterFrames = 120;
    constexpr std::size_t budget = 6u << 20;
    DropSpritesWhere([this](const Loaded& l) { return frame - l.lastUsed > staleAfterFrames; });
    std::size_t bytes = PictureBytes();
    while (bytes > budget) {
        auto oldest = sprites.end();
        for (auto it = sprites.begin(); it != sprites.end(); ++it) {
            // Spares what the frame just finished drew (lastUsed == frame - 1); otherwise a screen
            // over the budget would lose its own pictures and decode them again each frame.
            if (it->second.texture && it->second.lastUsed + 1 < frame &&
                (oldest == sprites.end() || it->second.lastUsed < oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        if (oldest == sprites.end()) {
            break; // everything left is on screen
        }
        bytes -= oldest->second.Bytes();
        if (oldest->second.texture) {
            SDL_DestroyTexture(oldest->second.texture);
        }
        sprites.erase(oldest);
    }
}

void Painter::DrawSprite(const DrawItem& item, const Viewport& viewport) {
    Loaded* loaded = SpriteTexture(*item.sprite);
    if (!loaded) {
        return;
    }
    engine::Rect target = viewport.ToOutput(item.rect);
    if (item.preserveAspect && !item.sprite->IsSliced() && loaded->width > 0 &&
        loaded->height > 0) {
        // A 200x100 picture in a 300x300 target fits at min(1.5, 3) = 1.5: drawn 300x150, 75
        // pixels down.
        const float fit = std::min(target.width / loaded->width, target.height / loaded->height);
        const float w = loaded->width * fit;
        const float h = loaded->height * fit;
        target = {target.x + (target.width - w) / 2, target.y + (target.height - h) / 2, w, h};
    }
    const PixelRect dest = Snap(target);
    // At its own size the original does as well as a copy, so none is made.
    const bool plainCopy =
        !item.sprite->IsSliced() && dest.width == loaded->width && dest.height == loaded->height;
    bool firstAsk = false;
    if (software && !plainCopy) {
        if (SDL_Texture* copy =
                ScaledCopy(*item.sprite, *loaded, dest, viewport.scale, false, &firstAsk)) {
            Tint(copy, item.color);
            SDL_SetTextureBlendMode(copy, loaded->opaque && item.color.a >= 1
                                              ? SDL_BLENDMODE_NONE
                                              : SDL_BLENDMODE_BLEND);
            const SDL_Rect rect = ToSdl(dest);
            SDL_RenderCopy(renderer, copy, nullptr, &rect);
            return;
        }
    }
    if (!Pixels(*item.sprite, loaded)) {
        return;
    }
    // A size new in this frame is noted instead of stamping lastDirect, so that KeepOnlyLastFrame
    // can make its copy and let the original go. Any other direct draw marks the original as
    // needed.
    if (firstAsk) {
        newSizes.push_back({*item.sprite, dest, viewport.scale});
    } else {
        loaded->lastDirect = frame;
    }
    Tint(loaded->texture, item.color);
    // An opaque picture drawn opaque needs no blending (much faster in software).
    SDL_SetTextureBlendMode(loaded->texture, loaded->opaque && item.color.a >= 1
                                                 ? SDL_BLENDMODE_NONE
                                                 : SDL_BLENDMODE_BLEND);
    Compose(*item.sprite, *loaded, target, viewport.scale);
    SDL_SetTextureBlendMode(loaded->texture, SDL_BLENDMODE_BLEND);
}

void Painter::DrawLabel(const DrawItem& item, const Viewport& viewport) {
    // Laid out at the unscaled size in output pixels, then drawn with the object's scale.
    const float unscaledWidth = item.rect.width / item.scale.x * viewport.scale;
    // Dividing by the object's scale keeps the layout the same while it grows: height 30 at scale
    // 0.25 and 60 at scale 0.5 both give 120 canvas units.
    const float unscaledHeight = item.rect.height / item.scale.y * viewport.scale;
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(item.fontSize * viewport.scale)));
    // 0 stands for no wrapping, so a wrapped label's width is kept at 1 or more.
    const int wrapWidth = item.wrap ? std::max(1, static_cast<int>(std::floor(unscaledWidth))) : 0;
    const RenderedText* rendered =
        labels.Get(renderer, *item.text, pixelSize, item.bold, wrapWidth);
    if (!rendered || rendered->lines.empty()) {
        return;
    }
    const engine::Rect box{0, 0, unscaledWidth, unscaledHeight};
    const float blockHeight =
        static_cast<float>(rendered->lineSkip) * static_cast<float>(rendered->lines.size());
    const float top = BlockTop(item.alignment, box, blockHeight);
    const engine::Vec2 origin = viewport.ToOutput(engine::Vec2{item.rect.x, item.rect.y});
    for (std::size_t i = 0; i < rendered->lines.size(); ++i) {
        const RenderedLine& line = rendered->lines[i];
        // A line without a texture still takes up its place, as each y comes from the line's
        // index.
        if (!line.texture) {
            continue;
        }
        const float left = LineLeft(item.alignment, box, static_cast<float>(line.width));
        const float y = top + static_cast<float>(rendered->lineSkip) * static_cast<float>(i);
        // Offsets in the unscaled box shrink or grow with the object: a `left` of 500 at scale 0.5
        // lands 250 pixels right of the origin.
        const engine::Rect target{origin.x + left * item.scale.x, origin.y + y * item.scale.y,
                                  line.width * item.scale.x, line.height * item.scale.y};
        Tint(line.texture, item.color);
        const SDL_Rect dest = ToSdl(Snap(target));
        SDL_RenderCopy(renderer, line.texture, nullptr, &dest);
    }
}

void Painter::DrawSparkles(const DrawItem& item, const Viewport& viewport) {
    SDL_Texture* texture = SparkleTexture();
    if (!texture) {
        return;
    }
    // The tint is shared by the item's sparkles, while alpha is set for each: 0.5 in an item at
    // 0.8 gives 0.4, or 102 of 255.
    SDL_SetTextureColorMod(texture, Channel(item.color.r), Channel(item.color.g),
                           Channel(item.color.b));
    for (const Sparkle& s : SparklesAt(item.rect, item.seed, item.count, item.progress)) {
        if (s.size <= 0 || s.alpha <= 0) {
            continue;
        }
        SDL_SetTextureAlphaMod(texture, Channel(s.alpha * item.color.a));
        const engine::Rect target = viewport.ToOutput(
            engine::Rect{s.center.x - s.size / 2, s.center.y - s.size / 2, s.size, s.size});
        const SDL_Rect dest = ToSdl(Snap(target));
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
    }
}

} // namespace backend
