#pragma once
// The animated values of particle modules: MinMaxCurve (a constant, a curve or a random blend of
// two), MinMaxGradient (the same for colours), the xorshift generator every per-particle random
// factor is derived from again each time, the two-segment cubic cache of short curves and the
// piecewise cubic form that curves are integrated in for analytic motion and bounds.
#include <cstdint>
#include <utility>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"

// Four 32-bit words of xorshift state.
struct ParticleRandom
{
    std::uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;

    ParticleRandom() = default;
    explicit ParticleRandom(std::uint32_t seed) { SetSeed(seed); }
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
    static float ToFloat(std::uint32_t value);
    static std::uint8_t ToByte(std::uint32_t value) { return std::uint8_t((value >> 15) & 0xFF); }
    float GetFloat() { return ToFloat(Get()); }
};

// The float factor of the first output of a generator seeded with seed + offset.
inline float ParticleRandomFloat(std::uint32_t seed, std::uint32_t offset)
{
    ParticleRandom random(seed + offset);
    return random.GetFloat();
}

// The next value of the process-wide seed counter (1 first); shared by the modules that reseed
// when the settings' seed is 0.
std::uint32_t NextParticleSeed();

// Two cubic segments over [0, split] and [split, ...], in local time of each segment.
struct QuickCurve
{
    float seg0[4] = {0, 0, 0, 0}; // a, b, c, d: ((a u + b) u + c) u + d
    float seg1[4] = {0, 0, 0, 0};
    float split = 1.0f;
    float integralAtSplit = 0.0f;

    static bool CanUse(const AnimationCurve& curve);
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const
    {
        if (t <= split)
            return ((seg0[0] * t + seg0[1]) * t + seg0[2]) * t + seg0[3];
        const float u = t - split;
        return ((seg1[0] * u + seg1[1]) * u + seg1[2]) * u + seg1[3];
    }
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    // (min, max) of the integrated form over [0, 1], starting from (0, 0).
    std::pair<float, float> FindMinMaxIntegrated() const;
    std::pair<float, float> FindMinMaxDoubleIntegrated() const;
};

// Up to eight cubic segments covering [0, 1.01].
struct PiecewiseCubic
{
    static constexpr int kMaxSegments = 8;
    float coefficients[kMaxSegments][4] = {};
    float integralCache[kMaxSegments] = {};
    float doubleIntegralCache[kMaxSegments] = {};
    float segmentEnd[kMaxSegments] = {};
    int segmentCount = 1;

    // The segments a curve needs; more than kMaxSegments cannot be built.
    static int SegmentCount(const AnimationCurve& curve);
    // False (target left as a zero curve) when the curve needs more than kMaxSegments segments.
    bool Build(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    std::pair<float, float> FindMinMaxIntegrated() const;
    std::pair<float, float> FindMinMaxDoubleIntegrated() const;

private:
    int FindSegment(float t) const;
    float SegmentStart(int i) const { return i == 0 ? 0.0f : segmentEnd[i - 1]; }
    void ComputeIntegralCache();
};

// Real roots of a x^3 + b x^2 + c x + d; returns their count (0 to 3).
int SolveCubic(double a, double b, double c, double d, float roots[3]);

enum MinMaxState
{
    kMMConstant = 0,
    kMMCurve = 1,
    kMMRandomCurves = 2,
    kMMRandomConstants = 3,
};

class MinMaxCurve
{
public:
    MinMaxCurve();

    QuickCurve quickMax;
    QuickCurve quickMin;
    float scalar = 1.0f;
    std::int16_t minMaxState = kMMConstant;
    bool fitsQuickCurve = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    float Evaluate(float t, float r) const;
    // Rebuilds both caches with the scalar; true when both hold their curves.
    bool BuildQuickCurves();
    // Changes the scalar and rebuilds the caches (fitsQuickCurve stays as it is).
    void SetScalar(float value)
    {
        scalar = value;
        BuildQuickCurves();
    }
    bool IsPiecewiseCompatible() const;
    bool BuildPiecewiseCubics(PiecewiseCubic& max, PiecewiseCubic& min) const;
    std::pair<float, float> FindMinMax() const;
    std::pair<float, float> FindMinMaxIntegrated() const;
    std::pair<float, float> FindMinMaxDoubleIntegrated() const;
    // Key 0 of a curve times the scalar, 0 without keys.
    float ConstantOf(const AnimationCurve& curve) const { return curve.GetKeyCount() > 0 ? scalar * curve.GetKey(0).value : 0.0f; }

    static const char* GetTypeString() { return "MinMaxCurve"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minCurve, "minCurve");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            fitsQuickCurve = BuildQuickCurves();
    }
};

// A gradient precomputed for inline evaluation at a normalized time.
using GradientKeyTable = OptimizedGradient;
// Evaluates a key table (fewer than two keys: opaque white).
std::uint32_t EvaluateKeyTable(const GradientKeyTable& table, float t);
// Every channel e + floor(f (d - e) / 256), two channels at a time.
std::uint32_t LerpColorPacked(std::uint32_t e, std::uint32_t d, std::uint32_t f);

class MinMaxGradient
{
public:
    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 maxColor = ColorRGBA32(255, 255, 255, 255);
    std::int16_t minMaxState = 0;

    ColorRGBA32 Evaluate(float t, std::uint8_t b) const;
    // Table 0 from the max gradient; in state 3 table 1 from the min gradient.
    void BuildKeyTables(GradientKeyTable tables[2]) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }
};

// The byte form of a float channel: 0 unless above 0, 255 above 1, else c * 255 + 0.5 truncated.
std::uint8_t ParticleColorChannelToByte(float c);
// A float converted to an integer, with NaN as 0 and values beyond the range saturated.
int SaturatingFloatToInt(float value);
