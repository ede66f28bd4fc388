// The dialog controller: show policies, the stack, its notifications and the overlay, the
// back key, dialog buttons, and what happens when something is missing.
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/DialogWorld.h"
#include "game/ui/OkDialog.h"
#include "game/ui/ShowRateDialog.h"
#include "game/ui/YesNoDialog.h"

#include <gtest/gtest.h>

using dialog_test::DialogWorld;
using game::Dialog;
using game::DialogShow;
using game::DialogType;
using testing_support::QuietLog;

namespace {

// Dialogs are shown and closed through the controller, and the tests compare the stack written as
// a list of kinds, the overlay, the dialogs' flags and the number of notifications. A close takes
// a dialog off the stack at once, but its object lives until the hiding animation has played, so
// tests hold engine::Ref handles and step time before they ask whether it is gone. The counters
// are set back to zero once a test has built its starting stack. The connections are declared
// after the world and are therefore destroyed before it.
class DialogControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Boot();
        opened = Controller().onDialogsOpened.Connect([this] { ++openedCount; });
        closed = Controller().onDialogsClosed.Connect([this] { ++closedCount; });
    }

    game::DialogController& Controller() { return world.Controller(); }
    engine::Engine& Engine() { return world.World().GetEngine(); }
    // Click must report that it was accepted, so a button that is missing or cannot be pressed
    // fails here and not in a later check.
    void ClickChild(Dialog& dialog, const char* child) {
        engine::Object* object = dialog.GetObject().FindChild(child);
        ASSERT_NE(object, nullptr) << child;
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << child;
    }

    DialogWorld world;
    int openedCount = 0;
    int closedCount = 0;
    engine::Connection opened;
    engine::Connection closed;
};

// One row gives a policy and the state expected right after an Ok dialog is shown over a settled
// Shop.
struct PolicyCase {
    DialogShow policy;
    const char* stack;   // bottom first, after the new dialog was shown over the shop
    const char* current; // the kind in front
    // Active and showing are separate: a replaced shop is no longer showing, but its object stays
    // active while it plays its hiding animation.
    bool shopActive;
    bool shopShowing;
    bool newShown;
    int opened; // notifications raised by that show
    int closed;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside PolicyCase.
// Failures then print the policy's name instead of the raw bytes of the row.
void PrintTo(const PolicyCase& c, std::ostream* out) {
    *out << engine::detail::PrintEnum(static_cast<int>(c.policy),
                                      engine::EnumNames<DialogShow>::names);
}

class ShowPolicy : public DialogControllerTest, public ::testing::WithParamInterface<PolicyCase> {};

} // namespace

