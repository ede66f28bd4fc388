/*
 * Checks that a font face moved from size to size measures and draws exactly like one opened at
 * that size. LookOf boils a font down to a Look, whose default equality compares line height,
 * width and pixels. The reference Looks come from a library cleared between sizes; a second
 * library is then asked for 18, 40 and 18 again.
 */
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Look {
    int lineSkip = 0;
    int width = 0;
    std::vector<Uint8> alpha; // the rendered label's coverage, row by row

    bool operator==(const Look&) const = default;
};

Look LookOf(TTF_Font* font) {
    Look look;
    if (!font) {
        return look;
    }
    const char* text = "Kisah Cinta: gue & lo";
    int height = 0;
    look.lineSkip = TTF_FontLineSkip(font);
    TTF_SizeUTF8(font, text, &look.width, &height);
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255})) {
        // RGBA32 fixes the byte order, so the alpha is byte 3 of a pixel on any machine.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        for (int y = 0; rgba && y < rgba->h; ++y) {
            // Rows are stepped by pitch, since a surface may pad them beyond its width.
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                look.alpha.push_back(row[x * 4 + 3]);
            }
        }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(surface);
    }
    return look;
}

// One face is shared by every size: resizing it must give what a face opened at that size
// gives, bold or emboldened alike, and going back to a size gives that size again.
TEST(FontLibraryTest, AFaceResizedToASizeMeasuresAndDrawsAsOneOpenedAtThatSize) {
    ASSERT_EQ(TTF_Init(), 0);
    const backend::FontFiles found = backend::LocateFonts(KISAH_CONTENT_DIR);
    if (found.regular.empty()) {
        TTF_Quit();
        GTEST_SKIP() << "no font on this machine";
    }
    struct Case {
        const char* name;
        backend::FontFiles files;
        bool bold;
    };
    const Case cases[] = {
        {"regular", found, false},
        {"bold face", found, true},
        {"emboldened regular", backend::FontFiles{found.regular, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend::FontLibrary opened;
        opened.SetFiles(c.files);
        const Look at40 = LookOf(opened.Get(40, c.bold));
        // Closes the face, so that 18 is opened afresh and not resized from 40.
        opened.Clear();
        const Look at18 = LookOf(opened.Get(18, c.bold));
        // A missing font gives an empty Look, and two empty ones would compare equal.
        ASSERT_FALSE(at40.alpha.empty());
        ASSERT_NE(at40.width, at18.width);

        backend::FontLibrary shared;
        shared.SetFiles(c.files);
        EXPECT_EQ(LookOf(shared.Get(18, c.bold)), at18);
        EXPECT_EQ(LookOf(shared.Get(40, c.bold)), at40);
        EXPECT_EQ(LookOf(shared.Get(18, c.bold)), at18);
        EXPECT_EQ(shared.Get(18, c.bold), shared.Get(40, c.bold)) << "one face for both sizes";
    }
    // Both libraries end with the loop's body, so their fonts are closed before SDL_ttf shuts
    // down.
    TTF_Quit();
}

} // namespace

#endif
