/*
 * Runs the wardrobe screen: it shows the episode's briefing, switches between the style tabs and
 * connects the row buttons to the wardrobe model. Start prepares the texts, finds the model, binds
 * the rows and opens the selected tab. From then on control flows one way and data the other: a
 * click calls the model, and Update reads the model's features back into thumbnails and labels.
 * Clicks therefore never touch the labels themselves. Feature indices tie rows, previews,
 * thumbnails and prices together, so their orders must agree.
 */
#include "game/wardrobe/UiManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "game/core/PrefKeys.h"
#include "game/wardrobe/Briefings.h"
#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

const auto registration = engine::Register<UiManager>("UiManager")
                              .Field("BoxCasual", &UiManager::BoxCasual)
                              .Field("BoxJersey", &UiManager::BoxJersey)
                              .Field("BoxHome", &UiManager::BoxHome)
                              .Field("BoxSchool", &UiManager::BoxSchool)
                              .Field("ButtonTabCasual", &UiManager::ButtonTabCasual)
                              .Field("ButtonTabJersey", &UiManager::ButtonTabJersey)
                              .Field("ButtonTabHome", &UiManager::ButtonTabHome)
                              .Field("ButtonTabSchool", &UiManager::ButtonTabSchool)
                              .Field("selectedColor", &UiManager::selectedColor)
                              .Field("unselectedColor", &UiManager::unselectedColor)
                              .Field("selectedTab", &UiManager::selectedTab)
                              .Field("YouHairObj", &UiManager::YouHairObj)
                              .Field("YouOutfitObj", &UiManager::YouOutfitObj)
                              .Field("YouJacketObj", &UiManager::YouJacketObj)
                              .Field("YouHairJerseyObj", &UiManager::YouHairJerseyObj)
                              .Field("YouOutfitJerseyObj", &UiManager::YouOutfitJerseyObj)
                              .Field("YouJacketJerseyObj", &UiManager::YouJacketJerseyObj)
                              .Field("YouHairHomeObj", &UiManager::YouHairHomeObj)
                              .Field("YouOutfitHomeObj", &UiManager::YouOutfitHomeObj)
                              .Field("YouJacketHomeObj", &UiManager::YouJacketHomeObj)
                              .Field("YouHairSchoolObj", &UiManager::YouHairSchoolObj)
                              .Field("YouOutfitSchoolObj", &UiManager::YouOutfitSchoolObj)
                              .Field("YouJacketSchoolObj", &UiManager::YouJacketSchoolObj)
                              .Field("BgInfo", &UiManager::BgInfo)
                              .Field("TitleInfo", &UiManager::TitleInfo)
                              .Field("DescriptionInfo", &UiManager::DescriptionInfo)
                              .Field("buttons", &UiManager::buttons)
                              .Field("mgr", &UiManager::mgr)
                              .Method("SetTab", &UiManager::SetTab)
                              .Method("CloseBriefing", &UiManager::CloseBriefing);

// Accepts null and objects without a text component and then does nothing, so a scene may leave
// out the title or the description.
void SetLabel(engine::Object* object, std::string_view text) {
    if (object) {
        if (auto* label = object->GetComponent<engine::Text>()) {
            label->SetText(std::string(text));
        }
    }
}

} // namespace

// Picks the wording by the price, then fills the number into "{0}". Feature 3 is in slot 0 (hair),
// costs 2 and takes the plural text; feature 4 costs 1 and takes the singular.
std::string UiManager::PriceLabel(int feature) {
    const int price = WardrobeParts::PriceOf(feature);
    return InPlayersLanguage(price == 1 ? oneDiamond : diamonds, std::to_string(price));
}

