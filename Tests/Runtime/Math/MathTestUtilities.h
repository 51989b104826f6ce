#pragma once
// Helpers shared by the math tests: building matrices from reference tables and comparing
// floats bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

inline Matrix4x4f MakeMatrix4x4(const float* values)
{
    Matrix4x4f m;
    std::memcpy(m.m_Data, values, sizeof(m.m_Data));
    return m;
}

inline Matrix3x3f MakeMatrix3x3(const float* values)
{
    Matrix3x3f m;
    std::memcpy(m.m_Data, values, sizeof(m.m_Data));
    return m;
}

inline std::uint32_t FloatBits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Every element has exactly the expected bit pattern.
inline void ExpectBitsEqual(const float* expected, const float* actual, int count, const char* what)
{
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(FloatBits(expected[i]), FloatBits(actual[i]))
            << what << " element " << i << ": expected " << expected[i] << ", got " << actual[i];
}

inline void ExpectNear(const float* expected, const float* actual, int count, float tolerance, const char* what)
{
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << what << " element " << i;
}
