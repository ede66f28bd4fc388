/*
 * Carries out the engine's frame, the objects' lifecycle and scene loads over one tree: the roots
 * of the active scene followed by those of the survivors. Step drives everything in a fixed order;
 * hooks and callers mostly leave requests (queued input, starts, destructions, a pending load)
 * that a later phase picks up. Queues are moved into a local before they are worked through, so
 * hooks can add to them meanwhile. A change of the tree raises structureVersion, and the flat
 * update lists are rebuilt when their listVersion no longer matches. Lists that outlive a hook
 * hold Ref handles, which must be tested for null before use.
 */
#include "engine/Engine.h"

#include "engine/ErrorGuard.h"
#include "engine/LoadContext.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Pointer.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {
namespace {

// Not an owner: the constructor sets it and the destructor clears it, which is what lets another
// engine be made afterwards in the same process.
Engine* current = nullptr;

// Like PreOrder, but leaves out objects waiting for destruction and everything below them.
template <class Fn> void PreOrderLive(Object& object, Fn&& visit) {
    // Tested before the visit, so a pending object hides its whole subtree from the searches built
    // on this walk, although it is still linked into the tree until RunDestruction.
    if (object.IsDestroyPending()) {
        return;
    }
    visit(object);
    for (std::size_t i = 0; i < object.Children().size(); ++i) {
        PreOrderLive(*object.Children()[i], visit);
    }
}

template <class Fn> void PreOrder(Object& object, Fn&& visit) {
    visit(object);
    // Index loop: a visit may add children.
    for (std::size_t i = 0; i < object.Children().size(); ++i) {
        PreOrder(*object.Children()[i], visit);
    }
}

} // namespace

Engine::Engine(std::shared_ptr<const ContentStore> content) : content(std::move(content)) {
    assert(!current && "one engine at a time");
    current = this;
    // An empty scene stands in until Boot, so activeScene can be dereferenced everywhere without a
    // null test.
    activeScene = std::make_unique<Scene>();
    survivors.name = "DontDestroyOnLoad";
    Time::Reset();
}

Engine::~Engine() {
    if (abandoned) {
        // No hook runs, as when the process is killed; objects are freed all the same.
        scheduler.Clear();
        activeScene->roots.clear();
        survivors.roots.clear();
        current = nullptr;
        return;
    }
    // Tear everything down with hooks, survivors last, as the application ends. Roots that
    // the hooks of the teardown make are torn down in turn, with their hooks too.
    constexpr int rounds = 16;
    // Both root lists are taken out before any hook runs, so a root made by a hook lands in an
    // emptied list rather than in the one being iterated. For example, a root made by an OnDestroy
    // in round 0 is torn down in round 1, and round 2 finds both lists empty and stops.
    for (int round = 0; round < rounds; ++round) {
        auto roots = std::move(activeScene->roots);
        activeScene->roots.clear();
        auto survivorRoots = std::move(survivors.roots);
        survivors.roots.clear();
        if (roots.empty() && survivorRoots.empty()) {
            break;
        }
        for (auto& root : roots) {
            TearDown(std::move(root));
        }
        for (auto& root : survivorRoots) {
            TearDown(std::move(root));
        }
    }
    if (!activeScene->roots.empty() || !survivors.roots.empty()) {
        Log::Error("Engine end: teardown hooks still made objects after " + std::to_string(rounds) +
                   " rounds; the last are freed without hooks");
    }
    scheduler.Clear();
    // Cleared last, because the teardown hooks above may still call Engine::Get().
    current = nullptr;
}

Engine& Engine::Get() {
    assert(current && "no engine is running");
    return *current;
}

Engine* Engine::TryGet() {
    return current;
}

