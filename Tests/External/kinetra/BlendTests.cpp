/*
 * Checks how transforms are mixed and how blend tree nodes divide weight among their children.
 * Many expected numbers are reference values computed apart from the library, written inline or
 * read from a fixture table. The weight tests link arrays into a node's data, call a weight rule
 * and read back one weight per child. Degenerate inputs such as equal thresholds or opposed
 * children have cases of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "External/kinetra/evaluation/BlendTree.h"
#include "External/kinetra/poses/PoseBlend.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
using math::float4;
using math::xform;

// Estimates of rsqrt and rcp differ from numpy's exact maths in the last bits.
constexpr float kTolerance = 2e-5f;

// Quaternion signs count here: q and -q are the same rotation but do not compare as near.
void ExpectNear(const float4& actual, const float4& expected, const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << " lane " << i;
}

xform A()
{
    xform a;
    a.t = {1.0f, 2.0f, 3.0f, 0.0f};
    a.q = math::QuatNormalize({0.1f, 0.2f, 0.3f, 0.9f});
    a.s = {2.0f, 2.0f, 2.0f, 1.0f};
    return a;
}

// The quaternion lies in the opposite hemisphere to A's (their dot product is -0.67 before
// normalising) and the x scale is mirrored, so blending A with B exercises both sign cases.
xform B()
{
    xform b;
    b.t = {-1.0f, 0.0f, 4.0f, 0.0f};
    b.q = math::QuatNormalize({-0.3f, 0.1f, 0.2f, -0.8f});
    b.s = {-1.0f, 1.0f, 1.0f, 1.0f};
    return b;
}

// Expected values from fixtures/reference_values.py (numpy).
TEST(KinetraBlends, InterpolateAndComposeMatchNumpy)
{
    const xform quarter = InterpolateXform(A(), B(), 0.25f);
    ExpectNear(quarter.t, {0.5f, 1.5f, 3.25f, 0.0f}, "t 0.25");
    ExpectNear(quarter.q, {0.1690476f, 0.1311594f, 0.181958f, 0.9597455f}, "q 0.25");
    // Scale blends geometrically: 2^0.75 · 1^0.25 = 1.681793, where a linear blend would give
    // 1.75. At 0.25 the sign of x is still A's.
    ExpectNear(quarter.s, {1.681793f, 1.681793f, 1.681793f, 1.0f}, "s 0.25");
    const xform threeQuarters = InterpolateXform(A(), B(), 0.75f);
    ExpectNear(threeQuarters.t, {-0.5f, 0.5f, 3.75f, 0.0f}, "t 0.75");
    ExpectNear(threeQuarters.q, {0.2928473f, -0.0351129f, -0.09701273f, 0.9505767f}, "q 0.75");
    // The sign of the second scale past w = 0.5: x = -(2^0.25 · 1^0.75).
    ExpectNear(threeQuarters.s, {-1.189207f, 1.189207f, 1.189207f, 1.0f}, "s 0.75");
    const xform composed = ComposeWeightedXform(A(), B(), 0.5f);
    // Half of B's translation, (-0.5, 0, 2), is scaled by A's 2 to (-1, 0, 4), turned by A's
    // rotation to (1.042, -0.863, 3.895) and added to A's translation.
    ExpectNear(composed.t, {2.042105f, 1.136842f, 6.894737f, 0.0f}, "compose t");
    ExpectNear(composed.q, {-0.262244f, -0.2122928f, -0.1436098f, -0.9303419f}, "compose q");
    ExpectNear(composed.s, {-2.0f, 2.0f, 2.0f, 1.0f}, "compose s");
}

TEST(KinetraBlends, WeightedBlendCases)
{
    const xform a = A();
    const float half = 0.5f;
    // Weight missing from a total of 1 goes to identity: the translation halves, the scale becomes
    // 2^0.5 = 1.414214 and the rotation is the normalised mean of A's and (0, 0, 0, 1).
    const xform alone = BlendXforms(&a, &half, 1);
    ExpectNear(alone.t, {0.5f, 1.0f, 1.5f, 0.0f}, "half t");
    ExpectNear(alone.q, {0.05231071f, 0.1046214f, 0.1569321f, 0.9806581f}, "half q");
    ExpectNear(alone.s, {1.414214f, 1.414214f, 1.414214f, 1.0f}, "half s");
    xform opposite[2] = {a, a};
    // Summed as they stand, q and -q would cancel to zero, so the blend has to bring them into one
    // hemisphere first.
    opposite[1].q = -a.q;
    const float halves[2] = {0.5f, 0.5f};
    ExpectNear(BlendXforms(opposite, halves, 2).q, a.q, "q and -q");
    const float one = 1.0f;
    const xform whole = BlendXforms(&a, &one, 1);
    EXPECT_EQ(whole.t.x, a.t.x);
    ExpectNear(whole.q, a.q, "weight 1");
    // A zero quaternion has no direction: identity.
    ExpectNear(math::QuatNormalize({0.0f, 0.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 0.0f, 1.0f}, "zero");
    // The square, 1e-60, is below the smallest float and becomes 0, so the squared length is 0
    // although the input is not.
    ExpectNear(math::QuatNormalize({1e-30f, 0.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 0.0f, 1.0f}, "near zero");
}

TEST(KinetraBlends, OneDimensionalThresholds)
{
    const float thresholds[3] = {0.0f, 1.0f, 2.0f};
    Blend1dDataConstant data;
    data.m_ChildCount = 3;
    data.m_ChildThresholdArray.Set(thresholds);
    struct Case
    {
        float x;
        float expected[3];
    };
    // Between thresholds the weight is linear: at 0.25 child 1 gets (0.25 - 0) / (1 - 0) = 0.25
    // and child 0 the rest. Outside the range the end child takes it all.
    const Case cases[] = {{0.25f, {0.75f, 0.25f, 0.0f}}, {-5.0f, {1.0f, 0.0f, 0.0f}}, {9.0f, {0.0f, 0.0f, 1.0f}},
                          {1.0f, {0.0f, 1.0f, 0.0f}}, {1.5f, {0.0f, 0.5f, 0.5f}}};
    for (const Case& c : cases)
    {
        // Starts at -1, which is no valid weight, so a child the rule fails to write shows up.
        float weights[3] = {-1, -1, -1};
        ChildWeights1D(data, weights, c.x);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(weights[i], c.expected[i]) << "x " << c.x << " child " << i;
    }
    // Two equal thresholds at the input: the weight goes to one of them, never the threshold's value.
    const float equal[4] = {0.0f, 3.0f, 3.0f, 5.0f};
    Blend1dDataConstant equalData;
    equalData.m_ChildCount = 4;
    equalData.m_ChildThresholdArray.Set(equal);
    float weights[4];
    // Interpolating between the two equal thresholds would divide by 3 - 3 = 0; the second of the
    // pair takes the whole weight.
    ChildWeights1D(equalData, weights, 3.0f);
    EXPECT_EQ(weights[0], 0.0f);
    EXPECT_EQ(weights[1], 0.0f);
    EXPECT_EQ(weights[2], 1.0f);
    EXPECT_EQ(weights[3], 0.0f);
}

// The 2D rules over a grid against fixtures/blend2d_weights.txt (numpy).
TEST(KinetraBlends, TwoDimensionalRulesMatchNumpyOverAGrid)
{
    // The table is read strictly in order: child count, positions, then for each of two data sets
    // a name, magnitudes, pair vectors and inverses, then the samples. A read out of step shifts
    // everything after it.
    std::ifstream table(std::string(KINETRA_TEST_FIXTURES) + "/blend2d_weights.txt");
    ASSERT_TRUE(table.good());
    std::uint32_t n = 0;
    table >> n;
    ASSERT_EQ(n, 5u);
    // Everything an offset pointer links lives in this frame: offsets are 32-bit.
    Vector2f positions[5];
    for (Vector2f& p : positions)
        table >> p.x >> p.y;
    float magnitudes[2][5];
    Vector2f pairs[2][25];
    float inverse[2][25];
    for (int k = 0; k < 2; ++k)
    {
        std::string name;
        table >> name;
        for (float& m : magnitudes[k])
            table >> m;
        for (Vector2f& v : pairs[k])
            table >> v.x >> v.y;
        for (float& v : inverse[k])
            table >> v;
    }
    // Each child lists the other four in ascending order; child 2 gets 0, 1, 3, 4.
    std::uint32_t neighbours[5][4];
    MotionNeighborList lists[5];
    for (std::uint32_t i = 0; i < n; ++i)
    {
        std::uint32_t count = 0;
        for (std::uint32_t j = 0; j < n; ++j)
            if (j != i)
                neighbours[i][count++] = j;
        lists[i].m_Count = count;
        lists[i].m_NeighborArray.Set(neighbours[i]);
    }
    // Set 0 serves the directional and Cartesian rules, set 1 the polar one; they share positions
    // and neighbours but have their own magnitudes and pair tables.
    Blend2dDataConstant data[2];
    for (int k = 0; k < 2; ++k)
    {
        data[k].m_ChildPositionCount = n;
        data[k].m_ChildPositionArray.Set(positions);
        data[k].m_ChildMagnitudeCount = n;
        data[k].m_ChildMagnitudeArray.Set(magnitudes[k]);
        data[k].m_ChildPairVectorCount = n * n;
        data[k].m_ChildPairVectorArray.Set(pairs[k]);
        data[k].m_ChildPairAvgMagInvCount = n * n;
        data[k].m_ChildPairAvgMagInvArray.Set(inverse[k]);
        data[k].m_ChildNeighborListCount = n;
        data[k].m_ChildNeighborListArray.Set(lists);
    }
    int samples = 0;
    table >> samples;
    // With 0 samples the loop below would pass without testing anything.
    ASSERT_GT(samples, 0);
    for (int s = 0; s < samples; ++s)
    {
        float x = 0, y = 0;
        table >> x >> y;
        float expected[3][5];
        for (auto& row : expected)
            for (float& w : row)
                table >> w;
        float weights[3][5] = {};
        std::int32_t scratchIndices[5];
        Vector2f relative[5];
        ChildWeightsDirectional2D(data[0], weights[0], x, y);
        ChildWeightsCartesian2D(data[0], weights[1], scratchIndices, relative, x, y);
        ChildWeightsPolar2D(data[1], weights[2], scratchIndices, relative, x, y);
        const char* rules[3] = {"directional", "cartesian", "polar"};
        for (int r = 0; r < 3; ++r)
            for (std::uint32_t i = 0; i < n; ++i)
                EXPECT_NEAR(weights[r][i], expected[r][i], 1e-5f) << rules[r] << " at (" << x << ", " << y << ") child " << i;
    }
}

TEST(KinetraBlends, ACartesianNodeWithEveryWeightAtZeroShares)
{
    // Two children whose bands both exclude the input (pair vectors pointing away).
    const Vector2f positions[2] = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    const Vector2f pairs[4] = {{0.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    const float inverse[4] = {0.0f, 5.0f, 5.0f, 0.0f};
    const std::uint32_t toOther[2][1] = {{1}, {0}};
    MotionNeighborList lists[2];
    lists[0].m_Count = lists[1].m_Count = 1;
    lists[0].m_NeighborArray.Set(toOther[0]);
    lists[1].m_NeighborArray.Set(toOther[1]);
    Blend2dDataConstant data;
    data.m_ChildPositionCount = 2;
    data.m_ChildPositionArray.Set(positions);
    data.m_ChildPairVectorCount = data.m_ChildPairAvgMagInvCount = 4;
    data.m_ChildPairVectorArray.Set(pairs);
    data.m_ChildPairAvgMagInvArray.Set(inverse);
    data.m_ChildNeighborListCount = 2;
    data.m_ChildNeighborListArray.Set(lists);
    float weights[2] = {-1, -1};
    std::int32_t indices[2];
    Vector2f relative[2];
    // With both raw weights at 0, dividing by their sum would give 0 / 0; the children share
    // equally instead, 1 / 2 each.
    ChildWeightsCartesian2D(data, weights, indices, relative, 0.5f, 3.0f);
    EXPECT_EQ(weights[0], 0.5f);
    EXPECT_EQ(weights[1], 0.5f);
    EXPECT_TRUE(std::isfinite(weights[0]));
}

// A simple directional node with only forward and back children and an input to the side: the
// two winners lie on one line through the origin, so they span no triangle with the centre.
TEST(KinetraBlends, ADirectionalNodeWhoseWinnersAreOpposedGivesTheCentreItsWeight)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2f> positions;
        float x, y;
        std::vector<float> expected;
    };
    // An input y of 0.3 leans towards the forward child, yet forward gets nothing while a centre
    // child exists; without one the two winners get 1 / 2 each.
    const Case cases[] = {
        {"with a centre child", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}, 1.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
        {"centre child, input off the side", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}, -2.0f, 0.3f, {1.0f, 0.0f, 0.0f}},
        {"no centre child: shared", {{0.0f, 1.0f}, {0.0f, -1.0f}}, 1.0f, 0.3f, {0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        Blend2dDataConstant data;
        data.m_ChildPositionCount = static_cast<std::uint32_t>(c.positions.size());
        data.m_ChildPositionArray.Set(c.positions.data());
        std::vector<float> weights(c.positions.size(), -1.0f);
        ChildWeightsDirectional2D(data, weights.data(), c.x, c.y);
        for (std::size_t i = 0; i < weights.size(); ++i)
            EXPECT_EQ(weights[i], c.expected[i]) << c.name << " child " << i;
    }
}
}
}
