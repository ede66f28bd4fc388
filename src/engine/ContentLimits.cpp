/*
 * Checks image and sound files by their first bytes and chunk headers, without decoding pixels or
 * samples. Both readers first ask RegularSize for the file's size, then compare what the header
 * declares with that size and with ContentLimits. A refusal returns false with a reason that does
 * not name the file, so the caller has to add it.
 */
#include "engine/ContentLimits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::uint32_t BigEndian32(const unsigned char* p) {
    // The bytes are widened before the shift, because a plain byte becomes a signed int and a high
    // one would reach its sign bit. The most significant byte comes first: 00 00 01 00 reads as
    // 256.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

std::uint32_t LittleEndian32(const unsigned char* p) {
    // The least significant byte comes first: 44 AC 00 00 reads as 44100.
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) |
           p[0];
}

std::uint16_t LittleEndian16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool RegularSize(const fs::path& file, std::uintmax_t& size, std::string& error) {
    std::error_code ec;
    // Status follows symbolic links, so a link to a regular file passes. Folders and missing files
    // are refused here, before their size is asked.
    const auto status = fs::status(file, ec);
    if (ec || !fs::is_regular_file(status)) {
        error = "is not a regular file";
        return false;
    }
    size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot be read: " + ec.message();
        return false;
    }
    return true;
}

} // namespace

bool AssetHeaders::ReadPng(const fs::path& file, int& width, int& height, std::string& error) {
    std::uintmax_t size = 0;
    if (!RegularSize(file, size, error)) {
        return false;
    }
    // The signature and the IHDR chunk's length, type and data: what the start reads. The
    // rest (CRCs, pixels, the end) is the full decode's to check.
    constexpr std::uintmax_t smallest = 8 + 8 + 13;
    unsigned char header[24] = {};
    std::ifstream in(file, std::ios::binary);
    // The file must hold at least 29 bytes, though only 24 are read: the signature at 0, the chunk
    // length at 8, its type at 12, the width at 16 and the height at 20.
    if (size < smallest || !in.read(reinterpret_cast<char*>(header), sizeof header)) {
        error = "is not a PNG image: only " + std::to_string(size) + " bytes";
        return false;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header) || BigEndian32(header + 8) != 13 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        error = "is not a PNG image (no PNG signature and header)";
        return false;
    }
    const std::uint32_t w = BigEndian32(header + 16);
    const std::uint32_t h = BigEndian32(header + 20);
    const auto side = static_cast<std::uint32_t>(ContentLimits::maxImageSide);
    // The sides are compared while still unsigned. A declared width of 0xFFFFFFFF is refused here
    // instead of turning into a negative int below, and width and height are written only once
    // both have passed.
    if (w == 0 || h == 0 || w > side || h > side) {
        error = "declares " + std::to_string(w) + "x" + std::to_string(h) +
                " pixels; an image may have at most " + std::to_string(side) + "x" +
                std::to_string(side);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Walks the chunks until the first "data" chunk, which decides the answer. The "fmt " chunk has to
// come earlier, since its byte rate turns the data length into seconds; chunks with other names
// are skipped.
bool AssetHeaders::ReadWav(const fs::path& file, double& seconds, std::string& error) {
    std::uintmax_t size = 0;
    if (!RegularSize(file, size, error)) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12] = {};
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "is not a WAV sound (no RIFF WAVE header)";
        return false;
    }
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    std::uintmax_t at = 12;
    // Here at is the offset of a chunk's 8-byte header, starting just after the 12-byte RIFF
    // header. The loop ends when no whole header fits in the file.
    while (at + 8 <= size) {
        unsigned char chunk[8];
        // Each round seeks from the start of the file, so it does not matter how much of the
        // previous chunk was read.
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) {
            break;
        }
        const std::uint32_t length = LittleEndian32(chunk + 4);
        const std::string_view id(reinterpret_cast<const char*>(chunk), 4);
        if (id == "fmt ") {
            unsigned char fmt[16] = {};
            if (length < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) {
                error = "is not a WAV sound (its format is cut short)";
                return false;
            }
            const unsigned format = LittleEndian16(fmt);
            const unsigned channels = LittleEndian16(fmt + 2);
            const std::uint32_t rate = LittleEndian32(fmt + 4);
            byteRate = LittleEndian32(fmt + 8);
            const unsigned blockAlign = LittleEndian16(fmt + 12);
            const unsigned bits = LittleEndian16(fmt + 14);
            const bool known = format == 1 || format == 3 || format == 0xfffe;
            // The derived fields must agree with the basic ones: 2 channels of 16 bits give a
            // block of 4 bytes, and at 44100 Hz a byte rate of 176400. Passing this test also
            // means byteRate is not zero when the length is divided by it.
            if (!known || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
                blockAlign != channels * bits / 8 || byteRate != rate * blockAlign) {
                error = "is not a WAV sound this game plays (format " + std::to_string(format) +
                        ", " + std::to_string(channels) + " channels, " + std::to_string(rate) +
                        " Hz, " + std::to_string(bits) + " bits)";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "is not a WAV sound (its samples come before their format)";
                return false;
            }
            // The sum is made in the wide type of at, so a huge declared length cannot wrap around
            // and seem to fit.
            if (at + 8 + length > size) {
                error = "is cut short: it declares " + std::to_string(length) +
                        " bytes of sound and holds " + std::to_string(size - at - 8);
                return false;
            }
            // With a byte rate of 176400, 1764000 bytes of data last 10 seconds.
            seconds = static_cast<double>(length) / byteRate;
            if (seconds > ContentLimits::maxSoundSeconds) {
                error = "lasts " + std::to_string(static_cast<long long>(seconds)) +
                        " s; a sound may last at most " +
                        std::to_string(static_cast<int>(ContentLimits::maxSoundSeconds)) + " s";
                return false;
            }
            return true;
        }
        // Chunks start at even offsets, so an odd length is followed by one padding byte: a chunk
        // at 12 with length 5 puts the next at 12 + 8 + 5 + 1 = 26.
        at += 8 + std::uintmax_t{length} + (length & 1);
    }
    error = "is not a WAV sound (it holds no samples)";
    return false;
}

} // namespace engine
