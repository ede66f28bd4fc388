/*
 * Dresses an episode tile on the map and carries out its three clicks. Start turns the tile's
 * place and the saved preferences into a TileInputs, lets DecideTile choose a state, and sets the
 * controls to match. A purchase writes progress and paid entries that Start reads, then changes
 * the look by hand, because the state is not decided again. Play and restart both put the choice
 * in GameState before loading the episode's scene, and differ in whether the saved story block
 * survives.
 */
#include "game/episodes/WorldItem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "game/audio/SoundCues.h"
#include "game/core/CurrencyController.h"
#include "game/core/GameState.h"
#include "game/core/PrefKeys.h"
#include "game/episodes/EpisodeRules.h"
#include "game/episodes/TilePosition.h"
#include "game/kit/Toast.h"
#include "game/ui/DialogController.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"

namespace game {
namespace {

using services::PlainPrefs;

const auto registration = engine::Register<WorldItem>("WorldItem")
                              .Field("itemName", &WorldItem::itemName)
                              .Field("play", &WorldItem::play)
                              .Field("button", &WorldItem::button)
                              .Field("playUnactive", &WorldItem::playUnactive)
                              .Field("playLoading", &WorldItem::playLoading)
                              .Field("subWorldName", &WorldItem::subWorldName)
                              .Field("world", &WorldItem::world)
                              .Field("subWorld", &WorldItem::subWorld)
                              .Field("playActive", &WorldItem::playActive)
                              .Field("playContinue", &WorldItem::playContinue)
                              .Field("restartButton", &WorldItem::restartButton)
                              .Field("unlockButton", &WorldItem::unlockButton)
                              .Field("SkipIntroBlock", &WorldItem::SkipIntroBlock)
                              .Method("OnUnlockButtonClick", &WorldItem::OnUnlockButtonClick)
                              .Method("OnRestartButtonClick", &WorldItem::OnRestartButtonClick)
                              .Method("OnButtonClick", &WorldItem::OnButtonClick);

// Switches the control's whole object on or off; an unassigned control is skipped, so a tile may
// lack one.
void SetVisible(const engine::Ref<engine::Button>& control, bool visible) {
    if (control) {
        control->GetObject().SetActive(visible);
    }
}

void ShowToast(const CodeText& text) {
    if (game::Toast* toast = game::Toast::Require("WorldItem")) {
        toast->ShowMessage(InPlayersLanguage(text), WorldItem::toastSeconds);
    }
}

void OpenCoinShop() {
    SoundCues::PlayRefusal();
    if (DialogController* dialogs = DialogController::Require("WorldItem")) {
        dialogs->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    }
}

} // namespace

void WorldItem::SetColorAlpha(engine::Component* graphic, float alpha) {
    SetGraphicAlpha(graphic, alpha);
}

void WorldItem::ShowPlay(const engine::Sprite* sprite) {
    if (play) {
        play->SetSprite(sprite);
    }
}

engine::Text* WorldItem::UnlockLabel() const {
    return unlockButton ? unlockButton->GetObject().GetComponentInChildren<engine::Text>()
                        : nullptr;
}

void WorldItem::Start() {
    const TilePosition position = TilePosition::Of(GetObject());
    // The place on the map replaces any value given through the registered fields. The per-episode
    // preference keys below are built from it, so it has to be settled first.
    world = position.world;
    subWorld = position.subWorld;
    engine::Log::Info("World : " + std::to_string(world));
    engine::Log::Info("SubWorld : " + std::to_string(subWorld));

    TileInputs in;
    in.world = world;
    in.subWorld = subWorld;
    in.unlockedWorld = PlainPrefs::GetInt(PrefKeys::UNLOCKED_WORLD, 0);
    in.unlockedSubWorld = PlainPrefs::GetInt(PrefKeys::UNLOCKED_SUB_WORLD, 0);
    SkipIntroBlock = PlainPrefs::GetString(PrefKeys::SkipIntroBlock(world), "");
    // Any non-empty block stored for this episode counts as a story to continue; its text is not
    // examined here.
    in.hasContinue = !SkipIntroBlock.empty();
    in.paidFlag = PlainPrefs::GetInt(PrefKeys::PaidWorld(world), 0);

    const TileState state = DecideTile(in);
    switch (state) {
    case TileState::Open:
        SetVisible(unlockButton, false);
        SetVisible(restartButton, false);
        ShowPlay(playActive);
        break;
    // The restart button is not touched here, so it stays as the tile was authored; the other
    // states hide it.
    case TileState::Continue:
        SetVisible(unlockButton, false);
        ShowPlay(playContinue);
        break;
    case TileState::ForSale:
    case TileState::LockedByProgress:
        if (engine::Text* label = UnlockLabel()) {
            label->SetText(state == TileState::ForSale
                               ? InPlayersLanguage(paidEpisodeLabel)
                               : InPlayersLanguage({unlockLabelKey, label->text}));
        }
        SetColorAlpha(itemName.Get(), 0.5f);
        if (button) {
            button->SetInteractable(false);
        }
        ShowPlay(playUnactive);
        SetVisible(restartButton, false);
        break;
    }

    // Listeners are attached in every state. A locked tile's main button is only made
    // non-interactable, so a purchase can enable it with SetInteractable alone.
    if (unlockButton) {
        unlockButton->AddListener(this, [this] { OnUnlockButtonClick(); });
    }
    if (restartButton) {
        restartButton->AddListener(this, [this] { OnRestartButtonClick(); });
    }
    if (button) {
        button->AddListener(this, [this] { OnButtonClick(); });
    }
}

void WorldItem::OnUnlockButtonClick() {
    const int balance = CurrencyController::GetBalance(CurrencyController::COINS);
    // With episode 3 unlocked, tile 4 passes (4 - 3 = 1) and tile 5 is refused (5 - 3 = 2). This
    // test comes before the coin test, so a player too far ahead is not sent to the shop.
    const int unlocked = PlainPrefs::GetInt(PrefKeys::UNLOCKED_WORLD, 0);
    // An episode can be bought at most one beyond the last one opened by progress.
    if (world - unlocked >= 2) {
        ShowToast(tooFarAhead);
        return;
    }
    if (balance < EpisodeRules::unlockPrice) {
        ShowToast(tooFewCoins);
        OpenCoinShop();
        return;
    }
    // Both bounds are inclusive. The test stands before the debit, so a refused episode costs
    // nothing.
    if (world < EpisodeRules::firstBuyableEpisode || world > EpisodeRules::lastBuyableEpisode) {
        ShowToast(cannotUnlock);
        OpenCoinShop();
        return;
    }
    const int threshold = EpisodeRules::ThresholdOf(world);
    {
        // The coins and the episode they buy land in one transaction.
        services::PrefsStorage::BatchScope batch;
        if (!CurrencyController::DebitBalance(CurrencyController::COINS,
                                              EpisodeRules::unlockPrice)) {
            return; // cannot happen after the balance test; nothing is delivered unpaid
        }
        // Progress moves only while the score is under the episode's threshold, so a purchase
        // never lowers a higher score. The paid flag below is written in either case.
        if (PlainPrefs::GetInt(PrefKeys::HI_SCORE_LEVEL, 0) < threshold) {
            PlainPrefs::SetInt(PrefKeys::UNLOCKED_WORLD, world);
            PlainPrefs::Save();
            PlainPrefs::SetInt(PrefKeys::HI_SCORE_LEVEL, threshold);
            PlainPrefs::Save();
        }
        SetVisible(unlockButton, false);
        // Start reads this back as `paidFlag`, which is how a later visit to the map learns of the
        // purchase.
        PlainPrefs::SetInt(PrefKeys::PaidWorld(world), 1);
        PlainPrefs::Save();
    }
    // Undoes the locked look from Start: full alpha in place of 0.5, a live button, the active
    // sprite. The restart button stays hidden, and emptying the saved block below leaves nothing
    // to continue.
    SetColorAlpha(itemName.Get(), 1);
    if (button) {
        button->SetInteractable(true);
    }
    ShowPlay(playActive);
    // Not saved here: the next save of the store takes it along.
    PlainPrefs::SetString(PrefKeys::SkipIntroBlock(world), "");
}

// A tile without a name label stores an empty string, so an earlier tile's name cannot linger.
void WorldItem::RememberChosenTile() const {
    GameState::currentWorld = world;
    GameState::currentSubWorld = subWorld;
    GameState::currentSubWorldName = subWorldName ? subWorldName->text : std::string();
}

// Emptying the saved block before the load is what makes this a restart; OnButtonClick loads the
// same scene but keeps the block.
void WorldItem::OnRestartButtonClick() {
    ShowPlay(playLoading);
    RememberChosenTile();
    PlainPrefs::SetString(PrefKeys::SkipIntroBlock(world), "");
    PlainPrefs::Save();
    engine::SceneManager::LoadScene(EpisodeRules::SceneOfEpisode(world));
}

void WorldItem::OnButtonClick() {
    engine::Log::Info("World Clicked");
    ShowPlay(playLoading);
    RememberChosenTile();
    PlainPrefs::SetInt(PrefKeys::CURRENT_WORLD, world);
    PlainPrefs::Save();
    PlainPrefs::SetInt(PrefKeys::SKIP_INTRO, 0);
    PlainPrefs::Save();
    PlainPrefs::SetString(PrefKeys::SKIP_INTRO_BLOCK_PLAY_BUTTON, "");
    PlainPrefs::Save();
    // "SkipIntroBlock" + world stays: a tile showing continue carries on where it was left.
    engine::SceneManager::LoadScene(EpisodeRules::SceneOfEpisode(world));
}

} // namespace game
