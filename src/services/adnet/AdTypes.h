#pragma once
// What the two simulated ad networks deal in: ad kinds, sizes and places, load requests and
// the events an ad object raises.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace services::adnet {

enum class Network { Primary, Secondary };

// Frame times are sums of 1/60 s steps: a due time counts as reached within this margin, so
// an ad due in 0.5 s answers 30 frames later rather than 31.
constexpr double timeEpsilon = 1e-9;
// Banner is the primary network's standard bottom banner, Square its medium rectangle; the
// secondary network has one banner kind (Banner).
enum class AdKind { Banner, Square, Interstitial, Rewarded };
constexpr int adKindCount = 4;

const char* NetworkName(Network network); // "primary", "secondary"
const char* AdKindName(AdKind kind);      // "banner", "square", "interstitial", "rewarded"
bool ParseNetwork(const std::string& word, Network& out);
bool ParseAdKind(const std::string& word, AdKind& out);

struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A load request: keywords and extra parameters, in the order they were added.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> extras;

    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest& AddExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
};

struct Reward {
    double amount = 0;
    std::string type;
};

// A paid event's value, in micros of the currency.
struct AdValue {
    std::string currencyCode;
    std::int64_t value = 0;
};

enum class AdEventKind {
    Loaded,
    FailedToLoad,
    Opening,
    Closed,
    FailedToShow,
    EarnedReward,
    Impression,
    Paid
};

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    std::string message; // the error of FailedToLoad / FailedToShow
    Reward reward;
    AdValue value;
};

} // namespace services::adnet
