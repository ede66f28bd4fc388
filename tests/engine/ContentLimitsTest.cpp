// What content may ask for, checked when it loads: each refusal names the file and the limit.
#include "engine/ContentLimits.h"

#include "support/TestWorld.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// Checks that loading refuses content beyond a limit and accepts content exactly at it. Small PNG
// and WAV files are put together byte by byte, so their headers can declare sizes that the data
// does not back up. Each Limit row adds its content to a world with a valid scene; the
// parameterised test loads that world and compares the whole error. PNG stores numbers with the
// highest byte first and WAV with the lowest first, hence the two byte helpers.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// Writes the low bytes of the value, lowest first, and drops the rest: 1000 gives e8 03 00 00, or
// e8 03 when two bytes are asked for.
std::string LittleEndian(std::uint32_t v, int bytes = 4) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xff);
    }
    return out;
}

// Signature and IHDR declaring a size, then an IEND: about 60 bytes whatever it declares.
std::string PngDeclaring(std::uint32_t width, std::uint32_t height) {
    // The lengths 8 and 5 are passed because a string built from a bare literal would end at its
    // first zero byte. 13 is the size of the IHDR data: 4 for the width, 4 for the height and 5
    // for the rest.
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + "IHDR" + BigEndian(width) +
           BigEndian(height) + std::string("\x08\x06\0\0\0", 5) + BigEndian(0) + BigEndian(0) +
           "IEND" + BigEndian(0xae426082) + std::string(8, '\0');
}

// 8-bit mono PCM at 1000 Hz; `held` bytes of samples follow a header that declares `declared`.
std::string Wav(std::uint32_t declared, std::uint32_t held) {
    // One sample is one byte, so the byte rate equals the sample rate and 1000 bytes last one
    // second: 660000 bytes make 660 s.
    const std::string fmt = LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(1000) +
                            LittleEndian(1000) + LittleEndian(1, 2) + LittleEndian(8, 2);
    // 36 counts what follows the RIFF size besides the samples: 4 for "WAVE", 24 for the fmt chunk
    // with its header and 8 for the data header. Only the data chunk uses the declared size, which
    // lets a file claim more than it holds. 0x80 is the midpoint of unsigned 8-bit samples.
    return "RIFF" + LittleEndian(36 + held) + "WAVE" + "fmt " + LittleEndian(16) + fmt + "data" +
           LittleEndian(declared) + std::string(held, '\x80');
}

// The error is the complete message without the temporary folder's name in front. The name also
// becomes part of the test's name.
struct Limit {
    const char* name;
    std::function<void(TestWorld&)> add;
    const char* error;
};

// GoogleTest finds this through the argument's namespace and prints the name in reports; without
// it a row would appear as raw bytes.
void PrintTo(const Limit& limit, std::ostream* out) {
    *out << limit.name;
}

class ContentLimitsTest : public ::testing::TestWithParam<Limit> {};

TEST_P(ContentLimitsTest, ContentBeyondALimitIsRefusedNamingFileAndLimit) {
    QuietLog quiet;
    TestWorld world;
    // A valid scene, so that the added content is the only reason left for a refusal.
    world.Scene("first", R"({"objects": [{"name": "A"}]})");
    GetParam().add(world);
    std::string error;
    EXPECT_FALSE(world.Load(error));
    // Errors name files from the content folder on: here a temporary one.
    const std::string prefix = world.Dir().filename().string() + "/";
    // The whole text is compared, so a change to a message's wording or to a limit it quotes has
    // to be made in the table too.
    EXPECT_EQ(error, prefix + GetParam().error);
}

