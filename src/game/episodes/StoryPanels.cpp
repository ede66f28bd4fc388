/*
 * Shows a running story and reports back to its runner. Awake attaches this object to the
 * flowchart as its view; a line then goes into the history, is split into pages and typed out by
 * Update, and a tap, auto-advance or skipping moves it on until the last page ends with LineDone.
 * A menu replaces the line until Choose hands the picked index to the runner. The flags `typing`
 * and `lineOnScreen` decide what taps and timers may do, and an open history panel holds both
 * back.
 */
#include "game/episodes/StoryPanels.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/LabelFit.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextPages.h"
#include "game/comfort/KeyboardFocus.h"
#include "game/comfort/ReadingOptions.h"
#include "game/comfort/SelfVoicing.h"
#include "game/episodes/HistoryStack.h"
#include "game/kit/Timer.h"
#include "game/kit/Toast.h"
#include "game/wardrobe/PlayerFigure.h"
#include "services/prefs/PlainPrefs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace game {
namespace {

using services::story::Flowchart;

const auto registration = engine::Register<StoryPanels>("StoryPanels")
                              .Field("flowchart", &StoryPanels::flowchart)
                              .Field("background", &StoryPanels::background)
                              .Field("slotLeft", &StoryPanels::slotLeft)
                              .Field("slotCenter", &StoryPanels::slotCenter)
                              .Field("slotRight", &StoryPanels::slotRight)
                              .Field("stage", &StoryPanels::stage)
                              .Field("sayPanel", &StoryPanels::sayPanel)
                              .Field("namePlate", &StoryPanels::namePlate)
                              .Field("speakerText", &StoryPanels::speakerText)
                              .Field("lineText", &StoryPanels::lineText)
                              .Field("tapArea", &StoryPanels::tapArea)
                              .Field("choicePanel", &StoryPanels::choicePanel)
                              .Field("choiceTemplate", &StoryPanels::choiceTemplate)
                              .Field("historyPanel", &StoryPanels::historyPanel)
                              .Field("historyList", &StoryPanels::historyList)
                              .Field("historyRowTemplate", &StoryPanels::historyRowTemplate)
                              .Field("autoButton", &StoryPanels::autoButton)
                              .Field("skipButton", &StoryPanels::skipButton)
                              .Field("skipUnreadButton", &StoryPanels::skipUnreadButton)
                              .Field("speedLabel", &StoryPanels::speedLabel)
                              .Field("historyLabel", &StoryPanels::historyLabel)
                              .Field("historyButton", &StoryPanels::historyButton)
                              .Field("menuBottom", &StoryPanels::menuBottom)
                              .Field("choicesEarlier", &StoryPanels::choicesEarlier)
                              .Field("choicesLater", &StoryPanels::choicesLater)
                              .Method("ScrollChoices", &StoryPanels::ScrollChoices)
                              .Field("choiceFirst", &StoryPanels::choiceFirst)
                              .Field("page", &StoryPanels::page)
                              .Field("pages", &StoryPanels::pages)
                              .Field("history", &StoryPanels::history)
                              .Field("autoAdvance", &StoryPanels::autoAdvance)
                              .Field("skipping", &StoryPanels::skipping)
                              .Field("skipUnread", &StoryPanels::skipUnread)
                              .Field("textSpeed", &StoryPanels::textSpeed)
                              .Field("historyFirst", &StoryPanels::historyFirst)
                              .Method("Tap", &StoryPanels::Tap)
                              .Method("ToggleAuto", &StoryPanels::ToggleAuto)
                              .Method("ToggleSkip", &StoryPanels::ToggleSkip)
                              .Method("ToggleSkipUnread", &StoryPanels::ToggleSkipUnread)
                              .Method("CycleSpeed", &StoryPanels::CycleSpeed)
                              .Method("OpenHistory", &StoryPanels::OpenHistory)
                              .Method("CloseHistory", &StoryPanels::CloseHistory)
                              .Method("ScrollHistory", &StoryPanels::ScrollHistory)
                              .Method("IsHistoryOpen", &StoryPanels::IsHistoryOpen)
                              .Method("IsTyping", &StoryPanels::IsTyping);

constexpr double skipSeconds = 0.08;    // a line read before stays this long while skipping
constexpr double autoBaseSeconds = 1.2; // auto-advance waits this, plus a little per character
constexpr double autoPerCharacter = 0.035;
constexpr float choiceGap = 16;     // between two choices of a menu
constexpr float historyRowGap = 16; // between two entries of the history

// A toggle that is on takes the primary button's look, one that is off the secondary's.
constexpr const char* toggleOn = "ui/button";
constexpr const char* toggleOff = "ui/button_secondary";

// A null object or one without a text is passed over, so callers can hand in references that were
// not wired.
void SetLabel(engine::Object* object, const std::string& text) {
    if (object) {
        if (auto* label = object->GetComponentInChildren<engine::Text>()) {
            label->SetText(text);
        }
    }
}

// The room a label has on screen now, at the size it is drawn.
engine::LabelRoom RoomOf(const engine::Text& label) {
    const engine::Rect rect = engine::Layout::WorldRect(label.GetObject());
    return {rect.width, rect.height, label.fontSize, label.bold, label.wrap};
}

} // namespace

