// The scene controller and the long-lived service holder it creates.
#include "engine/Engine.h"
#include "game/shell/BaseController.h"
#include "game/shell/GameMaster.h"
#include "game/ui/DialogController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Scenes are put together from strings, each with a BaseController, and the tests count the live
// GameMaster and DialogController components after one or more loads. The first controller creates
// the holder among the engine's survivors, where the static instance pointers refer to it; a later
// holder that finds one registered gives way. The 17 null entries satisfy the dialog table, which
// refuses any other length.
const char* holder = R"({"name": "Holder", "components": [{"type": "GameMaster"}],
  "children": [{"name": "Dialogs", "components": [{"type": "DialogController",
    "baseDialogs": [null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null]}]}]})";

// The extra text lands inside the objects array right after the controller, so it must bring its
// own leading comma.
std::string SceneWith(const std::string& extra) {
    return R"({"objects": [{"name": "Controller", "components": [{"type": "BaseController", "gameMaster": "Holder"}]})" +
           extra + "]}";
}

std::size_t Count(engine::Engine& engine, const engine::TypeInfo& type) {
    return engine.FindComponents(type).size();
}

} // namespace

TEST(ServiceHolder, TheFirstControllerCreatesItAndItSurvivesEveryLoad) {
    TestWorld world;
    world.Template("Holder", holder);
    world.Scene("first", SceneWith(""));
    world.Scene("second", SceneWith(""));
    auto& engine = world.Boot();
    ASSERT_TRUE(game::GameMaster::instance);
    // Kept to compare identity: a count of one would also hold if each load replaced the holder.
    engine::Ref<game::GameMaster> first = game::GameMaster::instance;
    EXPECT_EQ(first->GetObject().GetScene(), &engine.Survivors());
    // Starting from "first", this covers a change of scene, a return and, in the last step, a
    // reload of the scene already active.
    for (const char* scene : {"second", "first", "second", "second"}) {
        engine.RequestLoad(scene);
        world.Frames(1);
        EXPECT_EQ(Count(engine, engine::TypeOf<game::GameMaster>()), 1u) << scene;
        EXPECT_EQ(game::GameMaster::instance, first);
    }
    EXPECT_EQ(Count(engine, engine::TypeOf<game::DialogController>()), 1u);
}

TEST(ServiceHolder, AHolderPlacedInALaterSceneDestroysItselfBeforeItsServicesRegister) {
    TestWorld world;
    world.Template("Holder", holder);
    world.Scene("first", SceneWith(""));
    // The name "Placed" sets this holder apart from the one the controller creates from the same
    // template.
    world.Scene("second", SceneWith(R"(, {"template": "Holder", "name": "Placed"})"));
    auto& engine = world.Boot();
    // Taken before the load, so a duplicate that overwrote the static pointer would be noticed.
    engine::Ref<game::DialogController> controller = game::DialogController::instance;
    engine.RequestLoad("second");
    // Gives both the load and the duplicate's removal time to complete.
    world.Frames(2);
    EXPECT_EQ(engine.FindObject("Placed"), nullptr);
    EXPECT_EQ(Count(engine, engine::TypeOf<game::GameMaster>()), 1u);
    EXPECT_EQ(game::DialogController::instance, controller)
        << "the duplicate's controller never registered";
}

TEST(ServiceHolder, OneHolderAlsoWhenTheFirstSceneCarriesOneOfItsOwn) {
    TestWorld world;
    world.Template("Holder", holder);
    world.Scene("first", SceneWith(R"(, {"template": "Holder", "name": "Placed"})"));
    auto& engine = world.Boot();
    world.Frames(1);
    // The controller woke first and created one; the placed one then found it registered.
    EXPECT_EQ(Count(engine, engine::TypeOf<game::GameMaster>()), 1u);
}

TEST(ServiceHolder, AControllerWithoutATemplateCreatesNothing) {
    TestWorld world;
    world.Scene(
        "first",
        R"({"objects": [{"name": "Controller", "components": [{"type": "BaseController"}]}]})");
    auto& engine = world.Boot();
    world.Frames(1);
    EXPECT_FALSE(game::GameMaster::instance);
    // A holder would live among the survivors, so an empty root list shows that none was created
    // under any type.
    EXPECT_TRUE(engine.Survivors().roots.empty());
}
