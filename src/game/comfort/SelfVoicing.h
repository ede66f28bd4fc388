#pragma once
// The reading voice: while the player has it on, what the screen says is read aloud in the
// language of the game (espeak-ng's Indonesian or English voice). The speech is made on a
// thread of its own, comes back through the engine's main-thread queue and plays through
// the game's mixer on the voice's own source, with the music lowered while it speaks. A new
// text stops the old one; the mute button silences it with everything else. The library is
// loaded the first time the voice is wanted, so a player who never turns it on never pays.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Service.h"
#include "engine/Signal.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

namespace services::speech {
class SpeechWorker;
struct Speech;
} // namespace services::speech

namespace game {

class SelfVoicing : public engine::Component, public engine::Service<SelfVoicing> {
public:
    static constexpr float musicUnderVoice = 0.3f;

    engine::Ref<engine::AudioSource> voice;

    SelfVoicing();
    ~SelfVoicing() override;

    void Awake() override;
    void Update() override;
    double NextUpdateDue() const override;
    void OnDestroy() override;

    // Reads the text aloud when the voice is on (and there is a voice); nothing otherwise.
    static void Say(const std::string& text);
    void Speak(const std::string& text);
    // Stops the voice (the option went off).
    void Hush();

    // The last text handed to the voice (scripts read it), and how many it has been handed.
    std::string lastSpoken;
    const std::string& LastSpoken() const { return lastSpoken; }
    std::uint64_t Lines() const { return line; }
    bool IsSpeaking() const;

    // What the worker made (a WAV file in memory), on the main thread: plays it if it is
    // still the newest line.
    void Play(std::uint64_t number, double seconds, std::shared_ptr<const std::string> wav);

    void Start() override;

private:
    void FollowOption();
    bool StartWorker(); // loads the library; false (logged) when it cannot be had
    void Duck(bool under);
    void SpeakDialog();

    std::uint64_t line = 0;
    bool ducked = false;
    bool unavailable = false; // the library could not be had
    std::unique_ptr<services::speech::SpeechWorker> worker;
    // The clips the mixer may still point at: the newest and the few before it.
    std::deque<std::shared_ptr<engine::AudioClip>> clips;
    engine::Connection changed;
    engine::Connection toasts;
    engine::Connection dialogs;
};

} // namespace game
