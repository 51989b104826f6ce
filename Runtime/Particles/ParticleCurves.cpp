/*
 * Evaluates particle curves and gradients, and integrates curves for motion and bounds. A curve is
 * turned into cubic segments, either the two of QuickCurve or the up to eight of PiecewiseCubic,
 * with coefficients in time local to each segment. Build has to come first, then either Integrate
 * or DoubleIntegrate once, since both rewrite the coefficients in place, and then the matching
 * evaluate or range method. MinMaxCurve picks the form and blends its two curves by a random
 * factor; the gradient code blends packed colours in integers.
 */
#include "Runtime/Particles/ParticleCurves.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

float ParticleRandom::ToFloat(std::uint32_t value)
{
    // These bits are the float one step above 2^-23, so the largest masked value, 0x7FFFFF, rounds
    // to exactly 1: the result runs from 0 to 1 with both ends included.
    std::uint32_t bits = 0x34000001u;
    float scale;
    std::memcpy(&scale, &bits, sizeof(scale));
    return float(value & 0x7FFFFFu) * scale;
}

// The atomic increment gives concurrent callers different values; after 2^32 calls the counter
// wraps through 0.
std::uint32_t NextParticleSeed()
{
    static std::atomic<std::uint32_t> counter{0};
    return ++counter;
}

int SaturatingFloatToInt(float value)
{
    if (!(value == value))
        return 0;
    // 2147483520 is the largest float below 2^31, so whatever passes this test converts to int
    // without overflow.
    if (value >= 2147483520.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return int(value);
}

std::uint8_t ParticleColorChannelToByte(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c > 1.0f)
        return 255;
    return std::uint8_t(int(c * 255.0f + 0.5f));
}

namespace
{
// Writes the cubic between keys left and left + 1, highest power first, in time measured from the
// left key.
void SegmentCubic(const AnimationCurve& curve, int left, float out[4], float scale)
{
    SegmentCache<float> cache;
    curve.BuildSegmentCache(cache, left, left + 1, 0.0f);
    for (int k = 0; k < 4; ++k)
        out[k] = cache.coeff[k] * scale;
}

// Integrated coefficients are stored with one factor u (or u * u) left out, so callers multiply
// the result by it.
float Poly(const float c[4], float u)
{
    return ((c[0] * u + c[1]) * u + c[2]) * u + c[3];
}

void Widen(std::pair<float, float>& range, float value)
{
    range.first = std::min(range.first, value);
    range.second = std::max(range.second, value);
}

// The un-integrated cubic's roots (where the integral has its extremes) in [start, end), then end.
template <class Integral>
void WidenBySegmentRoots(std::pair<float, float>& range, const float integrated[4], float start, float end,
                         const Integral& integral)
{
    float roots[3];
    // Multiplying by 4, 3 and 2 undoes the divisions of Integrate and recovers the original cubic,
    // which is the integral's derivative.
    const int count = SolveCubic(4.0 * integrated[0], 3.0 * integrated[1], 2.0 * integrated[2], integrated[3], roots);
    for (int i = 0; i < count; ++i)
    {
        const float t = roots[i] + start;
        if (t >= start && t < end)
            Widen(range, integral(t));
    }
    Widen(range, integral(end));
}

// Widens range by the first key, each segment's interior extremes and each segment's end value.
// Without keys the range stays as passed in.
void AnimationCurveRange(const AnimationCurve& curve, std::pair<float, float>& range)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    Widen(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        float c[4];
        SegmentCubic(curve, i, c, 1.0f);
        const float duration = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        // The derivative is a3 u^2 + b2 u + c[2]; its roots are where the segment can turn.
        const float a3 = 3.0f * c[0], b2 = 2.0f * c[1];
        float roots[2];
        int n = 0;
        // With a vanishing square term the quadratic formula would divide by almost zero, so the
        // linear equation is solved instead.
        if (std::fabs(a3) < 0.00001f)
        {
            if (std::fabs(b2) > 0.00001f)
                roots[n++] = -c[2] / b2;
        }
        else
        {
            const float disc = b2 * b2 - 4.0f * a3 * c[2];
            if (disc >= 0.0f)
            {
                const float s = std::sqrt(disc);
                roots[n++] = (s - b2) / (2.0f * a3);
                roots[n++] = (-s - b2) / (2.0f * a3);
            }
        }
        for (int k = 0; k < n; ++k)
            if (roots[k] >= 0.0f && curve.GetKey(i).time + roots[k] < curve.GetKey(i + 1).time)
                Widen(range, Poly(c, roots[k]));
        Widen(range, Poly(c, duration));
    }
}
}

