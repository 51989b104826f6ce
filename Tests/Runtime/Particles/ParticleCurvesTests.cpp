// The particle random generator, MinMaxCurve and MinMaxGradient evaluation, the two-segment and
// piecewise cubic forms with their integrals, and the cubic solver, against Python and numpy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Runtime/Particles/ParticleCurves.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

namespace
{
// Turns rows of four floats into an AnimationCurve. Both slopes are written after the Keyframe
// constructor has run, so the tangents come from the row alone and the Python side can be given
// the same numbers. Nothing here sorts the rows, so list them in rising time order.
AnimationCurve MakeCurve(std::initializer_list<std::array<float, 4>> keys) // time, value, inSlope, outSlope
{
    std::vector<Keyframe> frames;
    for (const auto& k : keys)
    {
        Keyframe key(k[0], k[1]);
        key.inSlope = k[2];
        key.outSlope = k[3];
        frames.push_back(key);
    }
    AnimationCurve curve;
    curve.Assign(frames.data(), frames.data() + frames.size());
    return curve;
}

// The Hermite segments of a key list in numpy: cubic coefficients (a, b, c, d) in local time.
const char* const kHermite = R"(
def hermite(keys):
    segs = []
    for (t0, p0, _, m0), (t1, p1, m1, _) in zip(keys, keys[1:]):
        dx = t1 - t0; dy = p1 - p0
        segs.append((t0, t1, np.array([(m0 * dx + m1 * dx - 2 * dy) / dx**3, (3 * dy - 2 * m0 * dx - m1 * dx) / dx**2, m0, p0])))
    return segs
)";
}

// The state words come from the seed by repeated multiply by 1812433253 and add 1. Seed 0 gives y
// = 0 * 1812433253 + 1 = 1 and z = 1812433254 = 0x6C078966, so even a zero seed never leaves the
// all-zero state in which a xorshift generator would stay stuck.
TEST(ParticleRandomTest, SeedsAndOutputsMatchTheXorshiftReference)
{
    ParticleRandom zero(0);
    EXPECT_EQ(zero.x, 0u);
    EXPECT_EQ(zero.y, 1u);
    EXPECT_EQ(zero.z, 0x6C078966u);
    EXPECT_EQ(zero.w, 0x714ACB3Fu);
    EXPECT_EQ(ParticleRandom().w, 0x714ACB3Fu);

    // Python integers do not wrap, so each step is masked with M to imitate 32-bit arithmetic.
    // Every output prints three numbers: the raw word, the float made from its low 23 bits and the
    // byte from bits 15 to 22. Three seeds times four outputs times three numbers gives the 36
    // values checked below.
    const std::vector<double> expected = RunNumpy(R"(
M = 0xFFFFFFFF
for seed in (42, 0x96AA4DE3 + 7, 0xFFFFFFFF):
    x = seed; y = (x * 1812433253 + 1) & M; z = (y * 1812433253 + 1) & M; w = (z * 1812433253 + 1) & M
    for _ in range(4):
        t = (x ^ (x << 11)) & M
        x, y, z = y, z, w
        w = (w ^ (w >> 19) ^ t ^ (t >> 8)) & M
        f = np.float32(w & 0x7FFFFF) * np.frombuffer(np.uint32(0x34000001).tobytes(), dtype=np.float32)[0]
        print(w, repr(float(f)), (w >> 15) & 0xFF)
)");
    ASSERT_EQ(expected.size(), 36u);
    int k = 0;
    for (std::uint32_t seed : {42u, 0x96AA4DE3u + 7u, 0xFFFFFFFFu})
    {
        ParticleRandom random(seed);
        for (int i = 0; i < 4; ++i, k += 3)
        {
            // One word feeds both conversions, so the float and the byte share bits and are not
            // independent draws. A double holds any 32-bit integer exactly, so casting the
            // expected word back loses nothing.
            const std::uint32_t w = random.Get();
            EXPECT_EQ(w, std::uint32_t(expected[k])) << seed << " output " << i;
            EXPECT_EQ(ParticleRandom::ToFloat(w), float(expected[k + 1]));
            EXPECT_EQ(ParticleRandom::ToByte(w), int(expected[k + 2]));
        }
    }
    // The top of the range is inclusive. The multiplier 0x34000001 is the float just above 2^-23,
    // so (2^23 - 1) times it is 1 - 2^-46, which rounds to exactly 1.0.
    EXPECT_EQ(ParticleRandom::ToFloat(0x7FFFFFu), 1.0f);
}