TEST_P(ShowPolicy, ActsOnTheDialogInFrontAsItSays) {
    const PolicyCase& c = GetParam();
    // A Ref turns false once its dialog is destroyed, which the last checks of this test rely on.
    engine::Ref<Dialog> shop(
        world.ShowAndSettle(DialogType::Shop, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
    ASSERT_TRUE(shop && shop->isShowing);
    // Drops the notification for the shop, so the row's numbers cover the second show alone.
    openedCount = closedCount = 0;

    // Created first and shown separately, so that the test has a handle even on a dialog the
    // policy refuses.
    engine::Ref<Dialog> next(Controller().GetDialog(DialogType::Ok));
    Controller().ShowDialog(next.Get(), c.policy);

    // No frame has run since the show: stack, flags, notifications and overlay all change within
    // the call.
    EXPECT_EQ(world.StackKinds(), c.stack);
    EXPECT_EQ(game::DialogTypeName(Controller().current->dialogType), c.current);
    EXPECT_EQ(shop->GetObject().ActiveInHierarchy(), c.shopActive);
    EXPECT_EQ(shop->isShowing, c.shopShowing);
    EXPECT_EQ(openedCount, c.opened);
    EXPECT_EQ(closedCount, c.closed);
    EXPECT_TRUE(world.OverlayOn());
    // Destruction is deferred, so a refused dialog is gone only after a frame.
    world.Frames(1);
    EXPECT_EQ(static_cast<bool>(next), c.newShown) << "a refused dialog is destroyed unshown";
    if (next) {
        EXPECT_TRUE(next->isShowing);
    }
    // Runs just past the hiding animation; a shop that was merely hidden or covered must outlive
    // it.
    world.Seconds(DialogWorld::hideSeconds + 0.05);
    EXPECT_EQ(static_cast<bool>(shop), c.policy != DialogShow::REPLACE_CURRENT)
        << "a replaced dialog goes away";
}

// The closed notification marks an empty stack. REPLACE_CURRENT takes the shop off first, which
// empties it, and then shows the new dialog: one closed, one opened. STACK and OVER_CURRENT keep
// the shop below, so nothing is announced as closed; they differ in whether the shop's object
// stays active.
INSTANTIATE_TEST_SUITE_P(
    Policies, ShowPolicy,
    ::testing::Values(PolicyCase{DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, "Shop", "Shop", true,
                                 true, false, 0, 0},
                      PolicyCase{DialogShow::REPLACE_CURRENT, "Ok", "Ok", true, false, true, 1, 1},
                      PolicyCase{DialogShow::STACK, "Shop,Ok", "Ok", false, false, true, 1, 0},
                      PolicyCase{DialogShow::OVER_CURRENT, "Shop,Ok", "Ok", true, true, true, 1,
                                 0}),
    [](const auto& info) {
        // The policy name becomes the end of the test's name, where GoogleTest accepts only
        // letters, digits and underscores.
        return engine::detail::PrintEnum(static_cast<int>(info.param.policy),
                                         engine::EnumNames<DialogShow>::names);
    });

TEST_F(DialogControllerTest, TheFirstShowAndTheLastCloseAreAnnouncedAndTheOverlayFollows) {
    EXPECT_FALSE(world.OverlayOn());
    // The most cautious policy still shows the dialog, because nothing is in front yet.
    engine::Ref<Dialog> shop(
        world.ShowAndSettle(DialogType::Shop, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING));
    EXPECT_EQ(openedCount, 1);
    EXPECT_TRUE(world.OverlayOn());
    EXPECT_TRUE(Controller().IsDialogShowing());
    EXPECT_TRUE(Controller().IsDialogShowing(DialogType::Shop));
    EXPECT_FALSE(Controller().IsDialogShowing(DialogType::Ok));

    Controller().CloseDialog(DialogType::Ok);
    EXPECT_TRUE(shop->isShowing) << "only a dialog of that kind is closed";
    Controller().CloseCurrentDialog();
    // Announced in the closing call, before the hiding animation has even started.
    EXPECT_EQ(closedCount, 1);
    EXPECT_FALSE(world.OverlayOn());
    EXPECT_FALSE(Controller().IsDialogShowing());
    EXPECT_EQ(world.StackKinds(), "none");
    EXPECT_EQ(shop->anim->CurrentStateName(), "Idle")
        << "the hiding animation starts on the next frame";
    world.Frames(1);
    EXPECT_EQ(shop->anim->CurrentStateName(), "hide");
    // Together with the frame before, this ends just short of the hiding animation; the 0.1 s
    // below goes past its end.
    world.Seconds(DialogWorld::hideSeconds - 0.05);
    EXPECT_TRUE(shop) << "destroyed only once the hiding animation has played";
    world.Seconds(0.1);
    EXPECT_FALSE(shop);
    // The later destruction must not announce the close a second time.
    EXPECT_EQ(closedCount, 1);
}

TEST_F(DialogControllerTest, ClosingTheTopDialogBringsBackTheOneBelowWithItsOpeningAnimation) {
    // STACK deactivates the shop and OVER_CURRENT leaves it visible, yet closing the dialog above
    // must have the same outcome for both.
    for (DialogShow policy : {DialogShow::STACK, DialogShow::OVER_CURRENT}) {
        SCOPED_TRACE(static_cast<int>(policy));
        // On an empty stack REPLACE_CURRENT simply shows the dialog.
        engine::Ref<Dialog> shop(
            world.ShowAndSettle(DialogType::Shop, DialogShow::REPLACE_CURRENT));
        engine::Ref<Dialog> ok(world.ShowAndSettle(DialogType::Ok, policy));
        ASSERT_EQ(world.StackKinds(), "Shop,Ok");
        openedCount = closedCount = 0;

        ok->Close();
        EXPECT_EQ(Controller().current.Get(), shop.Get());
        EXPECT_EQ(world.StackKinds(), "Shop");
        EXPECT_TRUE(shop->GetObject().ActiveInHierarchy());
        EXPECT_TRUE(shop->isShowing);
        EXPECT_EQ(openedCount, 1) << "the dialog shown again is announced like any show";
        EXPECT_EQ(closedCount, 0) << "the stack never became empty";
        EXPECT_TRUE(world.OverlayOn());
        // The opening animation plays again even under OVER_CURRENT, where the shop was never
        // hidden.
        world.Frames(1);
        EXPECT_EQ(shop->anim->CurrentStateName(), "show");
        world.Seconds(0.3);
        // Each round has to end with an empty stack, since the next one begins by showing a new
        // shop.
        shop->Close();
        world.Seconds(0.3);
        EXPECT_EQ(world.StackKinds(), "none");
    }
}

TEST_F(DialogControllerTest, ReplacingTheTopOfTwoShowsTheOneBelowUnderTheNewDialog) {
    engine::Ref<Dialog> shop(world.ShowAndSettle(DialogType::Shop, DialogShow::REPLACE_CURRENT));
    // STACK hides the shop, so its return below is a real change.
    engine::Ref<Dialog> diamonds(world.ShowAndSettle(DialogType::ShopDiamond, DialogShow::STACK));
    openedCount = closedCount = 0;
    engine::Ref<Dialog> ok(Controller().GetDialog(DialogType::Ok));
    // The replacement is a close followed by a show. Closing the top dialog brings the shop back,
    // which is the first opened notification, and showing Ok is the second. The stack always holds
    // the shop in between, so nothing is announced as closed.
    Controller().ShowDialog(ok.Get(), DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(world.StackKinds(), "Shop,Ok");
    EXPECT_TRUE(shop->GetObject().ActiveInHierarchy()) << "visible under the new dialog";
    EXPECT_FALSE(diamonds->isShowing);
    EXPECT_EQ(openedCount, 2) << "the shop shown again, then the new dialog";
    EXPECT_EQ(closedCount, 0);
    world.Seconds(0.3);
    ok->Close();
    EXPECT_EQ(Controller().current.Get(), shop.Get());
    EXPECT_EQ(world.StackKinds(), "Shop");
}

TEST_F(DialogControllerTest, TheBackKeyClosesEveryActiveDialogThatAllowsIt) {
    engine::Ref<Dialog> shop(world.ShowAndSettle(DialogType::Shop, DialogShow::REPLACE_CURRENT));
    // OVER_CURRENT keeps the shop active, so one key press reaches both dialogs.
    engine::Ref<Dialog> ok(world.ShowAndSettle(DialogType::Ok, DialogShow::OVER_CURRENT));
    closedCount = 0;
    world.PressBack();
    EXPECT_FALSE(shop->isShowing);
    EXPECT_FALSE(ok->isShowing);
    EXPECT_EQ(world.StackKinds(), "none") << "the dialog below left the stack as it closed";
    EXPECT_EQ(Controller().current.Get(), nullptr);
    // Two dialogs close but only one notification comes, because the stack becomes empty once.
    EXPECT_EQ(closedCount, 1);
    EXPECT_FALSE(world.OverlayOn());
    world.Seconds(0.2);
    EXPECT_FALSE(shop);
    EXPECT_FALSE(ok);
}

TEST_F(DialogControllerTest, AHiddenDialogAndOneThatRefusesTheBackKeyStay) {
    engine::Ref<Dialog> shop(world.ShowAndSettle(DialogType::Shop, DialogShow::REPLACE_CURRENT));
    // STACK deactivates the shop, which keeps the key press from reaching it.
    engine::Ref<Dialog> ok(world.ShowAndSettle(DialogType::Ok, DialogShow::STACK));
    world.PressBack();
    EXPECT_FALSE(ok->isShowing);
    EXPECT_EQ(Controller().current.Get(), shop.Get())
        << "hidden under the closed one, it comes back";
    EXPECT_TRUE(shop->isShowing);
    // Lets the returned shop finish opening, so that the refusal below comes from enableEscape and
    // not from an animation still running.
    world.Seconds(0.3);

    shop->enableEscape = false;
    world.PressBack();
    EXPECT_TRUE(shop->isShowing);
    EXPECT_EQ(world.StackKinds(), "Shop");
}

TEST_F(DialogControllerTest, ADialogOpenedInTheFrameOfTheBackKeyStaysOpen) {
    // The posted show runs in the same frame as the key press, so the new dialog must not take
    // that press as its own.
    Engine().Post(
        [this] { Controller().ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT); });
    world.PressBack();
    ASSERT_NE(Controller().current.Get(), nullptr);
    EXPECT_TRUE(Controller().current->isShowing);
}

TEST_F(DialogControllerTest, QuestionButtonsRunTheirCallbackBeforeTheClose) {
    // Filled in from inside the callback, because by the time the click returns the dialog has
    // closed and its earlier state can no longer be read.
    struct Seen {
        bool showing = false;
        bool current = false;
        int calls = 0;
    };
    const char* buttons[] = {"Yes", "No", "OkButton"};
    for (const char* button : buttons) {
        SCOPED_TRACE(button);
        Seen seen;
        Dialog* dialog = nullptr;
        // Captures the dialog variable by reference: it is still null when the callback is handed
        // over and is set before the click.
        auto look = [&] {
            ++seen.calls;
            seen.showing = dialog->isShowing;
            seen.current = Controller().current.Get() == dialog;
        };
        if (std::string(button) == "OkButton") {
            Controller().ShowOkDialog("Judul", "Isi", look, DialogShow::REPLACE_CURRENT);
        } else {
            // Only the button under test gets the callback and the other an empty function, so one
            // call proves that the right button is wired to it.
            Controller().ShowYesNoDialog(
                "Judul", "Isi", std::string(button) == "Yes" ? look : std::function<void()>{},
                std::string(button) == "No" ? look : std::function<void()>{},
                DialogShow::REPLACE_CURRENT);
        }
        dialog = Controller().current.Get();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetObject().FindChild("Title")->GetComponent<engine::Text>()->text,
                  "Judul");
        EXPECT_EQ(dialog->GetObject().FindChild("Message")->GetComponent<engine::Text>()->text,
                  "Isi");
        world.Seconds(0.3);
        // The plain pointer can still be read after the click, because the object stays until its
        // hiding animation has played.
        ClickChild(*dialog, button);
        EXPECT_EQ(seen.calls, 1);
        EXPECT_TRUE(seen.showing);
        EXPECT_TRUE(seen.current);
        EXPECT_FALSE(dialog->isShowing);
        EXPECT_EQ(world.StackKinds(), "none");
        // Lets the closed dialog disappear before the next button's round.
        world.Seconds(0.2);
    }
}

TEST_F(DialogControllerTest, QuestionsWithoutCallbacksOnlyClose) {
    Controller().ShowYesNoDialog("Judul", "Isi", nullptr, nullptr, DialogShow::REPLACE_CURRENT);
    world.Seconds(0.3);
    // An empty callback must be skipped, not called.
    ClickChild(*Controller().current, "Yes");
    EXPECT_EQ(world.StackKinds(), "none");
}

TEST_F(DialogControllerTest, TheQuitQuestionEndsTheApplicationOnlyOnYes) {
    Dialog* quit = world.ShowAndSettle(DialogType::QuitGame, DialogShow::REPLACE_CURRENT);
    // No comes first, while the quit flag is still unset; the answer closes the dialog, so Yes
    // needs a fresh one.
    ClickChild(*quit, "No");
    // Gives a quit request a frame to show itself before the flag is checked.
    world.Frames(1);
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_EQ(world.StackKinds(), "none");

    quit = world.ShowAndSettle(DialogType::QuitGame, DialogShow::REPLACE_CURRENT);
    ClickChild(*quit, "Yes");
    EXPECT_FALSE(quit->isShowing) << "it closes as well";
    world.Frames(1);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(DialogControllerTest, TheRatingQuestionReplacesTheDialogInFrontAfterAThirdOfASecond) {
    engine::Ref<Dialog> shop(world.ShowAndSettle(DialogType::Shop, DialogShow::REPLACE_CURRENT));
    engine::Object* holder = Engine().CreateObject("RateButton");
    auto* rate = holder->AddComponent<game::ShowRateDialog>();
    rate->Show();
    // The two steps bracket the delay: nothing has happened at 0.28 s, and by 0.32 s the shop has
    // been replaced.
    world.Seconds(0.28);
    EXPECT_EQ(world.StackKinds(), "Shop");
    world.Seconds(0.04);
    EXPECT_EQ(world.StackKinds(), "RateGame");
    EXPECT_FALSE(shop->isShowing);
    world.Seconds(0.3);
    ClickChild(*Controller().current, "Yes");
    EXPECT_EQ(world.StackKinds(), "none");
    world.Frames(1);
    // Yes on this question must only close it, unlike Yes on the quit question.
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(DialogControllerTest, ADialogIsCreatedUnderTheDialogRootAtTheOriginUnshown) {
    // GetDialog only creates: the dialog joins neither the stack nor the notifications until
    // ShowDialog is called with it.
    Dialog* dialog = Controller().GetDialog(DialogType::ShopDiamond);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetObject().Parent(), Engine().FindObject("DialogRoot"));
    EXPECT_EQ(dialog->GetObject().rect.scale, (engine::Vec2{1, 1}));
    EXPECT_EQ(dialog->GetObject().rect.position, (engine::Vec2{0, 0}));
    EXPECT_EQ(dialog->dialogType, DialogType::ShopDiamond);
    EXPECT_FALSE(dialog->isShowing);
    EXPECT_EQ(world.StackKinds(), "none");
    EXPECT_EQ(openedCount, 0);
}

TEST_F(DialogControllerTest, WhatCannotBeShownIsRefusedWithAnErrorLine) {
    QuietLog quiet;
    // Only log lines written after this mark are counted, so output from the boot does not matter.
    const auto mark = engine::Log::LastSequence();
    // Five refusals follow, each worth exactly one line: a kind that yields no dialog, a number
    // beyond the kinds, an unknown policy, a negative kind and a null dialog.
    EXPECT_EQ(Controller().GetDialog(DialogType::Pause), nullptr);
    Controller().ShowDialog(99);
    Controller().ShowDialog(DialogType::Shop, static_cast<DialogShow>(9));
    Controller().ShowDialog(static_cast<DialogType>(-1), DialogShow::STACK);
    Controller().ShowDialog(nullptr, DialogShow::STACK);
    EXPECT_EQ(engine::Log::Since(mark).size(), 5u);
    EXPECT_EQ(world.StackKinds(), "none");
    EXPECT_EQ(openedCount, 0);
    // After a frame for deferred destruction, no dialog may be left behind by a call that got as
    // far as creating one.
    world.Frames(1);
    EXPECT_EQ(Engine().FindComponents(engine::TypeOf<Dialog>()).size(), 0u);
}

TEST_F(DialogControllerTest, ASceneWithoutADialogRootCannotHostDialogs) {
    QuietLog quiet;
    Engine().LoadNow("bare");
    const auto mark = engine::Log::LastSequence();
    EXPECT_EQ(Controller().GetDialog(DialogType::Shop), nullptr);
    // Exactly one line is expected, and it has to name both the scene and the missing tag.
    const auto lines = engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("bare has no object tagged DialogRoot"), std::string::npos)
        << lines[0].text;
}

TEST_F(DialogControllerTest, ASceneLoadForgetsTheDialogsOfTheOldScene) {
    world.ShowAndSettle(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    world.ShowAndSettle(DialogType::Ok, DialogShow::STACK);
    closedCount = 0;
    Engine().RequestLoad("second");
    world.Frames(1);
    EXPECT_EQ(world.StackKinds(), "none");
    // The list itself must be emptied, not left holding entries for destroyed dialogs.
    EXPECT_TRUE(Controller().dialogs.empty());
    EXPECT_FALSE(Controller().IsDialogShowing());
    // Two dialogs are forgotten, but the stack empties once, so there is one notification.
    EXPECT_EQ(closedCount, 1);
    EXPECT_FALSE(world.OverlayOn());

    // This policy would refuse the dialog if anything from the old scene still counted as in
    // front.
    Dialog* fresh = world.ShowAndSettle(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isShowing) << "nothing of the old scene stands in the way";
    EXPECT_TRUE(world.OverlayOn());
}

TEST_F(DialogControllerTest, ADialogHiddenDuringItsOpeningCanBeShownAndClosedAgain) {
    // Shown without settling: two frames later the opening animation is still running when the Ok
    // dialog hides it.
    Controller().ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    engine::Ref<Dialog> shop(Controller().current.Get());
    world.Frames(2);
    ASSERT_EQ(shop->anim->CurrentStateName(), "show");
    engine::Ref<Dialog> ok(world.ShowAndSettle(DialogType::Ok, DialogShow::STACK));
    ok->Close();
    // Being hidden in mid-animation must not leave the animator in a state that blocks the next
    // show; such a dialog would only be activated and would not count as showing.
    EXPECT_TRUE(shop->isShowing);
    world.Seconds(0.3);
    shop->Close();
    EXPECT_EQ(world.StackKinds(), "none");
    world.Seconds(0.2);
    EXPECT_FALSE(shop);
}

TEST_F(DialogControllerTest, ADialogThatIsNotShowingIgnoresClose) {
    Dialog* unshown = Controller().GetDialog(DialogType::Shop);
    // Closing is a no-op for a dialog that is not showing: no notification and no destruction.
    unshown->Close();
    EXPECT_EQ(closedCount, 0);
    world.Frames(1);
    EXPECT_FALSE(unshown->GetObject().IsDestroyPending())
        << "a created dialog stays until its scene ends";

    // One whose animation is not resting is only activated: REPLACE_CURRENT then cannot
    // close it, and it stays on the stack under the new dialog.
    unshown->anim->Play("hide");
    Controller().ShowDialog(unshown, DialogShow::REPLACE_CURRENT);
    EXPECT_FALSE(unshown->isShowing);
    Controller().ShowDialog(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(world.StackKinds(), "Shop,Ok");
}

TEST_F(DialogControllerTest, ADialogWithoutAHidingAnimationGoesAtOnce) {
    Dialog* shop = world.ShowAndSettle(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    int completed = 0;
    // Release lets the listener outlast the temporary connection object that Connect returns.
    shop->onDialogCompleteClosed.Connect([&] { ++completed; }).Release();
    shop->hidingAnimation = nullptr;
    // Without an animation to wait for, destruction is requested and completion announced within
    // this call, before any frame.
    shop->Close();
    EXPECT_TRUE(shop->GetObject().IsDestroyPending());
    EXPECT_EQ(completed, 1);
}

TEST(DialogTemplatesTable, MustNameOneEntryPerDialogKind) {
    QuietLog quiet;
    // The argument replaces the usual template table with one of three entries.
    DialogWorld world(R"([null, null, null])");
    std::string error;
    // Load hands back the error text, which the test needs; the table is refused while the world
    // loads, before any dialog is asked for.
    EXPECT_FALSE(world.World().Load(error));
    EXPECT_NE(error.find("expected 17 elements, found 3"), std::string::npos) << error;
}

TEST(DialogTemplatesTable, QuestionKindsMustHoldQuestionDialogs) {
    QuietLog quiet;
    // The table has its full 17 entries, with the plain dialog at positions 5 and 6, counted from
    // 0, where the two question kinds look for theirs.
    DialogWorld world(
        R"([null, null, null, null, null, "d/Plain", "d/Plain", null, null, null, null, null, null,
                         null, null, null, null])");
    world.Boot();
    world.Controller().ShowYesNoDialog("a", "b", nullptr, nullptr, DialogShow::REPLACE_CURRENT);
    world.Controller().ShowOkDialog("a", "b", nullptr, DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(world.StackKinds(), "none");
    world.Frames(1);
    // The plain dialogs do not fit the question kinds, and none of them may remain in the scene
    // unshown.
    EXPECT_EQ(world.World().GetEngine().FindComponents(engine::TypeOf<Dialog>()).size(), 0u);
}
