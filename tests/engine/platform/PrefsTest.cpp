#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "support/TempDir.h"

using namespace tv;

namespace {

TEST(Prefs, StoredNumbersBeyondTheirTypeReadAsTheDefault) {
    tvtest::TempDir dir("prefs");
    std::ofstream(dir / "prefs.json") << R"({"big": 4294967297, "small": -2147483649, "huge": 1e300,
        "top": 2147483647, "bottom": -2147483648, "half": 0.5, "most": 3.4e38})";
    Prefs::Open(dir / "prefs.json");
    EXPECT_EQ(Prefs::GetInt("big", 7), 7);
    EXPECT_EQ(Prefs::GetInt("small", 7), 7);
    EXPECT_EQ(Prefs::GetInt("top", 7), 2147483647);
    EXPECT_EQ(Prefs::GetInt("bottom", 7), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetFloat("huge", 0.25f), 0.25f);
    EXPECT_EQ(Prefs::GetFloat("half", 0.25f), 0.5f);
    EXPECT_TRUE(std::isfinite(Prefs::GetFloat("most", 0.25f)));
    EXPECT_EQ(Prefs::GetFloat("top", 0.25f), 2147483647.0f);
    Prefs::Close();
}

} // namespace