// --- QuickCurve ---

bool QuickCurve::CanUse(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > 3)
        return false;
    if (count < 2)
        return true;
    // With two or three keys the curve has to span 0 to 1, because the two segments have no room
    // for a constant stretch before the first or after the last key.
    return std::fabs(curve.GetKey(0).time) < 0.0001f && std::fabs(curve.GetKey(count - 1).time - 1.0f) < 0.0001f;
}

bool QuickCurve::Build(const AnimationCurve& curve, float scale)
{
    // Refusing comes before any write, so a curve that does not fit leaves the earlier segments in
    // place.
    if (!CanUse(curve))
        return false;
    split = 1.0f;
    std::fill(seg0, seg0 + 4, 0.0f);
    std::fill(seg1, seg1 + 4, 0.0f);
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        seg0[3] = seg1[3] = scale * curve.GetKey(0).value;
        return true;
    }
    SegmentCubic(curve, 0, seg0, scale);
    // Three keys put the split at the middle key. With two keys it stays at 1, so times up to 1
    // read seg0 alone.
    if (count == 3)
    {
        SegmentCubic(curve, 1, seg1, scale);
        split = curve.GetKey(1).time;
    }
    else
        std::copy(seg0, seg0 + 4, seg1);
    return true;
}

// Divides each coefficient by its new power; the constant would be divided by 1 and is left alone.
// For 4u^3 the stored 4 becomes 1, and EvaluateIntegrated supplies the missing u to give u^4.
void QuickCurve::Integrate()
{
    for (float* s : {seg0, seg1})
    {
        s[0] /= 4.0f;
        s[1] /= 3.0f;
        s[2] /= 2.0f;
    }
}

void QuickCurve::DoubleIntegrate()
{
    // Has to be computed before the loop below, as it needs the original coefficients. It is the
    // first integral over the whole of seg0.
    integralAtSplit = split * (seg0[3] + split * (seg0[2] / 2.0f + split * (seg0[1] / 3.0f + split * seg0[0] / 4.0f)));
    for (float* s : {seg0, seg1})
    {
        // Integrating u^3 twice divides by 4 and 5, u^2 by 3 and 4, u by 2 and 3, and a constant
        // by 1 and 2.
        s[0] /= 20.0f;
        s[1] /= 12.0f;
        s[2] /= 6.0f;
        s[3] /= 2.0f;
    }
}

// Adds the part up to the split to the part after it; x1 is 0 before the split. A constant 2 split
// at 0.5 gives 0.5 * 2 + 0.25 * 2 = 1.5 at t = 0.75.
float QuickCurve::EvaluateIntegrated(float t) const
{
    const float x0 = std::min(t, split);
    const float x1 = std::max(t - split, 0.0f);
    return x0 * Poly(seg0, x0) + x1 * Poly(seg1, x1);
}

float QuickCurve::EvaluateDoubleIntegrated(float t) const
{
    const float x0 = std::min(t, split);
    const float x1 = std::max(t - split, 0.0f);
    // The last term carries the first integral reached at the split through the second segment.
    // For a constant 2 split at 0.5, t = 1 gives 0.25 + 0.25 + 1 * 0.5 = 1.
    return x0 * x0 * Poly(seg0, x0) + x1 * x1 * Poly(seg1, x1) + integralAtSplit * x1;
}

