// The library reads every story at the check, keeps none of them, reads a story again when a
// scene asks for it and lets it go when nothing holds it any more.

#include "services/story/StoryLibrary.h"

#include "engine/Blueprints.h"
#include "engine/Log.h"
#include "services/story/TextPool.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace story_test {
namespace {

namespace fs = std::filesystem;
using namespace services::story;

// Gives each test a content directory with two good stories, "scene1" and "scene2". Nothing is
// loaded until the test calls Load, so it can spoil a file before or after the check.
class StoryLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("kisah-library-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(root);
        fs::create_directories(root / "stories");
        Write("scene1", "Halo");
        Write("scene2", "Dua");
    }
    void TearDown() override {
        // The library is reached through static calls and outlives the fixture, so it is emptied
        // here for the next test.
        StoryLibrary::Replace({});
        fs::remove_all(root);
    }
    // Overwrites the story if it exists. `line` goes into the JSON unescaped, which lets a test
    // break the file through it.
    void Write(const std::string& name, const std::string& line) {
        std::ofstream(root / "stories" / (name + ".json"))
            << R"({"start": "A", "blocks": {"A": [{"say": ")" << line
            << R"(", "who": "Rini"}, {"end": true}]}})";
    }
    bool Load() {
        std::vector<Finding> findings;
        return StoryLibrary::LoadAll(root, std::make_shared<engine::ContentStore>(), findings);
    }

    fs::path root;
};

TEST_F(StoryLibraryTest, KeepsOnlyTheStoriesSomeoneHolds) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(StoryLibrary::Resident(), 0u); // checked, then let go
    EXPECT_TRUE(StoryLibrary::Has("scene2"));
    EXPECT_FALSE(StoryLibrary::Has("scene3"));

    auto playing = StoryLibrary::Find("scene1");
    ASSERT_NE(playing, nullptr);
    // Both calls must give the same object, not an equal copy; the count of 1 below confirms it.
    EXPECT_EQ(StoryLibrary::Find("scene1"), playing); // one copy while it plays
    EXPECT_EQ(StoryLibrary::Resident(), 1u);
    EXPECT_EQ(playing->blocks[0].commands[0].Get<op::Say>().text.id, "Halo");

    playing.reset();
    EXPECT_EQ(StoryLibrary::Resident(), 0u);
    // All() has to read both stories again, as none is held. Its result is dropped with this
    // statement, so the count must be back at 0.
    EXPECT_EQ(StoryLibrary::All().size(), 2u);
    EXPECT_EQ(StoryLibrary::Resident(), 0u);
}

TEST_F(StoryLibraryTest, AStoryBrokenSinceTheCheckIsNotPlayed) {
    ASSERT_TRUE(Load());
    // Cut off in the middle of the block, after a check that passed. The temporary stream closes
    // at the end of the statement, so Find reads the broken text.
    std::ofstream(root / "stories" / "scene2.json") << R"({"start": "A", "blocks": {"A": [)";
    // Taken before Find, so only lines logged from here on are searched.
    const auto before = engine::Log::LastSequence();
    EXPECT_EQ(StoryLibrary::Find("scene2"), nullptr);
    bool named = false;
    for (const auto& line : engine::Log::Since(before)) {
        named = named || line.text.find("stories/scene2.json") != std::string::npos;
    }
    EXPECT_TRUE(named);
    EXPECT_NE(StoryLibrary::Find("scene1"), nullptr);
}

TEST_F(StoryLibraryTest, ABadStoryFailsTheCheckAndIsLeftOut) {
    // \q is no JSON escape, so the file can't be parsed.
    Write("scene2", R"(\q)");
    EXPECT_FALSE(Load());
    EXPECT_TRUE(StoryLibrary::Has("scene1"));
    EXPECT_FALSE(StoryLibrary::Has("scene2"));
}

TEST(TextPoolTest, KeepsEachTextOnceAndEveryViewValid) {
    TextPool pool;
    // Each text is kept beside its view for the later comparison. The views must point into the
    // pool: the loop's own string is gone after each round.
    std::vector<std::pair<std::string, std::string_view>> kept;
    // Enough to fill several pieces, with long texts between short ones.
    for (int i = 0; i < 3000; ++i) {
        std::string text = "line " + std::to_string(i);
        // Rounds 0, 500 and so on up to 2500 make six texts of over 5000 characters.
        if (i % 500 == 0) {
            text += std::string(5000, 'x');
        }
        kept.emplace_back(text, pool.Intern(text));
    }
    for (const auto& [text, view] : kept) {
        ASSERT_EQ(view, text);
    }
    // A string with its own storage, so equal addresses prove that the pool returned the copy it
    // already had.
    const std::string again = "line 7";
    EXPECT_EQ(pool.Intern(again).data(), kept[7].second.data());
    EXPECT_TRUE(pool.Intern("").empty());
}

} // namespace
} // namespace story_test
