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
#include <vector>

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
    // With the software renderer it then keeps each picture that frame drew scaled as a
    // scaled copy of that size (made now if that size was new) and lets go of the decoded
    // picture itself: nearly every picture is drawn scaled in a window smaller than the
    // canvas, and redrawing the still screen needs only the copies. A picture drawn at a new
    // size afterwards is decoded again.
    void KeepOnlyLastFrame();
    TextTextures& Labels() { return labels; }
    // Bytes of decoded pictures held (not counting scaled copies).
    std::size_t PictureBytes() const;

private:
    static constexpr std::uint64_t never = ~std::uint64_t{0};
    struct Loaded {
        SDL_Texture* texture = nullptr; // null once the decoded picture was let go (size kept)
        int width = 0;
        int height = 0;
        bool opaque = false;
        std::uint64_t lastUsed = 0;
        // The frame that last drew the picture itself at a size kept as no copy.
        std::uint64_t lastDirect = never;
        std::size_t Bytes() const {
            return texture ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4
                           : 0;
        }
    };
    // A size drawn for the first time in the last frame: drawn from the picture itself, and
    // made into a copy if the screen stays still.
    struct NewSize {
        engine::Sprite sprite; // a copy: the screen's own may go before the screen is still
        PixelRect dest;
        float bordersScale = 1;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int requests = 0;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };

    // The sprite's entry, decoded when it has none; its picture may have been let go.
    Loaded* SpriteTexture(const engine::Sprite& sprite);
    // The entry's own picture, decoded again if it was let go; false when that fails (the
    // entry is gone then).
    bool Pixels(const engine::Sprite& sprite, Loaded*& loaded);
    // Makes the texture of a decoded picture (and frees the picture); a null picture is
    // logged with `decodeError` and not tried again.
    Loaded* Upload(const engine::Sprite& sprite, SDL_Surface* surface,
                   const std::string& decodeError);
    // The pictures a frame draws for the first time (a new screen's) are decoded side by
    // side, on a few helper threads, before the frame draws them.
    void DecodeNewSprites(const DrawList& list);
    // Copies the sprite into `dest` as it would be drawn at that size, at the target's origin.
    void Compose(const engine::Sprite& sprite, const Loaded& loaded, const engine::Rect& dest,
                 float bordersScale);
    // The kept copy at that size; null when there is none yet (a size first asked for is
    // only kept when asked for again, or when `now`), or it would not fit its budget.
    SDL_Texture* ScaledCopy(const engine::Sprite& sprite, const Loaded& loaded,
                            const PixelRect& dest, float bordersScale, bool now = false,
                            bool* firstAsk = nullptr);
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
    std::vector<NewSize> newSizes; // of the last drawn frame
    std::uint64_t frame = 0;
    SDL_Texture* sparkle = nullptr;
};

} // namespace backend