std::pair<float, float> QuickCurve::FindMinMaxIntegrated() const
{
    std::pair<float, float> range(0.0f, 0.0f);
    auto integral = [this](float t) { return EvaluateIntegrated(t); };
    WidenBySegmentRoots(range, seg0, 0.0f, split, integral);
    WidenBySegmentRoots(range, seg1, split, 1.0f, integral);
    return range;
}

namespace
{
// Samples 20 times in steps of 0.05 up to about 1 instead of solving for extremes, so the range is
// an estimate: a peak between two samples is not seen.
template <class Evaluate>
std::pair<float, float> SampleDoubleIntegral(const Evaluate& evaluate)
{
    std::pair<float, float> range(0.0f, 0.0f);
    float t = 0.05f;
    for (int i = 0; i < 20; ++i, t += 0.05f)
        Widen(range, evaluate(t));
    return range;
}
}

std::pair<float, float> QuickCurve::FindMinMaxDoubleIntegrated() const
{
    return SampleDoubleIntegral([this](float t) { return EvaluateDoubleIntegrated(t); });
}

// --- PiecewiseCubic ---

int PiecewiseCubic::SegmentCount(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return 1;
    // Keys give count - 1 cubics, plus a constant one before a first key not at 0 and another
    // after a last key not at 1. Keys at 0.2, 0.6 and 1 need 3 segments.
    return count - (curve.GetKey(0).time == 0.0f ? 1 : 0) + (curve.GetKey(count - 1).time != 1.0f ? 1 : 0);
}

bool PiecewiseCubic::Build(const AnimationCurve& curve, float scale)
{
    *this = PiecewiseCubic();
    // Ending at 1.01 lets a time that rounding pushed slightly past 1 still find a segment.
    segmentEnd[0] = 1.01f;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        coefficients[0][3] = scale * curve.GetKey(0).value;
        return true;
    }
    // More segments than the form holds would write past its arrays.
    if (SegmentCount(curve) > kMaxSegments)
        return false;
    int n = 0;
    if (curve.GetKey(0).time != 0.0f)
    {
        coefficients[n][3] = curve.GetKey(0).value;
        segmentEnd[n++] = curve.GetKey(0).time;
    }
    for (int i = 0; i + 1 < count; ++i)
    {
        // Built with scale 1 because the loop at the end scales all segments together, the
        // constant ones included.
        SegmentCubic(curve, i, coefficients[n], 1.0f);
        segmentEnd[n++] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(count - 1).time != 1.0f)
    {
        coefficients[n][3] = curve.GetKey(count - 1).value;
        segmentEnd[n++] = 1.0f;
    }
    segmentCount = n;
    segmentEnd[n - 1] = 1.01f;
    for (int i = 0; i < n; ++i)
        for (float& c : coefficients[i])
            c *= scale;
    return true;
}

// A time on a boundary belongs to the earlier segment; -1 means t lies past the last end or is
// NaN.
int PiecewiseCubic::FindSegment(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
        if (t <= segmentEnd[i])
            return i;
    return -1;
}

// Stores the first integral at each segment's start by summing the whole segments before it. It
// reads the original coefficients, so it has to run before they are divided.
void PiecewiseCubic::ComputeIntegralCache()
{
    integralCache[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
    {
        const float* c = coefficients[i - 1];
        const float D = segmentEnd[i - 1] - SegmentStart(i - 1);
        integralCache[i] = integralCache[i - 1] + D * (c[3] + D * (c[2] / 2.0f + D * (c[1] / 3.0f + D * c[0] / 4.0f)));
    }
}

void PiecewiseCubic::Integrate()
{
    ComputeIntegralCache();
    for (int i = 0; i < segmentCount; ++i)
    {
        coefficients[i][0] /= 4.0f;
        coefficients[i][1] /= 3.0f;
        coefficients[i][2] /= 2.0f;
    }
}

void PiecewiseCubic::DoubleIntegrate()
{
    ComputeIntegralCache();
    for (int i = 0; i < segmentCount; ++i)
    {
        coefficients[i][0] /= 20.0f;
        coefficients[i][1] /= 12.0f;
        coefficients[i][2] /= 6.0f;
        coefficients[i][3] /= 2.0f;
    }
    doubleIntegralCache[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        // Here the coefficients are already divided, so D * D * Poly is the segment's own double
        // integral, while integralCache[i] * D adds the slope it starts with.
        const float D = segmentEnd[i] - SegmentStart(i);
        doubleIntegralCache[i + 1] = doubleIntegralCache[i] + integralCache[i] * D + D * D * Poly(coefficients[i], D);
    }
}

float PiecewiseCubic::EvaluateIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float u = t - SegmentStart(i);
    return integralCache[i] + u * Poly(coefficients[i], u);
}

