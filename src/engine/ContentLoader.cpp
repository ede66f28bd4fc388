/*
 * Turns a content folder into one ContentStore of animation clips, animator controllers, templates
 * and scenes, or into the text of the first error met. Control runs from Load through Read to
 * ReadFiles, and Load then hands the finished store to Engine::CheckContent. Files become Values,
 * and Values become blueprints that keep the file and JSON pointer they came from. A LoadContext
 * goes along with each parse, so a failure deep inside still names its place. The order matters:
 * clips are in the store before controllers are parsed, and build.json decides which scene files
 * are opened.
 */
#include "engine/ContentLoader.h"

#include "engine/Animation.h"
#include "engine/Assets.h"
#include "engine/ContentFiles.h"
#include "engine/ContentLimits.h"
#include "engine/ContentRead.h"
#include "engine/Engine.h"
#include "engine/FileRead.h"
#include "engine/JsonReader.h"
#include "engine/LoadContext.h"
#include "engine/Reflection.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string Relative(const fs::path& file, const fs::path& root) {
    return ContentFiles::Display(file, root);
}

} // namespace

// A folder that does not exist gives an empty list and so counts as success, which makes the
// folders read through here optional. `error` is taken from the context only when `read` fails, so
// a callback has to report through its `ctx`.
bool ContentLoader::ForEachJsonFile(
    const fs::path& root, const fs::path& dir, std::string& error,
    const std::function<bool(const std::string&, const Value&, LoadContext&)>& read) {
    std::vector<std::string> refused;
    const auto files = ContentFiles::Find(root, dir, {".json"}, ContentFiles::Depth::Tree, refused);
    // One refused entry fails the whole folder before any file is parsed. The problems come
    // sorted, so the first one is the same on every run.
    if (!refused.empty()) {
        error = refused.front();
        return false;
    }
    for (const ContentFile& file : files) {
        const std::string display = Relative(file.path, root);
        Value json;
        if (!ParseJsonFile(file.path, display, json, error)) {
            return false;
        }
        // A fresh context for each file, so no pointer or error carries over from the file before.
        LoadContext ctx;
        ctx.file = display;
        if (!read(ContentFiles::NameOf(file), json, ctx)) {
            error = ctx.error;
            return false;
        }
    }
    return true;
}

// `displayName` serves only the messages; the file is opened through `file`. The errors take three
// forms: a line and column for broken syntax, the bare reason for nesting, and a JSON pointer for
// everything else.
bool ContentLoader::ParseJsonFile(const fs::path& file, const std::string& displayName, Value& out,
                                  std::string& error) {
    std::string text;
    if (!FileRead::Whole(file, ContentLimits::maxJsonFileBytes, text, error)) {
        // The reader has left its reason in `error`, so the name is put in front of it and nothing
        // is overwritten.
        error = displayName + ": " + error;
        return false;
    }
    JsonError failure;
    if (JsonReader::Read(text, out, failure)) {
        return true;
    }
    if (failure.byte) {
        error = displayName + ": malformed JSON at " + LineAndColumn(text, *failure.byte) + ": " +
                failure.reason;
    } else if (failure.reason.rfind("values are nested", 0) == 0) {
        error = displayName + ": malformed JSON: " + failure.reason;
    } else {
        error = displayName + ": " + failure.pointer + ": " + failure.reason;
    }
    return false;
}

// Keys that are absent leave `out` as the caller passed it. After a failure `out` may be half
// changed, so it must not be used.
bool ContentLoader::ReadRect(const Value& json, RectTransform& out, LoadContext& ctx) {
    if (!json.IsObject()) {
        return ctx.Fail("expected an object for the layout rectangle");
    }
    // Members arrive sorted by name, so "size" is read before "stretch": the stretch is
    // applied after the loop, and a size given beside it (an inset, "size": [-40, -20]) stays.
    bool stretch = false;
    // Remembers that a size was written, because the value alone cannot show whether it came from
    // the content or was there before.
    bool sized = false;
    for (const auto& [key, v] : json.GetMembers()) {
        PointerScope scope(ctx, key);
        bool ok = true;
        if (key == "anchorMin") {
            ok = ReadValue(v, out.anchorMin, ctx);
        } else if (key == "anchorMax") {
            ok = ReadValue(v, out.anchorMax, ctx);
        } else if (key == "anchor") {
            ok = ReadValue(v, out.anchorMin, ctx);
            // One point for both corners. "anchor" sorts before "anchorMax" and "anchorMin", so
            // either of those beside it wins: "anchor": [0.5, 0.5] with "anchorMax": [1, 0.5] ends
            // as min (0.5, 0.5) and max (1, 0.5).
            out.anchorMax = out.anchorMin;
        } else if (key == "stretch") {
            ok = ReadValue(v, stretch, ctx);
        } else if (key == "pivot") {
            ok = ReadValue(v, out.pivot, ctx);
        } else if (key == "position") {
            ok = ReadValue(v, out.position, ctx);
        } else if (key == "size") {
            ok = ReadValue(v, out.size, ctx);
            sized = true;
        } else if (key == "scale") {
            // One number scales both ways.
            if (v.IsNumber()) {
                float both = 1;
                ok = ReadValue(v, both, ctx);
                out.scale = {both, both};
            } else {
                ok = ReadValue(v, out.scale, ctx);
            }
        } else if (key == "alpha") {
            ok = ReadValue(v, out.alpha, ctx);
        } else {
            // An unknown key is an error, so a misspelt one cannot pass unnoticed.
            return ctx.Fail("unknown layout key \"" + key + "\"");
        }
        if (!ok) {
            return false;
        }
    }
    // Stretching replaces whatever anchors were given. Without a written size the size becomes
    // zero, so an earlier value in `out` does not remain as an inset.
    if (stretch) {
        out.anchorMin = {0, 0};
        out.anchorMax = {1, 1};
        if (!sized) {
            out.size = {0, 0};
        }
    }
    return true;
}

