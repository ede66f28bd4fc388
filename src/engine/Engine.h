#pragma once
// The engine: owns the content, the scenes, the scheduler and the main-thread queue, and runs
// the frame. One frame, in this order:
//   1. input (key presses, pointer clicks to buttons), then the main-thread queue
//   2. start steps that are due (also for components created during this phase)
//   3. fixed-update steps, one per 0.02 s of scaled time, each followed by fixed waits
//   4. per-frame steps
//   5. routines waiting on time or the next frame
//   6. delayed calls
//   7. end-of-frame routines
//   8. destruction of what was destroyed during the frame
//   9. a requested scene load: the old scene is torn down but for survivors, the new one is
//      built and woken, and the scene-loaded notification is raised
//  10. a requested quit, after the quit handlers (the stores save there)

#include "engine/Blueprints.h"
#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Signal.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine {
public:
    explicit Engine(std::shared_ptr<const ContentStore> content);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (one at a time).
    static Engine& Get();
    static Engine* TryGet();

    // Loads build position 0 (or the named scene) right away: built, woken, notified.
    bool Boot(std::string_view firstScene = {});
    // Runs one frame of `realDelta` seconds, `idleSeconds` of which the window slept on
    // purpose through a still screen (they are not clamped like a stall).
    void Step(double realDelta, double idleSeconds = 0);

    // Seconds of unscaled time the engine may go without a frame while nothing arrives
    // (input, work posted from another thread): 0 when the next frame has work (queued input
    // or jobs, starts, a load, a component that needs every frame, a routine waiting for the
    // next frame), the time until the soonest timer, routine or component is due, or
    // infinity when only input can change anything. `why` names the soonest (for scripts and
    // diagnostics).
    double SecondsUntilNextStep(std::string* why = nullptr);
    // Due times the engine cannot see (an ad network's events waiting on the clock it is
    // handed each frame): seconds of unscaled time until the soonest, infinity for none.
    void SetOutsideDue(std::function<double()> query) { outsideDue = std::move(query); }
    // Called (on the posting thread) after every Post: the window wakes its sleeping loop.
    void SetPostWaker(std::function<void()> waker);

    // Scenes.
    const Scene& ActiveScene() const { return *activeScene; }
    const Scene& Survivors() const { return survivors; }
    bool
    RequestLoad(std::string_view sceneName); // false (and an error line) if not in the build list
    bool RequestLoad(int buildIndex);
    bool IsLoadPending() const { return pendingLoad.has_value(); }
    // Components woken but not started yet (a scene that just loaded).
    bool HasPendingStarts() const { return !startQueue.empty(); }
    Signal<Engine, const Scene&, LoadSceneMode> sceneLoaded;
    const ContentStore& Content() const { return *content; }
    // Content read again while the game runs (the authors' live reload): loads and copies
    // build from it from now on. The content it replaces is kept to the engine's end, since
    // what was built from it may still point into it.
    void ReplaceContent(std::shared_ptr<const ContentStore> replacement);
    int BuildIndexOf(std::string_view sceneName) const;

    // Objects.
    Object* Instantiate(std::string_view templateName, Object* parent = nullptr);
    Object* Instantiate(const ObjectBlueprint& blueprint, Object* parent,
                        std::string* error = nullptr);
    Object* CreateObject(std::string name, Object* parent = nullptr);
    void Destroy(Object* object);
    void MarkSurvivor(Object* object);
    Object* FindObject(std::string_view slashPath) const; // from a root of the scene or survivors
    // The first object in tree order with that name / tag (the active scene, then survivors);
    // objects waiting for destruction are skipped.
    Object* FindByName(std::string_view name) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindComponent() const;
    Component* FindComponent(const TypeInfo& type, std::size_t nth = 0) const;
    std::vector<Component*> FindComponents(const TypeInfo& type) const;
    // Every object in draw/tree order. A visitor may create and destroy objects as always
    // (new ones are visited too); a survivor it marks, or a scene it loads at once, would move
    // roots under the walk, so that waits until the walk ends (a warning names it).
    void ForEachObject(const std::function<void(Object&)>& visit) const;
    // The same, leaving out objects waiting for destruction and everything below them.
    void ForEachLiveObject(const std::function<void(Object&)>& visit) const;

    // Lifecycle plumbing used by Object and Component.
    void OnActivityChanged(Object& object);
    void OnComponentEnabledChanged(Component& component);
    void OnComponentAdded(Component& component);

    Scheduler& GetScheduler() { return scheduler; }

    // Full-screen overlays (an ad on screen, a purchase prompt): children of one layer that is
    // drawn above the active scene and every survivor and survives scene loads. While one is
    // open, clicks and keys reach only objects inside overlays; the game underneath keeps
    // stepping. engine/Overlay.h is the facade.
    Object* OverlayLayer(); // made on first use
    bool IsOverlayOpen() const;
    bool IsInOverlay(const Object& object) const;
    // The overlay opened last that is still open; null when none is.
    const Object* TopOverlay() const;

    // Called each frame right before the main-thread queue is drained, so that a producer on
    // another thread can catch up with the frame's clocks first (the headless ad network
    // posts every event due by then, which keeps runs deterministic).
    void SetBeforeQueueDrain(std::function<void()> hook) { beforeQueueDrain = std::move(hook); }

    // Another thread hands work to the main thread here; drained once per frame after input.
    void Post(std::function<void()> work);

    // Input queued for the next frame.
    void QueueKeyDown(int keyCode);
    void QueueClick(Vec2 canvasPoint);
    // A click straight on a button in the next input phase (scripts without a window).
    void QueueButtonClick(Component* button);
    bool KeyDownThisFrame(int keyCode) const;
    // A key that went down this frame while an overlay was open: only the overlay on top
    // (`overlay`) sees it.
    bool OverlayKeyDownThisFrame(int keyCode, const Object& overlay) const;

    // Application.
    void RequestQuit() { quitRequested = true; }
    bool QuitDone() const { return quitDone; }
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    Signal<Engine> beforeQuit;         // the stores save here
    Signal<Engine, bool> pauseChanged; // after the components' OnApplicationPause

    // A crash: the engine goes away without running any hook.
    void Abandon() { abandoned = true; }
    // Loads the scene now, outside a frame (start-up and scripts).
    bool LoadNow(std::string_view sceneName);
    // Asked before every scene load; false drops the load (the window's start holds the game
    // at its first scene until the content check has passed).
    void SetSceneLoadGate(std::function<bool()> gate) { sceneLoadGate = std::move(gate); }

    // Everything in tree order in a flat list, rebuilt when the tree changes.
    std::uint64_t StructureVersion() const { return structureVersion; }

    // Builds every scene and template once without waking anything; the first error names
    // the file, the JSON pointer and the reason. Needs no running engine.
    static bool CheckContent(const ContentStore& content, std::string& error);
    // The same for one scene or one template.
    static bool CheckScene(const ContentStore& content, const SceneBlueprint& scene,
                           std::string& error);
    static bool CheckTemplate(const ContentStore& content, const ObjectBlueprint& blueprint,
                              std::string& error);
    static void AttachBuiltChild(Object& parent, std::unique_ptr<Object> child);

