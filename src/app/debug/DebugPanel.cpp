/*
 * Builds an overlay of buttons that read and change the simulated network, ads, store and
 * balances, opened and closed by F1. Each row is a pair of functions, one giving the label and one
 * doing the work. A press runs the row's action and then asks every row for its label again,
 * because one action can change what another row shows. The panel keeps no copy of the settings,
 * so each label states what the services report at that moment. The component that listens for the
 * key sits on an object marked as a survivor, apart from the overlay it opens.
 */
#include "app/debug/DebugPanel.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyController.h"
#include "services/adnet/AdWorld.h"
#include "services/iap/PurchaseService.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace app::debug {
namespace {

using services::adnet::AdWorld;
using services::adnet::Network;
using services::iap::NextPurchase;
using services::iap::PurchaseService;

// The label is a function rather than a text, so that Refresh can ask for it again after a press.
struct Row {
    std::function<std::string()> label;
    std::function<void()> press;
};

bool Online() {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

// True only if every ad kind fills. A network with just one kind switched off therefore reads
// "off", and pressing its row turns all kinds on instead of flipping each.
bool Fills(Network network) {
    const auto& fill = AdWorld::Get().Knobs(network).fill;
    for (bool kind : fill) {
        if (!kind) {
            return false;
        }
    }
    return true;
}

const char* NextName(NextPurchase next) {
    switch (next) {
    case NextPurchase::Approve:
        return "approve";
    case NextPurchase::Decline:
        return "decline";
    case NextPurchase::Fail:
        return "fail";
    default:
        return "pending";
    }
}

std::string Balance(int currency) {
    return std::to_string(game::CurrencyController::GetBalance(currency));
}

// Currency 0 is the coins and 1 the diamonds. The lambdas capture nothing and look the state up
// when they run, so they stay right however the settings change in between.
std::vector<Row> Rows() {
    return {
        {[] { return std::string("Network: ") + (Online() ? "on" : "off"); },
         [] {
             engine::Application::SetInternetReachability(
                 Online() ? engine::NetworkReachability::NotReachable
                          : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
         }},
        {[] {
             return std::string("Primary ads fill: ") + (Fills(Network::Primary) ? "on" : "off");
         },
         [] { AdWorld::Get().Knobs(Network::Primary).fill.fill(!Fills(Network::Primary)); }},
        {[] {
             return std::string("Secondary ads fill: ") +
                    (Fills(Network::Secondary) ? "on" : "off");
         },
         [] { AdWorld::Get().Knobs(Network::Secondary).fill.fill(!Fills(Network::Secondary)); }},
        {[] { return std::string("Next purchase: ") + NextName(PurchaseService::Knobs().next); },
         [] {
             auto& next = PurchaseService::Knobs().next;
             // Steps through the four answers by number and wraps from 3 back to 0, so the 4 has
             // to follow the number of NextPurchase values.
             next = static_cast<NextPurchase>((static_cast<int>(next) + 1) % 4);
         }},
        {[] {
             return std::string("Store prompt: ") +
                    (PurchaseService::Knobs().prompt ? "on" : "off");
         },
         [] { PurchaseService::Knobs().prompt = !PurchaseService::Knobs().prompt; }},
        {[] { return "Coins " + Balance(0) + ": +100"; },
         [] { game::CurrencyController::CreditBalance(0, 100); }},
        {[] { return "Diamonds " + Balance(1) + ": +10"; },
         [] { game::CurrencyController::CreditBalance(1, 10); }},
        {[] { return std::string("Balances to 0"); },
         [] {
             // Debits, so that the balance displays hear of it.
             for (int currency = 0; currency < 2; ++currency) {
                 game::CurrencyController::DebitBalance(
                     currency, game::CurrencyController::GetBalance(currency));
             }
         }},
    };
}

// Both anchors are the same point, so `size` is the object's own size and `position` its offset
// from that point of the parent.
engine::Object* Child(engine::Object* parent, const std::string& name, engine::Vec2 anchor,
                      engine::Vec2 size, engine::Vec2 position) {
    engine::Object* child = engine::Engine::Get().CreateObject(name, parent);
    child->rect.anchorMin = anchor;
    child->rect.anchorMax = anchor;
    child->rect.size = size;
    child->rect.position = position;
    return child;
}

engine::Text* Label(engine::Object* object, const std::string& text) {
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = 34;
    label->color = {1, 1, 1, 1};
    label->bold = true;
    return label;
}

// Opens and closes the panel; lives on a survivor of the run.
class DebugPanelKey : public engine::Component {
public:
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::F1)) {
            Toggle();
        }
    }
    double NextUpdateDue() const override { return never; } // acts on a key only

    void Toggle() {
        // The reference comes back empty once the overlay has been destroyed by other means, so
        // the next F1 opens a new panel instead of closing a dead one.
        if (engine::Object* open = panel.Get()) {
            engine::Overlay::Close(open);
            panel.Reset();
            return;
        }
        Open();
    }

private:
    engine::Ref<engine::Object> panel;
    std::vector<Row> rows;
    // In the order of `rows`, one for one; the close button adds no entry, which lets Refresh pair
    // them by index.
    std::vector<engine::Ref<engine::Text>> labels;

    void Refresh() {
        for (std::size_t i = 0; i < rows.size() && i < labels.size(); ++i) {
            if (engine::Text* label = labels[i].Get()) {
                label->SetText(rows[i].label());
            }
        }
    }

    void Open() {
        engine::Object* root = engine::Overlay::OpenEmpty("DebugPanel");
        panel = root;
        auto* dim = root->AddComponent<engine::Image>();
        dim->color = {0, 0, 0, 0.75f};
        dim->raycastTarget = true;
        rows = Rows();
        // Labels from an earlier opening would shift the indexes that Refresh relies on, so the
        // list starts empty each time.
        labels.clear();
        Label(Child(root, "Title", {0.5f, 0}, {640, 60}, {0, 90}), "Debug panel (F1)");
        // Runs one step past the rows, and that last step makes the close button. Row 0 sits at
        // 190 and each next one 108 lower; at a height of 92 that leaves gaps of 16.
        for (std::size_t i = 0; i <= rows.size(); ++i) {
            const bool close = i == rows.size();
            engine::Object* row =
                Child(root, close ? "Close" : "Row" + std::to_string(i), {0.5f, 0}, {600, 92},
                      {0, 190 + 108 * static_cast<float>(i)});
            auto* image = row->AddComponent<engine::Image>();
            image->color =
                close ? engine::Color{0.6f, 0.2f, 0.35f, 1} : engine::Color{0.2f, 0.3f, 0.5f, 1};
            engine::Object* text = Child(row, "Label", {0, 0}, {0, 0}, {0, 0});
            // Child has set both anchors to the top left corner; moving the far one makes the
            // label stretch over the whole row, with a size of 0 adding nothing.
            text->rect.anchorMax = {1, 1};
            engine::Text* label = Label(text, close ? "Close" : rows[i].label());
            auto* button = row->AddComponent<engine::Button>();
            if (close) {
                button->AddListener(this, [this] { Toggle(); });
            } else {
                labels.emplace_back(label);
                button->AddListener(this, [this, i] {
                    rows[i].press();
                    Refresh();
                });
            }
        }
    }
};

const auto registration = engine::Register<DebugPanelKey>("DebugPanelKey");

} // namespace

void InstallDebugPanel(engine::Engine& engine) {
    engine::Object* holder = engine.CreateObject("DebugPanelKey");
    holder->AddComponent<DebugPanelKey>();
    engine.MarkSurvivor(holder);
}

} // namespace app::debug