void StoryPanels::Awake() {
    if (Flowchart* f = flowchart.Get()) {
        f->AttachView(this, this);
    } else {
        engine::Log::Error("StoryPanels " + Path() + ": no flowchart to show");
    }
    // The saved number indexes the speeds and their labels, so whatever is stored is brought into
    // 0 to 2; with nothing stored it is 1.
    textSpeed = std::clamp(services::PlainPrefs::GetInt(textSpeedKey, 1), 0, 2);
    skipUnread = services::PlainPrefs::GetInt(skipUnreadKey, 0) == 1;
    if (choicePanel) {
        choicePanel->SetActive(false);
    }
    if (historyPanel) {
        historyPanel->SetActive(false);
    }
    // The labels take their new size in the same notification; pages and the menu follow
    // once they have.
    focusMoves = KeyboardFocus::beforeMove.Connect(this, [this](int step) { ScrollToFocus(step); });
    textSizeChanged = ReadingOptions::changed.Connect(
        this, [this] { Timer::Schedule(this, 0, [this] { FollowTextSize(); }); });
}

// Both the menu and the line depend on measured text, so each is measured again if it is on
// screen.
void StoryPanels::FollowTextSize() {
    if (!choiceButtons.empty()) {
        LayOutChoices();
    }
    if (lineOnScreen) {
        // The page index is kept as far as the new split allows: index 2 of three pages becomes
        // index 1 when the larger room needs only two.
        const std::size_t was = page;
        SplitIntoPages();
        page = std::min(was, pages.size() - 1);
        ShowPage(page);
        // ShowPage starts typing from the beginning; completing at once spares the player from
        // watching the same page typed again.
        CompleteLine();
    }
}

void StoryPanels::Start() {
    RefreshToggles();
}

// Tells the engine when Update next has work, and must follow the same conditions as Update: a
// case handled there but missing here would wait for some other wake-up.
double StoryPanels::NextUpdateDue() const {
    if (IsHistoryOpen() || !(typing || lineOnScreen)) {
        return never;
    }
    // Typing changes the text continually, so the update is due at once.
    if (typing) {
        return 0;
    }
    double wait = never;
    if (skipping) {
        wait = skipSeconds - idleSeconds;
    } else if (autoAdvance) {
        // A page of 40 characters waits 1.2 + 0.035 * 40 = 2.6 seconds; after 1 second of idling
        // 1.6 are left.
        wait = autoBaseSeconds + autoPerCharacter * static_cast<double>(glyphEnds.size()) -
               idleSeconds;
    }
    // With neither skipping nor auto-advance on, the wait is still infinite and there is no moment
    // to convert: the page stays until a tap.
    return std::isinf(wait) ? never : engine::Time::UnscaledUntil(engine::Time::GameTime() + wait);
}

void StoryPanels::Update() {
    if (IsHistoryOpen()) {
        return; // the story waits while the player reads back
    }
    const double dt = engine::Time::DeltaTime();
    if (typing) {
        // `shown` is a fraction of characters, so slow speeds and short frames add up instead of
        // being rounded away.
        shown += static_cast<float>(speeds[textSpeed] * dt);
        if (shown >= static_cast<float>(glyphEnds.size())) {
            CompleteLine();
        } else if (lineText) {
            const auto count = static_cast<std::size_t>(shown);
            // glyphEnds holds byte positions, so the cut falls between characters. For ends {1, 3,
            // 4} and shown 2.7, count is 2 and the first 3 bytes are drawn; count 0 draws nothing.
            lineText->SetText(CurrentPage().substr(0, count == 0 ? 0 : glyphEnds[count - 1]));
        }
        // Idle time starts with the update after the page is complete, never in the same one.
        return;
    }
    if (!lineOnScreen) {
        return;
    }
    idleSeconds += dt;
    // Skipping is asked first, so its short wait applies when auto-advance is on as well, and one
    // update advances at most once.
    if (skipping && idleSeconds >= skipSeconds) {
        Advance();
    } else if (autoAdvance &&
               idleSeconds >=
                   autoBaseSeconds + autoPerCharacter * static_cast<double>(glyphEnds.size())) {
        Advance();
    }
}

