#pragma once
// The simulated store in the running game: a component on the service holder that drives the
// purchase service every frame on the unscaled clock, gives it its store listing (title and
// price of each product, as a store would know them), and puts the confirmation prompt on
// screen while a purchase waits for the player.

#include "engine/Component.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

namespace services::iap {

struct StoreListing {
    std::string productId;
    std::string title;
    std::string titleKey; // how the game finds the title in the player's language; may be empty
    std::string price;

    static const bool registered;
};

class SimulatedStore : public engine::Component {
public:
    // A phone's store shows its listings in the player's language. The store knows no
    // languages, so the game gives it the translation: (titleKey, title) to the title to show.
    using TitleTranslator = std::function<std::string(std::string_view, std::string_view)>;
    static void SetTitleTranslator(TitleTranslator translator);

    std::vector<StoreListing> listings;
    std::string promptTemplate = "store/PurchasePrompt";

    void Awake() override;
    void Update() override;
    double NextUpdateDue() const override;
    void OnDestroy() override;

private:
    void ShowPrompt();
    std::string TitleShown(const std::string& productId, const std::string& title) const;
    engine::Ref<engine::Object> prompt;
};

// The prompt's buttons; the back key cancels, as a phone's store sheet does.
class PurchasePrompt : public engine::Component {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> price;

    void Update() override;
    double NextUpdateDue() const override { return never; } // acts on a key only
    void Buy();
    void Cancel();
};

} // namespace services::iap