float PiecewiseCubic::EvaluateDoubleIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float u = t - SegmentStart(i);
    return doubleIntegralCache[i] + integralCache[i] * u + u * u * Poly(coefficients[i], u);
}

std::pair<float, float> PiecewiseCubic::FindMinMaxIntegrated() const
{
    std::pair<float, float> range(0.0f, 0.0f);
    auto integral = [this](float t) { return EvaluateIntegrated(t); };
    // The last segment ends at 1.01, so the range also covers that short stretch past 1.
    for (int i = 0; i < segmentCount; ++i)
        WidenBySegmentRoots(range, coefficients[i], SegmentStart(i), segmentEnd[i], integral);
    return range;
}

std::pair<float, float> PiecewiseCubic::FindMinMaxDoubleIntegrated() const
{
    return SampleDoubleIntegral([this](float t) { return EvaluateDoubleIntegrated(t); });
}

// --- SolveCubic ---

int SolveCubic(double a, double b, double c, double d, float roots[3])
{
    // Without a cubic term this falls back to the quadratic and then the linear case. A constant
    // reports no roots, even when it is 0.
    if (std::fabs(a) < double(0.0001f))
    {
        const float fb = float(b), fc = float(c), fd = float(d);
        if (std::fabs(fb) < 0.00001f)
        {
            if (std::fabs(fc) > 0.00001f)
            {
                roots[0] = -fd / fc;
                return 1;
            }
            return 0;
        }
        const float disc = fc * fc - 4.0f * fb * fd;
        if (disc < 0.0f)
            return 0;
        const float s = std::sqrt(disc);
        roots[0] = (s - fc) / (2.0f * fb);
        roots[1] = (-s - fc) / (2.0f * fb);
        return 2;
    }
    // Substituting x = y - f removes the square term and leaves y^3 + 3g y + 2q = 0, whose real
    // roots depend on the sign of g^3 + q^2.
    const double e = c / a;
    const double f = (b / a) / 3.0;
    const double g = e / 3.0 - f * f;
    const double q = f * f * f - e * f / 2.0 + (d / a) / 2.0;
    const double disc = g * g * g + q * q;
    double root0;
    if (disc >= 0.0)
    {
        const double s = std::sqrt(disc) - q;
        const double k = std::cbrt(s);
        root0 = -f - g / k + k;
    }
    else
    {
        // A negative disc implies a negative g, so the square root is real. The cosine form gives
        // the largest of three real roots: for x^3 - 6x^2 + 11x - 6, g is -1/3, q is 0 and root0
        // is 3.
        const double r = std::sqrt(-g * g * g);
        const double phi = std::acos(-q / r);
        const double m = std::cbrt(r);
        root0 = (m - g / m) * std::cos(phi / 3.0) - f;
    }
    roots[0] = float(root0);
    const float x0 = float(root0), fa = float(a);
    // Divides the found root out, leaving a quadratic for the other two. In the example above, x0
    // = 3 leaves x^2 - 3x + 2, with roots 2 and 1.
    const float qa = fa, qb = fa * x0 + float(b), qc = float(b) * x0 + float(c) + fa * x0 * x0;
    if (std::fabs(qa) < 0.00001f)
    {
        if (qb > 0.00001f)
        {
            roots[1] = -qc / qb;
            return 2;
        }
        return 1;
    }
    const float qd = qb * qb - 4.0f * qa * qc;
    if (qd < 0.0f)
        return 1;
    const float s = std::sqrt(qd);
    roots[1] = (s - qb) / (2.0f * qa);
    roots[2] = (-s - qb) / (2.0f * qa);
    return 3;
}

