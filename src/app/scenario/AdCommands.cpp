// Script commands on the two simulated ad networks: their knobs, the ad on screen, and what
// the game asked of them.
#include "app/scenario/Runner.h"
#include "game/ads/PrimaryAdController.h"
#include "game/core/ConfigController.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/AdWorld.h"
#include "services/adnet/PrimaryNetwork.h"
#include "services/adnet/SecondaryNetwork.h"

#include <limits>
#include <optional>

namespace app::scenario {
namespace {

using namespace services::adnet;

// Ad latencies and lengths: from nothing to a day, far past any test's patience.
constexpr double maxAdSeconds = 86400;

bool ReadSeconds(const Word& word, double& out, Failure& f) {
    return ReadNumber(word, 0, maxAdSeconds, "SECONDS", out, f);
}

// A quoted word is refused even if its text matches, since quotes mark a text and not a keyword.
// ReadKindWord holds to the same rule.
bool ReadNetworkWord(const Word& word, Network& network, Failure& f) {
    if (word.quoted || !ParseNetwork(word.text, network)) {
        f = Failure{"primary|secondary", "\"" + word.text + "\""};
        return false;
    }
    return true;
}

bool ReadKindWord(const Word& word, AdKind& kind, Failure& f) {
    if (word.quoted || !ParseAdKind(word.text, kind)) {
        f = Failure{"banner|square|interstitial|rewarded", "\"" + word.text + "\""};
        return false;
    }
    return true;
}

// ads primary|secondary fill on|off [KIND]
// ads primary|secondary latency SECONDS
struct AdsArgs {
    // `latency` tells which other fields count: `seconds` when it is true, `on` and `kind` when it
    // is false.
    Network network = Network::Primary;
    bool latency = false;
    double seconds = 0;
    bool on = false;
    std::optional<AdKind> kind; // all kinds without one
};

// Reads both forms of the command. ReadKeyword gives the index of the matching word, so knob 0 is
// fill and 1 is latency.
bool ReadAds(const Command& c, AdsArgs& args, Failure& f) {
    int knob = 0;
    if (!ReadNetworkWord(c.WordAt(1), args.network, f) ||
        !ReadKeyword(c.WordAt(2), {"fill", "latency"}, knob, f)) {
        return false;
    }
    args.latency = knob == 1;
    if (args.latency) {
        // The fill form may have five words, so a line such as "ads primary latency 2 banner" has
        // an acceptable count for the command as a whole and must be turned away here.
        if (c.Size() != 4) {
            return Usage("ads primary|secondary latency SECONDS", f, c);
        }
        return ReadSeconds(c.WordAt(3), args.seconds, f);
    }
    int onOff = 0;
    if (!ReadKeyword(c.WordAt(3), {"on", "off"}, onOff, f)) {
        return false;
    }
    // Index 0 is "on", so the number is the reverse of the flag.
    args.on = onOff == 0;
    if (c.Size() == 5) {
        // A plain variable, because args.kind is optional and must stay empty when no kind was
        // written: empty means all kinds.
        AdKind kind;
        if (!ReadKindWord(c.WordAt(4), kind, f)) {
            return false;
        }
        args.kind = kind;
    }
    return true;
}

bool Ads(Runner&, const Command&, const AdsArgs& args, Failure&) {
    NetworkKnobs& knobs = AdWorld::Get().Knobs(args.network);
    if (args.latency) {
        knobs.latency = args.seconds;
    } else if (args.kind) {
        // The fill array is indexed by the number of the ad kind; the other kinds keep their
        // setting.
        knobs.fill[static_cast<std::size_t>(*args.kind)] = args.on;
    } else {
        knobs.fill.fill(args.on);
    }
    return true;
}

// Shared by finish and skip, which differ only in whether the ad counts as watched to its end.
// With no ad on screen the line fails, so a script notices that the ad it meant to end never came
// up.
bool AdsEnd(const Command& c, Failure& f, bool completed) {
    if (c.Size() != 2) {
        return Usage(completed ? "ads finish" : "ads skip", f, c);
    }
    if (!AdScreen::End(completed)) {
        f = Failure{"an ad on screen", "none"};
        return false;
    }
    return true;
}

bool AdsFinish(Runner&, const Command& c, Failure& f) {
    return AdsEnd(c, f, true);
}

bool AdsSkip(Runner&, const Command& c, Failure& f) {
    return AdsEnd(c, f, false);
}

// The command names no network, so the flag is set on both, and each network holds its own.
bool AdsFailShow(Runner&, const Command& c, Failure& f) {
    if (c.Size() != 2) {
        return Usage("ads fail-show", f, c);
    }
    AdWorld::Get().Knobs(Network::Primary).failNextShow = true;
    AdWorld::Get().Knobs(Network::Secondary).failNextShow = true;
    return true;
}

struct LengthArgs {
    AdKind kind = AdKind::Interstitial;
    double seconds = 0;
};

// Only the two full-screen kinds can be given a length; banner and square are refused as unknown
// keywords.
bool ReadLength(const Command& c, LengthArgs& args, Failure& f) {
    int kind = 0;
    if (!ReadKeyword(c.WordAt(2), {"interstitial", "rewarded"}, kind, f)) {
        return false;
    }
    args.kind = kind == 0 ? AdKind::Interstitial : AdKind::Rewarded;
    return ReadSeconds(c.WordAt(3), args.seconds, f);
}

// The length belongs to the ad kind, with no network named.
bool AdsLength(Runner&, const Command&, const LengthArgs& args, Failure&) {
    AdWorld::Get().SetLength(args.kind, args.seconds);
    return true;
}

// A reward an ad network could pay: whole amounts of a currency a wallet holds.
constexpr double maxReward = 1000000000;

// The range reaches down to -1000000000, so that a script can also see what the game does with a
// negative reward.
bool ReadReward(const Command& c, double& amount, Failure& f) {
    return ReadNumber(c.WordAt(2), -maxReward, maxReward, "AMOUNT", amount, f);
}

bool AdsReward(Runner&, const Command& c, const double& amount, Failure&) {
    AdWorld::Get().reward = Reward{amount, c.At(3)};
    return true;
}

// What of each network is on screen now, as the words of `expect ad`.
std::vector<std::string> OnScreenWords(Network network) {
    std::vector<std::string> words;
    // The full-screen ad comes first, and only if it belongs to the network asked about. An
    // interstitial is named the same on both networks, while a rewarded ad needs the branches
    // below to tell first from second.
    if (auto shown = AdScreen::Current(); shown && shown->network == network) {
        if (shown->kind == AdKind::Interstitial) {
            words.push_back("interstitial");
        } else if (network == Network::Secondary) {
            // The secondary network's rewarded ads all go by this one word; the split by unit id
            // exists for the primary network alone.
            words.push_back("rewarded1");
        } else if (auto ad = PrimaryNetwork::Get() ? PrimaryNetwork::Get()->OnScreen() : nullptr) {
            words.push_back(ad->UnitId() == game::PrimaryAdController::secondRewardedUnitId
                                ? "rewarded2"
                                : "rewarded1");
        }
    }
    if (network == Network::Primary) {
        if (PrimaryNetwork* primary = PrimaryNetwork::Get()) {
            for (AdKind kind : {AdKind::Banner, AdKind::Square}) {
                // One shown ad is enough for its kind: the break keeps the word from being
                // repeated when several banners are up. Banner is looked for before square, which
                // fixes the order of the words.
                for (const auto& ad : primary->Ads()) {
                    if (ad->Kind() == kind && ad->State() == PrimaryAd::BannerState::Shown) {
                        words.push_back(AdKindName(kind));
                        break;
                    }
                }
            }
        }
    } else if (SecondaryNetwork* secondary = SecondaryNetwork::Get();
               secondary && secondary->IsBannerShown()) {
        words.push_back("banner");
    }
    return words;
}

// Turns {"banner", "square"} into "banner,square" and an empty list into "none", the word scripts
// use for it.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        text += (text.empty() ? "" : ",") + w;
    }
    return text.empty() ? "none" : text;
}