// A new curve has a maximum of 1 and a minimum of 0, so the random states return the blend factor
// r itself, while the constant and single-curve states ignore r.
TEST(MinMaxCurveTest, StatesEvaluateConstantsCurvesAndBlends)
{
    MinMaxCurve curve;
    for (float r : {0.0f, 0.25f, 1.0f})
    {
        curve.minMaxState = kMMConstant;
        EXPECT_FLOAT_EQ(curve.Evaluate(0.3f, r), 1.0f);
        curve.minMaxState = kMMCurve;
        // BuildQuickCurves only reports whether the curves fit; the caller has to store the answer
        // in fitsQuickCurve. It is called again after each switch to a curve state.
        curve.fitsQuickCurve = curve.BuildQuickCurves();
        EXPECT_FLOAT_EQ(curve.Evaluate(0.3f, r), 1.0f);
        curve.minMaxState = kMMRandomCurves;
        curve.fitsQuickCurve = curve.BuildQuickCurves();
        EXPECT_FLOAT_EQ(curve.Evaluate(0.3f, r), r);
        curve.minMaxState = kMMRandomConstants;
        EXPECT_FLOAT_EQ(curve.Evaluate(0.3f, r), r);
    }
    // Random constants use key 0 only; a curve without keys counts as 0.
    curve.maxCurve = MakeCurve({{0, 20, 0, 0}, {1, 99, 0, 0}});
    // The loop leaves the state at kMMRandomConstants. The 99 and -99 in the later keys would show
    // up in the results if the time 0.7 were used.
    curve.minCurve = MakeCurve({{0, 5, 0, 0}, {0.5f, -99, 0, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.7f, 1.0f), 20.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.7f, 0.0f), 5.0f);
    curve.minCurve = AnimationCurve();
    EXPECT_FLOAT_EQ(curve.Evaluate(0.7f, 0.0f), 0.0f);

    // Four keys, or a first key after 0, do not fit the two-segment form.
    MinMaxCurve four;
    // The state and minCurve stay the same for both checks, so each refusal comes from maxCurve:
    // first too many keys, then only two keys but a start at 0.001.
    four.minMaxState = kMMCurve;
    four.maxCurve = MakeCurve({{0, 0, 0, 0}, {0.3f, 1, 0, 0}, {0.6f, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FALSE(four.BuildQuickCurves());
    four.maxCurve = MakeCurve({{0.001f, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FALSE(four.BuildQuickCurves());
}

TEST(QuickCurveTest, SegmentsAndIntegralsMatchNumpy)
{
    // The slopes differ on the two sides of a key, so mixing up inSlope and outSlope changes the
    // result. The first segment uses out slope 2 and in slope -1, the second out slope -1 and in
    // slope 4.
    const AnimationCurve curve = MakeCurve({{0, 1, 0, 2}, {0.5f, 3, -1, -1}, {1, 0.5f, 4, 0}});
    QuickCurve quick;
    ASSERT_TRUE(quick.Build(curve, 2.0f));
    EXPECT_FLOAT_EQ(quick.split, 0.5f);
    // Integrating rewrites the coefficients in place, so each form needs its own copy, and each
    // copy must be read with the evaluator that matches it.
    QuickCurve once = quick, twice = quick;
    once.Integrate();
    twice.DoubleIntegrate();

    std::ostringstream script;
    // Every reference value includes the factor 2 passed to Build; at t = 0.5 the key value 3
    // becomes 6. Past the split, the double integral adds the first integral at 0.5 times u,
    // because the area gathered so far keeps accumulating. The sample at 1.2 lies beyond the last
    // key and expects the second cubic to run on, not a clamp.
    script << kHermite << R"(
segs = hermite([(0, 1, 0, 2), (0.5, 3, -1, -1), (1, 0.5, 4, 0)])
ts = [0.0, 0.1, 0.5, 0.7, 1.0, 1.2]
def value(t):
    t0, t1, c = segs[0] if t <= 0.5 else segs[1]
    return 2 * np.polyval(c, t - t0)
def integral(t, order):
    i0 = np.polyint(2 * segs[0][2]); i1 = np.polyint(2 * segs[1][2])
    if t <= 0.5:
        return np.polyval(i0, t)
    return np.polyval(i0, 0.5) + np.polyval(i1, t - 0.5)
# the double integral: integrate the value twice over [0, t] numerically exact by polyint per piece
def double(t):
    s0 = segs[0]; s1 = segs[1]
    p0 = np.polyint(np.polyint(2 * s0[2]))
    i0 = np.polyint(2 * s0[2])
    if t <= 0.5:
        return np.polyval(p0, t)
    u = t - 0.5
    p1 = np.polyint(np.polyint(2 * s1[2]))
    return np.polyval(p0, 0.5) + np.polyval(i0, 0.5) * u + np.polyval(p1, u)
for t in ts:
    print(value(t), integral(t, 1), double(t))
)";
    const std::vector<double> expected = RunNumpy(script.str());
    ASSERT_EQ(expected.size(), 18u);
    // These times must match the script's ts in value and order, since results are paired by
    // index, three per time.
    const float ts[] = {0.0f, 0.1f, 0.5f, 0.7f, 1.0f, 1.2f};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(quick.Evaluate(ts[i]), expected[i * 3], 1e-4) << ts[i];
        EXPECT_NEAR(once.EvaluateIntegrated(ts[i]), expected[i * 3 + 1], 1e-4) << ts[i];
        EXPECT_NEAR(twice.EvaluateDoubleIntegrated(ts[i]), expected[i * 3 + 2], 1e-4) << ts[i];
    }
}

TEST(PiecewiseCubicTest, IntegralsMatchNumpyAndLongCurvesAreRefused)
{
    // Keys at 0.2 and 0.8: a constant piece, the cubic, a constant piece.
    const AnimationCurve curve = MakeCurve({{0.2f, 2, 0, 1}, {0.5f, -1, 0, 0}, {0.8f, 1, 3, 0}});
    PiecewiseCubic form;
    ASSERT_TRUE(form.Build(curve, 1.5f));
    // Three keys give two cubics, and the gaps before 0.2 and after 0.8 add one constant piece
    // each.
    EXPECT_EQ(form.segmentCount, 4);
    PiecewiseCubic once = form, twice = form;
    once.Integrate();
    twice.DoubleIntegrate();
    std::ostringstream script;
    // The loop adds i1 * u to i2 before it updates i1, because that term needs the first integral
    // at the start of the piece. For t = 0.1 the value is 1.5 * 2 = 3, so the results are 0.3 and
    // 3 * 0.1^2 / 2 = 0.015.
    script << kHermite << R"(
pieces = [(0.0, 0.2, np.array([0, 0, 0, 2.0]))] + hermite([(0.2, 2, 0, 1), (0.5, -1, 0, 0), (0.8, 1, 3, 0)]) + [(0.8, 1.0, np.array([0, 0, 0, 1.0]))]
def integrals(t):
    i1 = 0.0; i2 = 0.0
    for t0, t1, c in pieces:
        if t <= t0:
            break
        u = min(t, t1) - t0
        p1 = np.polyint(1.5 * c); p2 = np.polyint(p1)
        i2 += i1 * u + np.polyval(p2, u)
        i1 += np.polyval(p1, u)
    return i1, i2
for t in (0.1, 0.2, 0.35, 0.6, 0.9, 1.0):
    a, b = integrals(t)
    print(a, b)
)";
    const std::vector<double> expected = RunNumpy(script.str());
    ASSERT_EQ(expected.size(), 12u);
    const float ts[] = {0.1f, 0.2f, 0.35f, 0.6f, 0.9f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(once.EvaluateIntegrated(ts[i]), expected[i * 2], 1e-4) << ts[i];
        EXPECT_NEAR(twice.EvaluateDoubleIntegrated(ts[i]), expected[i * 2 + 1], 1e-4) << ts[i];
    }

    // Nine keys from 0 to 1 need eight segments; from 0.1, nine: refused instead of written past.
    std::vector<Keyframe> keys;
    for (int i = 0; i < 9; ++i)
        keys.push_back(Keyframe(i / 8.0f, float(i)));
    AnimationCurve nine;
    nine.Assign(keys.data(), keys.data() + keys.size());
    EXPECT_EQ(PiecewiseCubic::SegmentCount(nine), 8);
    EXPECT_TRUE(form.Build(nine, 1.0f));
    // Moving the first key to 0.1 while the last stays at about 1 adds a leading constant piece to
    // the eight cubics, which makes nine.
    for (int i = 0; i < 9; ++i)
        keys[i].time = 0.1f + i * 0.9f / 8.0f;
    nine.Assign(keys.data(), keys.data() + keys.size());
    EXPECT_EQ(PiecewiseCubic::SegmentCount(nine), 9);
    EXPECT_FALSE(form.Build(nine, 1.0f));
    // The same curve must also be turned down through MinMaxCurve, not just by PiecewiseCubic
    // itself.
    MinMaxCurve refused;
    refused.minMaxState = kMMCurve;
    refused.maxCurve = nine;
    EXPECT_FALSE(refused.IsPiecewiseCompatible());
}

// The ranges are taken over time 0 to 1. A constant 2 integrates to 2t, so its range is 0 to 2.
// For -1 the integral is -t, with 0 now the maximum, and the double integral -t^2 / 2 reaches
// -0.5.
TEST(MinMaxCurveTest, RangesOfValuesAndIntegrals)
{
    MinMaxCurve curve;
    curve.SetScalar(5.0f);
    EXPECT_EQ(curve.FindMinMax(), std::make_pair(5.0f, 5.0f));
    curve.SetScalar(2.0f);
    curve.fitsQuickCurve = curve.BuildQuickCurves();
    EXPECT_EQ(curve.FindMinMaxIntegrated(), std::make_pair(0.0f, 2.0f));
    curve.SetScalar(-1.0f);
    EXPECT_EQ(curve.FindMinMaxIntegrated(), std::make_pair(-1.0f, 0.0f));
    const std::pair<float, float> doubled = curve.FindMinMaxDoubleIntegrated();
    EXPECT_FLOAT_EQ(doubled.second, 0.0f);
    EXPECT_NEAR(doubled.first, -0.5f, 1e-5f);
}

TEST(SolveCubicTest, RealRootsMatchNumpy)
{
    // The rows cover three real roots, one real root beside a complex pair, and a leading zero
    // that lowers the degree: {0, 1, -3, 2} is a quadratic with roots 1 and 2, {0, 0, 2, -1} is
    // linear with root 0.5.
    const double cases[][4] = {{1, -6, 11, -6}, {2, 0, -8, 1}, {1, 0, 0, -8}, {0, 1, -3, 2}, {0, 0, 2, -1}, {1, 0, 1, 0}};
    std::ostringstream script;
    for (const auto& c : cases)
        script << "r = np.roots([" << c[0] << "," << c[1] << "," << c[2] << "," << c[3] << "])\n"
               << "r = sorted(x.real for x in r if abs(x.imag) < 1e-9)\nprint(len(r), *r)\n";
    const std::vector<double> expected = RunNumpy(script.str());
    // Each record is a count followed by that many roots, so records differ in length and a
    // running position is needed instead of a fixed stride.
    size_t at = 0;
    for (const auto& c : cases)
    {
        ASSERT_LT(at, expected.size());
        const int count = int(expected[at++]);
        float roots[3];
        const int n = SolveCubic(c[0], c[1], c[2], c[3], roots);
        std::vector<float> got(roots, roots + n);
        // Sorting makes the comparison independent of the order in which SolveCubic writes its
        // roots, and it brings near-equal roots together, which std::unique needs to merge them.
        std::sort(got.begin(), got.end());
        // Repeated numpy roots may come as one; compare the distinct values.
        got.erase(std::unique(got.begin(), got.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }), got.end());
        // This has to be a fatal check, because the loop below indexes got up to count.
        ASSERT_EQ(int(got.size()), count) << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(got[i], expected[at + i], 1e-3);
        at += count;
    }
}

TEST(MinMaxGradientTest, LerpsAndKeyTables)
{
    MinMaxGradient gradient;
    gradient.minColor = ColorRGBA32(10, 20, 30, 40);
    gradient.maxColor = ColorRGBA32(250, 0, 130, 255);
    // State 2 blends the two colours by the second argument: 0 gives minColor exactly.
    gradient.minMaxState = 2;
    EXPECT_EQ(gradient.Evaluate(0.5f, 0), gradient.minColor);
    // e + floor(f (d - e) / 256) per channel; red by its own formula (the same here).
    const ColorRGBA32 half = gradient.Evaluate(0.5f, 128);
    // Red is 10 + 30720 / 256 = 130. The three channels checked all rise from minColor to
    // maxColor, so C++ division, which truncates toward zero, agrees with the floor in the
    // formula.
    EXPECT_EQ(int(half.r), 10 + (128 * 240) / 256);
    EXPECT_EQ(int(half.b), 30 + (128 * 100) / 256);
    EXPECT_EQ(int(half.a), 40 + (128 * 215) / 256);
    // f = 255 stays just short of d.
    EXPECT_LT(int(gradient.Evaluate(0.5f, 255).r), 250);

    // White to transparent: the key table halves alpha at t = 0.5.
    GradientNEW fade;
    // Both colour keys are white and only alpha falls, so red must stay 255 while alpha lands near
    // 127.5, hence the tolerance of 1.
    const GradientColorKey colors[2] = {{ColorRGBAf(1, 1, 1, 1), 0}, {ColorRGBAf(1, 1, 1, 1), 1}};
    const GradientAlphaKey alphas[2] = {{1, 0}, {0, 1}};
    fade.SetKeys(colors, 2, alphas, 2);
    GradientKeyTable table;
    OptimizedGradient::Build(fade, table);
    const ColorRGBA32 mid = ColorRGBA32::FromUInt32(EvaluateKeyTable(table, 0.5f));
    EXPECT_NEAR(int(mid.a), 128, 1);
    EXPECT_EQ(int(mid.r), 255);
    // A NaN time evaluates at 0, not at an undefined index.
    EXPECT_EQ(ColorRGBA32::FromUInt32(EvaluateKeyTable(table, std::nanf(""))).a, 255);
    // A value-initialized table evaluates to opaque white.
    GradientKeyTable empty{};
    EXPECT_EQ(EvaluateKeyTable(empty, 0.5f), 0xFFFFFFFFu);
    // Converting a NaN or an out-of-range float to int is undefined in C++, so these helpers must
    // give fixed results: 0 for NaN and the limit for values too large. For a channel, 0.5 * 255 =
    // 127.5 becomes 128, and 2.0 is clamped to 255.
    EXPECT_EQ(SaturatingFloatToInt(std::nanf("")), 0);
    EXPECT_EQ(SaturatingFloatToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(ParticleColorChannelToByte(std::nanf("")), 0);
    EXPECT_EQ(ParticleColorChannelToByte(0.5f), 128);
    EXPECT_EQ(ParticleColorChannelToByte(2.0f), 255);
}
