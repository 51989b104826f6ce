#pragma once
#include <cstdint>
#include <limits>

// A script's or a file's number as an integer of type T: NaN is 0, values past the type's range
// are its smallest or largest value (a plain conversion of those is undefined).
template <class T>
inline T SaturatingCast(double value)
{
    if (!(value == value))
        return T(0);
    if (value <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(value);
}

// a + b, or the type's largest value when the sum would wrap.
inline uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
    return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}