// The first tap on a page being typed completes it and the next one moves on. While a menu is up
// or the story has stopped, lineOnScreen is off and taps do nothing.
void StoryPanels::Tap() {
    if (IsHistoryOpen() || !lineOnScreen) {
        return;
    }
    if (typing) {
        CompleteLine();
    } else {
        Advance();
    }
}

void StoryPanels::CompleteLine() {
    typing = false;
    // The waits for skipping and auto-advance count from the moment the whole page stands there.
    idleSeconds = 0;
    if (lineText) {
        lineText->SetText(CurrentPage());
    }
}

// Moves to the next page, or finishes the line when there is none. A line counts as read only
// here, after its last page.
void StoryPanels::Advance() {
    if (NextPage()) {
        return;
    }
    // Cleared before LineDone: if the runner shows the next line from within that call, ShowLine
    // sets the flag again, and clearing it afterwards would leave that line dead to taps. The read
    // mark also has to be made while `line` is still the old one.
    lineOnScreen = false;
    readLines.MarkRead(line.block, line.id, line.key);
    if (Flowchart* f = flowchart.Get(); f && f->Runner()) {
        f->Runner()->LineDone();
    }
}

void StoryPanels::ShowLine(const services::story::StoryLine& newLine) {
    Flowchart* f = flowchart.Get();
    // The record of read lines needs the story's name, so it is loaded when a line arrives, and
    // tried again as long as it counts none.
    if (f && readLines.Count() == 0) {
        readLines.Load(f->StoryName());
    }
    line = newLine;
    // The history takes the line whole and once, however many pages it is split into.
    history.push_back(line.speaker.empty() ? line.text : line.speaker + ": " + line.text);
    if (sayPanel) {
        sayPanel->SetActive(true);
    }
    if (namePlate) {
        namePlate->SetActive(!line.speaker.empty());
    }
    if (speakerText) {
        speakerText->SetText(line.speaker);
    }
    if (tapArea) {
        tapArea->SetActive(true);
    }
    lineOnScreen = true;
    const bool readBefore = readLines.IsRead(line.block, line.id, line.key);
    // Settled before ShowPage, which looks at `skipping` to choose between typing the page and
    // showing it complete.
    if (skipping && !readBefore && !skipUnread) {
        skipping = false; // skipping stops at the first line not read before
        RefreshToggles();
    }
    SplitIntoPages();
    ShowPage(0);
    // Spoken as a whole here; turning pages says nothing further.
    SelfVoicing::Say(line.speaker.empty() ? line.text : line.speaker + ": " + line.text);
}

void StoryPanels::SplitIntoPages() {
    engine::Text* label = lineText.Get();
    // Without a label there is nothing to measure, so the line is one page and the story can still
    // advance.
    if (!label) {
        pages = {line.text};
        return;
    }
    // The label holds what is typed so far; the line is measured whole, as the story check
    // measures it.
    pages = engine::TextPages(line.text, RoomOf(*label));
}

// Answers a reference, so the empty text for an index past the pages has to be a static that
// outlives the call.
const std::string& StoryPanels::CurrentPage() const {
    static const std::string none;
    return page < pages.size() ? pages[page] : none;
}

// Makes a page current and records where each of its UTF-8 characters ends, in bytes, for the
// typing in Update and the auto-advance wait.
void StoryPanels::ShowPage(std::size_t index) {
    page = index;
    const std::string& text = CurrentPage();
    glyphEnds.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a character; any other byte starts one, and so marks
        // the end of the character before it. "né!" has its starts at bytes 0, 1 and 3.
        if (i > 0 && (c & 0xC0) != 0x80) {
            glyphEnds.push_back(i);
        }
    }
    if (!text.empty()) {
        // The last character has no successor to mark its end: "né!" ends up with {1, 3, 4}. An
        // empty page keeps no ends and is completed by the next typing update.
        glyphEnds.push_back(text.size());
    }
    if (skipping) {
        CompleteLine();
    } else {
        typing = true;
        shown = 0;
        idleSeconds = 0;
        if (lineText) {
            lineText->SetText("");
        }
    }
}

