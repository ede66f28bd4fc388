/*
 * Walks a scene blueprint depth first, root by root, and gathers the distinct files behind its
 * sprite names into one list shared by the whole walk.
 */
#include "engine/ScenePictures.h"

#include "engine/Assets.h"

#include <algorithm>

namespace engine {
namespace {

void Collect(const ObjectBlueprint& object, std::vector<std::filesystem::path>& files) {
    // Returns before the children are visited, so an inactive object's whole subtree adds nothing.
    if (!object.active || !object.templateName.empty()) {
        return;
    }
    for (const ComponentBlueprint& component : object.components) {
        const Value* sprite = component.enabled ? component.fields.Find("sprite") : nullptr;
        const Sprite* found = sprite ? Resources::FindSprite(sprite->AsString()) : nullptr;
        // Compared by file: two sprites of one file add one entry.
        if (found && std::find(files.begin(), files.end(), found->file) == files.end()) {
            files.push_back(found->file);
        }
    }
    for (const ObjectBlueprint& child : object.children) {
        Collect(child, files);
    }
}

} // namespace

std::vector<std::filesystem::path> PicturesShownAtOpen(const SceneBlueprint& scene) {
    std::vector<std::filesystem::path> files;
    for (const ObjectBlueprint& root : scene.roots) {
        Collect(root, files);
    }
    return files;
}

} // namespace engine
