// Libraries loaded on first use: what a caller learns when the library or a symbol is missing.
#include "engine/SharedLibrary.h"

#include <gtest/gtest.h>

TEST(SharedLibrary, AMissingLibraryOrSymbolIsNamedWithWhatTheFeatureNeeds) {
    engine::SharedLibrary absent("libkisah-no-such-library.so.9", "the test needs nothing");
    EXPECT_FALSE(absent.Loaded());
    EXPECT_NE(absent.Error().find("libkisah-no-such-library.so.9"), std::string::npos)
        << absent.Error();
    EXPECT_NE(absent.Error().find("(the test needs nothing)"), std::string::npos);

    engine::SharedLibrary libm("libm.so.6", "maths");
    ASSERT_TRUE(libm.Loaded()) << libm.Error();
    double (*cosine)(double) = nullptr;
    int (*none)() = nullptr;
    EXPECT_TRUE(libm.Resolve("cos", cosine));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_FALSE(libm.Resolve("kisah_no_such_symbol", none));
    EXPECT_FALSE(libm.Resolve("kisah_another_missing_one", none));
    EXPECT_EQ(libm.Error(), "libm.so.6 has no kisah_no_such_symbol"); // the first one is kept
}
