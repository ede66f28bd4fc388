#pragma once
// The twelve dressable parts of the player character and the rules every wardrobe piece
// shares. A feature index runs from 0 to 11: its slot is index mod 3 (hair, outfit, jacket)
// and its dress style index div 3 (casual, jersey, home, school). The part name names the
// character's child object that shows the part and the sprite folder of its choices.

#include <array>
#include <string>
#include <string_view>

namespace game {

struct WardrobeParts {
    WardrobeParts() = delete;

    static constexpr int featureCount = 12;
    static constexpr int styleCount = 4;

    enum Slot { Hair = 0, Outfit = 1, Jacket = 2 };

    static constexpr std::array<std::string_view, featureCount> youParts{
        "YouHair",         "YouOutfit",       "YouJacket",       "YouHairJersey",
        "YouOutfitJersey", "YouJacketJersey", "YouHairHome",     "YouOutfitHome",
        "YouJacketHome",   "YouHairSchool",   "YouOutfitSchool", "YouJacketSchool"};

    // The names stories use for a dress style, by style index.
    static constexpr std::array<std::string_view, styleCount> styleNames{"casual", "jersey", "home",
                                                                         "school"};

    static constexpr bool IsFeature(int feature) { return feature >= 0 && feature < featureCount; }
    static constexpr int SlotOf(int feature) { return feature % 3; }
    static constexpr int StyleOf(int feature) { return feature / 3; }
    static constexpr int FeatureOf(int style, int slot) { return style * 3 + slot; }
    // Diamonds for any choice but the first: a hairstyle costs 2, everything else 1.
    static constexpr int PriceOf(int feature) { return SlotOf(feature) == Hair ? 2 : 1; }
    // "casual" -> 0 ... "school" -> 3; -1 for anything else.
    static int StyleIndex(std::string_view name);

    // The resource folder of a part's choices: "Textures/YouHair".
    static std::string ChoiceFolder(std::string_view partName);
    // Choice 0 is free; any other is owned once "paid_<part>_<choice>" holds a non-zero value.
    static bool IsOwned(std::string_view partName, int choice);
};

} // namespace game
