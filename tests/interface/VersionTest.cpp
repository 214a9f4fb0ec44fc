// VersionTest.cpp -- the library reports the version the build was made from.
#include <gtest/gtest.h>
#include <cstring>
#include "quillex/Version.h"
#include "quillex/VersionInfo.h"

TEST(Version, MatchesBuild)
{
    EXPECT_STREQ(Quillex::VersionString(), QUILLEX_VERSION_STRING);
    EXPECT_NE(std::strchr(Quillex::VersionString(), '.'), nullptr);
}