// Compares names exactly and returns the first match, so of two scenes with one name only the
// earlier can be reached by name; -1 means not found.
int Engine::BuildIndexOf(std::string_view sceneName) const {
    for (std::size_t i = 0; i < content->scenes.size(); ++i) {
        if (content->scenes[i].name == sceneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Engine::Boot(std::string_view firstScene) {
    // An empty name means build position 0. With an empty build list that position fails the range
    // test below, so booting without scenes is reported instead of indexing past the end.
    const int index = firstScene.empty() ? 0 : BuildIndexOf(firstScene);
    if (index < 0 || index >= static_cast<int>(content->scenes.size())) {
        Log::Error("Cannot start: scene \"" + std::string(firstScene) +
                   "\" is not in the build list");
        return false;
    }
    pendingLoad = index;
    LoadPendingScene();
    return true;
}

bool Engine::RequestLoad(std::string_view sceneName) {
    const int index = BuildIndexOf(sceneName);
    if (index < 0) {
        Log::Error("LoadScene: \"" + std::string(sceneName) +
                   "\" is not in the build list; staying in " + activeScene->name);
        return false;
    }
    // Only notes the wish: the load happens at the end of the frame. A later valid request
    // replaces this one, while a refused request returns above and leaves an earlier one standing.
    pendingLoad = index;
    return true;
}

bool Engine::RequestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(content->scenes.size())) {
        Log::Error("LoadScene: build position " + std::to_string(buildIndex) +
                   " does not exist; staying in " + activeScene->name);
        return false;
    }
    pendingLoad = buildIndex;
    return true;
}

// ---- Frame --------------------------------------------------------------------------

void Engine::Step(double realDelta, double idleSeconds) {
    inFrame = true;
    Time::BeginFrame(realDelta, idleSeconds);

    // 1. Input, then work handed over from other threads.
    // An open overlay takes all input: keys only to the overlay on top, clicks only to the
    // overlays' buttons.
    const bool overlayOpen = IsOverlayOpen();
    // Replaced every frame, so a key counts as down for exactly one Step. Keys queued while this
    // frame runs go to the emptied queue and are seen in the next.
    keysThisFrame = std::move(queuedKeys);
    queuedKeys.clear();
    overlayKeysThisFrame.clear();
    // Keys end up in one of the two lists, never both: with an overlay open KeyDownThisFrame finds
    // nothing, and only OverlayKeyDownThisFrame can see them.
    if (overlayOpen && !keysThisFrame.empty()) {
        overlayKeysThisFrame = std::move(keysThisFrame);
        keysThisFrame.clear();
        Log::Info("Key input ignored: an overlay covers the screen");
    }
    auto clicks = std::move(queuedClicks);
    queuedClicks.clear();
    for (Vec2 click : clicks) {
        DispatchClick(click);
    }
    auto buttonClicks = std::move(queuedButtonClicks);
    queuedButtonClicks.clear();
    for (const auto& ref : buttonClicks) {
        // The handle may be empty by now or name a component that is not a Button; the cast gives
        // null in both cases and the click is dropped.
        auto* button = dynamic_cast<Button*>(ref.Get());
        if (!button) {
            continue;
        }
        // Uses the overlay state sampled at the start of the input phase, whereas DispatchClick
        // asks again for every click.
        if (overlayOpen && !IsInOverlay(button->GetObject())) {
            Log::Info("Click ignored: an overlay covers " + button->GetObject().Path());
            continue;
        }
        button->Click();
    }
    if (beforeQueueDrain) {
        GuardedCall("before the main-thread queue", nullptr, beforeQueueDrain);
    }
    std::vector<std::function<void()>> work;
    {
        // The lock covers only the swap. Jobs run without it, so a job may call Post itself
        // without deadlocking, and what it posts waits for the next frame's drain.
        std::lock_guard lock(queueMutex);
        work.swap(mainThreadQueue);
    }
    for (auto& job : work) {
        GuardedCall("main-thread job", nullptr, job);
    }

    // 2. Start steps.
    RunStarts();

    // 3. Fixed steps.
    fixedAccumulator += Time::DeltaTime();
    // The list must be current before the test below, since starts and jobs may just have added
    // the first component with a fixed step.
    if (listVersion != structureVersion) {
        RebuildComponentList();
    }
    if (fixedUpdateList.empty() && !scheduler.HasFixedWaits()) {
        // Nothing steps on the fixed clock (hardly anything does): it only keeps time, also
        // over the long frame after a still screen slept.
        bool stepped = false;
        // Unlike the stepping loop below, this one has no limit of 10, as no step does any work:
        // after a full second at 0.02 s a step, about 50 steps of clock time pass here. What
        // remains is less than one step, so the loop below then does not run.
        while (fixedAccumulator >= Time::fixedDeltaTime) {
            fixedAccumulator -= Time::fixedDeltaTime;
            Time::state.fixedTime += Time::fixedDeltaTime;
            stepped = true;
        }
        if (stepped) {
            scheduler.ResumeFixed(); // resumes nothing; sweeps what was stopped, as a step would
        }
    }
    int fixedSteps = 0;
    // Time that does not fill a step is carried to the next frame. With an empty accumulator, a
    // frame of 0.05 s runs two steps of 0.02 s and keeps about 0.01 s.
    while (fixedAccumulator >= Time::fixedDeltaTime && fixedSteps < 10) {
        fixedAccumulator -= Time::fixedDeltaTime;
        Time::state.fixedTime += Time::fixedDeltaTime;
        RunUpdates(true);
        scheduler.ResumeFixed();
        ++fixedSteps;
    }
    // Both conditions are needed: ten steps that caught up keep their remainder. A frame of 0.3 s
    // runs ten steps, worth 0.2 s, and the remaining 0.1 s or so is dropped.
    if (fixedSteps == 10 && fixedAccumulator >= Time::fixedDeltaTime) {
        // Far behind: drop the backlog rather than spiral, and say so.
        Log::Error("Fixed steps: " + std::to_string(fixedAccumulator) +
                   " s of fixed steps dropped after 10 in one frame");
        fixedAccumulator = 0;
    }

    // 4-7. Per-frame steps, waits, delayed calls, end of frame.
    RunUpdates(false);
    scheduler.ResumeTimed();
    scheduler.RunInvokes();
    scheduler.ResumeEndOfFrame();

    // 8-10.
    RunDestruction();
    if (pendingLoad) {
        LoadPendingScene();
    }
    // quitDone keeps the quit handlers from being raised again if Step is called after the quit.
    if (quitRequested && !quitDone) {
        beforeQuit.Raise();
        quitDone = true;
        Log::Info("Application quit");
    }
    inFrame = false;
}

void Engine::RunStarts() {
    // Each round takes the whole queue, and components woken by a Start form the next round, so
    // they still start in this frame. The limit ends a chain in which every Start creates another
    // component.
    for (int round = 0; round < 64 && !startQueue.empty(); ++round) {
        auto due = std::move(startQueue);
        startQueue.clear();
        for (const auto& ref : due) {
            Component* c = ref.Get();
            if (!c) {
                continue;
            }
            // Cleared even when the component is skipped below: one that is disabled or inactive
            // now can then be queued again by Wake or OnComponentEnabledChanged when it comes
            // back.
            c->startQueued = false;
            if (c->started || !c->IsActiveAndEnabled()) {
                continue;
            }
            // Set before the hook, so that a Start which disables and enables its own component
            // does not queue it a second time.
            c->started = true;
            GuardedCall("Start", c, [c] { c->Start(); });
        }
    }
    if (!startQueue.empty()) {
        Log::Error("Start: " + std::to_string(startQueue.size()) +
                   " components still waiting after 64 rounds of starts creating more; they "
                   "start next frame");
    }
}

// Fills all three lists in one walk, so the update lists keep tree order: a parent before its
// children, the scene before the survivors. Inactive and unstarted components are listed too;
// RunUpdates and SetPaused filter them when they run.
void Engine::RebuildComponentList() {
    componentList.clear();
    updateList.clear();
    fixedUpdateList.clear();
    auto collect = [this](Object& o) {
        for (const auto& c : o.Components()) {
            componentList.emplace_back(c.get());
            if (c->Type().updates) {
                updateList.emplace_back(c.get());
            }
            if (c->Type().fixedUpdates) {
                fixedUpdateList.emplace_back(c.get());
            }
        }
    };
    for (std::size_t i = 0; i < activeScene->roots.size(); ++i) {
        PreOrder(*activeScene->roots[i], collect);
    }
    for (std::size_t i = 0; i < survivors.roots.size(); ++i) {
        PreOrder(*survivors.roots[i], collect);
    }
    listVersion = structureVersion;
}

void Engine::RunUpdates(bool fixed) {
    if (listVersion != structureVersion) {
        RebuildComponentList();
    }
    // Components added during this pass wait for the next frame (they have not started), and
    // the list stays valid when the tree changes under it: it holds handles.
    const std::vector<Ref<Component>>& list = fixed ? fixedUpdateList : updateList;
    const std::size_t count = list.size();
    // (A pause from inside an Update rebuilds the lists: then `count` may be past the end.)
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i].Get();
        // The started test is what guarantees that no Update or FixedUpdate comes before Start,
        // for instance for a component enabled earlier in this same pass, whose Start is only
        // queued.
        if (!c || !c->started || !c->IsActiveAndEnabled()) {
            continue;
        }
        if (fixed) {
            GuardedCall("FixedUpdate", c, [c] { c->FixedUpdate(); });
        } else {
            GuardedCall("Update", c, [c] { c->Update(); });
        }
    }
}

