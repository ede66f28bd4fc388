#pragma once
// The player's reading comfort: text size, self-voicing, high-contrast panels and calm motion.
// Kept in the plain store under keys of their own ("comfort_..."), which nothing else reads;
// an absent key, or a stored value the game does not know, reads as the default (normal text,
// everything else off), so an install that never opened the settings plays as it always did.

#include "engine/Signal.h"

#include <string_view>

namespace game {

enum class TextSize { Normal = 0, Large = 1, Larger = 2 };

// In this order in scripts: set option textSize|selfVoicing|highContrast|calmMotion.
enum class ReadingOption { TextSize, SelfVoicing, HighContrast, CalmMotion };

struct ReadingOptions {
    ReadingOptions() = delete;

    static constexpr std::string_view textSizeKey = "comfort_textSize";
    static constexpr std::string_view selfVoicingKey = "comfort_selfVoicing";
    static constexpr std::string_view highContrastKey = "comfort_highContrast";
    static constexpr std::string_view calmMotionKey = "comfort_calmMotion";

    static TextSize GetTextSize();
    static bool SelfVoicing();
    static bool HighContrast();
    static bool CalmMotion();
    // How much larger than authored the interface's reading text is drawn: 1, 1.2 or 1.4.
    static float TextScale();

    // Each setter writes the store and saves.
    static void SetTextSize(TextSize size);
    static void SetSelfVoicing(bool on);
    static void SetHighContrast(bool on);
    static void SetCalmMotion(bool on);

    // An option by kind, as its stored number (text size 0 to 2, the others 0 or 1); a value
    // out of the option's range is not written.
    static void Set(ReadingOption option, int value);
    static int Get(ReadingOption option);

    // Raised after every write, so what shows on screen follows at once.
    static engine::Signal<ReadingOptions> changed;
};

} // namespace game