// --- MinMaxCurve ---

MinMaxCurve::MinMaxCurve()
{
    // Flat curves at 1 and 0 make a random blend run from 0 to scalar. The caches are built here,
    // but fitsQuickCurve stays false, so Evaluate does not use them yet.
    const Keyframe maxKeys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 1.0f)};
    const Keyframe minKeys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f)};
    maxCurve.Assign(maxKeys, maxKeys + 2);
    minCurve.Assign(minKeys, minKeys + 2);
    quickMax.Build(maxCurve, 1.0f);
    quickMin.Build(minCurve, 1.0f);
}

bool MinMaxCurve::BuildQuickCurves()
{
    if (!quickMax.Build(maxCurve, scalar))
        return false;
    const bool twoCurves = minMaxState == kMMRandomCurves || minMaxState == kMMRandomConstants;
    // In the single-curve states both caches hold maxCurve, so the blend in Evaluate gives the
    // same value for any r.
    return quickMin.Build(twoCurves ? minCurve : maxCurve, scalar);
}

// The factor r weighs the max side and 1 - r the min side. For random constants with scalar 10 and
// first keys 0.2 and 0.5, r = 0.25 gives 0.75 * 2 + 0.25 * 5 = 2.75.
float MinMaxCurve::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
    case kMMRandomConstants:
        return (1.0f - r) * ConstantOf(minCurve) + r * ConstantOf(maxCurve);
    case kMMConstant:
        return scalar;
    default:
        break;
    }
    // The quick caches already contain the scalar; the path below reads the plain curves and has
    // to multiply it in.
    if (fitsQuickCurve)
        return (1.0f - r) * quickMin.Evaluate(t) + r * quickMax.Evaluate(t);
    const float v = scalar * maxCurve.EvaluateUncached(t);
    if (minMaxState == kMMRandomCurves)
        return r * v + (1.0f - r) * scalar * minCurve.EvaluateUncached(t);
    return v;
}

bool MinMaxCurve::IsPiecewiseCompatible() const
{
    if (PiecewiseCubic::SegmentCount(maxCurve) > PiecewiseCubic::kMaxSegments)
        return false;
    if (minMaxState == kMMRandomCurves || minMaxState == kMMRandomConstants)
        return PiecewiseCubic::SegmentCount(minCurve) <= PiecewiseCubic::kMaxSegments;
    return true;
}

bool MinMaxCurve::BuildPiecewiseCubics(PiecewiseCubic& max, PiecewiseCubic& min) const
{
    const bool twoCurves = minMaxState == kMMRandomCurves || minMaxState == kMMRandomConstants;
    // Both builds run before the results are combined, so min is rebuilt even when max does not
    // fit.
    const bool builtMax = max.Build(maxCurve, scalar);
    const bool builtMin = min.Build(twoCurves ? minCurve : maxCurve, scalar);
    return builtMax && builtMin;
}

std::pair<float, float> MinMaxCurve::FindMinMax() const
{
    std::pair<float, float> range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    AnimationCurveRange(maxCurve, range);
    if (minMaxState == kMMRandomCurves || minMaxState == kMMRandomConstants)
        AnimationCurveRange(minCurve, range);
    return {scalar * range.first, scalar * range.second};
}

namespace
{
std::pair<float, float> Merge(std::pair<float, float> a, std::pair<float, float> b)
{
    return {std::min(a.first, b.first), std::max(a.second, b.second)};
}
}

std::pair<float, float> MinMaxCurve::FindMinMaxIntegrated() const
{
    if (fitsQuickCurve)
    {
        // Works on copies because integration overwrites the coefficients, and Evaluate still
        // needs the members in their original form.
        QuickCurve max = quickMax, min = quickMin;
        max.Integrate();
        min.Integrate();
        return Merge(max.FindMinMaxIntegrated(), min.FindMinMaxIntegrated());
    }
    PiecewiseCubic max, min;
    BuildPiecewiseCubics(max, min);
    max.Integrate();
    min.Integrate();
    return Merge(max.FindMinMaxIntegrated(), min.FindMinMaxIntegrated());
}

