/*
 * Registers the id fields for content and hands them out trimmed. Each accessor passes its field
 * to Trimmed, which strips one white-space character at a time from the front and then from the
 * back, using two helpers that measure that character in bytes.
 */
#include "game/core/AdUnitIds.h"

#include "engine/Reflection.h"

#include <array>

namespace game {

// The fields are private, so registration runs in the initialiser of a static member, which has
// access to them; a variable in the unnamed namespace would not. The returned true only gives that
// member a value.
const bool AdUnitIds::registered = [] {
    engine::Register<AdUnitIds>("AdUnitIds")
        .Field("androidBanner", &AdUnitIds::androidBanner)
        .Field("iosBanner", &AdUnitIds::iosBanner)
        .Field("androidBannerSquare", &AdUnitIds::androidBannerSquare)
        .Field("iosBannerSquare", &AdUnitIds::iosBannerSquare)
        .Field("androidInterstitial", &AdUnitIds::androidInterstitial)
        .Field("iosInterstitial", &AdUnitIds::iosInterstitial)
        .Field("androidRewarded", &AdUnitIds::androidRewarded)
        .Field("iosRewarded", &AdUnitIds::iosRewarded)
        .Field("primaryAndroidAppId", &AdUnitIds::primaryAndroidAppId)
        .Field("primaryIosAppId", &AdUnitIds::primaryIosAppId)
        .Field("secondaryAndroidGameId", &AdUnitIds::secondaryAndroidGameId)
        .Field("secondaryIosGameId", &AdUnitIds::secondaryIosGameId);
    return true;
}();

namespace {

// White space beyond ASCII, in UTF-8: no-break space, ogham space, the en quad to hair
// space range, line and paragraph separators, narrow no-break space, medium mathematical
// space, ideographic space, and the byte-order mark that some editors put in front.
constexpr std::array<std::string_view, 19> wideSpaces{
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
constexpr std::string_view byteOrderMark = "\uFEFF";

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Length of the white space at the front of `text`, 0 if none.
std::size_t LeadingSpace(std::string_view text) {
    // Calling front() on an empty view is undefined, so this test has to come first.
    if (text.empty()) {
        return 0;
    }
    if (IsAsciiSpace(text.front())) {
        return 1;
    }
    for (std::string_view space : wideSpaces) {
        if (text.starts_with(space)) {
            // The size is in bytes, not characters: a no-break space is two bytes in UTF-8 and an
            // ideographic space three. Removing fewer would leave a broken sequence in the id.
            return space.size();
        }
    }
    return text.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
}

// Mirror of LeadingSpace for the end of the text. The whole byte sequence has to match, so a
// character that merely shares its last byte with a space is kept.
std::size_t TrailingSpace(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (IsAsciiSpace(text.back())) {
        return 1;
    }
    for (std::string_view space : wideSpaces) {
        if (text.ends_with(space)) {
            return space.size();
        }
    }
    return text.ends_with(byteOrderMark) ? byteOrderMark.size() : 0;
}

} // namespace

// For a space, a no-break space, "ab" and a newline, the first loop removes 1 and then 2 bytes,
// and the second removes 1, leaving "ab". White space inside the text stays. Text made only of
// white space is used up by the first loop and comes back empty. Both loops end because a length
// of 0 stops them and any other length shortens the view.
std::string AdUnitIds::Trimmed(std::string_view value) {
    while (std::size_t n = LeadingSpace(value)) {
        value.remove_prefix(n);
    }
    while (std::size_t n = TrailingSpace(value)) {
        value.remove_suffix(n);
    }
    return std::string(value);
}

std::string AdUnitIds::AndroidBanner() const {
    return Trimmed(androidBanner);
}
std::string AdUnitIds::IosBanner() const {
    return Trimmed(iosBanner);
}
std::string AdUnitIds::AndroidBannerSquare() const {
    return Trimmed(androidBannerSquare);
}
std::string AdUnitIds::IosBannerSquare() const {
    return Trimmed(iosBannerSquare);
}
std::string AdUnitIds::AndroidInterstitial() const {
    return Trimmed(androidInterstitial);
}
std::string AdUnitIds::IosInterstitial() const {
    return Trimmed(iosInterstitial);
}
std::string AdUnitIds::AndroidRewarded() const {
    return Trimmed(androidRewarded);
}
std::string AdUnitIds::IosRewarded() const {
    return Trimmed(iosRewarded);
}
std::string AdUnitIds::PrimaryAndroidAppId() const {
    return Trimmed(primaryAndroidAppId);
}
std::string AdUnitIds::PrimaryIosAppId() const {
    return Trimmed(primaryIosAppId);
}
std::string AdUnitIds::SecondaryAndroidGameId() const {
    return Trimmed(secondaryAndroidGameId);
}
std::string AdUnitIds::SecondaryIosGameId() const {
    return Trimmed(secondaryIosGameId);
}

} // namespace game