// expect ad [primary|secondary] banner|square|interstitial|rewarded1|rewarded2|none
bool ReadExpectAd(const Command& c, Network& network, Failure& f) {
    // The index is thrown away: the keyword is only checked here, and ExpectAd compares the word
    // itself. In the three-word form `network` keeps its initial value, which ExpectAd does not
    // look at.
    int index = 0;
    if (c.Size() == 3) {
        return ReadKeyword(c.WordAt(2), {"none"}, index, f);
    }
    return ReadNetworkWord(c.WordAt(2), network, f) &&
           ReadKeyword(c.WordAt(3),
                       {"banner", "square", "interstitial", "rewarded1", "rewarded2", "none"},
                       index, f);
}

// "expect ad none" covers both networks at once, so a lone primary banner fails it with "banner /
// none".
bool ExpectAd(Runner&, const Command& c, const Network& network, Failure& f) {
    if (c.Size() == 3) {
        const std::string found = Joined(OnScreenWords(Network::Primary)) + " / " +
                                  Joined(OnScreenWords(Network::Secondary));
        return ExpectEqual("none / none", found, f);
    }
    const std::string& want = c.At(3);
    const auto words = OnScreenWords(network);
    // For a named ad it is enough that it is among those on screen: "expect ad primary banner"
    // also passes while an interstitial is up. "none" asks for an empty list.
    const bool ok =
        want == "none" ? words.empty() : std::find(words.begin(), words.end(), want) != words.end();
    if (!ok) {
        f = Failure{want + " on screen", Joined(words)};
    }
    return ok;
}

const char* StateName(PrimaryAd::BannerState state) {
    switch (state) {
    case PrimaryAd::BannerState::Loading:
        return "loading";
    case PrimaryAd::BannerState::Shown:
        return "shown";
    case PrimaryAd::BannerState::Hidden:
        return "hidden";
    case PrimaryAd::BannerState::Failed:
        return "failed";
    }
    return "?";
}