// ---- Objects ------------------------------------------------------------------------

Object* Engine::CreateObject(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(std::move(name));
    Object* raw = object.get();
    if (parent) {
        raw->parent = parent;
        raw->scene = parent->scene;
        parent->children.push_back(std::move(object));
    } else {
        Scene& home = NewRootsScene();
        raw->scene = &home;
        home.roots.push_back(std::move(object));
    }
    ++structureVersion;
    // Must precede Activate: the activity and enabled callbacks ignore objects that are not live.
    raw->live = true;
    // Sets activeInHierarchy, which OnComponentAdded looks at: components added to this object
    // from now on wake at once if it is active.
    Activate(*raw, parent ? parent->activeInHierarchy : true);
    return raw;
}

Object* Engine::Instantiate(std::string_view templateName, Object* parent) {
    const ObjectBlueprint* blueprint = content->FindTemplate(templateName);
    if (!blueprint) {
        Log::Error("Instantiate: no template named \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    return Instantiate(*blueprint, parent);
}

Object* Engine::Instantiate(const ObjectBlueprint& blueprint, Object* parent, std::string* error) {
    LoadContext ctx;
    ctx.file = blueprint.file;
    std::unique_ptr<Object> built = Build(blueprint, ctx);
    // Nothing is attached yet at this point, so a failed build leaves the tree untouched; the
    // reason goes to the log and, if asked for, to the caller.
    if (!built) {
        Log::Error("Instantiate failed: " + ctx.error);
        if (error) {
            *error = ctx.error;
        }
        return nullptr;
    }
    Object* raw = built.get();
    if (parent) {
        raw->parent = parent;
        parent->children.push_back(std::move(built));
    } else {
        NewRootsScene().roots.push_back(std::move(built));
    }
    Scene* scene = parent ? parent->scene : &NewRootsScene();
    // The whole copy gets its scene and live flag before the first hook runs in Activate, so an
    // Awake near the top can already work with objects further down. Under an inactive parent
    // Activate runs no hooks, and the copy wakes when the parent becomes active.
    PreOrder(*raw, [scene](Object& o) {
        o.scene = scene;
        o.live = true;
    });
    ++structureVersion;
    Activate(*raw, parent ? parent->activeInHierarchy : true);
    return raw;
}

// Only marks and queues; the object is unlinked and freed in RunDestruction, so pointers to it
// stay usable for the rest of the current hook. The flag makes a second call do nothing.
void Engine::Destroy(Object* object) {
    if (!object || object->destroyPending) {
        return;
    }
    object->destroyPending = true;
    destroyQueue.emplace_back(object);
}

void Engine::MarkSurvivor(Object* object) {
    if (!object) {
        return;
    }
    if (treeWalks > 0) {
        Log::Warning("MarkSurvivor of \"" + object->Path() +
                     "\" during a walk of the tree: done when the walk ends");
        survivorsAfterWalk.emplace_back(object);
        return;
    }
    // Survival belongs to whole trees: marking a child moves its root with everything below it.
    Object& root = object->Root();
    if (root.scene == &survivors) {
        return;
    }
    auto& roots = root.scene ? root.scene->roots : activeScene->roots;
    auto it =
        std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &root; });
    // A root already taken out of its list, as the roots of a scene being torn down are, cannot be
    // saved any more and is left to its teardown.
    if (it == roots.end()) {
        return;
    }
    // Ownership is moved out before the erase, which would otherwise only remove an emptied slot.
    // The object keeps its address, so pointers to it still hold.
    std::unique_ptr<Object> owned = std::move(*it);
    roots.erase(it);
    PreOrder(*owned, [this](Object& o) { o.scene = &survivors; });
    // The overlay layer stays the last survivor, so that it is drawn and hit above them all.
    auto at = survivors.roots.end();
    if (Object* layer = overlayLayer.Get(); layer && layer != owned.get()) {
        at = std::find_if(survivors.roots.begin(), survivors.roots.end(),
                          [layer](const auto& p) { return p.get() == layer; });
    }
    // With survivors A and Overlays, marking B gives A, B, Overlays. Without a layer the new
    // survivor simply goes to the end.
    survivors.roots.insert(at, std::move(owned));
    ++structureVersion;
}

