/*
 * Speaks text by way of a worker thread and plays the result on the main thread. Say filters,
 * Speak numbers the text and gives it to the worker, the worker's callback posts the finished WAV
 * back, and Play starts it only if its number still equals `line`. Speak and Hush both raise that
 * counter, which is how outdated speech is dropped. `ducked` records that the music is lowered, so
 * Update can raise it again once the voice ends.
 */
#include "game/comfort/SelfVoicing.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/audio/Music.h"
#include "game/comfort/ReadingOptions.h"
#include "game/kit/Timer.h"
#include "game/kit/Toast.h"
#include "game/localization/Language.h"
#include "game/ui/Dialog.h"
#include "game/ui/DialogController.h"
#include "services/speech/SpeechWorker.h"

namespace game {
namespace {

const auto registration = engine::Register<SelfVoicing>("SelfVoicing")
                              .Field("voice", &SelfVoicing::voice)
                              .Field("lastSpoken", &SelfVoicing::lastSpoken)
                              .Method("Speak", &SelfVoicing::Speak)
                              .Method("IsSpeaking", &SelfVoicing::IsSpeaking);

constexpr std::size_t keptClips = 3;

} // namespace

// Both are defined here because the header only forward-declares SpeechWorker, and unique_ptr
// needs the full type to delete it.
SelfVoicing::SelfVoicing() = default;
SelfVoicing::~SelfVoicing() = default;

// Only connects: if the option is already on at start, the worker is created by the first Speak.
void SelfVoicing::Awake() {
    instance = this;
    changed = ReadingOptions::changed.Connect(this, [this] { FollowOption(); });
}

void SelfVoicing::Start() {
    if (Toast* toast = Toast::Get()) {
        toasts = toast->onShown.Connect(this, [](const std::string& text) { Say(text); });
    }
    if (DialogController* controller = DialogController::Get()) {
        // The dialog's texts are filled once it shows; they are read in the next frame.
        dialogs = controller->onDialogsOpened.Connect(
            this, [this] { Timer::Schedule(this, 0, [this] { SpeakDialog(); }); });
    }
}

void SelfVoicing::SpeakDialog() {
    const DialogController* controller = DialogController::Get();
    const std::vector<Dialog*> stack = controller ? controller->Stack() : std::vector<Dialog*>{};
    if (stack.empty()) {
        return;
    }
    std::string said;
    // The lambda receives itself as `self` because it cannot name itself to recurse. It visits a
    // parent before its children and skips inactive branches whole.
    const auto add = [&said](const engine::Object& object, const auto& self) -> void {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        if (const auto* label = object.GetComponent<engine::Text>();
            label && !label->text.empty()) {
            if (!said.empty()) {
                const char last = said.back();
                // Separates labels so they are read as sentences: "Settings" and "Done" become
                // "Settings. Done", while "Sure?" and "Yes" become "Sure? Yes".
                said += last == '.' || last == '!' || last == '?' || last == ':' ? " " : ". ";
            }
            said += label->text;
        }
        for (const auto& child : object.Children()) {
            self(*child, self);
        }
    };
    // Only the dialog on top of the stack is read.
    add(stack.back()->GetObject(), add);
    Say(said);
}

void SelfVoicing::OnDestroy() {
    worker.reset(); // joins the thread before what it would hand back goes
    // Update will not be there to raise the music again, so it is done here.
    Duck(false);
}

void SelfVoicing::FollowOption() {
    if (!ReadingOptions::SelfVoicing()) {
        Hush();
    } else if (!worker) {
        StartWorker(); // the library loads when the voice is turned on, not before
    }
}

void SelfVoicing::Say(const std::string& text) {
    if (SelfVoicing* self = Get(); self && ReadingOptions::SelfVoicing() && !text.empty()) {
        self->Speak(text);
    }
}

// Does not check the option itself; Say does that before, and Play again before any sound.
// lastSpoken and `line` change even when no voice can be had.
void SelfVoicing::Speak(const std::string& text) {
    lastSpoken = text;
    ++line;
    if (engine::AudioSource* source = voice.Get()) {
        source->Stop(); // a new text interrupts the old one at once
    }
    if (worker || StartWorker()) {
        worker->Say(line, text, Language::IsEnglish() ? Language::english : Language::indonesian);
    }
}

bool SelfVoicing::StartWorker() {
    // A failed load is remembered, so it is tried and logged once rather than for each text.
    if (unavailable) {
        return false;
    }
    std::string error;
    if (!services::speech::LoadEspeak(error)) {
        unavailable = true; // said once; the game goes on without a voice
        engine::Log::Warning("Reading voice: " + error);
        return false;
    }
    // The callback runs later and on another thread, so it holds a Ref instead of `this` and looks
    // the component up only on the main thread.
    const engine::Ref<SelfVoicing> self(this);
    worker = std::make_unique<services::speech::SpeechWorker>(
        [self](std::uint64_t number, services::speech::Speech speech, std::string why) {
            // Still on the worker: the sound is made ready to play here, so the main thread
            // only hands it to its source.
            auto wav = std::make_shared<const std::string>(services::speech::WavBytes(speech));
            const double seconds = speech.Seconds();
            engine::Engine::Get().Post([self, number, seconds, wav = std::move(wav),
                                        why = std::move(why)]() mutable {
                // A non-empty `why` is logged and nothing is played.
                if (!why.empty()) {
                    engine::Log::Warning("Reading voice: " + why);
                } else if (SelfVoicing* voicing = self.Get()) {
                    voicing->Play(number, seconds, std::move(wav));
                }
            });
        });
    return true;
}

void SelfVoicing::Hush() {
    if (worker) {
        worker->Hush();
    }
    ++line; // what is on its way back is not played
    if (engine::AudioSource* source = voice.Get()) {
        source->Stop();
    }
    Duck(false);
}

void SelfVoicing::Play(std::uint64_t number, double seconds,
                       std::shared_ptr<const std::string> wav) {
    engine::AudioSource* source = voice.Get();
    // If text 6 comes back when `line` is already 7, it is dropped here. The option is checked
    // again because it may have changed while the speech was being made.
    if (number != line || !source || !ReadingOptions::SelfVoicing() || !wav || seconds <= 0) {
        return;
    }
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "voice/" + std::to_string(number);
    clip->length = seconds;
    clip->wav = std::move(wav);
    clips.push_back(clip);
    // The source gets a raw pointer, so this deque is what keeps the clips alive. The fourth clip
    // pushes out the oldest, never the one the source was given just before.
    while (clips.size() > keptClips) {
        clips.pop_front();
    }
    source->clip = clip.get();
    source->loop = false;
    source->Play();
    Duck(true);
}

bool SelfVoicing::IsSpeaking() const {
    const engine::AudioSource* source = voice.Get();
    return source && source->IsPlaying();
}

// Due at once while the music is lowered, so Update can notice the end of the speech; otherwise
// there is nothing to watch.
double SelfVoicing::NextUpdateDue() const {
    return ducked ? 0 : never;
}

void SelfVoicing::Update() {
    if (ducked && !IsSpeaking()) {
        Duck(false);
    }
}

// The state is recorded even when there is no music to lower.
void SelfVoicing::Duck(bool under) {
    ducked = under;
    if (Music* music = Music::Get()) {
        if (engine::AudioSource* source = music->audioSource.Get()) {
            source->duck = under ? musicUnderVoice : 1.0f;
        }
    }
}

} // namespace game
