/*
 * Pins down the vector arithmetic, the C runtime's random sequence, the RandomFloat that draws
 * from it, and the pi constants. The generator keeps its state between calls, so each random test
 * seeds it first, and SeedGivingNext picks seeds that force a chosen draw.
 */
#include "foundation/RandomFloat.h"
#include "foundation/Vector3.h"
#include "platform/win32/crt_random.h"

#include <gtest/gtest.h>

namespace {

// A seed after which the generator's next value is r.
unsigned int SeedGivingNext(int r)
{
    // Only an r from 0 to 32767 can turn up; another value would keep the loop going. The matching
    // draw has been used up on return, so callers seed again with the result.
    for (unsigned int seed = 0;; ++seed)
    {
        crt_srand(seed);
        if (crt_rand() == r)
            return seed;
    }
}

TEST(Vector3, NormalisingTheZeroVectorGivesZero)
{
    Vector3 v;
    // Dividing by the zero length would leave NaN, which fails the comparison with 0.
    v.Normalize();
    EXPECT_EQ(v.LengthSq(), 0.0f);
    EXPECT_EQ(Vector3().Normalized().LengthSq(), 0.0f);
}

TEST(Vector3, NormalizedLeavesTheVectorAndGivesUnitLength)
{
    const Vector3 v(3.0f, 0.0f, 4.0f);
    const Vector3 n = v.Normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
}

TEST(Vector3, ArithmeticCrossAndSelfAssignment)
{
    Vector3 v(1.0f, 2.0f, 3.0f);
    const Vector3& same = v;
    v = same;
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 3.0f);

    const Vector3 c = Vector3(1.0f, 0.0f, 0.0f).Cross(Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.y, 0.0f);
    EXPECT_EQ(c.z, 1.0f);

    // By component: (0, 1, 2) negated and doubled is (0, -2, -4), and adding 0.5 gives the values
    // below, all exact in binary.
    const Vector3 r = -(v - Vector3(1.0f, 1.0f, 1.0f)) * 2.0f + Vector3(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(r.x, 0.5f);
    EXPECT_EQ(r.y, -1.5f);
    EXPECT_EQ(r.z, -3.5f);
    v *= 0.5f;
    EXPECT_EQ(v.z, 1.5f);
}

TEST(CrtRandom, FollowsTheCRuntimeSequence)
{
    // The first values of the C runtime's generator from its unseeded state of 1.
    crt_srand(1);
    EXPECT_EQ(crt_rand(), 41);
    EXPECT_EQ(crt_rand(), 18467);
    EXPECT_EQ(crt_rand(), 6334);
    crt_srand(1);
    EXPECT_EQ(crt_rand(), 41);
}

TEST(RandomFloat, EndsOfTheRange)
{
    crt_srand(SeedGivingNext(0));
    EXPECT_EQ(RandomFloat(0.0f, 10.0f), 0.0f);
    crt_srand(SeedGivingNext(32767));
    EXPECT_NEAR(RandomFloat(0.0f, 10.0f), 10.0f, 1e-5f);
    EXPECT_EQ(RandomFloat(3.5f, 3.5f), 3.5f);
}

TEST(RandomFloat, ConsumesOneValueAndAcceptsAReversedRange)
{
    crt_srand(7);
    crt_rand();
    const int nSecond = crt_rand();
    crt_srand(7);
    RandomFloat(0.0f, 1.0f);
    // Had RandomFloat drawn no value or two, this draw would not be the second of the sequence.
    EXPECT_EQ(crt_rand(), nSecond);

    for (int r : {0, 100, 32767})
    {
        crt_srand(SeedGivingNext(r));
        const float f = RandomFloat(5.0f, -5.0f);
        EXPECT_GE(f, -5.0f) << r;
        EXPECT_LE(f, 5.0f) << r;
    }
}

TEST(Constants, PiIsTheSinglePrecisionValue)
{
    EXPECT_EQ(PI, 3.14159274f);
    EXPECT_EQ(TWO_PI, 2.0f * 3.14159274f);
}

}  // namespace
