#include "toolkit/base/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(Random, SeededWithOneDrawsTheKnownSequence)
{
    toolkit::seed_random(1);
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i)
        draws.push_back(toolkit::random_int(1, 18));
    EXPECT_EQ(draws, (std::vector<int>{6, 18, 17, 5, 18, 11, 13, 1, 17, 3}));
}

std::vector<int> draws(std::uint32_t seed, int min, int max, int count)
{
    toolkit::seed_random(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(toolkit::random_int(min, max));
    return values;
}

// Literal draws, worked out apart from the code. Over 0..32767 a draw is the
// generator's 15 bits itself; for seed 1 they are the classic sequence 41,
// 18467, 6334 ... The state wraps modulo 2^32 and bit 31 never reaches a
// draw: seeds 0 and 0x80000000 draw alike, and so do 0x7FFFFFFF and 0xFFFFFFFF.
// The 100th draw checks the sequence far along.
TEST(Random, SeedsDrawTheirKnownSequences)
{
    struct Case {
        std::uint32_t seed;
        std::vector<int> bits;       // the first eight draws over 0..32767
        std::vector<int> two_digits; // the first eight over 10..99
        int hundredth_bits;
        int hundredth_two_digits;
    };
    const Case cases[] = {
        {0u, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285}, {48, 79, 98, 17, 45, 17, 95, 75}, 12830, 60},
        {1u, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}, {51, 27, 44, 50, 99, 74, 58, 28}, 16541, 81},
        {0x7FFFFFFFu, {35, 29739, 3374, 11141, 31308, 7870, 5253, 2445}, {45, 49, 54, 81, 88, 50, 43, 25}, 9120, 40},
        {0x80000000u, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285}, {48, 79, 98, 17, 45, 17, 95, 75}, 12830, 60},
        {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308, 7870, 5253, 2445}, {45, 49, 54, 81, 88, 50, 43, 25}, 9120, 40},
        {123456789u, {13259, 26974, 13551, 30354, 18709, 15861, 16906, 21981}, {39, 74, 61, 34, 89, 31, 86, 31}, 12608, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
        EXPECT_EQ(draws(c.seed, 0, 32767, 8), c.bits);
        EXPECT_EQ(draws(c.seed, 10, 99, 8), c.two_digits);
        EXPECT_EQ(draws(c.seed, 0, 32767, 100).back(), c.hundredth_bits);
        EXPECT_EQ(draws(c.seed, 10, 99, 100).back(), c.hundredth_two_digits);
    }
}

TEST(Random, StaysInTheClosedRangeAndReachesBothEnds)
{
    toolkit::seed_random(42);
    bool saw_min = false, saw_max = false;
    for (int i = 0; i < 2000; ++i) {
        int value = toolkit::random_int(1, 18);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 18);
        saw_min |= value == 1;
        saw_max |= value == 18;
    }
    EXPECT_TRUE(saw_min && saw_max);
    EXPECT_EQ(toolkit::random_int(5, 5), 5);
}

} // namespace