Object* Engine::OverlayLayer() {
    // A layer that is waiting for destruction is not handed out again; a new one is made in its
    // place.
    if (Object* layer = overlayLayer.Get(); layer && !layer->destroyPending) {
        return layer;
    }
    Object* layer = CreateObject("Overlays");
    layer->rect.anchorMin = {0, 0};
    layer->rect.anchorMax = {1, 1};
    layer->rect.size = {0, 0};
    MarkSurvivor(layer);
    overlayLayer = layer;
    return layer;
}

bool Engine::IsOverlayOpen() const {
    const Object* layer = overlayLayer.Get();
    if (!layer || layer->destroyPending) {
        return false;
    }
    // An overlay counts as closed as soon as it is deactivated or marked for destruction, so input
    // returns to the game without waiting for the object to be freed.
    return std::any_of(layer->children.begin(), layer->children.end(), [](const auto& child) {
        return child->activeSelf && !child->destroyPending;
    });
}

const Object* Engine::TopOverlay() const {
    const Object* layer = overlayLayer.Get();
    if (!layer || layer->destroyPending) {
        return nullptr;
    }
    // New children are appended, so searching from the back meets the overlay opened last first.
    for (auto it = layer->children.rbegin(); it != layer->children.rend(); ++it) {
        if ((*it)->activeSelf && !(*it)->destroyPending) {
            return it->get();
        }
    }
    return nullptr;
}

