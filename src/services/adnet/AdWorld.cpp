/*
 * Holds the single AdWorld and the changes to it that need more than a plain assignment.
 */
#include "services/adnet/AdWorld.h"

#include <algorithm>
#include <cmath>

namespace services::adnet {

AdWorld& AdWorld::Get() {
    static AdWorld world;
    return world;
}

void AdWorld::Reset() {
    *this = AdWorld{};
}

bool AdWorld::ConsumeFailShow(Network network) {
    if (!knobs[Index(network)].failNextShow) {
        return false;
    }
    // Clears the knob on both networks, so setting both still fails just one show.
    for (NetworkKnobs& k : knobs) {
        k.failNextShow = false;
    }
    return true;
}

void AdWorld::SetLength(AdKind kind, double seconds) {
    // NaN, infinities and negative values become 0, which ends an ad at its first update.
    const double clean = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    lengths[kind == AdKind::Rewarded ? 1 : 0] = clean;
}

} // namespace services::adnet