std::pair<float, float> MinMaxCurve::FindMinMaxDoubleIntegrated() const
{
    if (fitsQuickCurve)
    {
        QuickCurve max = quickMax, min = quickMin;
        max.DoubleIntegrate();
        min.DoubleIntegrate();
        return Merge(max.FindMinMaxDoubleIntegrated(), min.FindMinMaxDoubleIntegrated());
    }
    PiecewiseCubic max, min;
    BuildPiecewiseCubics(max, min);
    max.DoubleIntegrate();
    min.DoubleIntegrate();
    return Merge(max.FindMinMaxDoubleIntegrated(), min.FindMinMaxDoubleIntegrated());
}

// --- MinMaxGradient ---

std::uint32_t LerpColorPacked(std::uint32_t e, std::uint32_t d, std::uint32_t f)
{
    // The mask keeps two channels with eight free bits above each, so one multiplication by f
    // handles both.
    const std::uint32_t mask = 0x00FF00FFu;
    const std::uint32_t eLow = e & mask, dLow = d & mask;
    const std::uint32_t eHigh = (e >> 8) & mask, dHigh = (d >> 8) & mask;
    const std::uint32_t low = (eLow + ((f * (dLow - eLow)) >> 8)) & mask;
    const std::uint32_t high = (eHigh + ((f * (dHigh - eHigh)) >> 8)) & mask;
    std::uint32_t result = low | (high << 8);
    // Red alone, with an arithmetic shift.
    const int er = int(e & 0xFF), dr = int(d & 0xFF);
    // Adding 255 before the shift rounds up, and subtracting that rounds the blend down. From 10
    // to 20 with f = 128, (-1280 + 255) >> 8 is -5, giving 15.
    const int red = er - ((int(f) * (er - dr) + 255) >> 8);
    return (result & ~0xFFu) | (std::uint32_t(red) & 0xFFu);
}

std::uint32_t EvaluateKeyTable(const GradientKeyTable& table, float t)
{
    if (table.count < 2)
        return 0xFFFFFFFFu;
    const float clamped = std::min(std::max(t, 0.0f), 1.0f); // NaN becomes 0
    std::uint32_t t16 = std::uint32_t(SaturatingFloatToInt(clamped * 65535.0f + 0.5f));
    // Times outside the keys take the first or last key's colour, and the unsigned subtraction
    // below cannot go under 0.
    t16 = std::min(std::max(t16, table.times[0]), table.times[table.count - 1]);
    int i = 0;
    // Stops at i = count - 2 at the latest, so key i + 1 exists.
    while (i + 2 < table.count && table.times[i + 1] < t16)
        ++i;
    // The reciprocal of a segment is stored with its right-hand key; the shift leaves a blend
    // factor in 256ths.
    const std::uint32_t f = (table.reciprocals[i + 1] * (t16 - table.times[i])) >> 16;
    return LerpColorPacked(table.colors[i], table.colors[i + 1], f);
}

ColorRGBA32 MinMaxGradient::Evaluate(float t, std::uint8_t b) const
{
    switch (minMaxState)
    {
    case 0:
        return maxColor;
    case 1:
        return maxGradient.Evaluate(t);
    case 2:
        return ColorRGBA32::FromUInt32(LerpColorPacked(minColor.GetUInt32(), maxColor.GetUInt32(), b));
    // State 3, like every value not listed, blends the two gradients at t, with b = 0 giving the
    // min gradient's colour.
    default:
        return ColorRGBA32::FromUInt32(
            LerpColorPacked(minGradient.Evaluate(t).GetUInt32(), maxGradient.Evaluate(t).GetUInt32(), b));
    }
}

void MinMaxGradient::BuildKeyTables(GradientKeyTable tables[2]) const
{
    OptimizedGradient::Build(maxGradient, tables[0]);
    // In the other states tables[1] is not written, so callers should not read it there.
    if (minMaxState == 3)
        OptimizedGradient::Build(minGradient, tables[1]);
}