bool Engine::IsInOverlay(const Object& object) const {
    const Object* layer = overlayLayer.Get();
    // Climbs until it meets a direct child of the layer. The layer itself therefore does not count
    // as inside an overlay, and without a layer the loop does not run.
    for (const Object* o = &object; o && layer; o = o->parent) {
        if (o->parent == layer) {
            return true;
        }
    }
    return false;
}

Object* Engine::FindObject(std::string_view slashPath) const {
    // The active scene is searched first, so its object wins over a survivor with the same path.
    if (Object* found = FindInRoots(activeScene->roots, slashPath)) {
        return found;
    }
    return FindInRoots(survivors.roots, slashPath);
}

// Counts the public walks in progress; the moves they held back run when the last one ends.
class Engine::TreeWalk {
public:
    // The engine is never itself const; the walk is, to its callers.
    explicit TreeWalk(const Engine& walked) : engine(const_cast<Engine&>(walked)) {
        ++engine.treeWalks;
    }
    ~TreeWalk() {
        // Walks nest when a visitor calls a search such as FindByName. The inner walk takes the
        // count from 2 to 1 and releases nothing; only the outer one reaches 0.
        if (--engine.treeWalks == 0) {
            engine.FinishTreeWalk();
        }
    }
    // A copy would count down a second time without having counted up, and the held-back moves
    // would run in the middle of a walk.
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;

private:
    Engine& engine;
};

void Engine::FinishTreeWalk() {
    // Survivors are moved before the load below, so that objects marked during the walk escape the
    // teardown of the old scene.
    auto marked = std::move(survivorsAfterWalk);
    survivorsAfterWalk.clear();
    for (const Ref<Object>& object : marked) {
        MarkSurvivor(object.Get());
    }
    // Emptied before loading: the hooks of the load may walk the tree themselves, and the end of
    // such a walk comes back here and would load the scene again.
    if (auto scene = std::exchange(loadAfterWalk, std::nullopt)) {
        LoadNow(*scene);
    }
}

void Engine::ForEachLiveObject(const std::function<void(Object&)>& visit) const {
    TreeWalk walk(*this);
    for (std::size_t i = 0; i < activeScene->roots.size(); ++i) {
        PreOrderLive(*activeScene->roots[i], visit);
    }
    for (std::size_t i = 0; i < survivors.roots.size(); ++i) {
        PreOrderLive(*survivors.roots[i], visit);
    }
}

Object* Engine::FindByName(std::string_view name) const {
    Object* found = nullptr;
    ForEachLiveObject([&](Object& o) {
        // The walk cannot be stopped early, so the first match is kept and later ones are passed
        // over.
        if (!found && o.name == name) {
            found = &o;
        }
    });
    return found;
}

Object* Engine::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    // An empty tag finds nothing, rather than every object whose tag is empty.
    if (tag.empty()) {
        return found;
    }
    ForEachLiveObject([&](Object& o) {
        if (o.tag == tag) {
            found.push_back(&o);
        }
    });
    return found;
}

void Engine::ForEachObject(const std::function<void(Object&)>& visit) const {
    TreeWalk walk(*this);
    for (std::size_t i = 0; i < activeScene->roots.size(); ++i) {
        PreOrder(*activeScene->roots[i], visit);
    }
    for (std::size_t i = 0; i < survivors.roots.size(); ++i) {
        PreOrder(*survivors.roots[i], visit);
    }
}

// Activity is not considered: components that are disabled or sit on inactive objects are found as
// well, in tree order.
std::vector<Component*> Engine::FindComponents(const TypeInfo& type) const {
    std::vector<Component*> found;
    ForEachLiveObject([&](Object& o) {
        for (const auto& c : o.Components()) {
            if (c->Type().IsA(type)) {
                found.push_back(c.get());
            }
        }
    });
    return found;
}