bool StoryPanels::NextPage() {
    // Written as page + 1 because pages may be empty, where size() - 1 would wrap round to a huge
    // number.
    if (page + 1 >= pages.size()) {
        return false;
    }
    ShowPage(page + 1);
    return true;
}

// Ends the line display, builds one button per choice from the template and lays them out. The
// menu stays until Choose or the next ShowChoices clears it.
void StoryPanels::ShowChoices(const std::vector<std::string>& choices) {
    ClearChoices();
    lineOnScreen = false;
    typing = false;
    if (lineText) {
        // The last page stays readable above the menu, in full even if it was still being typed.
        // With no pages yet the line's own text is used.
        lineText->SetText(pages.empty() ? line.text : pages.back());
    }
    if (skipping) {
        skipping = false; // and at every choice
        RefreshToggles();
    }
    services::PlainPrefs::Save(); // the lines read so far
    engine::Object* panel = choicePanel.Get();
    if (!panel || !choiceTemplate) {
        engine::Log::Error("StoryPanels " + Path() + ": no choice panel to show a menu");
        return;
    }
    panel->SetActive(true);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        engine::Object* copy = engine::Instantiate(choiceTemplate.name, panel);
        if (!copy) {
            continue;
        }
        copy->name = "Choice" + std::to_string(i + 1);
        SetLabel(copy, choices[i]);
        auto* button = copy->GetComponent<engine::Button>();
        // A copy without a button could never be picked, so it is removed. choiceButtons can then
        // be shorter than the list of choices.
        if (!button) {
            engine::Destroy(copy);
            continue;
        }
        // `choices` belongs to the caller and may be gone by the time of the press, so the
        // listener carries its own copy of the text.
        const std::string text = choices[i];
        // The index is the place in the runner's list, not in choiceButtons, so it stays right
        // when an earlier copy was dropped.
        button->AddListener(this, [this, i, text] { Choose(i, text); });
        choiceButtons.emplace_back(button);
    }
    choiceFirst = 0;
    LayOutChoices();
    // The focus is handed on after the layout, when the first choice has its place.
    if (!choiceButtons.empty()) {
        KeyboardFocus::HandOn(choiceButtons.front().Get());
    }
    // Read with their numbers, as the keyboard and the list count them.
    std::string said;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        said += (i > 0 ? " " : "") + std::to_string(i + 1) + ". " + choices[i];
    }
    SelfVoicing::Say(said);
}

// Measures the height the menu may fill and gives its upper edge through `top`; y grows downwards.
// A panel at 100 with height 600 and a limit at 650 gives a bottom of 650 - 16 = 634 and so a room
// of 534. Without a panel both are 0.
float StoryPanels::ChoiceRoom(float& top) const {
    const engine::Object* panel = choicePanel.Get();
    if (!panel) {
        top = 0;
        return 0;
    }
    const engine::Rect rect = engine::Layout::WorldRect(*panel);
    top = rect.y;
    float bottom = rect.y + rect.height;
    if (const engine::Object* limit = menuBottom.Get()) {
        bottom = std::min(bottom, engine::Layout::WorldRect(*limit).y - choiceGap);
    }
    return std::max(0.0f, bottom - top);
}

