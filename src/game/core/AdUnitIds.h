#pragma once

#include <string>
#include <string_view>

namespace game {

// The two ad networks' unit and application ids, set in content as part of the configuration.
// Values are kept as written; every accessor trims leading and trailing white space (also the
// Unicode spaces a copy from a web page brings along), so an id pasted with a stray space
// still reaches the network clean. The game uses the Android ids on every platform.
class AdUnitIds {
public:
    // Primary network.
    std::string AndroidBanner() const;
    std::string IosBanner() const;
    std::string AndroidBannerSquare() const;
    std::string IosBannerSquare() const;
    std::string AndroidInterstitial() const;
    std::string IosInterstitial() const;
    std::string AndroidRewarded() const;
    std::string IosRewarded() const;
    std::string PrimaryAndroidAppId() const;
    std::string PrimaryIosAppId() const;
    // Secondary network.
    std::string SecondaryAndroidGameId() const;
    std::string SecondaryIosGameId() const;

    // Leading and trailing white space removed.
    static std::string Trimmed(std::string_view value);

private:
    // Only content sets these (through the registration in AdUnitIds.cpp); code reads the
    // trimmed values above.
    std::string androidBanner;
    std::string iosBanner;
    std::string androidBannerSquare;
    std::string iosBannerSquare;
    std::string androidInterstitial;
    std::string iosInterstitial;
    std::string androidRewarded;
    std::string iosRewarded;
    std::string primaryAndroidAppId;
    std::string primaryIosAppId;
    std::string secondaryAndroidGameId;
    std::string secondaryIosGameId;

    static const bool registered;
};

} // namespace game
