// The kit's vector lanes against Bullet's own vector and matrix operations, bit for bit.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/PhysicsKit/KitLanes.h"

namespace
{
std::vector<std::uint32_t> Bits(const btVector3& v)
{
    std::uint32_t bits[3];
    std::memcpy(bits, v.m_floats, sizeof bits);
    return {bits[0], bits[1], bits[2]};
}

std::vector<std::uint32_t> Bits(kit::Lanes3 v)
{
    btVector3 out;
    kit::Store(out, v);
    return Bits(out);
}

std::uint32_t Bits(btScalar s)
{
    std::uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    return bits;
}

btVector3 WithFourthLane(btVector3 v, float fourth)
{
    v.m_floats[3] = fourth;
    return v;
}
}

// Vectors scattered over many magnitudes, and vectors whose products cancel exactly (parallel
// vectors, signed zeros, equal lanes), where only the same operations in the same order give the
// same bits and signs: each lane operation, dot and cross product, a sum of two dot products (one
// side of a solver row, and both sides at once), a sum added to a vector and a basis times a vector
// as btVector3's and btMatrix3x3's.
TEST(KitLanesTest, AnswersAsBulletsVectorOperations)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-20, 20);
    auto scattered = [&] { return unit(random) * std::ldexp(1.0f, exponent(random)); };
    std::vector<btVector3> vectors;
    for (int i = 0; i < 400; ++i)
        vectors.emplace_back(scattered(), scattered(), scattered());
    const float exact[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 0.5f, -3.0f};
    for (float x : exact)
        for (float y : exact)
            for (float z : {0.0f, -0.0f, 2.0f, -1.0f})
                vectors.emplace_back(x, y, z);
    for (int i = 0; i < 40; ++i)
    {
        const btVector3 v(scattered(), scattered(), scattered());
        vectors.push_back(v * 2.0f);
        vectors.push_back(-v);
    }
    const btScalar scalars[] = {0.0f, -0.0f, 1.0f, 0.3f, -7.25f, 1e-30f};
    for (size_t i = 0; i < vectors.size(); ++i)
    {
        const btVector3& a = vectors[i];
        const btVector3& b = vectors[(i * 7 + 3) % vectors.size()];
        const btVector3& c = vectors[(i * 13 + 5) % vectors.size()];
        const btVector3& d = vectors[(i * 31 + 11) % vectors.size()];
        const kit::Lanes3 la = kit::Load(a), lb = kit::Load(b);
        SCOPED_TRACE(i);
        EXPECT_EQ(Bits(kit::Cross(la, lb)), Bits(a.cross(b)));
        EXPECT_EQ(Bits(kit::Cross(la, kit::Load(a * 2.0f))), Bits(a.cross(a * 2.0f)));
        EXPECT_EQ(Bits(kit::Dot(la, lb)), Bits(a.dot(b)));
        EXPECT_EQ(Bits(la + lb), Bits(a + b));
        EXPECT_EQ(Bits(la - lb), Bits(a - b));
        EXPECT_EQ(Bits(la * lb), Bits(a * b));
        EXPECT_EQ(Bits(-la), Bits(-a));
        for (btScalar s : scalars)
            EXPECT_EQ(Bits(la * s), Bits(a * s));
        // A row's vectors as the solver stores them, anything in their fourth lanes.
        const kit::Lanes3 lc = kit::Load(WithFourthLane(c, std::nanf(""))), ld = kit::Load(WithFourthLane(d, -3.0e38f));
        EXPECT_EQ(Bits(kit::DotSum(la, lb, lc, ld)), Bits(a.dot(b) + c.dot(d)));
        btScalar first = 0, second = 0;
        kit::DotSums(la, lb, lc, ld, lc, la, ld, lb, first, second);
        EXPECT_EQ(Bits(first), Bits(a.dot(b) + c.dot(d)));
        EXPECT_EQ(Bits(second), Bits(c.dot(a) + d.dot(b)));
        // Added to as btVector3's +=, whatever the fourth lanes hold, the sum's fourth kept.
        for (const float fourth : {0.0f, -0.0f, 3.5f})
        {
            btVector3 sum = WithFourthLane(b, fourth), expected = WithFourthLane(b, fourth);
            kit::AddTo(sum, lc);
            expected += c;
            EXPECT_EQ(Bits(sum), Bits(expected));
            EXPECT_EQ(Bits(sum.m_floats[3]), Bits(fourth));
        }
        const btMatrix3x3 basis(b.x(), b.y(), b.z(), c.x(), c.y(), c.z(), d.x(), d.y(), d.z());
        EXPECT_EQ(Bits(kit::Basis3(basis) * la), Bits(basis * a));
        // Stored as Bullet's constructor makes a vector, 0 in the fourth lane.
        btVector3 stored;
        stored.m_floats[3] = 1.0f;
        kit::Store(stored, la + lb);
        EXPECT_EQ(Bits(stored.m_floats[3]), 0u);
    }
}
