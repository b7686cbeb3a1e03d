// The workshop rank's share of a settlement: a percentage of money that never wraps around.
#include <gtest/gtest.h>

#include <climits>

#include "game/jobs/PanelEndOrder.h"

namespace {

TEST(CareerMoney, TheRankBonusIsExactAndClampedForAnyCashAndRank) {
    struct Case {
        int cash, rank, bonus;
    };
    const Case cases[] = {
        {1234, 15, 185},  {100, 100, 100},         {99, 1, 0},
        {0, 100, 0},      {INT_MAX, 100, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX},
        {50000001, 37, 18500000}, {INT_MAX, 1, INT_MAX / 100},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelEndOrder::Bonus(c.cash, c.rank), c.bonus) << c.cash << " at " << c.rank << "%";
}

} // namespace
