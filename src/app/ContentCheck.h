#pragma once
// `kisah --check`: loads and checks all content without starting the game, then reports what
// is legal but probably wrong. Exit 0 clean, 1 warnings only, 2 errors.
// `kisah --playtest N [--seed S]`: plays every story N times with random choices, from the
// start and from every checkpoint, with saved keys of earlier episodes and as replays, and
// reports per story; exit 0 when every block was reached and no error line came, 1
// otherwise, 2 on bad content.

#include "services/story/StoryParser.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
struct ContentStore;
}

namespace app {

using CheckFindings = std::vector<services::story::Finding>;

// Subsystems add their own warnings (a localization key missing from one file, ...).
using ContentCheck =
    std::function<void(const engine::ContentStore& content, const std::filesystem::path& contentDir,
                       CheckFindings& findings)>;
bool AddContentCheck(ContentCheck check);

int RunCheck(const std::filesystem::path& contentDir, std::ostream& out);
int RunPlaytest(const std::filesystem::path& contentDir, int runs, std::uint64_t seed,
                std::ostream& out);
// `kisah --stats [STORY...] [--json]`: the figures of the named stories (all when none is
// named) over `statsPlays` random plays from `seed`. Exit 0, or 2 on bad content or a name
// that is no story.
constexpr int statsPlays = 200;
int RunStats(const std::filesystem::path& contentDir, const std::vector<std::string>& stories,
             bool json, std::uint64_t seed, std::ostream& out, std::ostream& err);

} // namespace app