// Measures the choices, picks the run that fits from choiceFirst on, places it and hides the rest.
// Scrolling, dragging, focus moves and a new text size all come through here.
void StoryPanels::LayOutChoices() {
    // Each choice stands as tall as its text needs (never below the template's height), so a
    // larger text size makes a long choice taller instead of cutting it.
    choiceHeights.clear();
    for (const auto& ref : choiceButtons) {
        engine::Button* button = ref.Get();
        if (!button) {
            // A zero holds the place of a button that is gone, so that heights and buttons keep
            // the same indices.
            choiceHeights.push_back(0);
            continue;
        }
        engine::Object& object = button->GetObject();
        float height = object.rect.size.y;
        if (const auto* label = object.GetComponentInChildren<engine::Text>()) {
            // The template gives one line about as much again above and below it.
            const int lines = std::max(1, engine::FitLabel(label->text, RoomOf(*label)).lines);
            // Two lines with a line height of 40 ask for (2 + 1.2) * 40 = 128; a button already
            // taller keeps its height.
            height = std::max(height, (static_cast<float>(lines) + 1.2f) * label->LineHeight());
        }
        object.rect.size.y = height;
        choiceHeights.push_back(height);
    }
    float roomTop = 0;
    const float room = ChoiceRoom(roomTop);
    const auto entries = choiceHeights.size();
    const auto height = [this](std::size_t i) { return choiceHeights[i]; };
    // Callers may move choiceFirst past either end; it is brought back here, so that the last
    // choices still fill the room.
    choiceFirst = std::clamp(
        choiceFirst, 0, static_cast<int>(game::LastHistoryFirst(entries, height, room, choiceGap)));
    const auto first = static_cast<std::size_t>(choiceFirst);
    const std::size_t shown = FittingHistoryRows(entries, first, height, room, choiceGap);
    float total = 0;
    for (std::size_t i = first; i < first + shown; ++i) {
        // Gaps count only between choices: three of height 80 make 80 * 3 + 16 * 2 = 272.
        total += choiceHeights[i] + (i > first ? choiceGap : 0);
    }
    // Centred on the panel as authored; moved up when that would pass the room's bottom.
    const engine::Object* panel = choicePanel.Get();
    const engine::Rect panelRect = panel ? engine::Layout::WorldRect(*panel) : engine::Rect{};
    const float middle = panelRect.y + panelRect.height / 2;
    // With middle 400, total 272 and a room from 100 to 600, centring gives 264 and stands. Were
    // the room to end at 500, the top would move up to 228. The outer max keeps the first choice's
    // top in view when it is taller than the room.
    float top = std::max(roomTop, std::min(middle - total / 2, roomTop + room - total));
    const float firstTop = top;
    for (std::size_t i = 0; i < entries; ++i) {
        engine::Button* button = choiceButtons[i].Get();
        if (!button) {
            continue;
        }
        engine::Object& object = button->GetObject();
        const bool visible = i >= first && i < first + shown;
        // The active state also tells ScrollToFocus whether a choice is in the room.
        object.SetActive(visible);
        if (visible) {
            // The template is centred on the panel's middle.
            object.rect.position.y = top + choiceHeights[i] / 2 - middle;
            // After the last visible choice `top` is one gap too far, which is taken off again for
            // lastBottom.
            top += choiceHeights[i] + choiceGap;
        }
    }
    // The arrows sit in the margin right of the choices, level with the first and last shown.
    const float lastBottom = top - choiceGap;
    const float beside = panelRect.width / 2 + 14;
    // An arrow shows only when choices are hidden on its side. Positions are relative to the
    // panel's middle: for choices from 264 to 536 around 400 the arrows stand at -112 and 112.
    for (auto [ref, on, y] :
         {std::tuple{choicesEarlier.Get(), first > 0, firstTop + 24 - middle},
          std::tuple{choicesLater.Get(), first + shown < entries, lastBottom - 24 - middle}}) {
        if (ref) {
            ref->SetActive(on);
            ref->rect.position = {beside, y};
        }
    }
}

// No bounds are needed here, since LayOutChoices clamps the result.
void StoryPanels::ScrollChoices(int by) {
    choiceFirst += by;
    LayOutChoices();
}

// Runs before the keyboard focus moves, because a choice outside the room is inactive and has to
// be brought in ahead of the move.
void StoryPanels::ScrollToFocus(int step) {
    const KeyboardFocus* focus = KeyboardFocus::Get();
    const engine::Button* focused = focus ? focus->Focused() : nullptr;
    const auto at = std::find_if(choiceButtons.begin(), choiceButtons.end(),
                                 [focused](const auto& ref) { return ref.Get() == focused; });
    // The null test matters as well as the search: with no focus, a choice whose button is gone
    // would compare equal to null.
    if (!focused || at == choiceButtons.end()) {
        return;
    }
    // The choice the key goes to comes into the menu's room first.
    const auto next = (at - choiceButtons.begin()) + (step > 0 ? 1 : -1);
    // At either end of the menu there is no neighbour to bring in, and the list stays as it is.
    if (next < 0 || next >= static_cast<std::ptrdiff_t>(choiceButtons.size())) {
        return;
    }
    engine::Button* wanted = choiceButtons[static_cast<std::size_t>(next)].Get();
    // Scrolls one choice at a time until the wanted one is active. The count of tries ends the
    // loop if the layout cannot bring it in.
    for (std::size_t tries = 0;
         wanted && !wanted->GetObject().ActiveSelf() && tries < choiceButtons.size(); ++tries) {
        choiceFirst += step > 0 ? 1 : -1;
        LayOutChoices();
    }
}