// The lambda at the end turns row names into test names. GoogleTest accepts only unique names of
// letters, digits and underscores there, so a new row needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLimitsTest,
    ::testing::Values(
        Limit{"AHugeImageInASmallFile",
              [](TestWorld& w) { w.File("sprites/huge.png", PngDeclaring(40000, 40000)); },
              "sprites/huge.png: declares 40000x40000 pixels; an image may have at most "
              "4096x4096"},
        Limit{"AnImageWithNoPixels",
              [](TestWorld& w) { w.File("sprites/flat.png", PngDeclaring(64, 0)); },
              "sprites/flat.png: declares 64x0 pixels; an image may have at most 4096x4096"},
        Limit{"AnEmptyImage", [](TestWorld& w) { w.File("sprites/empty.png", ""); },
              "sprites/empty.png: is not a PNG image: only 0 bytes"},
        Limit{"AnImageThatIsNot",
              [](TestWorld& w) { w.File("sprites/text.png", std::string(100, 'x')); },
              "sprites/text.png: is not a PNG image (no PNG signature and header)"},
        Limit{"AnEmptySound", [](TestWorld& w) { w.File("sounds/sfx/empty.wav", ""); },
              "sounds/sfx/empty.wav: is not a WAV sound (no RIFF WAVE header)"},
        Limit{"ASoundCutShort", [](TestWorld& w) { w.File("sounds/sfx/cut.wav", Wav(5000, 100)); },
              "sounds/sfx/cut.wav: is cut short: it declares 5000 bytes of sound and holds 100"},
        Limit{"ASoundTooLong",
              [](TestWorld& w) { w.File("sounds/music/long.wav", Wav(660000, 660000)); },
              "sounds/music/long.wav: lasts 660 s; a sound may last at most 600 s"},
        Limit{"MalformedSpriteBorders",
              [](TestWorld& w) {
                  // The sprite has to exist, or the load would stop at its name before looking at
                  // the borders. In the expected pointer, ~1 is how JSON Pointer writes a '/'
                  // inside a key.
                  w.File("sprites/ui/panel.png", PngDeclaring(8, 8));
                  w.File("sprites/sprites.json", R"({"ui/panel": {"border": [1, 2, 3]}})");
              },
              "sprites/sprites.json: /ui~1panel/border: expected [left, top, right, bottom], "
              "numbers from 0 to 4096"},
        Limit{"BordersOfAMissingSprite",
              [](TestWorld& w) {
                  w.File("sprites/sprites.json", R"({"ui/panle": {"border": [1, 2, 3, 4]}})");
              },
              "sprites/sprites.json: /ui~1panle: no sprite is named \"ui/panle\""},
        Limit{"SpriteBordersNotJson",
              [](TestWorld& w) { w.File("sprites/sprites.json", "{\"ui/panel\": "); },
              "sprites/sprites.json: malformed JSON at line 1, column 14: syntax error while "
              "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        Limit{"ATextTooLong",
              [](TestWorld& w) {
                  w.Scene(
                      "second",
                      R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": ")" +
                          std::string(20000, 'a') + R"("}]}]})");
              },
              "scenes/second.json: /objects/0/components/0/text: a text of 20000 bytes; a text "
              "may have at most 16384 bytes"},
        Limit{"AContentFileTooLarge",
              [](TestWorld& w) {
                  // 9 MiB of spaces between the brackets is still valid JSON, so nothing but the
                  // size can be refused.
                  w.Scene("second",
                          R"({"objects": [], "padding": [)" + std::string(9u << 20, ' ') + "]}");
              },
              "scenes/second.json: the file is larger than 8 MiB"},
        Limit{
            "AnAnimationLeavingItsAnimator",
            [](TestWorld& w) {
                w.File(
                    "animations/clips/away.json",
                    R"({"length": 1, "tracks": [{"target": "../Other", "property": "alpha", "keys": [[0, 1]]}]})");
            },
            "animations/clips/away.json: /tracks/0/target: \"../Other\" leaves the animator's "
            "object: a target is \".\" or a path of child names below it"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits are inclusive: 16384 bytes of text, an image 4096 pixels wide and 600000 bytes of
// sound at 1000 per second, which is 600 s, must all load.
TEST(ContentLimits, ContentWithinEveryLimitLoads) {
    TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": ")" +
                             std::string(16384, 'a') + R"("}]}]})");
    // This image has no pixel data at all, so the test also requires the load to be content with
    // the header.
    world.File("sprites/ui/panel.png", PngDeclaring(4096, 1));
    world.File("sprites/sprites.json", R"({"ui/panel": {"border": [1, 2, 3, 4]}})");
    world.File("sounds/music/full.wav", Wav(600000, 600000));
    world.File(
        "animations/clips/fine.json",
        R"({"length": 1, "tracks": [{"target": "Panel/Heart", "property": "alpha", "keys": [[0, 1]]}]})");
    std::string error;
    EXPECT_TRUE(world.Load(error)) << error;
}

} // namespace