// Fills one blueprint and calls itself for each child, so the recursion is as deep as the children
// are nested. On failure `out` is left partly filled; the callers here drop it.
bool ContentLoader::ParseObject(const Value& json, ObjectBlueprint& out, LoadContext& ctx) {
    if (!json.IsObject()) {
        return ctx.Fail("expected an object");
    }
    out.file = ctx.file;
    // Taken before any member is entered, so it points at the object itself.
    out.pointer = ctx.pointer;
    // "comment" is accepted here and read nowhere below, which leaves room for notes in the JSON.
    static const std::set<std::string, std::less<>> keys{
        "name", "tag", "active", "rect", "components", "children", "template", "set", "comment"};
    for (const auto& [key, v] : json.GetMembers()) {
        if (!keys.contains(key)) {
            PointerScope scope(ctx, key);
            return ctx.Fail("unknown object key \"" + key + "\"");
        }
    }
    if (const Value* templ = json.Find("template")) {
        PointerScope scope(ctx, "template");
        if (!templ->IsString() || templ->AsString().empty()) {
            return ctx.Fail("expected a template name");
        }
        // Only the name is recorded; whether such a template exists is not looked up here.
        // Templates may therefore name each other whatever order their files are read in.
        out.templateName = templ->AsString();
        if (json.Find("components") || json.Find("children")) {
            return ctx.Fail("a template copy takes no components or children of its own");
        }
    }
    if (const Value* name = json.Find("name")) {
        PointerScope scope(ctx, "name");
        if (!name->IsString() || name->AsString().empty() ||
            name->AsString().find('/') != std::string::npos) {
            return ctx.Fail("expected a name without '/'");
        }
        out.name = name->AsString();
        // The has... flags tell a value the content wrote from a default left in the blueprint. A
        // template copy may go without a name; any other object may not.
        out.hasName = true;
    } else if (out.templateName.empty()) {
        return ctx.Fail("an object needs a \"name\"");
    }
    if (!ReadMember(json, "tag", out.tag, ctx) || !ReadMember(json, "active", out.active, ctx)) {
        return false;
    }
    out.hasActive = json.Find("active") != nullptr;
    if (const Value* rect = json.Find("rect")) {
        PointerScope scope(ctx, "rect");
        if (!ReadRect(*rect, out.rect, ctx)) {
            return false;
        }
        out.hasRect = true;
    }
    if (const Value* set = json.Find("set")) {
        PointerScope scope(ctx, "set");
        if (out.templateName.empty()) {
            return ctx.Fail("\"set\" belongs to a template copy");
        }
        if (!set->IsObject()) {
            return ctx.Fail("expected an object of \"path@Type.field\": value");
        }
        // Copied as it stands: neither the paths nor the fields in its keys are checked at this
        // point.
        out.overrides = *set;
    }
    if (const Value* components = json.Find("components")) {
        PointerScope scope(ctx, "components");
        if (!components->IsArray()) {
            return ctx.Fail("expected an array of components");
        }
        for (std::size_t i = 0; i < components->Items().size(); ++i) {
            PointerScope item(ctx, i);
            const Value& c = components->Items()[i];
            if (!c.IsObject()) {
                return ctx.Fail("expected a component object");
            }
            const Value* type = c.Find("type");
            if (!type || !type->IsString()) {
                return ctx.Fail("a component needs a \"type\"");
            }
            ComponentBlueprint blueprint;
            // Three things must hold for a type: it is registered, it is a component, and it has a
            // factory. The last gets its own message, since the name is known but no object can be
            // made from it.
            blueprint.type = TypeRegistry::Find(type->AsString());
            if (!blueprint.type || blueprint.type->kind != TypeInfo::Kind::Component) {
                PointerScope typeScope(ctx, "type");
                return ctx.Fail("unknown component type \"" + type->AsString() + "\"");
            }
            if (!blueprint.type->factory) {
                PointerScope typeScope(ctx, "type");
                return ctx.Fail("component type \"" + type->AsString() + "\" is abstract");
            }
            blueprint.pointer = ctx.pointer;
            // Collects the component's own fields as raw JSON; here only their names are checked
            // against the type. From {"type": T, "enabled": false, "speed": 3} `enabled` takes
            // false and `fields` holds just "speed": 3, provided T has that field.
            blueprint.fields = Value::MakeObject();
            for (const auto& [key, v] : c.GetMembers()) {
                // "type", "comment" and "enabled" are taken out before the field lookup, so a
                // component field with one of these names cannot be set from content.
                if (key == "type" || key == "comment") {
                    continue;
                }
                if (key == "enabled") {
                    PointerScope enabledScope(ctx, key);
                    if (!ReadValue(v, blueprint.enabled, ctx)) {
                        return false;
                    }
                    continue;
                }
                if (!blueprint.type->FindField(key)) {
                    PointerScope fieldScope(ctx, key);
                    return ctx.Fail("unknown field \"" + key + "\" of " + blueprint.type->name);
                }
                blueprint.fields.Set(key, v);
            }
            out.components.push_back(std::move(blueprint));
        }
    }
    if (const Value* children = json.Find("children")) {
        PointerScope scope(ctx, "children");
        if (!children->IsArray()) {
            return ctx.Fail("expected an array of objects");
        }
        for (std::size_t i = 0; i < children->Items().size(); ++i) {
            PointerScope item(ctx, i);
            ObjectBlueprint child;
            if (!ParseObject(children->Items()[i], child, ctx)) {
                return false;
            }
            out.children.push_back(std::move(child));
        }
    }
    return true;
}

