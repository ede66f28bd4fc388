#pragma once
// What content may ask for, checked when it loads, each refusal naming the file and the
// limit. Generous for a phone game: the shipped content stays far below every one of them.
// docs/content.md lists them.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct ContentLimits {
    static constexpr std::size_t maxJsonFileBytes = 8u << 20; // one scene, story or template
    static constexpr std::size_t maxTextBytes = 16u << 10;    // any text in a content file
    static constexpr int maxImageSide = 4096;                 // pixels, either side
    static constexpr double maxSoundSeconds = 600;            // ten minutes of music
};

// Start-up checks read only headers and sizes; the full decode is the content tests' (and a
// checking run's) business.
class AssetHeaders {
public:
    // A PNG's signature and IHDR: the declared size, 1 to maxImageSide on each side.
    static bool ReadPng(const std::filesystem::path& file, int& width, int& height,
                        std::string& error);
    // A RIFF WAVE file's fmt and data chunks: a sane PCM format, data that the file holds,
    // and at most maxSoundSeconds of it.
    static bool ReadWav(const std::filesystem::path& file, double& seconds, std::string& error);
};

} // namespace engine
