// The settings the game makes for its own libraries' start stay out of the programs it
// starts, and a setting the player made is never replaced.
#include "app/OwnSettings.h"

#include "app/ComposeTable.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Entries(const std::vector<char*>& environment) {
    EXPECT_FALSE(environment.empty());
    EXPECT_EQ(environment.back(), nullptr);
    std::vector<std::string> entries;
    for (const char* entry : environment) {
        if (entry) {
            entries.emplace_back(entry);
        }
    }
    return entries;
}

bool Has(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

TEST(OwnSettingsTest, ChildrenGetThePlayersSettingsWithoutTheGamesOwn) {
    ::setenv("KISAH_TEST_PLAYERS", "kept", 1);
    // Named like the game's setting with more after it: the player's, so kept.
    ::setenv("KISAH_TEST_OWN_LONGER", "kept", 1);
    ASSERT_TRUE(app::SetOwnSetting("KISAH_TEST_OWN", "dropped"));
    ASSERT_STREQ(std::getenv("KISAH_TEST_OWN"), "dropped"); // the game itself sees it

    const auto entries = Entries(app::ChildEnvironment());
    EXPECT_TRUE(Has(entries, "KISAH_TEST_PLAYERS=kept"));
    EXPECT_TRUE(Has(entries, "KISAH_TEST_OWN_LONGER=kept"));
    for (const std::string& entry : entries) {
        EXPECT_NE(entry.rfind("KISAH_TEST_OWN=", 0), 0u) << entry;
    }
}

TEST(OwnSettingsTest, TheComposeTableIsSkippedUnlessThePlayerChoseOne) {
    ::setenv("XCOMPOSEFILE", "/home/player/.XCompose", 1);
    app::SkipComposeTable();
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/home/player/.XCompose");
    EXPECT_TRUE(Has(Entries(app::ChildEnvironment()), "XCOMPOSEFILE=/home/player/.XCompose"));

    ::unsetenv("XCOMPOSEFILE");
    app::SkipComposeTable();
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/dev/null");
    for (const std::string& entry : Entries(app::ChildEnvironment())) {
        EXPECT_NE(entry.rfind("XCOMPOSEFILE=", 0), 0u) << entry;
    }
}

} // namespace
