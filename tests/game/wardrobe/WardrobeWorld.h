#pragma once
// A small world for wardrobe tests: a character object carrying the wardrobe model with the
// twelve part objects below it and a sparkle per slot, and a sprite folder per part with as
// many choices as asked ("Textures/<part>/<n>.png"). A count of 0 makes an empty folder and
// -1 none at all; a part listed in `withoutChild` has no object under the character.

#include "engine/Engine.h"
#include "game/wardrobe/FeatureManager.h"
#include "support/TestWorld.h"

#include <array>
#include <set>
#include <string>

namespace wardrobe_test {

class WardrobeWorld {
public:
    static std::array<int, 12> Choices(int each) {
        std::array<int, 12> counts{};
        counts.fill(each);
        return counts;
    }

    explicit WardrobeWorld(const std::array<int, 12>& choiceCounts = Choices(4),
                           const std::set<int>& withoutChild = {},
                           const std::string& extraObjects = {});

    // Opens the stores (call before Boot to seed keys), then boots and runs a frame.
    void OpenStores() { world.OpenStores(); }
    void Boot();
    void Frames(int count) { world.Frames(count); }
    testing_support::TestWorld& World() { return world; }

    game::FeatureManager& Model();
    engine::Object& Character();
    // The sprite name the part object shows ("Textures/YouHair/2"), or "none".
    std::string Shown(int feature);
    int PlayedSparkles(const char* name);

private:
    testing_support::TestWorld world;
};

} // namespace wardrobe_test
