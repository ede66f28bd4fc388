/*
 * Turns networks and ad kinds into the lower-case words used in logs and keys, and parses the same
 * words back.
 */
#include "services/adnet/AdTypes.h"

#include <array>

namespace services::adnet {
namespace {

// Indexed by the value of AdKind, so the order must match the enum; ParseAdKind casts the index
// back.
constexpr std::array<const char*, adKindCount> kindNames{"banner", "square", "interstitial",
                                                         "rewarded"};

} // namespace

const char* NetworkName(Network network) {
    return network == Network::Primary ? "primary" : "secondary";
}

const char* AdKindName(AdKind kind) {
    return kindNames[static_cast<std::size_t>(kind)];
}

bool ParseNetwork(const std::string& word, Network& out) {
    if (word == "primary" || word == "secondary") {
        out = word == "primary" ? Network::Primary : Network::Secondary;
        return true;
    }
    return false;
}

// Matches whole words, case included: "rewarded" is found at index 3 and gives AdKind::Rewarded.
// An unknown word returns false and leaves `out` untouched.
bool ParseAdKind(const std::string& word, AdKind& out) {
    for (std::size_t i = 0; i < kindNames.size(); ++i) {
        if (word == kindNames[i]) {
            out = static_cast<AdKind>(i);
            return true;
        }
    }
    return false;
}

} // namespace services::adnet
