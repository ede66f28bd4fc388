/*
 * Reads and writes the reading options as small integers in PlainPrefs. The typed getters and
 * setters go through Get and Set, which share KeyOf for the key and MostOf for the upper bound, so
 * a new option needs an entry in both. Nothing is cached here: each read asks the store.
 */
#include "game/comfort/ReadingOptions.h"

#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

std::string_view KeyOf(ReadingOption option) {
    switch (option) {
    case ReadingOption::TextSize:
        return ReadingOptions::textSizeKey;
    case ReadingOption::SelfVoicing:
        return ReadingOptions::selfVoicingKey;
    case ReadingOption::HighContrast:
        return ReadingOptions::highContrastKey;
    case ReadingOption::CalmMotion:
        // Leaves the switch for the return below, which gives the function a result on every path.
        break;
    }
    return ReadingOptions::calmMotionKey;
}

int MostOf(ReadingOption option) {
    return option == ReadingOption::TextSize ? static_cast<int>(TextSize::Larger) : 1;
}

} // namespace

engine::Signal<ReadingOptions> ReadingOptions::changed;

int ReadingOptions::Get(ReadingOption option) {
    const int stored = services::PlainPrefs::GetInt(KeyOf(option), 0);
    // The store is not corrected: a text size stored as 3 reads as 0, Normal, and stays 3 until
    // the next valid Set.
    return stored < 0 || stored > MostOf(option) ? 0 : stored;
}

void ReadingOptions::Set(ReadingOption option, int value) {
    if (value < 0 || value > MostOf(option)) {
        return;
    }
    services::PlainPrefs::SetInt(KeyOf(option), value);
    services::PlainPrefs::Save();
    // Raised last, because listeners read the new value back through the getters. It is raised
    // even when the value is the same as before.
    changed.Raise();
}

TextSize ReadingOptions::GetTextSize() {
    return static_cast<TextSize>(Get(ReadingOption::TextSize));
}
bool ReadingOptions::SelfVoicing() {
    return Get(ReadingOption::SelfVoicing) != 0;
}
bool ReadingOptions::HighContrast() {
    return Get(ReadingOption::HighContrast) != 0;
}
bool ReadingOptions::CalmMotion() {
    return Get(ReadingOption::CalmMotion) != 0;
}

float ReadingOptions::TextScale() {
    switch (GetTextSize()) {
    case TextSize::Large:
        return 1.2f;
    case TextSize::Larger:
        return 1.4f;
    case TextSize::Normal:
        break;
    }
    return 1.0f;
}

void ReadingOptions::SetTextSize(TextSize size) {
    Set(ReadingOption::TextSize, static_cast<int>(size));
}
void ReadingOptions::SetSelfVoicing(bool on) {
    Set(ReadingOption::SelfVoicing, on ? 1 : 0);
}
void ReadingOptions::SetHighContrast(bool on) {
    Set(ReadingOption::HighContrast, on ? 1 : 0);
}
void ReadingOptions::SetCalmMotion(bool on) {
    Set(ReadingOption::CalmMotion, on ? 1 : 0);
}

} // namespace game