// Adds the checks that need shared state to ReadFiles. Problems of the asset index count only when
// it was built for this same folder; `fs::equivalent` with an error code answers false on failure
// instead of throwing.
ContentLoadResult ContentLoader::Read(const fs::path& root) {
    if (std::string broken = TypeRegistry::CheckBases(); !broken.empty()) {
        ContentLoadResult result;
        result.error = broken; // a programming error, reported before any content is read
        return result;
    }
    // Sprites and sounds were indexed when the resource root was set to this folder.
    std::error_code same;
    if (!Resources::Problems().empty() && fs::equivalent(Resources::Root(), root, same)) {
        ContentLoadResult result;
        result.error = Resources::Problems().front();
        return result;
    }
    return ReadFiles(root);
}

// Builds the store in a local pointer and moves it into the result at the very end, so every early
// return leaves `result.content` null.
ContentLoadResult ContentLoader::ReadFiles(const fs::path& root) {
    ContentLoadResult result;
    auto content = std::make_shared<ContentStore>();
    // Checked again because ReadFiles can be called without going through Read.
    if (std::string broken = TypeRegistry::CheckBases(); !broken.empty()) {
        result.error = broken;
        return result;
    }

    // Animations first: animators in scenes name them; controllers name clips.
    const bool animationsRead =
        ForEachJsonFile(root, root / "animations" / "clips", result.error,
                        [&](const std::string& name, const Value& json, LoadContext& ctx) {
                            auto clip = std::make_shared<AnimationClip>();
                            clip->name = name;
                            // Stored before it is parsed; if parsing fails, the whole store is
                            // dropped with it.
                            content->clips.emplace(name, clip);
                            return ParseAnimationClip(json, *clip, ctx);
                        }) &&
        ForEachJsonFile(root, root / "animations" / "controllers", result.error,
                        [&](const std::string& name, const Value& json, LoadContext& ctx) {
                            // Lets the controller's parser see the clips already in the store. The
                            // pointer is borrowed, and this context ends with the file.
                            ctx.content = content.get();
                            auto blueprint = std::make_shared<AnimatorControllerBlueprint>();
                            blueprint->name = name;
                            content->animators.emplace(name, blueprint);
                            return ParseAnimatorController(json, *blueprint, ctx);
                        });
    if (!animationsRead) {
        return result;
    }

    const bool templatesRead =
        ForEachJsonFile(root, root / "templates", result.error,
                        [&](const std::string& name, const Value& json, LoadContext& ctx) {
                            ObjectBlueprint blueprint;
                            if (!ParseObject(json, blueprint, ctx)) {
                                return false;
                            }
                            content->templates.emplace(name, std::move(blueprint));
                            return true;
                        });
    if (!templatesRead) {
        return result;
    }

    const fs::path buildFile = root / "build.json";
    Value build;
    // Refuses a device, a FIFO or a link out of the folder before the file is opened. A missing
    // file is let through, so that ParseJsonFile reports it.
    if (const std::string refusal = ContentFiles::CheckNamed(root, buildFile);
        !refusal.empty() && refusal != ContentFiles::missing) {
        result.error = Relative(buildFile, root) + ": " + refusal;
        return result;
    }
    if (!ParseJsonFile(buildFile, Relative(buildFile, root), build, result.error)) {
        return result;
    }
    LoadContext buildCtx;
    buildCtx.file = Relative(buildFile, root);
    const Value* scenes = build.Find("scenes");
    if (!scenes || !scenes->IsArray() || scenes->Items().empty()) {
        buildCtx.Push("scenes");
        // Fail's return value is not needed here, as this function answers with a result; the
        // message has to be copied over by hand.
        buildCtx.Fail("expected a non-empty array of scene names");
        result.error = buildCtx.error;
        return result;
    }
    // Scenes enter the store in the order of this list, and a scene file that is not listed is
    // never read.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < scenes->Items().size(); ++i) {
        const Value& name = scenes->Items()[i];
        PointerScope scope(buildCtx, "scenes");
        PointerScope item(buildCtx, i);
        if (!name.IsString() || name.AsString().empty()) {
            buildCtx.Fail("expected a scene name");
            result.error = buildCtx.error;
            return result;
        }
        if (!seen.insert(name.AsString()).second) {
            buildCtx.Fail("scene \"" + name.AsString() + "\" is listed twice");
            result.error = buildCtx.error;
            return result;
        }
        // "menu" gives scenes/menu.json below the root, while "../menu" gives nothing because of
        // its "..".
        auto file = ContentFiles::Below(root / "scenes", name.AsString() + ".json");
        // Without a path there is nothing to check, so the refusal stays empty and `!file` has to
        // be tested on its own. A bad name and a missing file share one message; any other refusal
        // is added to the file's name, as in "the scene file scenes/menu.json is not a regular
        // file (a FIFO)".
        const std::string refusal = file ? ContentFiles::CheckNamed(root, *file) : "";
        if (!file || !refusal.empty()) {
            buildCtx.Fail(!file || refusal == ContentFiles::missing
                              ? "no scene file scenes/" + name.AsString() + ".json"
                              : "the scene file scenes/" + name.AsString() + ".json " + refusal);
            result.error = buildCtx.error;
            return result;
        }
        SceneBlueprint scene;
        scene.name = name.AsString();
        scene.file = Relative(*file, root);
        Value json;
        if (!ParseJsonFile(*file, scene.file, json, result.error)) {
            return result;
        }
        LoadContext ctx;
        ctx.file = scene.file;
        // Asks for the member only when the file holds an object, so a file that is just an array
        // gets the same message as one without "objects". An empty array passes and gives a scene
        // without roots.
        const Value* objects = json.IsObject() ? json.Find("objects") : nullptr;
        if (!objects || !objects->IsArray()) {
            ctx.Fail("a scene file needs \"objects\", an array");
            result.error = ctx.error;
            return result;
        }
        PointerScope objectsScope(ctx, "objects");
        for (std::size_t j = 0; j < objects->Items().size(); ++j) {
            PointerScope objectScope(ctx, j);
            ObjectBlueprint blueprint;
            if (!ParseObject(objects->Items()[j], blueprint, ctx)) {
                result.error = ctx.error;
                return result;
            }
            scene.roots.push_back(std::move(blueprint));
        }
        content->scenes.push_back(std::move(scene));
    }

    result.content = std::move(content);
    return result;
}

// CheckContent runs only on a store that was read completely. When it fails the store is released,
// so a caller can tell success by `content` alone.
ContentLoadResult ContentLoader::Load(const fs::path& root) {
    ContentLoadResult result = Read(root);
    if (result.content && !Engine::CheckContent(*result.content, result.error)) {
        result.content = nullptr;
    }
    return result;
}

// A linear search for the exact name; ReadFiles refuses duplicates, so at most one scene matches
// in a store it built. The pointer leads into the store's own list and holds only while the store
// lives and that list is unchanged.
const SceneBlueprint* ContentStore::FindScene(std::string_view name) const {
    for (const auto& scene : scenes) {
        if (scene.name == name) {
            return &scene;
        }
    }
    return nullptr;
}

// `name` is the path below templates/ without the extension: templates/ui/button.json is found as
// "ui/button". The result is null when there is none, and otherwise belongs to the store.
const ObjectBlueprint* ContentStore::FindTemplate(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : &it->second;
}

} // namespace engine