// expect banners primary banner|square "shown,hidden,..."
bool ReadBanners(const Command& c, AdKind& kind, Failure& f) {
    int index = 0;
    // Both reads write to `index`, and the second one overwrites the first, so below it stands for
    // banner or square.
    if (!ReadKeyword(c.WordAt(2), {"primary"}, index, f) ||
        !ReadKeyword(c.WordAt(3), {"banner", "square"}, index, f)) {
        return false;
    }
    kind = index == 0 ? AdKind::Banner : AdKind::Square;
    return true;
}

// The states are listed in the order in which the network holds its ads, so that order is part of
// what the script expects. Ads of the other kind are left out, and no ads, or no network, gives
// "none".
bool ExpectBanners(Runner&, const Command& c, const AdKind& kind, Failure& f) {
    std::vector<std::string> states;
    if (PrimaryNetwork* primary = PrimaryNetwork::Get()) {
        for (const auto& ad : primary->Ads()) {
            if (ad->Kind() == kind) {
                states.push_back(StateName(ad->State()));
            }
        }
    }
    return ExpectEqual(c.At(4), Joined(states), f);
}

struct CountArgs {
    Network network = Network::Primary;
    AdKind kind = AdKind::Banner;
    // For the primary network's rewarded ads: 0 both, 1 the first, 2 the second.
    int rewardedAd = 0;
    std::int64_t n = 0;
};

// The numbered rewarded words are understood for the primary network only; after the secondary one
// they go to ReadKindWord like any other word. The upper limit is that of int, the type the
// counters use.
bool ReadCount(const Command& c, CountArgs& args, Failure& f) {
    if (!ReadNetworkWord(c.WordAt(2), args.network, f)) {
        return false;
    }
    const Word& kind = c.WordAt(3);
    if (args.network == Network::Primary && !kind.quoted &&
        (kind.text == "rewarded1" || kind.text == "rewarded2")) {
        args.kind = AdKind::Rewarded;
        args.rewardedAd = kind.text == "rewarded1" ? 1 : 2;
    } else if (!ReadKindWord(kind, args.kind, f)) {
        return false;
    }
    return ReadInteger(c.WordAt(4), 0, std::numeric_limits<int>::max(), "N", args.n, f);
}

// The world counts rewarded ads together and also by unit id. With 5 rewarded requests, 2 of them
// for the second unit, "rewarded2" finds 2, "rewarded1" finds 5 - 2 = 3, and plain "rewarded"
// finds 5.
bool ExpectCount(const CountArgs& args, Failure& f, bool shows) {
    const AdWorld& world = AdWorld::Get();
    int found =
        shows ? world.Shows(args.network, args.kind) : world.Requests(args.network, args.kind);
    if (args.rewardedAd != 0) {
        // The second rewarded ad has a unit id of its own; every other rewarded ad is a first.
        const std::string second = game::PrimaryAdController::secondRewardedUnitId;
        const int ofSecond = shows ? world.UnitShows(second) : world.UnitRequests(second);
        found = args.rewardedAd == 2 ? ofSecond : found - ofSecond;
    }
    return ExpectEqual(std::to_string(args.n), std::to_string(found), f);
}

bool ExpectRequests(Runner&, const Command&, const CountArgs& args, Failure& f) {
    return ExpectCount(args, f, false);
}

bool ExpectShows(Runner&, const Command&, const CountArgs& args, Failure& f) {
    return ExpectCount(args, f, true);
}

// Runs while the program's static objects are set up, so the commands exist before a script is
// read. Those added with a reader rely on their usage text for the word count; those without one
// check Size themselves.
const bool added = [] {
    AdWorld::Get().Reset(); // a script starts in a fresh ad world
    AddCommand("ads", ReadAds, Ads,
               "ads primary|secondary fill on|off [KIND]\n"
               "ads primary|secondary latency SECONDS");
    AddCommand("ads finish", AdsFinish, "ads finish");
    AddCommand("ads skip", AdsSkip, "ads skip");
    AddCommand("ads fail-show", AdsFailShow, "ads fail-show");
    AddCommand("ads length", ReadLength, AdsLength, "ads length interstitial|rewarded SECONDS");
    AddCommand("ads reward", ReadReward, AdsReward, "ads reward AMOUNT TYPE");
    AddCommand("expect ad", ReadExpectAd, ExpectAd,
               "expect ad primary|secondary banner|square|interstitial|rewarded1|rewarded2|none\n"
               "expect ad none");
    AddCommand("expect banners", ReadBanners, ExpectBanners,
               "expect banners primary banner|square \"STATE,STATE,...\"|none");
    AddCommand("expect requests", ReadCount, ExpectRequests,
               "expect requests primary|secondary KIND N\n"
               "expect requests primary rewarded1|rewarded2 N");
    AddCommand("expect shows", ReadCount, ExpectShows,
               "expect shows primary|secondary KIND N\n"
               "expect shows primary rewarded1|rewarded2 N");
    return true;
}();

} // namespace
} // namespace app::scenario
