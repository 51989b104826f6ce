#pragma once
// Constants and tiny helpers shared by the math routines.

// Single-precision pi (bits 0x40490FDB) and its double (bits 0x40C90FDB).
constexpr float kPI = 3.14159265358979323846f;
constexpr float kTwoPI = 2.0f * kPI;
// The one tolerance of the normalising and rotation routines (bits 0x3727C5AC).
constexpr float kEpsilon = 1e-5f;

// Zeroes a four-float value in place (a Rectf, a colour, a quaternion's storage).
inline void ClearFloat4(float* values)
{
    values[0] = 0.0f;
    values[1] = 0.0f;
    values[2] = 0.0f;
    values[3] = 0.0f;
}
