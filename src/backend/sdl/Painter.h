#pragma once
// Draws a frame's list with an SDL renderer through the letterbox: sprites (plain, kept in
// aspect, or nine-sliced), filled rectangles, labels and sparkles. Loaded sprite textures
// and rendered labels stay cached between frames. With the software renderer, a sprite drawn
// at the same size again is kept scaled (and sliced) to that size, so a redraw is a plain
// copy instead of a new filtered scale: that keeps animations over a menu cheap.

#include "backend/sdl/DrawList.h"
#include "backend/sdl/FontLibrary.h"
#include "backend/sdl/Letterbox.h"
#include "backend/sdl/TextTextures.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace backend {

class Painter {
public:
    Painter(SDL_Renderer* renderer, FontLibrary& fonts, bool software);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the target (black bars) and draws the items inside the viewport's canvas.
    void Draw(const DrawList& list, const Viewport& viewport);
    // After a lost rendering device every texture must be made again.
    void DropTextures();
    // Once the screen is still: lets go of every sprite and scaled copy the last drawn frame
    // did not use (the previous screen's pictures), so a still screen holds only its own.
    void KeepOnlyLastFrame();
    TextTextures& Labels() { return labels; }

private:
    struct Loaded {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;
        std::uint64_t lastUsed = 0;
        std::size_t Bytes() const {
            return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        }
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int requests = 0;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };

    const Loaded* SpriteTexture(const engine::Sprite& sprite);
    // Makes the texture of a decoded picture (and frees the picture); a null picture is
    // logged with `decodeError` and not tried again.
    const Loaded* Upload(const engine::Sprite& sprite, SDL_Surface* surface,
                         const std::string& decodeError);
    // The pictures a frame draws for the first time (a new screen's) are decoded side by
    // side, on a few helper threads, before the frame draws them.
    void DecodeNewSprites(const DrawList& list);
    // Copies the sprite into `dest` as it would be drawn at that size, at the target's origin.
    void Compose(const engine::Sprite& sprite, const Loaded& loaded, const engine::Rect& dest,
                 float bordersScale);
    SDL_Texture* ScaledCopy(const engine::Sprite& sprite, const Loaded& loaded,
                            const PixelRect& dest, float bordersScale);
    // Destroys and forgets the scaled copies / sprites that `pick` chooses.
    template <class Pick> void DropScaledWhere(Pick pick);
    template <class Pick> void DropSpritesWhere(Pick pick);
    void DropStaleScaled();
    void DropStaleSprites();
    SDL_Texture* SparkleTexture();
    void DrawFill(const DrawItem& item, const Viewport& viewport);
    void DrawSprite(const DrawItem& item, const Viewport& viewport);
    void DrawLabel(const DrawItem& item, const Viewport& viewport);
    void DrawSparkles(const DrawItem& item, const Viewport& viewport);

    SDL_Renderer* renderer;
    bool software;
    TextTextures labels;
    std::unordered_map<std::string, Loaded> sprites; // by file
    std::set<std::string> failed;
    std::unordered_map<std::string, Scaled> scaled; // by file, size and slicing
    std::size_t scaledBytes = 0;
    std::uint64_t frame = 0;
    SDL_Texture* sparkle = nullptr;
};

} // namespace backend
