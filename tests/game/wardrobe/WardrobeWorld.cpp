/*
 * Builds a wardrobe scene and its sprite files from a list of choice counts, then reads back what
 * the running scene shows. The constructor only prepares files and scenes; the accessors look into
 * the engine, so they come after Boot. One feature index ties together the choice counts, the
 * names in WardrobeParts::youParts and the set of parts left without an object.
 */
#include "game/wardrobe/WardrobeWorld.h"

#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "game/wardrobe/WardrobeParts.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace wardrobe_test {

using game::WardrobeParts;

WardrobeWorld::WardrobeWorld(const std::array<int, 12>& choiceCounts,
                             const std::set<int>& withoutChild, const std::string& extraObjects) {
    std::string parts;
    for (int feature = 0; feature < WardrobeParts::featureCount; ++feature) {
        const std::string part(WardrobeParts::youParts[feature]);
        const int count = choiceCounts[feature];
        if (count == 0) {
            std::filesystem::create_directories(world.Dir() / "sprites/Textures" / part);
        }
        // A count of 2 writes 0.png and 1.png. A count of -1 skips both this loop and the branch
        // above, so no folder appears.
        for (int n = 0; n < count; ++n) {
            world.File("sprites/Textures/" + part + "/" + std::to_string(n) + ".png",
                       testing_support::PngHeader(4, 4));
        }
        if (!withoutChild.contains(feature)) {
            // The trailing comma is valid because the Hair object always follows the parts in the
            // children list.
            parts += R"({"name": ")" + part + R"(", "components": [{"type": "Image"}]},)";
        }
    }
    // `extraObjects` lands straight after the closing brace of "You", so text that isn't empty
    // must begin with a comma.
    world.Scene("wardrobe", R"({"objects": [
      {"name": "You", "components": [{"type": "FeatureManager", "hairParticle": "You/Hair",
                                      "outfitParticle": "You/Outfit", "jacketParticle": "You/Jacket"}],
       "children": [)" + parts + R"(
         {"name": "Hair", "components": [{"type": "ParticleEffect"}]},
         {"name": "Outfit", "components": [{"type": "ParticleEffect"}]},
         {"name": "Jacket", "components": [{"type": "ParticleEffect"}]}]})" +
                                extraObjects + "]}");
    world.Scene("elsewhere", R"({"objects": [{"name": "Nothing"}]})");
}

void WardrobeWorld::Boot() {
    world.Boot();
    world.Frames(1);
}

game::FeatureManager& WardrobeWorld::Model() {
    auto* model = world.GetEngine().FindComponent<game::FeatureManager>();
    EXPECT_NE(model, nullptr);
    return *model;
}

engine::Object& WardrobeWorld::Character() {
    return *world.GetEngine().FindObject("You");
}

// A missing part, a part without an image and an image without a sprite all give "none".
std::string WardrobeWorld::Shown(int feature) {
    engine::Object* part = Character().FindChild(WardrobeParts::youParts[feature]);
    auto* image = part ? part->GetComponent<engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : "none";
}

int WardrobeWorld::PlayedSparkles(const char* name) {
    return Character().FindChild(name)->GetComponent<engine::ParticleEffect>()->PlayedCount();
}

} // namespace wardrobe_test
