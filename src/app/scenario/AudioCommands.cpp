// Script commands on music, the master volume, the links the game opened and the device's
// link opener.
#include "app/scenario/Runner.h"
#include "engine/Application.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/Music.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace app::scenario {
namespace {

// "none" stands for every silent case: no Music object, no audio source, or a source that is not
// playing. The kind is named only while it sounds.
std::string MusicPlaying() {
    const game::Music* music = game::Music::instance.Get();
    if (!music || !music->audioSource || !music->audioSource->IsPlaying()) {
        return "none";
    }
    return engine::detail::PrintEnum(static_cast<int>(music->CurrentType()),
                                     engine::EnumNames<game::MusicType>::names);
}

// Only checks the spelling, so that a misspelt kind is reported as such and not as music that
// failed to play. The number stays untouched, as ExpectMusic compares the word.
bool ReadMusic(const Command& c, int&, Failure& f) {
    return ReadKindNames(c.WordAt(2), engine::EnumNames<game::MusicType>::names, false,
                         "a music kind", f);
}

bool ExpectMusic(Runner&, const Command& c, const int&, Failure& f) {
    return ExpectEqual(c.At(2), MusicPlaying(), f);
}

bool ReadVolume(const Command& c, double& want, Failure& f) {
    return ReadNumber(c.WordAt(2), 0, 1, "VOLUME", want, f);
}

bool ExpectListener(Runner&, const Command& c, const double& want, Failure& f) {
    const double found = engine::AudioListener::Volume();
    // Allows for rounding in the mixed volume: with 0.5 wanted, 0.497 passes and 0.49 does not.
    if (std::fabs(found - want) < 0.005) {
        return true;
    }
    f = Failure{c.At(2), std::to_string(found)};
    return false;
}

// Looks at the latest opened link alone; earlier ones in the list do not count.
bool ExpectUrl(Runner&, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect url \"URL\"|none", f, c);
    }
    const auto& opened = engine::Application::OpenedUrls();
    return ExpectEqual(c.At(2), opened.empty() ? std::string("none") : opened.back(), f);
}

// The index doubles as the flag: "ok" gives 0 and "fail" 1.
bool ReadOpener(const Command& c, int& fails, Failure& f) {
    return ReadKeyword(c.WordAt(2), {"ok", "fail"}, fails, f);
}

bool UrlOpener(Runner&, const Command&, const int& fails, Failure&) {
    engine::Application::SetOpenerFails(fails == 1);
    return true;
}

// Adds the commands during static set-up, before any script runs.
const bool registered = [] {
    AddCommand("expect music", ReadMusic, ExpectMusic, "expect music KIND|none");
    AddCommand("expect listener", ReadVolume, ExpectListener, "expect listener VOLUME");
    AddCommand("expect url", ExpectUrl, "expect url \"URL\"|none");
    AddCommand("url opener", ReadOpener, UrlOpener, "url opener ok|fail");
    return true;
}();

} // namespace
} // namespace app::scenario