Component* Engine::FindComponent(const TypeInfo& type, std::size_t nth) const {
    auto all = FindComponents(type);
    // nth counts from 0 in tree order; a position past the last match gives null.
    return nth < all.size() ? all[nth] : nullptr;
}

// ---- Lifecycle ----------------------------------------------------------------------

bool Engine::Wake(Object& object, Component* c) {
    // Any hook below may remove the component, so the handle is tested after the hooks before c is
    // used again.
    Ref<Component> guard(c);
    if (!c->awoken) {
        // Each flag here is set before its hook, so waking the same component again, from within
        // the hook or later, does not repeat the call. Awake does not depend on enabled: a
        // disabled component awakes too, but gets no OnEnable and is not queued for Start.
        c->awoken = true;
        GuardedCall("Awake", c, [c] { c->Awake(); });
        if (!guard) {
            return false;
        }
        // An object that destroys itself in its wake (a duplicate service holder) wakes
        // nothing more.
        if (object.destroyPending) {
            return false;
        }
    }
    // Activity is read again because Awake may have deactivated the object or disabled the
    // component; OnEnable then waits until both are on.
    if (c->enabled && !c->onEnableCalled && object.activeInHierarchy) {
        c->onEnableCalled = true;
        GuardedCall("OnEnable", c, [c] { c->OnEnable(); });
    }
    if (!guard || !object.activeInHierarchy) {
        // A hook deactivated the object: the rest wakes when it is active again.
        return false;
    }
    if (!c->started && !c->startQueued && c->enabled) {
        c->startQueued = true;
        startQueue.emplace_back(c);
    }
    return true;
}

void Engine::Activate(Object& object, bool parentActive) {
    const bool active = parentActive && object.activeSelf;
    object.activeInHierarchy = active;
    if (active) {
        for (std::size_t i = 0; i < object.components.size(); ++i) {
            // Components wake before children. When a hook stops the pass, the children are left
            // out too, since they would wake under a parent that is no longer active or is about
            // to go.
            if (!Wake(object, object.components[i].get())) {
                return;
            }
        }
    }
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        // The flag is read again for each child: if the first child's Awake deactivates this
        // object, the remaining children are handled as inactive and get no hooks.
        Activate(*object.children[i], active && object.activeInHierarchy);
    }
}

void Engine::Deactivate(Object& object) {
    const bool wasActive = object.activeInHierarchy;
    // Cleared before the hooks, so that an OnDisable sees its object as inactive already.
    object.activeInHierarchy = false;
    if (wasActive) {
        for (std::size_t i = 0; i < object.components.size(); ++i) {
            Component* c = object.components[i].get();
            scheduler.StopAll(*c);
            // Pairs the hooks: OnDisable runs only for a component whose OnEnable ran, and
            // clearing the flag lets Activate call OnEnable again later.
            if (c->onEnableCalled) {
                c->onEnableCalled = false;
                GuardedCall("OnDisable", c, [c] { c->OnDisable(); });
            }
        }
    }
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        Deactivate(*object.children[i]);
    }
}

void Engine::OnActivityChanged(Object& object) {
    // Objects still being built get no hooks here; they receive them from Activate once they are
    // attached and live.
    if (!object.live) {
        return;
    }
    const bool parentActive = !object.parent || object.parent->activeInHierarchy;
    const bool nowActive = parentActive && object.activeSelf;
    // Covers changes with no effect: switching an object on under an inactive parent gives false
    // on both sides, and nothing runs until the parent itself changes.
    if (nowActive == object.activeInHierarchy) {
        return;
    }
    if (nowActive) {
        Activate(object, parentActive);
    } else {
        Deactivate(object);
    }
}

void Engine::OnComponentEnabledChanged(Component& c) {
    // A component that has not awoken is left to Wake, which reads enabled itself and keeps Awake
    // ahead of OnEnable.
    if (!c.owner || !c.owner->live || !c.owner->activeInHierarchy || !c.awoken) {
        return;
    }
    if (c.enabled && !c.onEnableCalled) {
        c.onEnableCalled = true;
        GuardedCall("OnEnable", &c, [&c] { c.OnEnable(); });
        if (!c.started && !c.startQueued) {
            c.startQueued = true;
            startQueue.emplace_back(&c);
        }
    } else if (!c.enabled && c.onEnableCalled) {
        c.onEnableCalled = false;
        GuardedCall("OnDisable", &c, [&c] { c.OnDisable(); });
    }
}

void Engine::OnComponentAdded(Component& c) {
    ++structureVersion;
    // Only the new component wakes here. Waking its whole object again would run, inside a
    // hook of the adding component (its Awake, say), that component's OnEnable and the rest
    // of the object and its children; the wake in progress reaches those in their order.
    if (c.owner && c.owner->live && c.owner->activeInHierarchy) {
        Wake(*c.owner, &c);
    }
}

