#pragma once
// The rest of the content check, after the window's first picture. The start reads and
// parses every file and builds the first scene once (GameSession::ReadContentForStart); this
// builds every other scene and template once, a few at a time between frames on the main
// thread (building touches the engine's handle table, which is the main thread's), and reads
// the pictures' headers and checks every story on a worker meanwhile. A scene load past the first
// scene waits for it (Finish), and a failed check stops the game there with the errors a check at
// start would have given.

#include <cstddef>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct ContentStore;
}

namespace app {

class DeferredContentCheck {
public:
    DeferredContentCheck(std::filesystem::path contentDir,
                         std::shared_ptr<const engine::ContentStore> content);
    ~DeferredContentCheck();
    DeferredContentCheck(const DeferredContentCheck&) = delete;
    DeferredContentCheck& operator=(const DeferredContentCheck&) = delete;

    // Starts the stories' worker; call once the first picture is up.
    void Begin();
    // Builds scenes and templates until about `budgetSeconds` have passed or all are done.
    void Step(double budgetSeconds);
    // Completes the check, waiting for the worker; false with the errors when it failed.
    bool Finish(std::string& error);
    bool Done() const { return finished; }

private:
    bool StepOne();

    std::filesystem::path contentDir;
    std::shared_ptr<const engine::ContentStore> content;
    std::future<std::string> stories; // the stories' errors, empty when they passed
    std::size_t nextScene = 0;
    std::size_t nextTemplate = 0; // after the scenes, in the store's order
    std::string error;
    bool begun = false;
    bool finished = false;
    bool passed = false;
};

} // namespace app
