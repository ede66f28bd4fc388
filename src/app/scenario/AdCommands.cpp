// Script commands on the two simulated ad networks: their knobs, the ad on screen, and what
// the game asked of them.
#include "app/scenario/Runner.h"
#include "game/ads/PrimaryAdController.h"
#include "game/core/ConfigController.h"
#include "services/adnet/AdScreen.h"
#include "services/adnet/AdWorld.h"
#include "services/adnet/PrimaryNetwork.h"
#include "services/adnet/SecondaryNetwork.h"

namespace app::scenario {
namespace {

using namespace services::adnet;

// Zero is accepted, negative numbers are not.
bool ParseSeconds(const std::string& word, double& out) {
    return ParseNumber(word, out) && out >= 0;
}

// ads primary|secondary fill on|off [KIND]
// ads primary|secondary latency SECONDS
bool Ads(Runner&, const Command& c, Failure& f) {
    static const char* usage =
        "ads primary|secondary fill on|off [KIND] | ads primary|secondary latency SECONDS";
    Network network;
    // The size is tested first, so the reads of words 1 to 3 stay in range. The command's own name
    // counts as a word: "ads primary fill off" has four, and a kind makes five.
    if (c.Size() < 4 || !ParseNetwork(c.At(1), network)) {
        return Usage(usage, f, c);
    }
    // A reference into the shared ad world, so the assignments below take effect there.
    NetworkKnobs& knobs = AdWorld::Get().Knobs(network);
    if (c.At(2) == "fill" && (c.At(3) == "on" || c.At(3) == "off") && c.Size() <= 5) {
        const bool on = c.At(3) == "on";
        if (c.Size() == 4) {
            // Without a kind the setting goes to all kinds of this network.
            knobs.fill.fill(on);
            return true;
        }
        AdKind kind;
        if (!ParseAdKind(c.At(4), kind)) {
            return Usage("ads NETWORK fill on|off [banner|square|interstitial|rewarded]", f, c);
        }
        knobs.fill[static_cast<std::size_t>(kind)] = on;
        return true;
    }
    double seconds = 0;
    if (c.At(2) == "latency" && c.Size() == 4 && ParseSeconds(c.At(3), seconds)) {
        knobs.latency = seconds;
        return true;
    }
    // Reached by an unknown setting, a word too many, or a latency that is negative or not a
    // number.
    return Usage(usage, f, c);
}

// Shared by finish and skip; completed tells the ad screen whether the ad was watched to its end.
bool AdsEnd(const Command& c, Failure& f, bool completed) {
    if (c.Size() != 2) {
        return Usage(completed ? "ads finish" : "ads skip", f, c);
    }
    // With no ad on screen the command fails instead of passing quietly. A script sees that as a
    // failed step; the crawler counts it as a step not taken.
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

bool AdsFailShow(Runner&, const Command& c, Failure& f) {
    if (c.Size() != 2) {
        return Usage("ads fail-show", f, c);
    }
    // The command names no network, so the next show is set to fail on both.
    AdWorld::Get().Knobs(Network::Primary).failNextShow = true;
    AdWorld::Get().Knobs(Network::Secondary).failNextShow = true;
    return true;
}

bool AdsLength(Runner&, const Command& c, Failure& f) {
    AdKind kind;
    double seconds = 0;
    // The kind must parse before it is compared, as it has no value until then. Banners and
    // squares are refused because a length is set for full-screen ads alone.
    if (c.Size() != 4 || !ParseAdKind(c.At(2), kind) ||
        (kind != AdKind::Interstitial && kind != AdKind::Rewarded) ||
        !ParseSeconds(c.At(3), seconds)) {
        return Usage("ads length interstitial|rewarded SECONDS", f, c);
    }
    AdWorld::Get().SetLength(kind, seconds);
    return true;
}

bool AdsReward(Runner&, const Command& c, Failure& f) {
    double amount = 0;
    if (c.Size() != 4 || !ParseNumber(c.At(2), amount)) {
        return Usage("ads reward AMOUNT TYPE", f, c);
    }
    // Replaces the amount and the type together. The amount may be zero or negative, and the type
    // is taken as written.
    AdWorld::Get().reward = Reward{amount, c.At(3)};
    return true;
}

// What of each network is on screen now, as the words of `expect ad`.
std::vector<std::string> OnScreenWords(Network network) {
    std::vector<std::string> words;
    // The full-screen ad is looked at first, and counts only for the network that shows it.
    if (auto shown = AdScreen::Current(); shown && shown->network == network) {
        if (shown->kind == AdKind::Interstitial) {
            words.push_back("interstitial");
        } else if (network == Network::Secondary) {
            // The secondary network has a single word for rewarded ads; the primary one tells two
            // apart below.
            words.push_back("rewarded1");
        } else if (auto ad = PrimaryNetwork::Get() ? PrimaryNetwork::Get()->OnScreen() : nullptr) {
            // The ad is the second rewarded one when its unit id matches the game's own constant;
            // another id gives "rewarded1".
            words.push_back(ad->UnitId() == game::PrimaryAdController::secondRewardedUnitId
                                ? "rewarded2"
                                : "rewarded1");
        }
    }
    if (network == Network::Primary) {
        if (PrimaryNetwork* primary = PrimaryNetwork::Get()) {
            // The outer loop fixes the order, banner before square, and the break keeps a kind
            // from being named twice when several of its ads are shown.
            for (AdKind kind : {AdKind::Banner, AdKind::Square}) {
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

// "banner" and "square" become "banner,square"; an empty list becomes "none", the word scripts use
// for it.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        text += (text.empty() ? "" : ",") + w;
    }
    return text.empty() ? "none" : text;
}

// expect ad [primary|secondary] banner|square|interstitial|rewarded1|rewarded2|none
bool ExpectAd(Runner&, const Command& c, Failure& f) {
    static const char* usage =
        "expect ad primary|secondary banner|square|interstitial|rewarded1|rewarded2|none";
    // The short form covers both networks at once. With a primary banner up, the text found is
    // "banner / none", so the failure tells which side is not empty.
    if (c.Size() == 3 && c.At(2) == "none") {
        const std::string found = Joined(OnScreenWords(Network::Primary)) + " / " +
                                  Joined(OnScreenWords(Network::Secondary));
        return ExpectEqual("none / none", found, f);
    }
    Network network;
    if (c.Size() != 4 || !ParseNetwork(c.At(2), network)) {
        return Usage(usage, f, c);
    }
    const std::string& want = c.At(3);
    // Checked before the screen is read, so a misspelt word is reported as wrong usage and not as
    // an ad that is missing.
    if (want != "banner" && want != "square" && want != "interstitial" && want != "rewarded1" &&
        want != "rewarded2" && want != "none") {
        return Usage(usage, f, c);
    }
    const auto words = OnScreenWords(network);
    // Other ads may be up as well: "banner" passes when the screen holds "banner,square". Asking
    // for "none" needs the network's list to be empty.
    const bool ok =
        want == "none" ? words.empty() : std::find(words.begin(), words.end(), want) != words.end();
    if (!ok) {
        f = Failure{want + " on screen", Joined(words)};
    }
    return ok;
}

// These words are what scripts write in `expect banners`, so changing one breaks the scripts that
// use it.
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
bool ExpectBanners(Runner&, const Command& c, Failure& f) {
    AdKind kind;
    if (c.Size() != 5 || c.At(2) != "primary" || !ParseAdKind(c.At(3), kind) ||
        (kind != AdKind::Banner && kind != AdKind::Square)) {
        return Usage("expect banners primary banner|square \"STATE,STATE,...\"|none", f, c);
    }
    // Takes in the hidden, failed and loading ads too, in the network's own order. The comparison
    // is on the whole text, so "shown,hidden" does not match "hidden,shown". Without a primary
    // network the result is "none".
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

// Shared by requests and shows; the flag picks the counter and the usage text.
bool ExpectCount(const Command& c, Failure& f, bool shows) {
    Network network;
    AdKind kind;
    std::int64_t n = 0;
    if (c.Size() != 5 || !ParseNetwork(c.At(2), network) || !ParseAdKind(c.At(3), kind) ||
        !ParseInteger(c.At(4), n)) {
        return Usage(shows ? "expect shows primary|secondary KIND N"
                           : "expect requests primary|secondary KIND N",
                     f, c);
    }
    const AdWorld& world = AdWorld::Get();
    const int found = shows ? world.Shows(network, kind) : world.Requests(network, kind);
    // The count must match exactly; more than N fails just as fewer does.
    return ExpectEqual(std::to_string(n), std::to_string(found), f);
}

bool ExpectRequests(Runner&, const Command& c, Failure& f) {
    return ExpectCount(c, f, false);
}

bool ExpectShows(Runner&, const Command& c, Failure& f) {
    return ExpectCount(c, f, true);
}

// The initialiser of this constant does the registering, so the commands are in place without a
// call from elsewhere.
const bool added = [] {
    AdWorld::Get().Reset(); // a script starts in a fresh ad world
    AddCommand("ads", Ads,
               "ads primary|secondary fill on|off [KIND]\n"
               "ads primary|secondary latency SECONDS");
    // Plain "ads" needs at least four words and a network name, so it would refuse these forms;
    // they are registered with handlers of their own.
    AddCommand("ads finish", AdsFinish, "ads finish");
    AddCommand("ads skip", AdsSkip, "ads skip");
    AddCommand("ads fail-show", AdsFailShow, "ads fail-show");
    AddCommand("ads length", AdsLength, "ads length interstitial|rewarded SECONDS");
    AddCommand("ads reward", AdsReward, "ads reward AMOUNT TYPE");
    AddCommand("expect ad", ExpectAd,
               "expect ad primary|secondary banner|square|interstitial|rewarded1|rewarded2|none\n"
               "expect ad none");
    AddCommand("expect banners", ExpectBanners,
               "expect banners primary banner|square \"STATE,STATE,...\"|none");
    AddCommand("expect requests", ExpectRequests, "expect requests primary|secondary KIND N");
    AddCommand("expect shows", ExpectShows, "expect shows primary|secondary KIND N");
    return true;
}();

} // namespace
} // namespace app::scenario