void Engine::DisableTree(Object& object) {
    // Below an inactive object everything is inactive already, so there is nothing to disable.
    if (object.activeInHierarchy) {
        Deactivate(object);
    }
}

void Engine::DestroyHooks(Object& object) {
    for (std::size_t i = 0; i < object.components.size(); ++i) {
        Component* c = object.components[i].get();
        // Needed although Deactivate stops routines as well: it passes over objects that were
        // already inactive.
        scheduler.StopAll(*c);
        // A component that never awoke gets no OnDestroy, so that hook can rely on Awake having
        // been called.
        if (c->awoken) {
            GuardedCall("OnDestroy", c, [c] { c->OnDestroy(); });
        }
    }
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        DestroyHooks(*object.children[i]);
    }
}

void Engine::TearDown(std::unique_ptr<Object> object) {
    if (!object) {
        return;
    }
    // Makes a Destroy of this object from one of its own hooks do nothing, instead of queuing it
    // again.
    object->destroyPending = true;
    if (object->live) {
        // The whole tree gets its OnDisable calls before the first OnDestroy, and no object is
        // freed until both passes are over, so hooks can still reach their parents and children.
        DisableTree(*object);
        DestroyHooks(*object);
    }
    ++structureVersion;
    object.reset();
}

void Engine::RunDestruction() {
    for (int round = 0; round < 16 && !destroyQueue.empty(); ++round) {
        auto due = std::move(destroyQueue);
        destroyQueue.clear();
        for (const auto& ref : due) {
            Object* object = ref.Get();
            if (!object) {
                continue; // gone with a parent destroyed before it
            }
            std::vector<std::unique_ptr<Object>>* owner = nullptr;
            if (object->parent) {
                owner = &object->parent->children;
            } else if (object->scene) {
                owner = &object->scene->roots;
            }
            std::unique_ptr<Object> owned;
            if (owner) {
                auto it = std::find_if(owner->begin(), owner->end(),
                                       [&](const auto& p) { return p.get() == object; });
                if (it != owner->end()) {
                    // Unlinked before its hooks run, so a search from an OnDestroy no longer meets
                    // it. If it is not in its owner's list, owned stays null and TearDown returns
                    // at once.
                    owned = std::move(*it);
                    owner->erase(it);
                }
            }
            TearDown(std::move(owned));
        }
    }
    if (!destroyQueue.empty()) {
        Log::Error("Destroy: " + std::to_string(destroyQueue.size()) +
                   " objects still waiting after 16 rounds of destructions destroying more; "
                   "they go next frame");
    }
}

void Engine::LoadPendingScene() {
    // Callers must have set pendingLoad.
    const int index = *pendingLoad;
    // Cleared before anything else, so a load the gate drops is not tried again, while a request
    // made by a hook during this load survives and is served at a later frame's end.
    pendingLoad.reset();
    if (sceneLoadGate && !sceneLoadGate()) {
        return;
    }
    const SceneBlueprint& blueprint = content->scenes[static_cast<std::size_t>(index)];

    // Tear the old scene down, survivors apart.
    auto oldRoots = std::move(activeScene->roots);
    activeScene->roots.clear();
    // From here NewRootsScene returns incoming, so objects made by the last hooks are not lost
    // with the scene that is going.
    tearingDownForLoad = true;
    for (auto& root : oldRoots) {
        TearDown(std::move(root));
    }
    // Runs while the flag is still set: what the hooks above destroyed goes now, and roots made by
    // those further hooks reach incoming too.
    RunDestruction();
    tearingDownForLoad = false;

    auto scene = std::make_unique<Scene>();
    scene->name = blueprint.name;
    scene->buildIndex = index;
    std::string error;
    if (!BuildScene(blueprint, *scene, error)) {
        // Content was checked at start-up, so this is an engine fault; keep going empty.
        Log::Error("Scene " + blueprint.name + " failed to build: " + error);
    }
    activeScene = std::move(scene);
    ++structureVersion;
    // Every object of the new scene is live and findable before the first one wakes, so an Awake
    // in the first root can look up objects in the last.
    for (std::size_t i = 0; i < activeScene->roots.size(); ++i) {
        PreOrder(*activeScene->roots[i], [this](Object& o) {
            o.scene = activeScene.get();
            o.live = true;
        });
    }
    // Wake a snapshot of the roots: a root that becomes a survivor in its wake leaves the
    // scene's list, and the next one must not slip into its place unwoken.
    std::vector<Ref<Object>> roots;
    roots.reserve(activeScene->roots.size());
    for (const auto& root : activeScene->roots) {
        roots.emplace_back(root.get());
    }
    // Roots the old scene's last hooks made join after the built ones, awake already.
    for (auto& root : incoming.roots) {
        Log::Info(root->name + ", made while the old scene was torn down, joins " +
                  activeScene->name);
        // These objects still point at incoming; left so, MarkSurvivor would search the wrong root
        // list for them.
        PreOrder(*root, [this](Object& o) { o.scene = activeScene.get(); });
        activeScene->roots.push_back(std::move(root));
    }
    incoming.roots.clear();
    for (const auto& ref : roots) {
        // An earlier root's hooks may have destroyed this one; it is then left unwoken.
        if (Object* root = ref.Get(); root && !root->destroyPending) {
            Activate(*root, true);
        }
    }
    Log::Info("Scene loaded: " + activeScene->name);
    // Raised after the Awake and OnEnable calls of the new scene, but before its Start calls,
    // which wait in startQueue for the next frame.
    sceneLoaded.Raise(*activeScene, LoadSceneMode::Single);
}

