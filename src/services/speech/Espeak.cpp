/*
 * Turns text into samples through espeak-ng and packs samples as WAV bytes. The first request
 * loads the library and resolves its functions into a table; the outcome, good or bad, is kept for
 * later requests. A synthesis picks the voice, points a shared record at the caller's buffer and
 * runs the library, which hands its blocks of sound to a callback. One mutex covers both the
 * loaded library and that record, so requests from several threads take turns.
 */
#include "services/speech/Espeak.h"

#include "engine/SharedLibrary.h"

#include <espeak-ng/speak_lib.h>
#include <mutex>

namespace services::speech {
namespace {

// Sound comes back in blocks of this many milliseconds; between blocks a newer line can stop
// the old one.
constexpr int blockMilliseconds = 100;

struct Calls {
    decltype(&::espeak_Initialize) Initialize = nullptr;
    decltype(&::espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&::espeak_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&::espeak_Synth) Synth = nullptr;
};

struct Library {
    Calls calls;
    engine::SharedLibrary library{"libespeak-ng.so.1",
                                  "the reading voice needs espeak-ng: install libespeak-ng1 "
                                  "and espeak-ng-data"};
    bool ok = false;
    int sampleRate = 0;

    Library() {
        // The single & looks up each name even after one has failed, where && would stop at the
        // first. The && after Loaded() keeps lookups away from a library that did not open.
        ok = library.Loaded() &&
             (library.Resolve("espeak_Initialize", calls.Initialize) &
              library.Resolve("espeak_SetSynthCallback", calls.SetSynthCallback) &
              library.Resolve("espeak_SetVoiceByName", calls.SetVoiceByName) &
              library.Resolve("espeak_Synth", calls.Synth));
        if (!ok) {
            return;
        }
        // Synchronous output keeps espeak_Synth from returning before the callback has had its
        // last block. With DONT_EXIT, missing voice data comes back as an error value instead of
        // ending the process.
        sampleRate = calls.Initialize(AUDIO_OUTPUT_SYNCHRONOUS, blockMilliseconds, nullptr,
                                      espeakINITIALIZE_DONT_EXIT);
        if (sampleRate <= 0) {
            ok = false;
            library.Fail("espeak-ng found no voice data (install espeak-ng-data)");
        }
    }
};

// The library's state is the process's: one synthesis at a time, whoever asks.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// Null until the first load, and touched only with Lock() held.
Library*& Loaded() {
    static Library* library = nullptr;
    return library;
}

// Where the library's blocks go during one synthesis (under the lock).
struct Collect {
    Speech* out = nullptr;
    const std::function<bool()>* cancelled = nullptr;
    bool stopped = false;
};
Collect collect;

int OnSound(short* samples, int count, espeak_EVENT*) {
    // The library marks the end of a synthesis with a null samples pointer, so there is nothing to
    // append then.
    if (samples && count > 0 && collect.out) {
        collect.out->samples.insert(collect.out->samples.end(), samples, samples + count);
    }
    // Asked after the block is appended, so a stopped synthesis leaves its partial sound in the
    // caller's buffer.
    if (collect.cancelled && *collect.cancelled && (*collect.cancelled)()) {
        collect.stopped = true;
        return 1; // the library stops this synthesis
    }
    return 0;
}

} // namespace

bool LoadEspeak(std::string& error) {
    std::lock_guard lock(Lock());
    // A failed load leaves an object here too, so later calls answer false without trying again.
    if (!Loaded()) {
        Loaded() = new Library(); // kept to the end of the process, as the library's own state is
        if (Loaded()->ok) {
            Loaded()->calls.SetSynthCallback(OnSound);
        }
    }
    error = Loaded()->library.Error();
    return Loaded()->ok;
}

bool EspeakLoaded() {
    std::lock_guard lock(Lock());
    return Loaded() && Loaded()->ok;
}

bool Synthesize(std::string_view text, std::string_view language, Speech& out,
                const std::function<bool()>& cancelled, std::string& error) {
    // LoadEspeak takes and releases the mutex itself, so it must run before the lock below: a
    // std::mutex cannot be locked twice by one thread.
    if (!LoadEspeak(error)) {
        return false;
    }
    std::lock_guard lock(Lock());
    Library& library = *Loaded();
    out.samples.clear();
    out.sampleRate = library.sampleRate;
    // Every language but "en", an empty one included, gets the Indonesian voice.
    const std::string voice(language == "en" ? "en" : "id");
    if (library.calls.SetVoiceByName(voice.c_str()) != EE_OK) {
        error = "espeak-ng has no voice \"" + voice + "\"";
        return false;
    }
    // A string_view need not end in a zero byte, so the text is copied; the size + 1 below counts
    // the terminator.
    const std::string terminated(text);
    collect = Collect{&out, &cancelled, false};
    const espeak_ERROR result =
        library.calls.Synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0,
                            espeakCHARS_UTF8, nullptr, nullptr);
    const bool stopped = collect.stopped;
    // Drops the pointers to the caller's objects, which may be gone once this call returns.
    collect = Collect{};
    // Tested before the result code, so a cancelled line answers with an empty error whatever the
    // library returned.
    if (stopped) {
        error.clear();
        return false;
    }
    if (result != EE_OK) {
        error = "espeak-ng could not speak the text";
        return false;
    }
    return true;
}

namespace {

void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

// The header takes 44 bytes, and the RIFF size leaves out its own first 8, hence 36 + dataBytes.
// Three samples at 22050 Hz give dataBytes 6, a RIFF size of 42, 44100 bytes a second and 50 bytes
// in all.
std::string WavBytes(const Speech& speech) {
    const auto dataBytes = static_cast<std::uint32_t>(speech.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(speech.sampleRate);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4); // the format block's size
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, rate, 4);
    PutLE(out, rate * 2, 4); // bytes a second
    PutLE(out, 2, 2);        // bytes a frame
    PutLE(out, 16, 2);       // bits a sample
    out += "data";
    PutLE(out, dataBytes, 4);
    for (const std::int16_t sample : speech.samples) {
        PutLE(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

} // namespace services::speech
