#pragma once
// Calm motion, for players whom movement on screen troubles: while it is on, animation clips
// keep their fades (shortened to calmFadeSeconds at most) and leave out their moves, scales
// and bounces, which take the value the clip rests at; particle bursts are not shown. The
// game switches it from the player's saved choice.

namespace engine {

class Motion {
public:
    static constexpr float calmFadeSeconds = 0.1f;
    static bool Calm() { return calm; }
    static void SetCalm(bool on) { calm = on; }

private:
    static inline bool calm = false;
};

} // namespace engine
