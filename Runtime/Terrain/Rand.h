#pragma once
// The repeatable generator of detail placement: xorshift128 seeded by the multiplier chain, so
// that a patch rebuilt from the same data places the same instances.
#include <cstdint>

class Rand
{
public:
    explicit Rand(std::uint32_t seed = 0) { SetSeed(seed); }
    void SetSeed(std::uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    std::uint32_t Get()
    {
        const std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    // 0..1, both ends included.
    float GetFloat() { return float(Get() & 0x7FFFFFu) / 8388607.0f; }

private:
    std::uint32_t x, y, z, w;
};