// Drops what an earlier drag left unspent, so each drag starts from zero.
void StoryPanels::BeginChoiceDrag() {
    choiceDrag.Begin();
}

void StoryPanels::DragChoices(float dy) {
    // Also keeps the heights of a menu already cleared from being used, as ClearChoices leaves
    // them in place.
    if (choiceButtons.empty()) {
        return;
    }
    float roomTop = 0;
    const float room = ChoiceRoom(roomTop);
    const auto height = [this](std::size_t i) {
        return i < choiceHeights.size() ? choiceHeights[i] : 0.0f;
    };
    const std::size_t last = game::LastHistoryFirst(choiceHeights.size(), height, room, choiceGap);
    // The history's drag counts down as older; here down shows earlier choices, the same way.
    const std::size_t moved =
        choiceDrag.Move(static_cast<std::size_t>(choiceFirst), dy, last, height, choiceGap);
    // Small movements gather in choiceDrag and change nothing yet; a choice of height 80 needs 80
    // + 16 = 96 of drag before the list steps on.
    if (moved != static_cast<std::size_t>(choiceFirst)) {
        choiceFirst = static_cast<int>(moved);
        LayOutChoices();
    }
}

// Records the pick, takes the menu down and lets the story go on, in that order.
void StoryPanels::Choose(std::size_t index, const std::string& text) {
    // `text` lives in the listener of a button that ClearChoices destroys, so it is used before
    // that call.
    history.push_back("> " + text);
    ClearChoices();
    if (tapArea) { // the keyboard goes on reading where a finger would tap
        KeyboardFocus::HandOn(tapArea->GetComponent<engine::Button>());
    }
    if (Flowchart* f = flowchart.Get(); f && f->Runner()) {
        // Comes last: if the runner answers with another menu at once, clearing after this call
        // would take the new menu down.
        f->Runner()->Choose(index);
    }
}

// Also serves as the reset before a new menu, so it has to cope with an empty list and with
// buttons already gone.
void StoryPanels::ClearChoices() {
    for (const auto& button : choiceButtons) {
        if (engine::Button* b = button.Get()) {
            engine::Destroy(&b->GetObject());
        }
    }
    choiceButtons.clear();
    if (choicePanel) {
        choicePanel->SetActive(false);
    }
}

// Any name besides the three character slots means the background. The answer is null when the
// object is not wired, which callers test.
engine::Object* StoryPanels::SlotObject(std::string_view slot) const {
    if (slot == "left") {
        return slotLeft.Get();
    }
    if (slot == "center") {
        return slotCenter.Get();
    }
    if (slot == "right") {
        return slotRight.Get();
    }
    return background ? &background->GetObject() : nullptr;
}

void StoryPanels::ShowPicture(std::string_view slot, std::string_view sprite) {
    engine::Object* object = SlotObject(slot);
    if (!object) {
        return;
    }
    // The background carries its image itself and does not affect where characters stand, so it
    // skips both the character setup and the arranging.
    if (slot == "background") {
        object->SetActive(true);
        background->SetSprite(engine::Resources::FindSprite(sprite));
        return;
    }
    SetCharacter(*object, sprite);
    // After SetCharacter, which activates the slot: Arrange goes by the slots active at that
    // moment.
    if (StageLayout* s = stage.Get()) {
        s->Arrange();
    }
}

// A slot holds two children, "Cast" for a finished sprite and "Player" for the dressed figure.
// Each branch switches the other child off, so the two are not drawn over each other.
void StoryPanels::SetCharacter(engine::Object& slot, std::string_view sprite) {
    slot.SetActive(true);
    engine::Object* cast = slot.FindChild("Cast");
    engine::Object* player = slot.FindChild("Player");
    // "player/EXPR" is the player character: the body with that expression, dressed in the
    // worn choices of the dress style the story has him in now, by the figure itself.
    const std::string_view folder = PlayerFigure::bodyFolder;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the folder is the expression.
    if (sprite.rfind(folder, 0) == 0) {
        if (cast) {
            cast->SetActive(false);
        }
        if (player) {
            player->SetActive(true);
            const Flowchart* f = flowchart.Get();
            // Read from the runner at each showing, so a change of dress style appears with the
            // next picture; without a runner it is "casual".
            const std::string style =
                f && f->Runner() ? std::string(f->Runner()->DressStyle()) : std::string("casual");
            if (auto* figure = player->GetComponent<PlayerFigure>()) {
                figure->Show(std::string(sprite.substr(folder.size())), style);
            }
        }
        return;
    }
    if (player) {
        player->SetActive(false);
    }
    if (cast) {
        cast->SetActive(true);
        if (auto* image = cast->GetComponent<engine::Image>()) {
            image->SetSprite(engine::Resources::FindSprite(sprite));
        }
    }
}

