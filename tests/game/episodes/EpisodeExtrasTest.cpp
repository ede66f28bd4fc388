// The per-episode extras: removing an episode's video ads and opening its clue answers, each
// bought once with the configured number of coins, for the episode "currentSceneName" names.
// A press shows the price and asks first; the purchase runs on yes.
#include "engine/Log.h"
#include "engine/Object.h"
#include "game/core/CurrencyController.h"
#include "game/episodes/ButtonOpenClueDialog.h"
#include "game/episodes/ButtonRemoveAdDialog.h"
#include "game/episodes/OpenClueDialog.h"
#include "game/kit/Toast.h"
#include "game/ui/DialogController.h"
#include "game/ui/YesNoDialog.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using game::CurrencyController;
using services::PlainPrefs;
using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// Written into the ConfigController below. The 49, 50 and 51 coin rounds, the balances left over
// and the "50 koin" texts are all spelled out for this value, so they have to change together with
// it.
constexpr int price = 50;

// Builds a small game out of files: a service holder with dialogs and a toast, and a story scene
// with the two buttons. Start stores the episode and the coins and loads the scene, Press and
// Answer play the player, and the remaining helpers read back what is on screen or in the stores.
class EpisodeExtrasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept to a tenth of a second, so the waits of a second or more in the tests leave ample
        // time for a dialog to hide.
        world.File(
            "animations/clips/open.json",
            R"({"length": 0.1, "tracks": [{"target": ".", "property": "alpha", "keys": [[0, 0], [0.1, 1]]}]})");
        // The show state returns to Idle by itself, and hide can be entered only from Idle; hide
        // names no state to go on to.
        world.File("animations/controllers/dlg.json",
                   R"({"default": "Idle", "triggers": ["show", "hide"],
          "states": [{"name": "Idle"}, {"name": "show", "clip": "open", "next": "Idle"}, {"name": "hide", "clip": "open"}],
          "transitions": [{"from": "Idle", "to": "show", "trigger": "show"}, {"from": "Idle", "to": "hide", "trigger": "hide"}]})");
        world.File("animations/controllers/toast.json",
                   R"({"bools": ["show"], "states": [{"name": "Hidden"}, {"name": "Shown"}],
          "transitions": [{"from": "Hidden", "to": "Shown", "bool": "show", "value": true},
                          {"from": "Shown", "to": "Hidden", "bool": "show", "value": false}]})");
        // Both sprites hold the same pixels, so the tests tell them apart by name.
        world.File("sprites/bought.png", Png());
        world.File("sprites/offer.png", Png());
        // The file is named after the scene: scene3 has answers, while scene9 in the last test has
        // none.
        world.File("texts/ClueAnswers/scene3.txt", "Pilih jawaban kedua.\nLalu tolak tawaran itu.");
        // Lies one folder above the answers, just where a scene name of "../secret" would lead if
        // it were joined into the path unchecked.
        world.File("texts/secret.txt", "outside the clue answers");
        // The nulls in baseDialogs hold places: YesNo sits at index 5, Shop at 7 and Clue at 14.
        // Adding or dropping an entry shifts all that follow it.
        world.Template(
            "Holder",
            std::string(R"({"name": "Holder", "components": [{"type": "GameMaster"}], "children": [
          {"name": "Config", "components": [{"type": "ConfigController", "config": {"removeEpisodeAdCost": )") +
                std::to_string(price) + R"(}}]},
          {"name": "Dialogs", "components": [{"type": "DialogController", "baseDialogs":
            [null, null, null, null, null, "d/YesNo", null, "d/Shop", null, null, null, null, null, null, "d/Clue", null, null]}]},
          {"name": "Toast", "components": [{"type": "Animator", "controller": "toast"},
             {"type": "Toast", "backgroundTransform": "Toast/Background", "messageTransform": "Toast/Background/Message"}],
           "children": [{"name": "Background", "children": [{"name": "Message", "components": [{"type": "Text"}]}]}]}]})");
        world.Template("d/Shop", R"({"name": "Shop", "components": [
          {"type": "Animator", "controller": "dlg"}, {"type": "Dialog", "hidingAnimation": "open"}]})");
        world.Template("d/YesNo", R"({"name": "YesNo", "components": [
          {"type": "Animator", "controller": "dlg"},
          {"type": "YesNoDialog", "hidingAnimation": "open", "title": "Title", "message": "Message"}],
          "children": [{"name": "Title", "components": [{"type": "Text"}]},
                       {"name": "Message", "components": [{"type": "Text"}]}]})");
        // The label has a text of its own, so a test can tell a dialog that was given answers from
        // one that was left as it came.
        world.Template("d/Clue", R"({"name": "Clue", "components": [
          {"type": "Animator", "controller": "dlg"},
          {"type": "OpenClueDialog", "hidingAnimation": "open", "clueText": "Answers"}],
          "children": [{"name": "Answers", "components": [{"type": "Text", "text": "from the template"}]}]})");
        world.Scene("story", R"({"objects": [
          {"name": "Controller", "components": [{"type": "BaseController", "gameMaster": "Holder"}]},
          {"name": "RemoveAds", "components": [
             {"type": "Image", "sprite": "offer"}, {"type": "Button"},
             {"type": "ButtonRemoveAdDialog", "removeAdText": "RemoveAds/Label", "imageRemoveAd": "RemoveAds",
              "removeAdBoughtSprite": "bought", "priceText": "RemoveAds/Price"}],
           "children": [{"name": "Label", "components": [{"type": "Text", "text": "Hapus iklan"}]},
                        {"name": "Price", "components": [{"type": "Text"}]}]},
          {"name": "Clue", "components": [{"type": "Button"}, {"type": "ButtonOpenClueDialog", "priceText": "Clue/Price"}],
           "children": [{"name": "Price", "components": [{"type": "Text"}]}]},
          {"name": "DialogRoot", "tag": "DialogRoot"}]})");
        // Start writes the scene name and the balance before it boots the world, so the stores
        // must be open by then.
        world.OpenStores();
    }
    void TearDown() override { services::PrefsStorage::Close(); }

    // A 1x1 PNG, enough for a sprite the engine indexes.
    static std::string Png() {
        static const unsigned char bytes[] = {
            0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
            0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
            0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
            0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
        // The length is passed because the data contains zero bytes; built from the pointer alone,
        // the string would end at the first of them.
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    // Name and coins are stored before the scene loads, because the remove-ads control takes its
    // episode when it starts. A null name leaves the stored one alone.
    void Start(const char* sceneName, int coins) {
        if (sceneName) {
            PlainPrefs::SetString("currentSceneName", sceneName);
        }
        CurrencyController::SetBalance(CurrencyController::COINS, coins);
        // Only the first call boots. Later calls replace the story scene but keep the holder, so a
        // toast or dialog from the round before can still be up, and tests that start twice have
        // to wait for it or close it.
        if (booted) {
            world.GetEngine().LoadNow("story"); // the service holder stays
        } else {
            world.Boot();
            booted = true;
        }
        world.Frames(1);
    }
    // Goes no further than the question or the shop; Buy is the one that also says yes.
    void Press(const char* path) {
        world.GetEngine().FindObject(path)->GetComponent<engine::Button>()->Click();
        world.Frames(1);
    }
    // Answers the question in front; false when no question is.
    bool Answer(bool yes) {
        // With the shop or the clue dialog in front the cast gives null, so answering when nothing
        // was asked changes nothing and reports false.
        auto* question =
            dynamic_cast<game::YesNoDialog*>(game::DialogController::instance->current.Get());
        // The controller may still point to a dialog that is no longer active; that counts as no
        // question.
        if (!question || !question->GetObject().ActiveInHierarchy()) {
            return false;
        }
        // The template has no yes and no buttons, so the handlers are called directly.
        yes ? question->OnYesClick() : question->OnNoClick();
        world.Frames(1);
        return true;
    }
    // A press the player confirms.
    void Buy(const char* path) {
        // The result of Answer is dropped on purpose: with too few coins no question comes up, and
        // the same call then covers the refused purchase.
        Press(path);
        Answer(true);
    }
    std::string Label(const char* path) {
        return world.GetEngine().FindObject(path)->GetComponent<engine::Text>()->text;
    }
    int Coins() { return CurrencyController::GetBalance(CurrencyController::COINS); }
    std::string Toast() { return game::Toast::instance->MessageOnScreen(); }
    // Gives the type name of the active dialog, or "none" when there is none or it is inactive, so
    // one comparison checks both which dialog is up and that it is visible.
    std::string Front() {
        game::Dialog* dialog = game::DialogController::instance->current.Get();
        return dialog && dialog->GetObject().ActiveInHierarchy()
                   ? std::string(game::DialogTypeName(dialog->dialogType))
                   : "none";
    }
    game::ButtonRemoveAdDialog& RemoveAds() {
        return *world.GetEngine().FindComponent<game::ButtonRemoveAdDialog>();
    }
    // A missing dialog or label gives a text that no test expects, so it can't pass for the
    // template's own words.
    std::string ClueShown() {
        auto* clue = world.GetEngine().FindComponent<game::OpenClueDialog>();
        return clue && clue->clueText ? clue->clueText->text : "no clue dialog";
    }

    TestWorld world;
    // Stays true after the first Start. GoogleTest makes a new fixture for each test, so each test
    // boots its own world once.
    bool booted = false;
};

// Runs both purchases at one coin under, exactly at and one coin over the price of 50: 49 coins
// stay 49 and lead to the shop, 50 leave 0 and 51 leave 1.
TEST_F(EpisodeExtrasTest, PricesAreCheckedAtBelowAndAboveTheConfiguredCost) {
    struct Case {
        int coins;
        bool bought;
        int left;
    };
    for (const Case c : {Case{49, false, 49}, Case{50, true, 0}, Case{51, true, 1}}) {
        SCOPED_TRACE("coins " + std::to_string(c.coins));
        // In the first round the world hasn't booted yet, so there are no frames to run and no
        // toast to wait for.
        if (booted) {
            world.Seconds(3); // the last round's toast has gone
        }
        // The 50 coin round leaves both flags at 1. Without clearing them before Start, the 51
        // coin round would begin with everything already bought.
        PlainPrefs::SetInt("adsRemoved_scene2", 0);
        PlainPrefs::SetInt("clueOpened_scene2", 0);
        Start("scene2", c.coins);
        Press("RemoveAds");
        EXPECT_EQ(Front(), c.bought ? "YesNo" : "Shop") << "enough coins ask first";
        EXPECT_EQ(Coins(), c.coins) << "nothing is charged before yes";
        // In the 49 coin round the shop is in front, so this finds no question and the balance
        // stays.
        Answer(true);
        EXPECT_EQ(Coins(), c.left);
        EXPECT_EQ(PlainPrefs::GetInt("adsRemoved_scene2"), c.bought ? 1 : 0);
        EXPECT_EQ(Toast(), c.bought ? "Iklan video berhasil dihilangkan pada episode ini."
                                    : "Koin tidak cukup, kamu perlu 50 koin.");
        EXPECT_EQ(Front(), c.bought ? "none" : "Shop");

        // The first purchase has used up coins, so the balance is put back for the clue to meet
        // the same edge; otherwise the 50 coin round would try it with 0.
        CurrencyController::SetBalance(CurrencyController::COINS, c.coins);
        world.Seconds(3); // the first toast has gone
        Buy("Clue");
        EXPECT_EQ(Coins(), c.left);
        EXPECT_EQ(PlainPrefs::GetInt("clueOpened_scene2"), c.bought ? 1 : 0);
        EXPECT_EQ(Front(), c.bought ? "OpenClue" : "Shop") << "no clue dialog without paying";
        EXPECT_FALSE(services::PrefsStorage::HasPendingWrites()) << "the flags are saved";
    }
}

TEST_F(EpisodeExtrasTest, TheBoughtLookIsKeptPerEpisodeFromTheNameReadAtStart) {
    Start("scene3", 100);
    // The control keeps the episode it started with, whatever the story writes later.
    PlainPrefs::SetString("currentSceneName", "scene4");
    // The stored name is scene4 by now, so the key that gets written shows which of the two names
    // the control used.
    Buy("RemoveAds");
    EXPECT_EQ(PlainPrefs::GetInt("adsRemoved_scene3"), 1);
    // Asks for the key and not its value, so even a stored 0 for the wrong episode would fail.
    EXPECT_FALSE(PlainPrefs::HasKey("adsRemoved_scene4"));
    // Looks the control up anew at each use, since every Start replaces the scene and a pointer
    // kept from before would belong to the old one.
    auto expectBought = [this](bool bought) {
        EXPECT_EQ(RemoveAds().button->IsInteractable(), !bought);
        EXPECT_EQ(RemoveAds().imageRemoveAd->sprite->name, bought ? "bought" : "offer");
        EXPECT_EQ(RemoveAds().removeAdText->text, bought ? "" : "Hapus iklan");
        EXPECT_EQ(Label("RemoveAds/Price"), bought ? "" : "50 koin");
    };
    expectBought(true);

    // The scene is built afresh from its template, so the bought look can come only from the
    // stored flag.
    Start("scene3", 100);
    expectBought(true);
    EXPECT_EQ(Coins(), 100) << "starting again charges nothing";
    Start("scene4", 100);
    expectBought(false);
}

// Starts with 60 coins, so 10 are left after the purchase. That is less than the price: if a later
// press tried to charge again, the shop would open instead of the answers.
TEST_F(EpisodeExtrasTest, TheClueDialogShowsTheAnswersOfTheEpisodeAndOpensFreeOnceBought) {
    Start("scene3", 60);
    EXPECT_EQ(Label("Clue/Price"), "50 koin");
    Buy("Clue");
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(Label("Clue/Price"), "") << "bought: no price any more";
    EXPECT_EQ(Toast(), "Berhasil membuka kunci jawaban episode.");
    EXPECT_EQ(ClueShown(), "Pilih jawaban kedua.\nLalu tolak tawaran itu.");

    // The dialog is closed and the toast given time to go, so that what is seen after the next
    // press comes from that press.
    game::DialogController::instance->CloseCurrentDialog();
    world.Seconds(3);
    Press("Clue");
    EXPECT_EQ(Coins(), 10) << "a second press charges nothing";
    EXPECT_EQ(Toast(), "");
    EXPECT_EQ(Front(), "OpenClue");

    // The clue control reads the episode at every press: another episode is another purchase.
    game::DialogController::instance->CloseCurrentDialog();
    world.Seconds(1);
    PlainPrefs::SetString("currentSceneName", "scene5");
    // The scene isn't reloaded here, so the new name can only have been read by the press itself.
    // With 10 coins the shop opens and no flag is written for scene5.
    Press("Clue");
    EXPECT_EQ(Front(), "Shop");
    EXPECT_FALSE(PlainPrefs::HasKey("clueOpened_scene5"));
}

// 50 coins are just enough, so a purchase that slipped through would show both in the balance and
// in the flags.
TEST_F(EpisodeExtrasTest, NoOrLeavingTheSceneBuysNothing) {
    for (const char* path : {"RemoveAds", "Clue"}) {
        SCOPED_TRACE(path);
        Start("scene6", 50);
        Press(path);
        EXPECT_EQ(Front(), "YesNo");
        // Proves that a question was really there to refuse; the checks after it would also hold
        // if none had come up.
        ASSERT_TRUE(Answer(false));
        EXPECT_EQ(Front(), "none");
        EXPECT_EQ(Coins(), 50);

        // The question left open when the story scene goes does nothing afterwards.
        Press(path);
        auto* question =
            dynamic_cast<game::YesNoDialog*>(game::DialogController::instance->current.Get());
        ASSERT_NE(question, nullptr);
        // Copied out of the dialog, so it can still be called after the scene that asked has been
        // replaced, without touching the dialog again.
        const auto yes = question->onYesClick;
        world.GetEngine().LoadNow("story");
        world.Frames(1);
        // A late yes: the button that asked is gone by now, and the callback has to notice that
        // and neither charge nor set a flag.
        yes();
        EXPECT_EQ(Coins(), 50);
        EXPECT_FALSE(PlainPrefs::HasKey("adsRemoved_scene6") ||
                     PlainPrefs::HasKey("clueOpened_scene6"));
        world.Seconds(3);
    }
}

// Each name gets its bought flag first, so the press opens the dialog with 0 coins and gets as far
// as looking for the answers.
TEST_F(EpisodeExtrasTest, ASceneNameIsNeverAPathOutsideTheClueAnswers) {
    QuietLog quiet;
    const char* names[] = {"../secret", "..", "a/b", "/etc/passwd", "scene1\\..", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        PlainPrefs::SetInt(std::string("clueOpened_") + name, 1);
        // Taken before Start, so the refusal counts whether it is logged while loading or at the
        // press, and lines from the names before don't.
        const auto mark = engine::Log::LastSequence();
        Start(name, 0);
        Press("Clue");
        EXPECT_EQ(ClueShown(), "from the template");
        bool refused = false;
        for (const auto& line : engine::Log::Since(mark)) {
            refused |= line.text.find("is not a scene name") != std::string::npos;
        }
        // The template's text alone proves little, since a missing file leaves it too, as scene9
        // shows below. The log line tells that the name itself was turned down.
        EXPECT_TRUE(refused);
    }
    // A plain name without answers keeps the template's text too.
    PlainPrefs::SetInt("clueOpened_scene9", 1);
    Start("scene9", 0);
    Press("Clue");
    EXPECT_EQ(ClueShown(), "from the template");
}

} // namespace
