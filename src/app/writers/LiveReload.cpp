/*
 * Takes saved story and scene files into the running game. A background thread waits on inotify
 * and posts the name of each saved JSON file to the engine; the posted task, not the thread, reads
 * the file, checks it and applies it. What these tasks work on sits in one shared object to which
 * they hold only weak pointers, so a task that runs after its owner has gone does nothing. A file
 * that fails the check leaves the content as it was and opens a notice, which stays until it is
 * closed or another file passes or fails.
 */
#include "app/writers/LiveReload.h"

#include "engine/ContentLimits.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/FileRead.h"
#include "engine/Log.h"
#include "engine/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/story/Flowchart.h"
#include "services/story/StoryParser.h"

#include <algorithm>
#include <array>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace app {

namespace fs = std::filesystem;

// Must be owned by a shared_ptr, since the notice's button takes a weak pointer to it. The engine
// is held by reference and has to outlive it.
struct LiveReload::Shared : std::enable_shared_from_this<Shared> {
    Shared(engine::Engine& engine, fs::path contentDir)
        : engine(engine), contentDir(std::move(contentDir)) {}

    engine::Engine& engine;
    fs::path contentDir;
    std::map<fs::path, std::string> lastSeen; // a file's text when it was last taken in
    engine::Ref<engine::Object> notice;

    void Saved(const std::string& folder, const std::string& name);
    void Story(const std::string& name, const fs::path& file, const std::string& display);
    void Scene(const std::string& name, const std::string& display);
    void Refuse(const std::string& display, const std::vector<std::string>& errors);
    void CloseNotice();
};

namespace {

// The position in this list ties a folder to its watch: Start fills watches in this order and
// Watch turns a descriptor back into a folder by it.
constexpr std::array<const char*, 2> watchedFolders{"stories", "scenes"};

engine::Object* Child(engine::Object* parent, const std::string& name, engine::Vec2 anchorMin,
                      engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 position) {
    engine::Object* child = engine::Engine::Get().CreateObject(name, parent);
    child->rect.anchorMin = anchorMin;
    child->rect.anchorMax = anchorMax;
    child->rect.size = size;
    child->rect.position = position;
    return child;
}

engine::Text* Label(engine::Object* object, const std::string& text, int size,
                    engine::TextAlign alignment) {
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = {1, 1, 1, 1};
    label->alignment = alignment;
    return label;
}

} // namespace

void LiveReload::Shared::Saved(const std::string& folder, const std::string& name) {
    const fs::path file = contentDir / folder / (name + ".json");
    const std::string display =
        contentDir.filename().generic_string() + "/" + folder + "/" + name + ".json";
    std::string text;
    std::string error;
    // A failed read leaves lastSeen alone, so the next save of the file is looked at afresh.
    if (!engine::FileRead::Whole(file, engine::ContentLimits::maxJsonFileBytes, text, error)) {
        // Gone again (an editor's temporary file), or unreadable: nothing to take in.
        engine::Log::Warning("Reload: " + display + ": " + error);
        return;
    }
    // Editors write a file in several steps, each an event: take each text in once.
    auto [seen, fresh] = lastSeen.try_emplace(file);
    // A file not seen before gets an empty entry, and fresh tells that apart from a file whose
    // last text was empty. The first save is thus taken in whatever it holds.
    if (!fresh && seen->second == text) {
        return;
    }
    // Recorded before the check, so a refused text saved again unchanged is not checked and
    // reported twice.
    seen->second = text;
    if (folder == "stories") {
        Story(name, file, display);
    } else {
        Scene(name, display);
    }
}