void StoryPanels::HidePicture(std::string_view slot) {
    if (engine::Object* object = SlotObject(slot)) {
        object->SetActive(false);
    }
    // The remaining slots close up once the hidden one is inactive.
    if (StageLayout* s = stage.Get()) {
        s->Arrange();
    }
}

// Leaves the last page standing in full, with taps and timers off. A line broken off here is not
// marked as read, since that happens in Advance.
void StoryPanels::StoryStopped() {
    lineOnScreen = false;
    typing = false;
    if (lineText) {
        lineText->SetText(pages.empty() ? line.text : pages.back());
    }
    services::PlainPrefs::Save();
}

void StoryPanels::ToggleAuto() {
    autoAdvance = !autoAdvance;
    // Switching on in the middle of a pause gives the page its full wait instead of advancing at
    // once.
    idleSeconds = 0;
    RefreshToggles();
}

// With a line on screen, skipping takes hold only if the line may be skipped. With none, as during
// a menu, it stays on and the next ShowLine decides.
void StoryPanels::ToggleSkip() {
    skipping = !skipping;
    if (skipping && lineOnScreen) {
        if (skipUnread || readLines.IsRead(line.block, line.id, line.key)) {
            // Completing restarts the idle time, so Update advances 0.08 seconds later.
            CompleteLine();
        } else {
            skipping = false; // nothing read before to hurry through
            if (Toast* toast = Toast::Require("StoryPanels")) {
                toast->ShowMessage(InPlayersLanguage(nothingReadYet), toastSeconds);
            }
        }
    }
    RefreshToggles();
}

void StoryPanels::ToggleSkipUnread() {
    // Kept in the preferences, unlike auto-advance and skipping, which last as long as this
    // object.
    skipUnread = !skipUnread;
    services::PlainPrefs::SetInt(skipUnreadKey, skipUnread ? 1 : 0);
    services::PlainPrefs::Save();
    RefreshToggles();
}

void StoryPanels::CycleSpeed() {
    // Goes 0, 1, 2 and back to 0. Update reads the speed at every step, so a line being typed
    // changes pace at once.
    textSpeed = (textSpeed + 1) % 3;
    services::PlainPrefs::SetInt(textSpeedKey, textSpeed);
    services::PlainPrefs::Save();
    RefreshToggles();
}

// Redraws every toggle and label from the current state, so each method that changes one ends by
// calling it.
void StoryPanels::RefreshToggles() {
    for (auto [object, on] :
         {std::pair{autoButton.Get(), autoAdvance}, std::pair{skipButton.Get(), skipping},
          std::pair{skipUnreadButton.Get(), skipUnread}}) {
        if (object) {
            if (auto* image = object->GetComponent<engine::Image>()) {
                image->SetSprite(engine::Resources::FindSprite(on ? toggleOn : toggleOff));
            }
        }
    }
    SetLabel(autoButton.Get(), InPlayersLanguage(autoLabel));
    SetLabel(skipButton.Get(), InPlayersLanguage(skipLabel));
    SetLabel(skipUnreadButton.Get(), InPlayersLanguage(skipUnreadLabel));
    if (speedLabel) {
        speedLabel->SetText(InPlayersLanguage(speedLabels[static_cast<std::size_t>(textSpeed)]));
    }
    // This local hides the member `history` for the rest of the method; here it is the panel's
    // title, not the entries.
    const std::string history = InPlayersLanguage(historyTitle);
    if (historyLabel) {
        historyLabel->SetText(history);
    }
    SetLabel(historyButton.Get(), history);
}

// The panel's own active state is the only record of being open, so hiding the panel by any means
// lets the story go on.
bool StoryPanels::IsHistoryOpen() const {
    const engine::Object* panel = historyPanel.Get();
    return panel && panel->ActiveSelf();
}

void StoryPanels::OpenHistory() {
    engine::Object* panel = historyPanel.Get();
    if (!panel) {
        return;
    }
    panel->SetActive(true);
    // Opens at the newest entries, with the list filled as far as they reach.
    historyFirst = LastHistoryFirst();
    RefreshToggles();
    RefreshHistory();
}

