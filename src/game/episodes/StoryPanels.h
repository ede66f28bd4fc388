#pragma once
// The story on screen: the say panel (speaker plate, the line typed out; a tap completes it,
// the next tap goes on), the choice panel, the background and the character slots, the
// history of this visit, auto-advance, skipping of lines read before (it stops at the first
// unread line, unless the player asked to skip unread lines too, and at every choice) and the
// text speed. Ordinary scene content: the template
// "story/StoryScene" lays it out; this component only fills it.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/episodes/HistoryStack.h"
#include "game/episodes/StageLayout.h"
#include "game/episodes/StoryReadLines.h"
#include "game/localization/CodeText.h"
#include "services/story/Flowchart.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class StoryPanels : public engine::Component, public services::story::StoryView {
public:
    // Characters a second, slow / normal / fast; the choice is kept under textSpeedKey.
    static constexpr float speeds[3] = {25.0f, 45.0f, 90.0f};
    static constexpr const char* textSpeedKey = "storyTextSpeed";
    static constexpr CodeText autoLabel{"story_auto", "Otomatis"};
    static constexpr CodeText skipLabel{"story_skip", "Lewati"};
    // Off on a new install; the choice is kept under skipUnreadKey.
    static constexpr const char* skipUnreadKey = "storySkipUnread";
    static constexpr CodeText skipUnreadLabel{"story_skip_unread", "Juga belum dibaca"};
    // Skip pressed on a line never read, with the option off: a first read has nothing to
    // hurry through, and the player would otherwise see nothing happen.
    static constexpr CodeText nothingReadYet{
        "story_skip_nothing_read",
        "Belum pernah dibaca: Lewati hanya melompati baris yang sudah dibaca."};
    static constexpr float toastSeconds = 2.0f;
    static constexpr std::array<CodeText, 3> speedLabels{{{"story_speed_slow", "Lambat"},
                                                          {"story_speed_normal", "Sedang"},
                                                          {"story_speed_fast", "Cepat"}}};
    static constexpr CodeText historyTitle{"story_history", "Riwayat"};

    engine::Ref<services::story::Flowchart> flowchart;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Object> slotLeft;
    engine::Ref<engine::Object> slotCenter;
    engine::Ref<engine::Object> slotRight;
    engine::Ref<StageLayout> stage; // places the slots by who is on them
    engine::Ref<engine::Object> sayPanel;
    engine::Ref<engine::Object> namePlate;
    engine::Ref<engine::Text> speakerText;
    engine::Ref<engine::Text> lineText;
    engine::Ref<engine::Object> tapArea;
    engine::Ref<engine::Object> choicePanel;
    engine::TemplateRef choiceTemplate;
    engine::Ref<engine::Object> historyPanel;
    engine::Ref<engine::Object> historyList;
    engine::TemplateRef historyRowTemplate;
    engine::Ref<engine::Object> autoButton;
    engine::Ref<engine::Object> skipButton;
    engine::Ref<engine::Object> skipUnreadButton;
    engine::Ref<engine::Text> speedLabel;
    engine::Ref<engine::Text> historyLabel; // the history panel's title
    engine::Ref<engine::Object> historyButton;
    // The menu never reaches below the top of this (the controls row above the say panel).
    engine::Ref<engine::Object> menuBottom;
    // Shown beside the first and the last choice of a menu that scrolls, when there are
    // choices before or after those shown; a tap scrolls by one.
    engine::Ref<engine::Object> choicesEarlier;
    engine::Ref<engine::Object> choicesLater;

    void Awake() override;
    void Start() override;
    void Update() override;
    double NextUpdateDue() const override;

    // Bound to the controls.
    void Tap();
    void ToggleAuto();
    void ToggleSkip();
    void ToggleSkipUnread();
    void CycleSpeed();
    void OpenHistory();
    void CloseHistory();
    void ScrollHistory(int rows); // negative: back to older entries
    // A finger on the list (HistoryDragArea): dragging up shows newer entries, down older.
    void BeginHistoryDrag();
    void DragHistory(float dy);
    // A finger on the menu (ChoiceDragArea) scrolls a menu taller than its room, by whole
    // choices: dragging up shows later ones.
    void BeginChoiceDrag();
    void DragChoices(float dy);
    // The keyboard moves its focus over a menu taller than its room: the next choice
    // scrolls in.
    void ScrollToFocus(int step);
    void ScrollChoices(int by);

    bool IsHistoryOpen() const;
    bool IsTyping() const { return typing; }
    bool autoAdvance = false;
    bool skipping = false;
    bool skipUnread = false;
    int textSpeed = 1;
    // The choice buttons on screen, in order.
    std::vector<engine::Ref<engine::Button>> choiceButtons;
    int choiceFirst = 0; // first choice shown when the menu is taller than its room
    // A line taller than the say panel is shown a page at a time (a tap shows the rest):
    // the pages of the line on screen and the one showing.
    std::vector<std::string> pages;
    std::size_t page = 0;
    // This visit's lines and choices, oldest first: "Rini: Halo", "> Ya".
    std::vector<std::string> history;
    int historyFirst = 0; // first entry shown; the rows stack as tall as their text

    // StoryView
    void ShowLine(const services::story::StoryLine& line) override;
    void ShowChoices(const std::vector<std::string>& choices) override;
    void ShowPicture(std::string_view slot, std::string_view sprite) override;
    void HidePicture(std::string_view slot) override;
    void StoryStopped() override;

private:
    void Advance();
    void CompleteLine();
    void Choose(std::size_t index, const std::string& text);
    void ClearChoices();
    void SplitIntoPages();
    void ShowPage(std::size_t index);
    bool NextPage(); // false on the last page
    const std::string& CurrentPage() const;
    void FollowTextSize(); // the labels have their new size: pages and menu again
    void LayOutChoices();
    float ChoiceRoom(float& top) const;
    void RefreshToggles();
    void RefreshHistory();
    engine::Text* HistoryRow(std::size_t index); // made when first needed
    float HistoryEntryHeight(const std::string& entry);
    float HistoryListHeight() const;
    int LastHistoryFirst(); // the first entry when the newest ones fill the list
    void SetCharacter(engine::Object& slot, std::string_view sprite);
    engine::Object* SlotObject(std::string_view slot) const;

    services::story::StoryLine line;
    std::vector<std::size_t> glyphEnds; // byte offset after each character of the line
    float shown = 0;                    // characters shown so far
    bool typing = false;
    bool lineOnScreen = false;
    double idleSeconds = 0; // since the line was complete
    StoryReadLines readLines;
    std::vector<engine::Ref<engine::Text>> historyTexts;
    HistoryDrag historyDrag;
    HistoryDrag choiceDrag;
    std::vector<float> choiceHeights;
    engine::Connection textSizeChanged;
    engine::Connection focusMoves;
};

} // namespace game