void LiveReload::Shared::Story(const std::string& name, const fs::path& file,
                               const std::string& display) {
    std::vector<services::story::Finding> findings;
    const services::story::ContentEnvironment env(engine.Content());
    auto story =
        services::story::StoryParser::ParseFile(file.string(), name, display, env, findings);
    std::vector<std::string> errors;
    for (const auto& finding : findings) {
        // Only errors stop a reload; findings of other levels are dropped here.
        if (finding.level == services::story::Finding::Level::Error) {
            errors.push_back(finding.text);
        }
    }
    // The parser may give no story and no error either, and then a general message stands in so
    // that the notice is not empty.
    if (!story || !errors.empty()) {
        Refuse(display,
               errors.empty() ? std::vector<std::string>{display + ": cannot be read"} : errors);
        return;
    }
    CloseNotice();
    auto* flowchart = engine.FindComponent<services::story::Flowchart>();
    // The order of the tests matters: the story is handed over only when the flowchart is playing
    // one of this name. Any other story has merely been checked.
    if (flowchart && flowchart->StoryName() == name && flowchart->Reload(std::move(story))) {
        return;
    }
    engine::Log::Info("Reload: " + display + " passes the check (the story is not playing)");
}

void LiveReload::Shared::Scene(const std::string& name, const std::string& display) {
    // The whole content folder is loaded again, not just the saved scene, so an error elsewhere in
    // it refuses this save too.
    auto result = engine::ContentLoader::Load(contentDir);
    if (!result.error.empty()) {
        std::vector<std::string> errors;
        std::size_t start = 0;
        while (start <= result.error.size()) {
            const std::size_t end = result.error.find('\n', start);
            // Splits the error text at line breaks. For "a\nb" the first round takes "a" and moves
            // start to 2; the second finds no break, and substr stops at the end of the text,
            // giving "b".
            errors.push_back(result.error.substr(start, end - start));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        Refuse(display, errors);
        return;
    }
    CloseNotice();
    // Content is replaced before the scene is requested, so that the load finds the new version.
    // It is replaced even when another scene is showing.
    engine.ReplaceContent(std::move(result.content));
    if (engine.ActiveScene().name == name) {
        engine::Log::Info("Reload: " + display + " passes the check; the scene loads again");
        engine.RequestLoad(name);
    } else {
        engine::Log::Info("Reload: " + display + " passes the check (the scene is not showing)");
    }
}

void LiveReload::Shared::Refuse(const std::string& display,
                                const std::vector<std::string>& errors) {
    engine::Log::Error("Reload: " + display + " does not pass the check; nothing was changed");
    std::string text;
    for (const std::string& error : errors) {
        engine::Log::Error(error);
        text += (text.empty() ? "" : "\n\n") + error;
    }
    // The old notice is closed before the new one opens, so refusals do not pile up on screen.
    CloseNotice();
    engine::Object* root = engine::Overlay::OpenEmpty("ReloadErrors");
    notice = root;
    auto* dim = root->AddComponent<engine::Image>();
    dim->color = {0.12f, 0.02f, 0.05f, 0.88f};
    dim->raycastTarget = true;
    Label(Child(root, "Title", {0, 0}, {1, 0}, {-60, 120}, {0, 110}),
          display + " was not taken in: the game goes on as it was", 30,
          engine::TextAlign::MiddleCenter)
        ->bold = true;
    Label(Child(root, "Errors", {0, 0}, {1, 1}, {-60, -380}, {0, 0}), text, 24,
          engine::TextAlign::UpperLeft);
    engine::Object* close = Child(root, "Close", {0.5f, 1}, {0.5f, 1}, {360, 96}, {0, -110});
    close->AddComponent<engine::Image>()->color = {0.6f, 0.2f, 0.35f, 1};
    Label(Child(close, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Close", 34,
          engine::TextAlign::MiddleCenter);
    auto* button = close->AddComponent<engine::Button>();
    // The listener holds a weak pointer, so a button still on screen neither keeps the shared
    // state alive nor reaches it once it has gone.
    button->AddListener(button, [weak = weak_from_this()] {
        if (auto live = weak.lock()) {
            live->CloseNotice();
        }
    });
}

void LiveReload::Shared::CloseNotice() {
    // Does nothing when no notice is open, so callers need not check first.
    if (engine::Object* open = notice.Get()) {
        engine::Overlay::Close(open);
    }
    notice.Reset();
}

LiveReload::LiveReload(engine::Engine& engine, fs::path contentDir)
    : shared(std::make_shared<Shared>(engine, std::move(contentDir))) {}

LiveReload::~LiveReload() {
    if (thread.joinable()) {
        // Writing to the eventfd wakes the thread from its endless poll. The join has to come
        // before the descriptors are closed, because the thread still uses them until it returns.
        const std::uint64_t one = 1;
        (void)!::write(stopFd, &one, sizeof one);
        thread.join();
    }
    for (int fd : {inotifyFd, stopFd}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    shared->CloseNotice();
}

bool LiveReload::Start(std::string& error) {
    inotifyFd = ::inotify_init1(IN_CLOEXEC);
    stopFd = ::eventfd(0, EFD_CLOEXEC);
    // On failure, whatever was opened is left for the destructor to close; with no thread started,
    // it skips the join.
    if (inotifyFd < 0 || stopFd < 0) {
        error = "inotify is not available";
        return false;
    }
    for (std::size_t i = 0; i < watchedFolders.size(); ++i) {
        const fs::path dir = shared->contentDir / watchedFolders[i];
        // A file written in place ends with IN_CLOSE_WRITE, while one written under another name
        // and renamed over the old ends with IN_MOVED_TO; both ways of saving are common in
        // editors.
        watches[i] = ::inotify_add_watch(inotifyFd, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        if (watches[i] < 0) {
            error = "cannot watch " + dir.string();
            return false;
        }
    }
    // Started last, since the thread reads the descriptors and watches without a lock and they
    // must all be set by then.
    thread = std::thread([this] { Watch(); });
    engine::Log::Info("Watching " + (shared->contentDir / "stories").string() + " and " +
                      (shared->contentDir / "scenes").string() + " for saved files");
    return true;
}

void LiveReload::FileSaved(const std::string& folder, const std::string& name) {
    // Goes straight to the same handling as a watched save, on the caller's thread and without
    // inotify.
    shared->Saved(folder, name);
}

void LiveReload::Watch() {
    // One read can return several events, which are used in place, so the buffer needs the
    // alignment of the event type.
    alignas(inotify_event) char buffer[16 * 1024];
    std::array<pollfd, 2> fds{pollfd{inotifyFd, POLLIN, 0}, pollfd{stopFd, POLLIN, 0}};
    std::weak_ptr<Shared> weak = shared;
    engine::Engine& engine = shared->engine;
    for (;;) {
        // The stop signal is tested before any event is read, so it wins when both are ready.
        if (::poll(fds.data(), fds.size(), -1) < 0 || (fds[1].revents & POLLIN)) {
            return;
        }
        const ssize_t length = ::read(inotifyFd, buffer, sizeof buffer);
        if (length <= 0) {
            return;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Moves on by the header and the name's padded length before the filters below, so
            // that continue goes to the next event.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string file = event->len ? event->name : "";
            const auto folder = static_cast<std::size_t>(
                std::find(watches.begin(), watches.end(), event->wd) - watches.begin());
            // The name must be longer than ".json" itself, which also drops events without a name.
            // A descriptor matching no watch, such as the -1 of a queue overflow, gives an index
            // past the folders.
            if (file.size() <= 5 || !file.ends_with(".json") || folder >= watchedFolders.size()) {
                continue;
            }
            // The task owns copies of the folder and name, as the buffer is reused before it may
            // run. For "intro.json" the name is "intro".
            engine.Post([weak, folder = std::string(watchedFolders[folder]),
                         name = file.substr(0, file.size() - 5)] {
                if (auto live = weak.lock()) {
                    live->Saved(folder, name);
                }
            });
        }
    }
}

} // namespace app
