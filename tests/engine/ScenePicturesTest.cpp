// The pictures a scene is guessed to show as it opens, decoded early for the first frame:
// only what its active objects' enabled components name, each once; nothing of an inactive
// branch, a disabled component, a template's copy or a name that is no sprite.
#include "engine/ScenePictures.h"

#include "engine/Assets.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

engine::ComponentBlueprint Showing(const char* sprite, bool enabled = true) {
    engine::ComponentBlueprint component;
    component.enabled = enabled;
    component.fields = engine::Value::MakeObject({{"sprite", engine::Value(sprite)}});
    return component;
}

engine::ObjectBlueprint Object(std::vector<engine::ComponentBlueprint> components,
                               std::vector<engine::ObjectBlueprint> children = {},
                               bool active = true) {
    engine::ObjectBlueprint object;
    object.active = active;
    object.components = std::move(components);
    object.children = std::move(children);
    return object;
}

TEST(ScenePictures, OnlyWhatTheActiveObjectsShowEachOnceInSceneOrder) {
    testing_support::TestWorld world;
    for (const char* name : {"back", "logo", "hidden", "off", "copy"}) {
        world.File(std::string("sprites/") + name + ".png", "");
    }
    engine::Resources::IndexNames(world.Dir());

    engine::ObjectBlueprint copy = Object({Showing("copy")});
    copy.templateName = "ui/Dialog"; // what a copy shows is known once it is built
    engine::SceneBlueprint scene;
    scene.roots.push_back(Object({Showing("back")}, {Object({Showing("logo"), Showing("back")}),
                                                     Object({Showing("hidden")}, {}, false),
                                                     Object({Showing("off", false)}), copy}));
    scene.roots.push_back(Object({Showing("no/such/sprite"), Showing("logo")}));

    std::vector<std::string> names;
    for (const auto& file : engine::PicturesShownAtOpen(scene)) {
        names.push_back(file.filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"back.png", "logo.png"}));
}

} // namespace
