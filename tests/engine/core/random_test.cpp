// The game's random source: inclusive ranges, the same numbers for the same seed.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/random.h"

namespace {

TEST(RandomTest, DrawsEveryValueOfAnInclusiveRangeAndNothingOutside) {
    engine::Random random(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.range(10, 49);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 49);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 40u);
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(9, 3), 9);  // an empty range gives its low end
}

TEST(RandomTest, TheSameSeedGivesTheSameNumbers) {
    engine::Random a(42), b(42), c(43);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 20; ++i) {
        da.push_back(a.range(0, 1000000));
        db.push_back(b.range(0, 1000000));
        dc.push_back(c.range(0, 1000000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
}

}  // namespace
