// A picture decoded before the window opened is handed to the first frame once, and what the
// frame did not take is freed; a file that does not decode is left for the frame to report.
#include "backend/sdl/DecodedAhead.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#ifndef KISAH_CONTENT_DIR
#define KISAH_CONTENT_DIR "content"
#endif

namespace {

namespace fs = std::filesystem;

TEST(DecodedAhead, APictureIsTakenOnceAndTheRestIsDropped) {
    const fs::path logo = fs::path(KISAH_CONTENT_DIR) / "sprites" / "logo" / "title.png";
    const fs::path splash = fs::path(KISAH_CONTENT_DIR) / "sprites" / "backgrounds" / "splash.png";
    const fs::path broken = fs::temp_directory_path() / "kisah-decoded-ahead-broken.png";
    std::ofstream(broken) << "not a picture";

    backend::DecodeAhead({logo, splash, broken});
    SDL_Surface* taken = backend::TakeDecodedAhead(logo.string());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->w, 600);
    EXPECT_EQ(taken->h, 260);
    SDL_FreeSurface(taken);
    EXPECT_EQ(backend::TakeDecodedAhead(logo.string()), nullptr);
    EXPECT_EQ(backend::TakeDecodedAhead(broken.string()), nullptr);

    backend::DropDecodedAhead();
    EXPECT_EQ(backend::TakeDecodedAhead(splash.string()), nullptr);
    fs::remove(broken);
}

} // namespace
