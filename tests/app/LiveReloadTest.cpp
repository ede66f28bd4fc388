// The authors' live reload (--watch), headless: story and scene files of a copy of the
// content rewritten while scene1 plays, seen through inotify and taken in on the main thread.
#include "app/GameSession.h"
#include "app/scenario/Runner.h"
#include "app/scenario/Script.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "services/story/Flowchart.h"
#include "support/KisahProcess.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using services::story::StoryRunner;

// visits counts the times Opening starts: a resumed block that keeps the variables counts on.
std::string StoryFile(const std::string& opening, const std::string& startBlock = "Opening",
                      const std::string& target = "End") {
    return R"({"episode": 0, "variables": {"visits": 0}, "start": ")" + startBlock +
           R"(", "blocks": {")" + startBlock + R"(": [{"set": "visits", "add": 1}, {"say": ")" +
           opening + R"("}, {"menu": [{"text": "Lagi", "goto": ")" + startBlock +
           R"("}, {"text": "Selesai", "goto": ")" + target + R"("}]}], "End": [{"end": true}]}})";
}

class LiveReload : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kisah-live-reload-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        content = dir / "content";
        fs::create_directories(content / "stories");
        for (const auto& entry : fs::directory_iterator(KISAH_CONTENT_DIR)) {
            const auto name = entry.path().filename();
            if (name == "scenes") {
                fs::copy(entry.path(), content / name, fs::copy_options::recursive);
            } else if (name != "stories") {
                testing_support::LinkOrCopyContent(entry.path(), content / name);
            }
        }
        Write("stories/scene1.json", StoryFile("Halo."));

        std::string error;
        auto store = app::GameSession::LoadContent(content, error);
        ASSERT_TRUE(store) << error;
        app::SessionOptions options;
        options.contentDir = content;
        options.dataDir = dir / "data";
        options.watch = true;
        runner = std::make_unique<app::scenario::Runner>(options, store, backend, out, out);
        ASSERT_TRUE(runner->Begin(error)) << error;
        Run("load scene1\nframes 2");
        ASSERT_TRUE(Story());
        ASSERT_EQ(Story()->CurrentLine().text, "Halo.");
        Story()->LineDone();
        ASSERT_EQ(Story()->GetState(), StoryRunner::State::Choosing);
    }
    void TearDown() override {
        runner->End();
        runner.reset();
        fs::remove_all(dir);
    }

    void Run(const std::string& script) {
        std::vector<app::scenario::Command> commands;
        std::string error;
        ASSERT_TRUE(app::scenario::ParseScript(script, commands, error)) << error;
        for (const auto& command : commands) {
            app::scenario::Failure failure;
            ASSERT_TRUE(runner->Execute(command, failure))
                << failure.expected << " / " << failure.found;
        }
    }
    // As an editor saves: into a new file that then replaces the old one.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(content / (file + ".saving")) << text;
        fs::rename(content / (file + ".saving"), content / file);
    }
    StoryRunner* Story() {
        auto* flowchart = runner->GetEngine().FindComponent<services::story::Flowchart>();
        return flowchart ? flowchart->Runner() : nullptr;
    }
    int Visits() {
        const engine::Value* v = Story() ? Story()->GetVariable("visits") : nullptr;
        return v ? static_cast<int>(v->AsInt()) : -1;
    }
    // Frames until `done` (the watcher's thread answers in real time), at most five seconds.
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            runner->RunFrames(1);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    std::string Notice() {
        engine::Object* notice = runner->GetEngine().FindByName("ReloadErrors");
        engine::Object* errors = notice ? notice->FindChild("Errors") : nullptr;
        auto* text = errors ? errors->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string();
    }

    fs::path dir;
    fs::path content;
    backend::HeadlessBackend backend;
    std::ostringstream out;
    std::unique_ptr<app::scenario::Runner> runner;
};

// Saved mid-play, the story resumes at its block with its variables; with the block gone it
// starts at its start block, still with them.
TEST_F(LiveReload, ASavedStoryResumesAtItsBlockWithItsVariables) {
    ASSERT_EQ(Visits(), 1);
    Write("stories/scene1.json", StoryFile("Halo, versi dua."));
    ASSERT_TRUE(Until([&] { return Story()->CurrentLine().text == "Halo, versi dua."; }))
        << out.str();
    EXPECT_EQ(Story()->CurrentBlock(), "Opening");
    EXPECT_EQ(Visits(), 2);

    Write("stories/scene1.json", StoryFile("Dari awal.", "Awal"));
    ASSERT_TRUE(Until([&] { return Story()->CurrentLine().text == "Dari awal."; })) << out.str();
    EXPECT_EQ(Story()->CurrentBlock(), "Awal");
    EXPECT_EQ(Visits(), 3);
}

// A story that fails the check leaves the one playing as it was and shows its errors over
// the scene; the next save that passes takes the notice away.
TEST_F(LiveReload, AFailingStoryIsRefusedAndShown) {
    const StoryRunner* before = Story();
    Write("stories/scene1.json", StoryFile("Rusak.", "Opening", "Nowhere"));
    ASSERT_TRUE(Until([&] { return !Notice().empty(); })) << out.str();
    EXPECT_NE(Notice().find("/blocks/Opening/2/menu/1/goto: no block \"Nowhere\""),
              std::string::npos)
        << Notice();
    EXPECT_EQ(Story(), before);
    EXPECT_EQ(Story()->GetState(), StoryRunner::State::Choosing);
    EXPECT_EQ(Story()->CurrentLine().text, "Halo.");

    Write("stories/scene1.json", StoryFile("Diperbaiki."));
    ASSERT_TRUE(Until([&] { return Story()->CurrentLine().text == "Diperbaiki."; })) << out.str();
    Run("frames 1");
    EXPECT_EQ(runner->GetEngine().FindByName("ReloadErrors"), nullptr);
}

// A saved scene loads again; one that fails the check is refused and the scene stays.
TEST_F(LiveReload, ASavedSceneLoadsAgainAndABadOneIsRefused) {
    Write("scenes/scene1.json", R"({"objects": [{"template": "story/StoryScene"},
        {"template": "ui/DialogRoot"}, {"name": "AddedWhilePlaying"}]})");
    ASSERT_TRUE(Until([&] { return runner->GetEngine().FindObject("AddedWhilePlaying"); }))
        << out.str();
    Run("frames 2");
    ASSERT_TRUE(Story());
    EXPECT_EQ(Story()->CurrentLine().text, "Halo.");

    Write("scenes/scene1.json",
          R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    ASSERT_TRUE(Until([&] { return !Notice().empty(); })) << out.str();
    EXPECT_NE(Notice().find("Nope"), std::string::npos) << Notice();
    EXPECT_NE(runner->GetEngine().FindObject("AddedWhilePlaying"), nullptr);
}

} // namespace
