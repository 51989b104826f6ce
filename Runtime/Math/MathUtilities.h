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

// The power of two at or above value, on the 32-bit pattern as unsigned: 0 gives 0, values
// above 2^30 give 2^31 and negative values 0 (the pattern wraps).
inline unsigned int NextPowerOfTwo(unsigned int value)
{
    value -= 1;
    value |= value >> 16;
    value |= value >> 8;
    value |= value >> 4;
    value |= value >> 2;
    value |= value >> 1;
    return value + 1;
}
// The nearer of the powers of two around value; a tie goes to the larger.
inline unsigned int ClosestPowerOfTwo(unsigned int value)
{
    const unsigned int next = NextPowerOfTwo(value);
    const unsigned int previous = next >> 1;
    return value - previous < next - value ? previous : next;
}
// Also true for 0.
inline bool IsPowerOfTwo(unsigned int value)
{
    return (value & (value - 1)) == 0;
}

// value kept within low..high, a NaN taken as low: a plain clamp passes NaN through, and a
// file's or a script's NaN then reaches whatever the value sizes or mixes.
inline float ClampNaNToLow(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}
