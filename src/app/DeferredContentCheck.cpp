/*
 * Splits the content check between the calling thread, which builds scenes and templates item by
 * item, and a worker, which reads picture headers and stories. The two halves share only the
 * read-only store; the worker hands its errors back as a string through the future. Step and
 * Finish both call Begin themselves, and Finish works off what Step left and joins the errors of
 * both halves.
 */
#include "app/DeferredContentCheck.h"

#include "engine/Assets.h"
#include "engine/Blueprints.h"
#include "engine/Engine.h"
#include "engine/StartupTrace.h"
#include "services/story/StoryLibrary.h"

#include <chrono>
#include <iterator>

namespace app {

DeferredContentCheck::DeferredContentCheck(std::filesystem::path contentDir,
                                           std::shared_ptr<const engine::ContentStore> content)
    : contentDir(std::move(contentDir)), content(std::move(content)) {}

DeferredContentCheck::~DeferredContentCheck() {
    // The future is not valid before Begin or once Finish has taken its result, and waiting on it
    // then is undefined.
    if (stories.valid()) {
        stories.wait();
    }
}

void DeferredContentCheck::Begin() {
    // A second start would replace the future and read everything again.
    if (begun) {
        return;
    }
    // The worker gets its own copies of the path and the store pointer, so it touches no member of
    // this object.
    begun = true;
    // Reading the headers changes only the pictures' sizes, which nothing reads before the
    // check ends; reading a story touches only the content store, the asset index and the
    // registry, all read-only by now.
    stories = std::async(std::launch::async, [dir = contentDir, store = content] {
        // The pictures' headers first: a bad picture is reported as a check at start would.
        engine::Resources::ReadPictureHeaders();
        // Only the first picture problem is returned, and the stories are then not read.
        if (!engine::Resources::Problems().empty()) {
            return engine::Resources::Problems().front();
        }
        std::vector<services::story::Finding> findings;
        std::string errors;
        if (!services::story::StoryLibrary::LoadAll(dir, store, findings)) {
            for (const auto& finding : findings) {
                errors += (errors.empty() ? "" : "\n") + finding.text;
            }
        }
        return errors;
    });
}

// Each index moves on as its item is checked, so no item is built twice. With nothing left it
// returns true.
bool DeferredContentCheck::StepOne() {
    if (nextScene < content->scenes.size()) {
        return engine::Engine::CheckScene(*content, content->scenes[nextScene++], error);
    }
    if (nextTemplate < content->templates.size()) {
        auto it = std::next(content->templates.begin(), static_cast<std::ptrdiff_t>(nextTemplate));
        ++nextTemplate;
        return engine::Engine::CheckTemplate(*content, it->second, error);
    }
    return true;
}

void DeferredContentCheck::Step(double budgetSeconds) {
    if (finished || !error.empty()) {
        return;
    }
    Begin();
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(budgetSeconds);
    while (nextScene < content->scenes.size() || nextTemplate < content->templates.size()) {
        if (!StepOne()) {
            return; // the error waits for Finish
        }
        // The time is tested after each item, so even a budget of 0 builds one. With 2 ms and
        // items of 1.5 ms, two are built and the call takes 3 ms.
        if (std::chrono::steady_clock::now() - start >= budget) {
            return;
        }
    }
}

bool DeferredContentCheck::Finish(std::string& out) {
    // The result is kept for later calls, because a future can be read only once.
    if (!finished) {
        Begin();
        while (error.empty() &&
               (nextScene < content->scenes.size() || nextTemplate < content->templates.size())) {
            StepOne();
        }
        // Blocks until the worker ends, also when a scene has already failed, so both kinds of
        // error are reported together, the scene's first.
        std::string storyErrors = stories.get();
        if (!storyErrors.empty()) {
            error += (error.empty() ? "" : "\n") + storyErrors;
        }
        passed = error.empty();
        finished = true;
        engine::StartupTrace::Mark("content-checked");
    }
    out = error;
    return passed;
}

} // namespace app
