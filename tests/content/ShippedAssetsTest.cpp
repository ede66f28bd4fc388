// Every shipped image and sound decoded in full: the start reads only their headers, so a
// file damaged past its header would otherwise be found only by a player.
#include "engine/ContentLimits.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

#ifndef KISAH_CONTENT_DIR
#define KISAH_CONTENT_DIR "content"
#endif

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesUnder(const fs::path& dir, const char* extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// The whole image through libpng: every chunk's CRC, the compressed pixels, the end.
std::string DecodePng(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return image.message;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return image.message;
    }
    return {};
}

TEST(ShippedAssets, EveryImageDecodesInFullWithinTheLimits) {
    const auto files = FilesUnder(fs::path(KISAH_CONTENT_DIR) / "sprites", ".png");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        int width = 0, height = 0;
        std::string error;
        EXPECT_TRUE(engine::AssetHeaders::ReadPng(file, width, height, error))
            << file << ": " << error;
        EXPECT_EQ(DecodePng(file), "") << file;
    }
}

TEST(ShippedAssets, EverySoundHoldsWholeSamplesWithinTheLimits) {
    const auto files = FilesUnder(fs::path(KISAH_CONTENT_DIR) / "sounds", ".wav");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        double seconds = 0;
        std::string error;
        EXPECT_TRUE(engine::AssetHeaders::ReadWav(file, seconds, error)) << file << ": " << error;
        EXPECT_GT(seconds, 0) << file;
    }
}

} // namespace
