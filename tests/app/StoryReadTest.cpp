// `kisah --read`: a story played in the terminal through the real binary, on the shipped
// content with a fixture story in place of the shipped ones, answers fed on standard input.
#include "support/KisahProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using testing_support::KisahRun;
using testing_support::RunKisah;

class StoryRead : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kisah-story-read-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        testing_support::ContentWithoutStories(dir / "content");
        fs::create_directory_symlink(fs::path(KISAH_TEST_DATA_DIR) / "story-read",
                                     dir / "content" / "stories");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads scene1 with `answers` on standard input.
    KisahRun Read(const std::string& answers, const std::string& extra = {}) {
        std::ofstream(dir / "input") << answers;
        return RunKisah("--read scene1 --content '" + (dir / "content").string() + "' " + extra +
                            " < '" + (dir / "input").string() + "'",
                        60);
    }

    // Every file below `folder` with its bytes.
    static std::map<std::string, std::string> Files(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                std::ostringstream bytes;
                bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
                files[fs::relative(entry.path(), folder).string()] = bytes.str();
            }
        }
        return files;
    }

    fs::path dir;
};

// A fresh saved state cannot pay 25 coins: the game's refusal, back to the menu, then the
// other way through a wait to the end. Answers that are no choice are asked again.
TEST_F(StoryRead, ScriptedSessionReachesAnEndingWithTheGamesRules) {
    const KisahRun run = Read("1\nseven\n3\n2\n");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, "Rini: Mau ke mana?\n"
                          "  1. Kantin (25 koin)\n"
                          "  2. Taman\n"
                          "> [toast] Balance is not enough.\n"
                          "Rini: Mau ke mana?\n"
                          "  1. Kantin (25 koin)\n"
                          "  2. Taman\n"
                          "> (a number from 1 to 2, please)\n"
                          "> (a number from 1 to 2, please)\n"
                          "> Hujan.\n"
                          "Reda.\n"
                          "(the end, in block Park)\n");
}

// With --data the reading pays from a copy of that folder: the payment goes through, and the
// folder is left byte for byte as it was (a second reading can pay again).
TEST_F(StoryRead, PaysFromACopyOfTheDataFolderAndNeverWritesIt) {
    const fs::path data = dir / "data";
    std::ofstream(dir / "rich.scn") << "call CurrencyController.SetBalance 0 30\n";
    const KisahRun setup = RunKisah("--headless --script '" + (dir / "rich.scn").string() +
                                    "' --data '" + data.string() + "'");
    ASSERT_EQ(setup.code, 0) << setup.output;
    const auto before = Files(data);
    ASSERT_FALSE(before.empty());

    for (int reading = 0; reading < 2; ++reading) {
        const KisahRun run = Read("1\n", "--data '" + data.string() + "'");
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("(the story leaves for gameSuccess, from block Win)\n"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("[toast]"), std::string::npos) << run.output;
    }
    EXPECT_EQ(Files(data), before);
}

TEST_F(StoryRead, EndOfInputEndsCleanly) {
    const KisahRun run = Read("");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("> \n(end of input)\n"), std::string::npos) << run.output;
}

// A seed answers at random and prints the path, the same for the same seed; --from and
// --lang start elsewhere, in English.
TEST_F(StoryRead, SeedPrintsAReplayablePath) {
    const KisahRun first = Read("", "--seed 2 --lang en");
    EXPECT_EQ(first.code, 0) << first.output;
    // Canteen shows nothing (a refused payment and a branch): the path names it all the same.
    EXPECT_NE(
        first.output.find("path (seed 2): Opening > Canteen > Opening > Park\nanswers: 1 2\n"),
        std::string::npos)
        << first.output;
    EXPECT_NE(first.output.find("Rini: Where to?\n"), std::string::npos) << first.output;
    EXPECT_EQ(Read("", "--seed 2 --lang en").output, first.output);

    const KisahRun park = Read("", "--from Park --lang en");
    EXPECT_EQ(park.output, "Rain.\nIt stops.\n(the end, in block Park)\n");
}

TEST_F(StoryRead, RefusesWhatItCannotRead) {
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--from Nowhere", "content/stories/scene1.json has no block \"Nowhere\""},
        {"--data '/nonexistent/kisah'", "--data /nonexistent/kisah is not a folder"},
    };
    for (const auto& c : cases) {
        const KisahRun run = Read("", c.args);
        EXPECT_EQ(run.code, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
    const KisahRun unknown =
        RunKisah("--read scene99 --content '" + (dir / "content").string() + "'", 60);
    EXPECT_EQ(unknown.code, 2) << unknown.output;
    EXPECT_NE(unknown.output.find("no story \"scene99\""), std::string::npos) << unknown.output;
}

} // namespace
