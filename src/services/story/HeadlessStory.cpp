/*
 * Lets a story run without the engine or a screen. The host keeps preferences in a map and records
 * calls and reports in lists, while the view turns each thing shown into one line of text, in
 * order, so a run can be read back afterwards.
 */
#include "services/story/HeadlessStory.h"

#include "services/story/Story.h"

namespace services::story {

bool MemoryStoryHost::HasPref(std::string_view key) {
    return prefs.find(key) != prefs.end();
}

int MemoryStoryHost::GetPrefInt(std::string_view key, int defaultValue) {
    auto it = prefs.find(key);
    // A key that holds a text reads as the default, just like a missing one.
    return it != prefs.end() && it->second.IsInt() ? static_cast<int>(it->second.AsInt())
                                                   : defaultValue;
}

std::string MemoryStoryHost::GetPrefString(std::string_view key, std::string_view defaultValue) {
    auto it = prefs.find(key);
    return it != prefs.end() && it->second.IsString() ? it->second.AsString()
                                                      : std::string(defaultValue);
}

void MemoryStoryHost::SetPrefInt(std::string_view key, int value) {
    // Replaces a value of either type, so a key that held a text becomes an integer.
    prefs.insert_or_assign(std::string(key), engine::Value(value));
}

void MemoryStoryHost::SetPrefString(std::string_view key, std::string_view value) {
    prefs.insert_or_assign(std::string(key), engine::Value(std::string(value)));
}

// Records the call as text before answering it, so a call that then fails is listed too. Arguments
// shown as 3 and 5 to `pay` give "pay(3,5)".
engine::CallResult MemoryStoryHost::Call(const Command& call, std::span<const engine::Value> args) {
    std::string text = std::string(call.Get<op::Call>().callName) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        text += (i ? "," : "") + args[i].ToDisplay();
    }
    calls.push_back(text + ")");
    // With no answer function set, every call succeeds with an empty value.
    return answer ? answer(call, args) : engine::CallResult{true, engine::Value(), {}};
}

void MemoryStoryHost::Report(bool error, const std::string& message) {
    (error ? errors : warnings).push_back(message);
}

void RecordingView::ShowLine(const StoryLine& line) {
    // A line with a speaker reads "say Guard: Halt"; without one, "say Halt".
    events.push_back("say " + (line.speaker.empty() ? std::string() : line.speaker + ": ") +
                     line.text);
}

void RecordingView::ShowChoices(const std::vector<std::string>& choices) {
    // Choices Yes and No give "menu Yes|No"; an empty list gives just "menu ".
    std::string text = "menu ";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        text += (i ? "|" : "") + choices[i];
    }
    events.push_back(text);
}

void RecordingView::ShowPicture(std::string_view slot, std::string_view sprite) {
    events.push_back("show " + std::string(slot) + " " + std::string(sprite));
}

void RecordingView::HidePicture(std::string_view slot) {
    events.push_back("hide " + std::string(slot));
}

} // namespace services::story
