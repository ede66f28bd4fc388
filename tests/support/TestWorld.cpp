/*
 * Builds a throwaway content folder, loads it and steps an engine over it in frames of fixed
 * length. Scenes, templates and other files are written first, then Boot loads them if Load has
 * not already done so, and only then can Frames, Seconds and TextOf be used, as they need the
 * engine. The destructor takes it all down in reverse: engine, stores, folder.
 */
#include "support/TestWorld.h"

#include "backend/headless/HeadlessBackend.h"
#include "engine/Assets.h"
#include "engine/ContentLoader.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ProcessState.h"
#include "engine/ui/Text.h"
#include "services/prefs/PrefsStorage.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#ifndef KISAH_CONTENT_DIR
#define KISAH_CONTENT_DIR "content"
#endif

namespace testing_support {

namespace fs = std::filesystem;

TestWorld::TestWorld() {
    // The process id keeps parallel test processes apart, the counter the worlds within one
    // process.
    static std::atomic<int> counter{0};
    dir = fs::temp_directory_path() /
          ("kisah-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
}

TestWorld::~TestWorld() {
    // The engine goes while the stores are still open and the files still there, for whatever its
    // teardown needs of them.
    engine.reset();
    if (storesOpen) {
        services::PrefsStorage::Close(true);
    }
    // With an error code the removal does not throw, which in a destructor would end the process.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void TestWorld::File(const std::string& relativePath, const std::string& text) {
    const fs::path file = dir / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void TestWorld::Scene(const std::string& name, const std::string& json) {
    sceneNames.push_back(name);
    File("scenes/" + name + ".json", json);
}

void TestWorld::Template(const std::string& name, const std::string& json) {
    File("templates/" + name + ".json", json);
}

// Errors are dropped: a world that already has its own sprites or sounds folder keeps it.
void TestWorld::UseShippedAssets() {
    std::error_code ec;
    fs::create_directory_symlink(fs::path(KISAH_CONTENT_DIR) / "sprites", dir / "sprites", ec);
    fs::create_directory_symlink(fs::path(KISAH_CONTENT_DIR) / "sounds", dir / "sounds", ec);
}

bool TestWorld::Load(std::string& error) {
    std::string build = R"({"scenes": [)";
    // Scenes are listed in the order they were added: A then B gives {"scenes": ["A", "B"]}.
    for (std::size_t i = 0; i < sceneNames.size(); ++i) {
        build += (i ? ", \"" : "\"") + sceneNames[i] + "\"";
    }
    build += "]}";
    // A build.json the test wrote itself wins over the generated one. One generated by an earlier
    // Load is kept too, so add all scenes before loading.
    if (!fs::exists(dir / "build.json")) {
        File("build.json", build);
    }
    engine::Resources::SetRoot(dir);
    auto result = engine::ContentLoader::Load(dir);
    error = result.error;
    content = result.content;
    return content != nullptr;
}

engine::Engine& TestWorld::Boot(const std::string& firstScene) {
    std::string error;
    if (!content && !Load(error)) {
        ADD_FAILURE() << "content did not load: " << error;
        // There is no engine to return a reference to, so the test is left by an exception once
        // the failure is recorded.
        throw std::runtime_error(error);
    }
    engine::ProcessState::ResetAll();
    engine = std::make_unique<engine::Engine>(content);
    engine->Boot(firstScene);
    return *engine;
}

void TestWorld::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->Step(backend::HeadlessBackend::frameSeconds);
    }
}

std::string TestWorld::TextOf(const std::string& path) const {
    engine::Object* object = engine->FindObject(path);
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    // Records a failure without stopping the test; the caller then gets an empty string.
    EXPECT_NE(text, nullptr) << "no Text at " << path;
    return text ? text->text : std::string();
}

void TestWorld::Seconds(double seconds) {
    // Counts 60 frames to the second, rounded to the nearest: 0.33 s is 19.8 frames, so 20 are
    // run.
    Frames(static_cast<int>(seconds * 60.0 + 0.5));
}

void TestWorld::OpenStores() {
    services::PrefsOptions options;
    options.dataDir = DataDir();
    fs::create_directories(options.dataDir);
    storesOpen = services::PrefsStorage::Open(options);
    // A failed assertion leaves only this function, not the calling test. The destructor closes
    // the stores only if storesOpen is true.
    ASSERT_TRUE(storesOpen);
}

QuietLog::QuietLog() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
}
// Sets the level to Warning whatever it was before, so an inner guard also ends the quiet of an
// outer one.
QuietLog::~QuietLog() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
}

std::string PngHeader(unsigned width, unsigned height) {
    // The length is given because the text holds zero bytes: 8 of signature, 4 of chunk length
    // (13) and 4 of chunk name.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {width, height}) {
        // Highest byte first, as PNG stores numbers: 300 becomes 00 00 01 2c.
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += static_cast<char>((v >> shift) & 0xff);
        }
    }
    // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace at 0. The result
    // ends there, at 29 bytes, with no checksum or pixels, so it serves for reading the size but
    // not for decoding.
    return png + std::string("\x08\x06\0\0\0", 5);
}

} // namespace testing_support
