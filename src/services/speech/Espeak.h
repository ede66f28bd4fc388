#pragma once
// Speech from espeak-ng, loaded with dlopen the first time a voice is wanted, so a game that
// never reads aloud never maps the library or its voice data. The library keeps one state
// for the whole process; every call goes through Synthesize, one at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace services::speech {

// Mono 16-bit samples.
struct Speech {
    std::vector<std::int16_t> samples;
    int sampleRate = 0;
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0;
    }
};

// Loads the library if it is not loaded yet; false with the reason when it cannot be.
bool LoadEspeak(std::string& error);
bool EspeakLoaded();

// The text in the language's voice ("id" Indonesian, "en" English), made on the calling
// thread. `cancelled` is asked between the library's blocks of sound: true ends the
// synthesis early (a newer line came), and the answer is false with an empty error.
bool Synthesize(std::string_view text, std::string_view language, Speech& out,
                const std::function<bool()>& cancelled, std::string& error);

// A WAV file of the speech (PCM, mono, 16-bit).
std::string WavBytes(const Speech& speech);

} // namespace services::speech
