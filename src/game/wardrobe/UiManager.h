#pragma once
// The wardrobe screen: the episode's briefing, four dress-style tabs (casual, jersey, home,
// school), each a box of three rows (hair, outfit, jacket) with Previous, Next and
// wear-or-buy buttons, and the preview of the character in the selected style. The row
// buttons only forward to the wardrobe model with their fixed feature index; the labels and
// thumbnails follow the model every frame, so a change shows on the next frame.
//
// Below the screen's own object: "BoxCasual", "BoxJersey", "BoxHome", "BoxSchool", each with
// "NavigationContainer" holding "NavigationHair", "NavigationOutfit" and "NavigationJacket",
// each row with the buttons "Previous", "Next", "BuyOrWear" (its label below it) and the row
// label "Text". A missing object is reported with an error line and its row does nothing.

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/CodeText.h"
#include "game/wardrobe/FeatureManager.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class UiManager : public engine::Component {
public:
    static constexpr std::array<std::string_view, 4> boxNames{"BoxCasual", "BoxJersey", "BoxHome",
                                                              "BoxSchool"};
    static constexpr std::array<std::string_view, 3> rowNames{"NavigationHair", "NavigationOutfit",
                                                              "NavigationJacket"};
    static constexpr CodeText wearLabel{"wardrobe_wear", "Pakai"};
    // The price of an unowned choice; English counts one diamond and more apart.
    static constexpr CodeText oneDiamond{"wardrobe_price_one", "{0} Diamond"};
    static constexpr CodeText diamonds{"wardrobe_price_many", "{0} Diamond"};

    engine::Ref<engine::Object> BoxCasual, BoxJersey, BoxHome, BoxSchool;
    engine::Ref<engine::Button> ButtonTabCasual, ButtonTabJersey, ButtonTabHome, ButtonTabSchool;
    engine::Color selectedColor{1, 1, 1, 1};
    engine::Color unselectedColor{0.75f, 0.7f, 0.74f, 1};
    int selectedTab = 0;
    engine::Ref<engine::Object> YouHairObj, YouOutfitObj, YouJacketObj;
    engine::Ref<engine::Object> YouHairJerseyObj, YouOutfitJerseyObj, YouJacketJerseyObj;
    engine::Ref<engine::Object> YouHairHomeObj, YouOutfitHomeObj, YouJacketHomeObj;
    engine::Ref<engine::Object> YouHairSchoolObj, YouOutfitSchoolObj, YouJacketSchoolObj;
    engine::Ref<engine::Object> BgInfo, TitleInfo, DescriptionInfo;
    std::vector<engine::Ref<engine::Button>> buttons; // thumbnails, in feature order

    // Bound when the screen starts.
    engine::Ref<FeatureManager> mgr;
    static constexpr const auto& youParts = WardrobeParts::youParts;

    void Start() override;
    void Update() override;
    // It shows the model, which only changes in frames that something else woke.
    double NextUpdateDue() const override { return never; }

    void SetTab(int tabId);
    // Hides the briefing panel (its close control).
    void CloseBriefing();

    // "2 Diamond" for a hair row, "1 Diamond" for the others (in English "2 Diamonds").
    static std::string PriceLabel(int feature);

private:
    struct Row {
        engine::Ref<engine::Text> label;     // "#N"
        engine::Ref<engine::Text> wearLabel; // "Pakai" or the price
    };

    void ShowBriefing();
    void BindRows();
    void BindRow(engine::Object& row, int feature);
    engine::Ref<engine::Object>& BoxOf(int tab);
    engine::Ref<engine::Button>& TabButtonOf(int tab);
    engine::Ref<engine::Object>& PreviewOf(int feature);
    void RefreshThumbnails();
    void RefreshLabels();

    std::array<Row, WardrobeParts::featureCount> rows;
    // The wear/buy words in the player's language, taken once: the language cannot change
    // while the wardrobe is on screen, and the labels are written every frame.
    std::string wearText;
    std::array<std::string, WardrobeParts::featureCount> priceTexts;
};

} // namespace game
