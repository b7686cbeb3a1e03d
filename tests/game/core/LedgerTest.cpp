/*
 * Checks that changes recorded while a cause is open add up to one entry, that a cause opened
 * inside another feeds the outer one's entry, and that the entries reach the dump. The ledger is
 * static state, so the fixture empties it before and after each test; the entry counts and indexes
 * used here rely on that.
 */
#include <gtest/gtest.h>

#include "engine/core/Dump.h"
#include "game/core/Ledger.h"

namespace {

class LedgerTest : public ::testing::Test {
protected:
    void SetUp() override { Ledger::Clear(); }
    void TearDown() override { Ledger::Clear(); }
};

TEST_F(LedgerTest, TheChangesOfOneCauseMakeOneEntryAndAnInnerCauseJoinsTheOuter) {
    {
        Ledger::Cause settlement("settlement", "Client-9");
        // The entry sums both blocks: cash 1200 - 300 = 900. Earned stays at 1200 because the
        // purchase passes no fourth argument.
        Ledger::Record(1200, 0, 0, 1200);
        {
            Ledger::Cause purchase("purchase", "C1K17"); // bought while the settlement pays: the settlement's
            Ledger::Record(-300, 0, 0);
        }
        Ledger::Record(0, 2, 40);
    }
    {
        Ledger::Cause gift("gift", "1");
        Ledger::Record(0, 1, 0);
    }
    const auto& e = Ledger::Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].cause, "settlement");
    EXPECT_EQ(e[0].id, "Client-9");
    EXPECT_EQ(e[0].cash, 900);
    EXPECT_EQ(e[0].earned, 1200);
    EXPECT_EQ(e[0].coins, 2);
    EXPECT_EQ(e[0].points, 40);
    EXPECT_EQ(e[1].cause, "gift");
    EXPECT_EQ(e[1].coins, 1);
}

TEST_F(LedgerTest, AChangeWithoutACauseIsNamedNoneAndNoChangeLeavesNoEntry) {
    { Ledger::Cause idle("reward", "T1"); } // a cause that paid nothing
    // Three zeros outside a cause add no entry, so the -50 that follows becomes e[0].
    Ledger::Record(0, 0, 0);
    Ledger::Record(-50, 0, 0);
    {
        // A cause opened after the one that ended starts an entry of its own.
        Ledger::Cause again("reward", "T1");
        Ledger::Record(0, 5, 0);
    }
    const auto& e = Ledger::Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].cause, "none");
    EXPECT_EQ(e[0].cash, -50);
    EXPECT_EQ(e[1].cause, "reward");
    EXPECT_EQ(e[1].coins, 5);
}

TEST_F(LedgerTest, TheDumpListsEveryEntry) {
    Ledger::RegisterDump();
    {
        Ledger::Cause ride("ride", "earnings");
        Ledger::Record(643, 0, 0);
    }
    const nlohmann::json list = tv::Dump::Collect()["ledger"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["cause"], "ride");
    EXPECT_EQ(list[0]["id"], "earnings");
    EXPECT_EQ(list[0]["cash"], 643);
}

} // namespace
