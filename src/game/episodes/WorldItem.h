#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/CodeText.h"

#include <string>

namespace game {

// A lockable episode tile. When it starts it works out its episode from its place on the map
// and decides, once, whether the episode is open (play, or continue with a restart), locked
// by progress, or for sale; a successful unlock is the only later change of its look. Play
// and restart load the episode's story scene at once.
class WorldItem : public engine::Component {
public:
    static constexpr CodeText paidEpisodeLabel{"map_paid_episode", "*Episode Berbayar (15 koin )"};
    // The English of the unlock control's editor-set label ("Buka: 15 koin"), which Indonesian
    // keeps as authored.
    static constexpr std::string_view unlockLabelKey = "map_unlock";
    static constexpr CodeText tooFarAhead{"map_unlock_too_far_ahead",
                                          "Harap buka level sebelumnya dulu."};
    static constexpr CodeText tooFewCoins{"map_unlock_too_few_coins",
                                          "Saldo tidak cukup, butuh 15 koin."};
    static constexpr CodeText cannotUnlock{"map_unlock_refused", "Gagal buka episode."};
    static constexpr float toastSeconds = 2;

    engine::Ref<engine::Component> itemName; // a text label or an image; dimmed when locked
    engine::Ref<engine::Image> play;
    engine::Ref<engine::Button> button;
    const engine::Sprite* playUnactive = nullptr;
    const engine::Sprite* playLoading = nullptr;
    engine::Ref<engine::Text> subWorldName;
    int world = 0;
    int subWorld = 0;
    const engine::Sprite* playActive = nullptr;
    const engine::Sprite* playContinue = nullptr;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Button> unlockButton;
    std::string SkipIntroBlock;

    void Start() override;

    static void SetColorAlpha(engine::Component* graphic, float alpha);
    void OnUnlockButtonClick();
    void OnRestartButtonClick();
    void OnButtonClick();

private:
    void RememberChosenTile() const;
    engine::Text* UnlockLabel() const;
    void ShowPlay(const engine::Sprite* sprite);
};

} // namespace game
