#pragma once

#include "engine/NonNegativeInt.h"
#include "game/shell/BaseController.h"

#include <string>

namespace game {

struct GameConfig;

// The scene controller of every story scene and the operations stories call by name: paying
// coins by a price code or diamonds by a price (1 paid, 0 refused, with a toast and the shop
// when the balance is short), a toast, and an interstitial unless the episode's video ads
// were removed. Its start and per-frame steps do nothing, so a story scene starts no music
// of its own: each story starts its own.
class GameController : public BaseController {
public:
    static constexpr int unlistedPrice = 100000;
    static constexpr float toastSeconds = 2.0f;

    void Start() override {}
    void Update() override {}
    double NextUpdateDue() const override { return never; }

    int CoinUse(int code);
    // A price below zero is refused where content names it (it would pay the player).
    int DiamondUse(engine::NonNegativeInt price);
    void ToastMsg(const std::string& text);
    void ShowInterstitial();

    // Coins charged for a price code: the six story items from the configuration, the codes
    // 10, 15, ... 50 as themselves, anything else 100000.
    static int CoinPrice(int code, const GameConfig& config);
};

} // namespace game
