// Building objects from checked content: scenes, templates and copies of templates.
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/LoadContext.h"
#include "engine/Reflection.h"

namespace engine {
namespace {

// Stops a template that contains itself from recursing without end. Copies entered at depths 0 to
// 15 are built; one nested inside 16 others is refused.
constexpr int maxTemplateDepth = 16;

// Shared by reference through one whole recursive build, so the depth carries across BuildNode and
// BuildTemplateCopy.
struct BuildState {
    const ContentStore& content;
    int depth = 0;
};

// Declared ahead because BuildNode and BuildTemplateCopy call each other.
std::unique_ptr<Object> BuildNode(const ObjectBlueprint& blueprint, LoadContext& ctx,
                                  BuildState& state);

// Both "." and "" mean the root itself, and "./Panel/Title" is looked up as "Panel/Title". The
// root must not be null.
Object* ResolveRelative(Object* root, std::string_view path) {
    if (path == "." || path.empty()) {
        return root;
    }
    if (path.starts_with("./")) {
        path.remove_prefix(2);
    }
    return root->FindChild(path);
}

// Sets single fields on a finished copy, stopping at the first bad key. References among the new
// values are resolved at the end, after every override has been assigned.
bool ApplyOverrides(Object& root, const ObjectBlueprint& blueprint, LoadContext& ctx) {
    if (!blueprint.overrides.IsObject()) {
        return true;
    }
    PointerScope setScope(ctx, "set");
    for (const auto& [key, value] : blueprint.overrides.GetMembers()) {
        PointerScope keyScope(ctx, key);
        const auto at = key.find('@');
        const auto dot = key.find('.', at == std::string::npos ? 0 : at);
        if (at == std::string::npos || dot == std::string::npos) {
            return ctx.Fail("expected \"path@Type.field\", found \"" + key + "\"");
        }
        const std::string path = key.substr(0, at);
        const std::string typeName = key.substr(at + 1, dot - at - 1);
        const std::string fieldName = key.substr(dot + 1);
        Object* target = ResolveRelative(&root, path);
        if (!target) {
            return ctx.Fail("no object \"" + path + "\" in template " + blueprint.templateName);
        }
        const TypeInfo* type = TypeRegistry::Find(typeName);
        Component* component = type ? target->GetComponent(*type) : nullptr;
        if (!component) {
            return ctx.Fail("object \"" + path + "\" has no component " + typeName);
        }
        std::string why;
        FieldSlot slot = ComponentFieldPath(*component, fieldName, why);
        if (!slot) {
            // The plain missing-field message is reworded to match the one BuildNode gives. This
            // compares the exact text from ComponentFieldPath, so if that wording changes, its own
            // message goes out instead.
            return ctx.Fail(why == "no field \"" + fieldName + "\" in " + typeName
                                ? "unknown field \"" + fieldName + "\" of " + typeName
                                : why);
        }
        if (!slot.type->Assign(slot.ptr, value, ctx)) {
            return false;
        }
    }
    return ctx.RunFixups();
}

// A template copy resolves its references inside itself ("." is its root).
std::unique_ptr<Object> BuildTemplateCopy(const ObjectBlueprint& blueprint, LoadContext& ctx,
                                          BuildState& state) {
    const ObjectBlueprint* templ = state.content.FindTemplate(blueprint.templateName);
    if (!templ) {
        ctx.Fail("no template named \"" + blueprint.templateName + "\"");
        return nullptr;
    }
    if (state.depth >= maxTemplateDepth) {
        ctx.Fail("templates nest too deeply (does \"" + blueprint.templateName +
                 "\" contain itself?)");
        return nullptr;
    }
    ++state.depth;
    // The template gets its own context, so its errors name the template's file and its references
    // wait for a separate RunFixups, apart from those of the enclosing tree.
    LoadContext inner;
    inner.file = templ->file;
    inner.content = &state.content;
    std::unique_ptr<Object> root = BuildNode(*templ, inner, state);
    Object* rootPtr = root.get();
    // Set only now because the root must exist first; lookups by path therefore wait for
    // RunFixups. The captured raw pointer stays good when the unique_ptr is moved, since the
    // object itself does not move.
    inner.findObject = [rootPtr](std::string_view path) { return ResolveRelative(rootPtr, path); };
    // A failed build leaves rootPtr null, and the test of root keeps the fixups from running on
    // it.
    const bool ok = root && inner.RunFixups();
    // Lowered on failure too, and before the caller builds further children, so the depth counts
    // nesting and not the number of copies.
    --state.depth;
    if (!ok) {
        ctx.Fail("in a copy of template \"" + blueprint.templateName + "\": " + inner.error);
        return nullptr;
    }
    if (blueprint.hasName) {
        root->name = blueprint.name;
    }
    if (blueprint.hasActive) {
        root->SetActive(blueprint.active);
    }
    if (blueprint.hasRect) {
        root->rect = blueprint.rect;
    }
    // An empty tag keeps the one the template gave, so tags need no "has" flag.
    if (!blueprint.tag.empty()) {
        root->tag = blueprint.tag;
    }
    // Overrides may name objects of the copy; they resolve inside it.
    LoadContext overrideCtx;
    // Override values were written where the copy is placed, so their errors carry that file and
    // pointer, although their paths resolve inside the copy.
    overrideCtx.file = ctx.file;
    overrideCtx.content = &state.content;
    overrideCtx.pointer = blueprint.pointer;
    overrideCtx.findObject = inner.findObject;
    if (!ApplyOverrides(*root, blueprint, overrideCtx)) {
        // Copied as it stands, not passed through Fail, because it already holds the place of the
        // error.
        ctx.error = overrideCtx.error;
        return nullptr;
    }
    return root;
}

// Builds a node and everything below it, depth first. Null means failure, with the reason in
// ctx.error; what was built so far is freed with its unique_ptr. References stay unresolved until
// the owner of ctx runs the fixups.
std::unique_ptr<Object> BuildNode(const ObjectBlueprint& blueprint, LoadContext& ctx,
                                  BuildState& state) {
    std::unique_ptr<Object> object;
    ctx.pointer = blueprint.pointer;
    if (!blueprint.templateName.empty()) {
        object = BuildTemplateCopy(blueprint, ctx, state);
        if (!object) {
            return nullptr;
        }
    } else {
        object = std::make_unique<Object>(blueprint.name);
        object->tag = blueprint.tag;
        object->rect = blueprint.rect;
        object->SetActive(blueprint.active);
        // Set before any field is assigned, so that the context names the object whose fields are
        // being read.
        ctx.self = object.get();
        for (const ComponentBlueprint& componentBlueprint : blueprint.components) {
            Component* c = object->AddComponent(*componentBlueprint.type);
            if (!c) {
                ctx.pointer = componentBlueprint.pointer;
                ctx.Fail("component type " + componentBlueprint.type->name + " cannot be created");
                return nullptr;
            }
            // Sets the plain flag and does not go through SetEnabled.
            c->enabled = componentBlueprint.enabled;
            ctx.pointer = componentBlueprint.pointer;
            for (const auto& [fieldName, value] : componentBlueprint.fields.GetMembers()) {
                PointerScope scope(ctx, fieldName);
                FieldSlot slot = ComponentFieldSlot(*c, fieldName);
                if (!slot) {
                    ctx.Fail("unknown field \"" + fieldName + "\" of " +
                             componentBlueprint.type->name);
                    return nullptr;
                }
                if (!slot.type->Assign(slot.ptr, value, ctx)) {
                    return nullptr;
                }
            }
        }
    }
    // Recursion overwrites ctx.pointer and ctx.self, so this node's own fields must be done first.
    // Under a template copy these children follow the template's own, use the outer context for
    // their references, and are out of reach of the overrides, which have already run.
    for (const ObjectBlueprint& childBlueprint : blueprint.children) {
        auto child = BuildNode(childBlueprint, ctx, state);
        if (!child) {
            return nullptr;
        }
        Engine::AttachBuiltChild(*object, std::move(child));
    }
    return object;
}

} // namespace

// Needs loaded content. References are resolved once the whole tree stands, so a field may name an
// object built after it. On success ctx.findObject still points at the returned root, so it must
// not be used after that object is gone.
std::unique_ptr<Object> Engine::Build(const ObjectBlueprint& blueprint, LoadContext& ctx) {
    BuildState state{*content};
    ctx.content = content.get();
    std::unique_ptr<Object> root = BuildNode(blueprint, ctx, state);
    if (!root) {
        return nullptr;
    }
    Object* rootPtr = root.get();
    ctx.findObject = [rootPtr](std::string_view path) { return ResolveRelative(rootPtr, path); };
    if (!ctx.RunFixups()) {
        return nullptr;
    }
    return root;
}

namespace {

// A scene's roots, built and with the references between them resolved: what a load wakes
// and what the check builds once.
bool BuildSceneRoots(const ContentStore& content, const SceneBlueprint& scene,
                     std::vector<std::unique_ptr<Object>>& roots, std::string& error) {
    // One state and one context serve all the roots, so the fixups run once after the last root
    // and references may cross from one root to another in either direction.
    BuildState state{content};
    LoadContext ctx;
    ctx.file = scene.file;
    ctx.content = &content;
    ctx.pathsFromSelf = true;
    for (const ObjectBlueprint& rootBlueprint : scene.roots) {
        auto root = BuildNode(rootBlueprint, ctx, state);
        if (!root) {
            error = ctx.error;
            return false;
        }
        roots.push_back(std::move(root));
    }
    ctx.findObject = [&roots](std::string_view path) {
        return FindInRoots(roots, path, PendingRoots::Include);
    };
    if (!ctx.RunFixups()) {
        error = ctx.error;
        return false;
    }
    return true;
}

} // namespace

// On failure the scene may already hold some finished roots, so the caller must not use it.
bool Engine::BuildScene(const SceneBlueprint& blueprint, Scene& into, std::string& error) {
    return BuildSceneRoots(*content, blueprint, into.roots, error);
}

// The built roots are local and are destroyed on return; only the verdict and the error remain.
bool Engine::CheckScene(const ContentStore& content, const SceneBlueprint& scene,
                        std::string& error) {
    std::vector<std::unique_ptr<Object>> roots;
    return BuildSceneRoots(content, scene, roots, error);
}

// Builds the template itself at depth 0, so one that contains itself runs into the depth limit
// here even if no scene uses it.
bool Engine::CheckTemplate(const ContentStore& content, const ObjectBlueprint& blueprint,
                           std::string& error) {
    BuildState state{content};
    LoadContext ctx;
    ctx.file = blueprint.file;
    ctx.content = &content;
    auto root = BuildNode(blueprint, ctx, state);
    if (!root) {
        error = ctx.error;
        return false;
    }
    Object* rootPtr = root.get();
    ctx.findObject = [rootPtr](std::string_view path) { return ResolveRelative(rootPtr, path); };
    if (!ctx.RunFixups()) {
        error = ctx.error;
        return false;
    }
    return true;
}

// Stops at the first error. Scenes go first, so a broken template that a scene copies is reported
// through that scene; the second loop also covers templates no scene uses.
bool Engine::CheckContent(const ContentStore& content, std::string& error) {
    // Build every scene and template once, without waking anything: every field, reference
    // and binding is checked, so the game never runs half-loaded content.
    for (const SceneBlueprint& scene : content.scenes) {
        if (!CheckScene(content, scene, error)) {
            return false;
        }
    }
    for (const auto& [name, blueprint] : content.templates) {
        if (!CheckTemplate(content, blueprint, error)) {
            return false;
        }
    }
    return true;
}

// Takes ownership and sets the back pointer. The child must not be null, and its place among its
// siblings is the order of attachment.
void Engine::AttachBuiltChild(Object& parent, std::unique_ptr<Object> child) {
    child->parent = &parent;
    parent.children.push_back(std::move(child));
}

} // namespace engine