void UiManager::Start() {
    wearText = InPlayersLanguage(wearLabel);
    // Filled before the first Update, because RefreshLabels only picks between these ready texts.
    for (int feature = 0; feature < WardrobeParts::featureCount; ++feature) {
        priceTexts[feature] = PriceLabel(feature);
    }
    ShowBriefing();
    // Replaces whatever the scene stored in the `mgr` field. Without a model the briefing and tabs
    // still work, while Update returns early and row clicks do nothing.
    mgr = engine::Engine::Get().FindComponent<FeatureManager>();
    if (!mgr) {
        engine::Log::Error("UiManager: the scene has no wardrobe model (FeatureManager)");
    }
    BindRows();
    SetTab(selectedTab);
}

void UiManager::ShowBriefing() {
    const int world = services::PlainPrefs::GetInt(PrefKeys::CURRENT_WORLD, 0);
    const auto briefing = BriefingFor(world);
    // An episode without a briefing leaves the panel in the state the scene gave it.
    if (!briefing) {
        return;
    }
    if (BgInfo) {
        BgInfo->SetActive(true);
    }
    SetLabel(TitleInfo.Get(), briefing->title);
    SetLabel(DescriptionInfo.Get(), InPlayersLanguage(briefing->description));
}

void UiManager::CloseBriefing() {
    if (BgInfo) {
        BgInfo->SetActive(false);
    }
}

// Walks boxes and rows by name; the position in boxNames is the style and the position in rowNames
// the slot. A missing container skips its three rows, a missing row only itself, so the remaining
// rows still get bound.
void UiManager::BindRows() {
    for (int tab = 0; tab < static_cast<int>(boxNames.size()); ++tab) {
        const std::string containerPath = std::string(boxNames[tab]) + "/NavigationContainer";
        engine::Object* container = GetObject().FindChild(containerPath);
        if (!container) {
            engine::Log::Error("UiManager: missing " + GetObject().Path() + "/" + containerPath);
            continue;
        }
        for (int slot = 0; slot < static_cast<int>(rowNames.size()); ++slot) {
            engine::Object* row = container->FindChild(rowNames[slot]);
            if (!row) {
                engine::Log::Error("UiManager: missing " + container->Path() + "/" +
                                   std::string(rowNames[slot]));
                continue;
            }
            // Tab 2 with slot 1 gives 2 * 3 + 1 = 7, the home outfit.
            BindRow(*row, WardrobeParts::FeatureOf(tab, slot));
        }
    }
}

void UiManager::BindRow(engine::Object& row, int feature) {
    // Returns the object found under the name even when it has no button, so the wear label below
    // it can still be bound; null means there is no such object.
    auto bindButton = [&](std::string_view name, void (FeatureManager::*operation)(int)) {
        engine::Object* object = row.FindChild(name);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            engine::Log::Error("UiManager: missing button " + row.Path() + "/" + std::string(name));
            return object;
        }
        // The feature index and operation are captured by value, since both outlive this call
        // inside the listener. The model is checked at click time, so rows can be bound without
        // one.
        button->AddListener(this, [this, operation, feature] {
            if (mgr) {
                (mgr.Get()->*operation)(feature);
            }
        });
        return object;
    };
    if (engine::Object* label = row.FindChild("Text")) {
        rows[feature].label = label->GetComponent<engine::Text>();
    }
    if (!rows[feature].label) {
        engine::Log::Error("UiManager: missing row label " + row.Path() + "/Text");
    }
    bindButton("Previous", &FeatureManager::PreviousChoice);
    bindButton("Next", &FeatureManager::NextChoice);
    if (engine::Object* wear = bindButton("BuyOrWear", &FeatureManager::BuyOrWear)) {
        rows[feature].wearLabel = wear->GetComponentInChildren<engine::Text>();
    }
}

// The index is not checked; callers must pass 0 to 3. The order is that of the style indices, as
// in TabButtonOf.
engine::Ref<engine::Object>& UiManager::BoxOf(int tab) {
    engine::Ref<engine::Object>* boxes[] = {&BoxCasual, &BoxJersey, &BoxHome, &BoxSchool};
    return *boxes[tab];
}

