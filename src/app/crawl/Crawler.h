#pragma once
// The crawler: plays the game headless at random for a while, as a restless player and a
// flaky device would, and checks after every step that the game still holds together. It
// prints what it covered and the first broken rule with the seed and step that replay it.

#include "app/GameSession.h"

#include <cstdint>
#include <memory>
#include <ostream>

namespace app::crawl {

struct CrawlOptions {
    double seconds = 60; // of real time
    std::uint64_t seed = 1;
};

// 0 when no rule broke, 1 at the first broken rule, 2 when the game could not start.
int Crawl(const SessionOptions& session, std::shared_ptr<const engine::ContentStore> content,
          engine::Backend& backend, const CrawlOptions& options, std::ostream& out,
          std::ostream& err);

} // namespace app::crawl