void StoryPanels::CloseHistory() {
    if (engine::Object* panel = historyPanel.Get()) {
        panel->SetActive(false);
    }
}

// Positive steps go to newer entries. The upper bound is measured again at each call, so it holds
// after entries or the text size have changed.
void StoryPanels::ScrollHistory(int rows) {
    historyFirst = std::clamp(historyFirst + rows, 0, LastHistoryFirst());
    RefreshHistory();
}

void StoryPanels::BeginHistoryDrag() {
    historyDrag.Begin();
}

void StoryPanels::DragHistory(float dy) {
    if (!IsHistoryOpen()) {
        return;
    }
    const auto first = static_cast<std::size_t>(std::max(0, historyFirst));
    // The heights are asked for by entry number, so a long history is not measured in full for a
    // small drag.
    const std::size_t moved = historyDrag.Move(
        first, dy, static_cast<std::size_t>(LastHistoryFirst()),
        [this](std::size_t entry) { return HistoryEntryHeight(history[entry]); }, historyRowGap);
    // The rows are rewritten only when a whole entry has passed; less than that stays in
    // historyDrag.
    if (moved != first) {
        historyFirst = static_cast<int>(moved);
        RefreshHistory();
    }
}

// Rows are created when first asked for and then reused, so there are as many as the fullest view
// needed. Answers null when the list or the template is missing, or when the copy has no text.
engine::Text* StoryPanels::HistoryRow(std::size_t index) {
    while (historyTexts.size() <= index && historyList && historyRowTemplate) {
        engine::Object* row = engine::Instantiate(historyRowTemplate.name, historyList.Get());
        if (!row) {
            return nullptr;
        }
        row->name = "Row" + std::to_string(historyTexts.size() + 1);
        // Stored even if no text was found: the list must grow with each turn or the loop would
        // not end.
        historyTexts.emplace_back(row->GetComponentInChildren<engine::Text>());
    }
    return index < historyTexts.size() ? historyTexts[index].Get() : nullptr;
}

// Measures an entry with a loose text that takes its style from the first row, so no visible row
// is changed by measuring. Three lines with a line height of 30 give 90, and an empty entry still
// counts as one line.
float StoryPanels::HistoryEntryHeight(const std::string& entry) {
    const engine::Text* row = HistoryRow(0);
    if (!row) {
        return 0;
    }
    engine::Text measure;
    measure.text = entry;
    measure.fontSize = row->fontSize;
    measure.bold = row->bold;
    measure.wrap = row->wrap;
    const int lines = std::max(1, measure.LineCount(row->GetObject().rect.size.x));
    return static_cast<float>(lines) * measure.LineHeight();
}

float StoryPanels::HistoryListHeight() const {
    return historyList ? historyList->rect.size.y : 0;
}

// The member has the same name as the free function it calls, so the game:: in front is needed.
int StoryPanels::LastHistoryFirst() {
    return static_cast<int>(game::LastHistoryFirst(
        history.size(), [this](std::size_t entry) { return HistoryEntryHeight(history[entry]); },
        HistoryListHeight(), historyRowGap));
}

// Writes the entries that fit into the reusable rows, starting at historyFirst.
void StoryPanels::RefreshHistory() {
    const std::size_t first = static_cast<std::size_t>(std::max(0, historyFirst));
    std::vector<float> heights; // kept as they are measured: in order, once each
    const std::size_t shown = FittingHistoryRows(
        history.size(), first,
        [&](std::size_t entry) {
            heights.push_back(HistoryEntryHeight(history[entry]));
            return heights.back();
        },
        HistoryListHeight(), historyRowGap);
    float top = 0;
    for (std::size_t i = 0; i < shown; ++i) {
        engine::Text* text = HistoryRow(i);
        if (!text) {
            break;
        }
        text->SetText(history[first + i]);
        text->GetObject().rect.position.y = top;
        text->GetObject().rect.size.y = heights[i];
        // Heights of 60 and 30 put the first row at 0, the second at 60 + 16 = 76 and a third at
        // 122.
        top += heights[i] + historyRowGap;
    }
    // Rows left over from a fuller view are emptied, not destroyed, or their old entries would
    // still be readable below the new ones.
    for (std::size_t i = shown; i < historyTexts.size(); ++i) {
        if (engine::Text* text = historyTexts[i].Get()) {
            text->SetText(std::string());
        }
    }
}

} // namespace game