engine::Ref<engine::Button>& UiManager::TabButtonOf(int tab) {
    engine::Ref<engine::Button>* tabs[] = {&ButtonTabCasual, &ButtonTabJersey, &ButtonTabHome,
                                           &ButtonTabSchool};
    return *tabs[tab];
}

// Listed in feature order, three per style, so index 7 is YouOutfitHomeObj. The index must be 0 to
// 11; a new part has to be added here at its feature index.
engine::Ref<engine::Object>& UiManager::PreviewOf(int feature) {
    engine::Ref<engine::Object>* previews[] = {
        &YouHairObj,         &YouOutfitObj,       &YouJacketObj,       &YouHairJerseyObj,
        &YouOutfitJerseyObj, &YouJacketJerseyObj, &YouHairHomeObj,     &YouOutfitHomeObj,
        &YouJacketHomeObj,   &YouHairSchoolObj,   &YouOutfitSchoolObj, &YouJacketSchoolObj};
    return *previews[feature];
}

// Unset boxes, tab buttons and previews are skipped. An id outside 0 to 3 hides the boxes and
// gives the tab buttons the unselected color.
void UiManager::SetTab(int tabId) {
    selectedTab = tabId;
    for (int tab = 0; tab < WardrobeParts::styleCount; ++tab) {
        if (auto& box = BoxOf(tab)) {
            box->SetActive(tab == tabId);
        }
        if (auto& button = TabButtonOf(tab)) {
            if (auto* image = button->GetObject().GetComponent<engine::Image>()) {
                image->color = tab == tabId ? selectedColor : unselectedColor;
            }
        }
    }
    // With no such style the previews stay as they are, so the character does not lose its
    // clothes.
    if (tabId < 0 || tabId >= WardrobeParts::styleCount) {
        return;
    }
    for (int feature = 0; feature < WardrobeParts::featureCount; ++feature) {
        if (auto& preview = PreviewOf(feature)) {
            preview->SetActive(WardrobeParts::StyleOf(feature) == tabId);
        }
    }
}

void UiManager::Update() {
    // Until the first LoadFeatures there is nothing to show, and both refresh methods use `mgr`
    // without checking it.
    if (!mgr || !mgr->featuresLoaded) {
        return;
    }
    RefreshThumbnails();
    RefreshLabels();
}

void UiManager::RefreshThumbnails() {
    const auto& features = mgr->features;
    // Bounded by both lists, because the scene may supply fewer thumbnails than there are
    // features.
    for (std::size_t i = 0; i < features.size() && i < buttons.size(); ++i) {
        if (!buttons[i]) {
            continue;
        }
        engine::Object* image = buttons[i]->GetObject().FindChild("FeatureImage");
        auto* picture = image ? image->GetComponent<engine::Image>() : nullptr;
        // Without a sprite to show, the thumbnail keeps its former picture.
        if (picture && features[i].ShownSprite()) {
            picture->SetSprite(features[i].ShownSprite());
        }
    }
    // Set again on each frame, so the highlight returns to the model's current feature even if
    // something else was selected in between.
    const int selected = mgr->currFeature;
    if (selected >= 0 && selected < static_cast<int>(buttons.size()) && buttons[selected]) {
        engine::Selection::Set(&buttons[selected]->GetObject());
    }
}

void UiManager::RefreshLabels() {
    const auto& features = mgr->features;
    for (std::size_t i = 0; i < features.size() && i < rows.size(); ++i) {
        const Feature& feature = features[i];
        if (rows[i].label) {
            // Choices count from 0 and labels from 1: currIndex 0 reads "#1".
            rows[i].label->SetText("#" + std::to_string(feature.currIndex + 1));
        }
        // Ownership is asked anew each frame, so a purchase turns the price into the wear text
        // without any notice from the model.
        if (rows[i].wearLabel) {
            rows[i].wearLabel->SetText(
                WardrobeParts::IsOwned(feature.ID, feature.currIndex) ? wearText : priceTexts[i]);
        }
    }
}

} // namespace game
