#pragma once
// The world the two simulated networks live in: the knobs that scripts and the debug panel
// turn (fill, latency, show failures, the reward, how long an ad runs) and the record of what
// the game asked (load and show requests). It outlives a game session, as the network out
// there outlives a restart of the game; tests reset it. Main thread only.

#include "services/adnet/AdTypes.h"

#include <array>
#include <map>
#include <string>

namespace services::adnet {

struct NetworkKnobs {
    std::array<bool, adKindCount> fill{true, true, true, true};
    double latency = 0.5;      // seconds from a load request to its answer
    bool failNextShow = false; // the next show request fails (then the knob resets)
};

class AdWorld {
public:
    static AdWorld& Get();
    void Reset(); // default knobs, empty record

    NetworkKnobs& Knobs(Network network) { return knobs[Index(network)]; }
    // Whether this show is to fail; a set knob is used up by the first show of either network.
    bool ConsumeFailShow(Network network);
    // What a completed rewarded ad of the primary network pays.
    Reward reward{10, "coins"};
    // How long a full-screen ad runs by itself, in seconds of the unscaled clock.
    double InterstitialLength() const { return lengths[0]; }
    double RewardedLength() const { return lengths[1]; }
    void SetLength(AdKind kind, double seconds);

    void CountRequest(Network network, AdKind kind) { ++requests[Index(network)][Kind(kind)]; }
    void CountShow(Network network, AdKind kind) { ++shows[Index(network)][Kind(kind)]; }
    int Requests(Network network, AdKind kind) const {
        return requests[Index(network)][Kind(kind)];
    }
    int Shows(Network network, AdKind kind) const { return shows[Index(network)][Kind(kind)]; }
    // The same per unit id of the primary network, which tells its two rewarded ads apart.
    void CountUnitRequest(const std::string& unit) { ++unitRequests[unit]; }
    void CountUnitShow(const std::string& unit) { ++unitShows[unit]; }
    int UnitRequests(const std::string& unit) const { return Find(unitRequests, unit); }
    int UnitShows(const std::string& unit) const { return Find(unitShows, unit); }

private:
    static int Find(const std::map<std::string, int, std::less<>>& counts,
                    const std::string& unit) {
        const auto at = counts.find(unit);
        return at == counts.end() ? 0 : at->second;
    }
    static std::size_t Index(Network n) { return n == Network::Primary ? 0 : 1; }
    static std::size_t Kind(AdKind k) { return static_cast<std::size_t>(k); }

    std::array<NetworkKnobs, 2> knobs;
    std::array<double, 2> lengths{5, 15};
    std::array<std::array<int, adKindCount>, 2> requests{};
    std::array<std::array<int, adKindCount>, 2> shows{};
    std::map<std::string, int, std::less<>> unitRequests;
    std::map<std::string, int, std::less<>> unitShows;
};

} // namespace services::adnet
