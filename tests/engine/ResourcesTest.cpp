// The resource store: stable sprite order, texts by path, every path confined to its root.
#include "engine/Assets.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// A 1x1 PNG header is enough for the index: signature, IHDR length, type, width, height.
std::string TinyPng(unsigned width, unsigned height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    // The explicit length of 4 is needed: built from the bare literal, the string would end at its
    // first zero byte and be empty. The value is 13, the length of the IHDR data.
    png += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores numbers with the highest byte first, so a width of 4 becomes 0, 0, 0, 4.
    for (unsigned v : {width, height}) {
        png += static_cast<char>((v >> 24) & 0xff);
        png += static_cast<char>((v >> 16) & 0xff);
        png += static_cast<char>((v >> 8) & 0xff);
        png += static_cast<char>(v & 0xff);
    }
    // Zeros fill the place of the remaining header fields and checksum; no picture data follows.
    return png + std::string(13, '\0');
}

} // namespace

// The files are written with c before a, so creation order cannot pass for the expected one.
// "hairdo" begins with "hair" but is another folder, so matching has to stop at a whole path
// segment, while "sub" is searched too.
TEST(Resources, AllSpritesUnderAFolderComeInAStableOrder) {
    TestWorld world;
    for (const char* name : {"Textures/hair/c", "Textures/hair/a", "Textures/hair/sub/b",
                             "Textures/hairdo/x", "Textures/top/a"}) {
        world.File(std::string("sprites/") + name + ".png", TinyPng(4, 2));
    }
    engine::Resources::SetRoot(world.Dir());
    std::vector<std::string> names;
    for (const engine::Sprite* sprite : engine::Resources::LoadAllSprites("Textures/hair")) {
        names.push_back(sprite->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Textures/hair/a", "Textures/hair/c",
                                               "Textures/hair/sub/b"}));
    EXPECT_EQ(engine::Resources::FindSprite("Textures/top/a")->width, 4);
}

TEST(Resources, TextsAreReadByPathAndNoPathLeavesTheRoot) {
    QuietLog quiet;
    TestWorld world;
    world.File("texts/ClueAnswers/scene1.txt", "Jawabannya: kopi");
    // This file exists exactly where "../secret" leads from the texts folder once ".txt" is added,
    // so a refusal below cannot be mistaken for a missing file.
    world.File("secret.txt", "outside the texts folder");
    world.File("streaming/localizedText_id.json", "{}");
    engine::Resources::SetRoot(world.Dir());
    EXPECT_EQ(engine::Resources::LoadText("ClueAnswers/scene1").value_or(""), "Jawabannya: kopi");
    EXPECT_FALSE(engine::Resources::LoadText("ClueAnswers/scene2"));
    for (const char* bad :
         {"../secret", "ClueAnswers/../../secret", "/etc/passwd", "..\\secret", ""}) {
        EXPECT_FALSE(engine::Resources::LoadText(bad)) << bad;
    }
    EXPECT_EQ(engine::StreamingAssets::ReadText("localizedText_id.json").value_or(""), "{}");
    // Streaming names carry their extension, so this too points at the existing secret.txt one
    // level up.
    EXPECT_FALSE(engine::StreamingAssets::ReadText("../secret.txt"));
}

TEST(Resources, ASymbolicLinkCannotLeadOutOfTheRoot) {
    QuietLog quiet;
    TestWorld world;
    world.File("outside/secret.txt", "no");
    world.File("texts/inside.txt", "yes");
    // The path "link/secret" contains no "..", so looking at its text alone would let it through;
    // the link has to be resolved. This overload throws if the link cannot be made, which fails
    // the test.
    std::filesystem::create_directory_symlink(world.Dir() / "outside",
                                              world.Dir() / "texts" / "link");
    engine::Resources::SetRoot(world.Dir());
    EXPECT_EQ(engine::Resources::LoadText("inside").value_or(""), "yes");
    EXPECT_FALSE(engine::Resources::LoadText("link/secret"));
}

TEST(Resources, AnOggSoundIsNamedAsAProblemForTheMixerPlaysWavOnly) {
    TestWorld world;
    world.File("sounds/theme.ogg", "OggS");
    engine::Resources::SetRoot(world.Dir());
    const auto& problems = engine::Resources::Problems();
    // Stops the test here on any other count, since problems[0] is read next.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("sounds/theme.ogg: only WAV sounds are played"), std::string::npos)
        << problems[0];
    EXPECT_EQ(engine::Resources::FindClip("theme"), nullptr);
}
