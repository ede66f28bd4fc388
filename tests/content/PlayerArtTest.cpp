// The player figure's part sprites keep the art contract the figure template relies on:
// each choice is exactly its layer's rectangle (the template stretches it to that rectangle,
// so a different size would distort it), and no haircut, cap or band covers the eyes.
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

#ifndef KISAH_CONTENT_DIR
#define KISAH_CONTENT_DIR "content"
#endif

namespace {

namespace fs = std::filesystem;

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<png_byte> pixels;
    std::string error;

    int Alpha(int x, int y) const { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

Rgba Read(const fs::path& file) {
    Rgba out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        out.error = image.message;
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        out.error = image.message;
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

std::vector<fs::path> Choices(const std::string& part) {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(KISAH_CONTENT_DIR) / "sprites" / "Textures" / part)) {
        if (entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    return files;
}

struct Layer {
    const char* slot;
    int x, y, width, height; // the layer's rectangle on the 300x460 figure canvas
};

// The face's eyes, both of them and in every expression, on the figure canvas.
constexpr int kEyesLeft = 110, kEyesRight = 190, kEyesTop = 148, kEyesBottom = 176;

TEST(PlayerArt, EveryChoiceFillsItsLayerAndNoHairCoversTheEyes) {
    const Layer layers[] = {
        {"Hair", 60, 30, 180, 270}, {"Outfit", 30, 236, 240, 224}, {"Jacket", 20, 230, 260, 230}};
    const char* styles[] = {"", "Jersey", "Home", "School"};
    for (const Layer& layer : layers) {
        for (const char* style : styles) {
            const std::string part = std::string("You") + layer.slot + style;
            const auto files = Choices(part);
            EXPECT_GE(files.size(), 2u)
                << part << " offers the free choice and at least one to buy";
            for (const fs::path& file : files) {
                const Rgba image = Read(file);
                ASSERT_EQ(image.error, "") << file;
                EXPECT_EQ(image.width, layer.width) << file;
                EXPECT_EQ(image.height, layer.height) << file;
                if (std::string(layer.slot) != "Hair" || image.width != layer.width ||
                    image.height != layer.height) {
                    continue;
                }
                int covered = 0;
                for (int y = kEyesTop; y <= kEyesBottom; ++y) {
                    for (int x = kEyesLeft; x <= kEyesRight; ++x) {
                        covered += image.Alpha(x - layer.x, y - layer.y) > 0 ? 1 : 0;
                    }
                }
                EXPECT_EQ(covered, 0) << file << " covers the eyes";
            }
        }
    }
}

} // namespace
