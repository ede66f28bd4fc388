/*
 * Checks which addresses IsOpenableUrl accepts: the scheme must be a listed one, in either case,
 * with something after it and no blanks or line breaks.
 */
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/UrlOpener.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlOpener, OnlyWebStoreAndMailLinksAreHandedToTheSystem) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/kisah", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.example.kisah", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"mailto:halo@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"https://example.com/a b", false}, // a blank could split into arguments
        {"https://example.com/\n--new-window", false},
        {"https:", false},
    };
    // The address is printed on failure, since all cases share this one check.
    for (const Case& c : cases) {
        EXPECT_EQ(backend::IsOpenableUrl(c.url), c.opened) << c.url;
    }
}

} // namespace

#endif