private:
    class TreeWalk;
    void FinishTreeWalk();

    void WakeTree(Object& root);
    void Activate(Object& object, bool parentActive);
    // Awake once, OnEnable, Start queued for one component of an active object; false when a
    // hook destroyed or deactivated the object, or removed the component (the pass stops).
    bool Wake(Object& object, Component* component);
    void Deactivate(Object& object);
    void RunStarts();
    void RunUpdates(bool fixed);
    void RunDestruction();
    void LoadPendingScene();
    void TearDown(std::unique_ptr<Object> object);
    void DisableTree(Object& object);
    void DestroyHooks(Object& object);
    void RebuildComponentList();
    void DispatchClick(Vec2 point);
    std::unique_ptr<Object> Build(const ObjectBlueprint& blueprint, LoadContext& ctx);
    bool BuildScene(const SceneBlueprint& blueprint, Scene& into, std::string& error);

    std::shared_ptr<const ContentStore> content;
    std::vector<std::shared_ptr<const ContentStore>> replacedContent;
    std::unique_ptr<Scene> activeScene;
    Scene survivors;
    // Roots made by the old scene's last hooks while it is torn down for a load: they go to
    // the next scene (see NewRootsScene).
    Scene incoming;
    bool tearingDownForLoad = false;
    Scene& NewRootsScene() { return tearingDownForLoad ? incoming : *activeScene; }
    Scheduler scheduler;
    std::optional<int> pendingLoad;

    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Object>> destroyQueue;
    mutable int treeWalks = 0;                   // > 0 while a visitor walks the tree
    std::vector<Ref<Object>> survivorsAfterWalk; // marked by a visitor
    std::optional<std::string> loadAfterWalk;    // loaded at once by a visitor
    std::vector<Ref<Component>> componentList;
    // The components whose type has its own Update / FixedUpdate, in the same order: a still
    // screen runs three fixed steps a frame, and hardly any component has a fixed step.
    std::vector<Ref<Component>> updateList;
    std::vector<Ref<Component>> fixedUpdateList;
    std::uint64_t structureVersion = 1;
    std::function<bool()> sceneLoadGate;
    std::uint64_t listVersion = 0;
    double fixedAccumulator = 0;

    std::mutex queueMutex;
    std::vector<std::function<void()>> mainThreadQueue;
    std::function<void()> postWaker; // under queueMutex
    std::function<void()> beforeQueueDrain;
    std::function<double()> outsideDue;
    Ref<Object> overlayLayer;

    std::vector<int> queuedKeys;
    std::vector<int> keysThisFrame;
    std::vector<int> overlayKeysThisFrame; // the keys an open overlay took

    std::vector<Vec2> queuedClicks;
    std::vector<Ref<Component>> queuedButtonClicks;

    bool quitRequested = false;
    bool quitDone = false;
    bool paused = false;
    bool inFrame = false;
    bool abandoned = false;
};

template <class T> T* Engine::FindComponent() const {
    return static_cast<T*>(FindComponent(TypeOf<T>()));
}

// Scene facade for game code.
class SceneManager {
public:
    static void LoadScene(std::string_view name) { Engine::Get().RequestLoad(name); }
    static void LoadScene(int buildIndex) { Engine::Get().RequestLoad(buildIndex); }
    static const std::string& ActiveSceneName() { return Engine::Get().ActiveScene().name; }
    static int ActiveSceneIndex() { return Engine::Get().ActiveScene().buildIndex; }
    static Sink<const Scene&, LoadSceneMode> SceneLoaded() { return Engine::Get().sceneLoaded; }
};

// Object facade for game code.
inline Object* Instantiate(std::string_view templateName, Object* parent = nullptr) {
    return Engine::Get().Instantiate(templateName, parent);
}
inline void Destroy(Object* object) {
    Engine::Get().Destroy(object);
}
inline void DontDestroyOnLoad(Object* object) {
    Engine::Get().MarkSurvivor(object);
}

} // namespace engine