// ---- Other services -----------------------------------------------------------------

void Engine::ReplaceContent(std::shared_ptr<const ContentStore> replacement) {
    replacedContent.push_back(std::move(content));
    content = std::move(replacement);
}

void Engine::Post(std::function<void()> work) {
    std::lock_guard lock(queueMutex);
    mainThreadQueue.push_back(std::move(work));
    // Called with queueMutex held, so the waker must not call Post or SetPostWaker: the mutex is
    // not recursive.
    if (postWaker) {
        postWaker();
    }
}

void Engine::SetPostWaker(std::function<void()> waker) {
    std::lock_guard lock(queueMutex);
    postWaker = std::move(waker);
}

void Engine::QueueKeyDown(int keyCode) {
    // No lock is taken here, unlike in Post: the input queues belong to the thread that runs Step.
    queuedKeys.push_back(keyCode);
}
void Engine::QueueClick(Vec2 canvasPoint) {
    queuedClicks.push_back(canvasPoint);
}
void Engine::QueueButtonClick(Component* button) {
    queuedButtonClicks.emplace_back(button);
}

bool Engine::LoadNow(std::string_view sceneName) {
    if (!RequestLoad(sceneName)) {
        return false;
    }
    if (treeWalks > 0) {
        Log::Warning("LoadNow of \"" + std::string(sceneName) +
                     "\" during a walk of the tree: done when the walk ends");
        // Takes back what RequestLoad has just set, so the scene loads once, from FinishTreeWalk,
        // and not again at the end of the frame. A second LoadNow in the same walk replaces the
        // first.
        pendingLoad.reset();
        loadAfterWalk = std::string(sceneName);
        return true;
    }
    LoadPendingScene();
    return true;
}

bool Engine::KeyDownThisFrame(int keyCode) const {
    return std::find(keysThisFrame.begin(), keysThisFrame.end(), keyCode) != keysThisFrame.end();
}

bool Engine::OverlayKeyDownThisFrame(int keyCode, const Object& overlay) const {
    // With no overlay open TopOverlay is null and matches nothing, so the answer is false.
    return TopOverlay() == &overlay &&
           std::find(overlayKeysThisFrame.begin(), overlayKeysThisFrame.end(), keyCode) !=
               overlayKeysThisFrame.end();
}

void Engine::DispatchClick(Vec2 point) {
    // Asked anew for each click: when one click opens an overlay, the next one in the same frame
    // is already kept from the game below.
    if (IsOverlayOpen()) {
        // The overlay is drawn last, so the hit test finds it first; what lies under it does
        // not take the click even where the overlay leaves a gap.
        Button* button = ui::ButtonAt(*this, point);
        if (button && IsInOverlay(button->GetObject())) {
            button->Click();
        }
        return;
    }
    ui::DispatchPointerClick(*this, point);
}

void Engine::SetPaused(bool nowPaused) {
    if (paused == nowPaused) {
        return;
    }
    paused = nowPaused;
    if (listVersion != structureVersion) {
        RebuildComponentList();
    }
    // A copy, because a hook may change the tree and pause or resume again, which rebuilds
    // componentList during the loop.
    auto list = componentList;
    for (const auto& ref : list) {
        Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled()) {
            GuardedCall("OnApplicationPause", c,
                        [c, nowPaused] { c->OnApplicationPause(nowPaused); });
        }
    }
    pauseChanged.Raise(nowPaused);
}

} // namespace engine
