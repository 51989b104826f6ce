// Colour gradients as particle colour curves use them: GradientNEW::Evaluate in fixed point
// against a plain float evaluation of the same keys, per evaluated particle.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Math/Gradient.h"
#include "bench/RatioReporter.h"

namespace
{
// Both benchmarks turn the same 10,000 ages into byte colours from the same key tables, so only
// the evaluation differs. FixedPoint hands the keys to GradientNEW, while FloatEvaluation copies
// them into FloatKey arrays and calls Blend once per channel. Key setup and age generation stay
// outside the timed loops.
constexpr int kParticles = 10000;

// One struct serves both colour and alpha keys; channels a key does not carry hold a filler value,
// and Blend reads just the channel it is pointed at.
struct FloatKey
{
    float time;
    float r, g, b, a;
};

// Five keys across the lifetime, alpha fading at both ends.
const GradientColorKey kColorKeys[] = {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(1, 1, 0, 1), 0.25f},
                                       {ColorRGBAf(0, 1, 0, 1), 0.5f}, {ColorRGBAf(0, 1, 1, 1), 0.75f},
                                       {ColorRGBAf(0, 0, 1, 1), 1.0f}};
const GradientAlphaKey kAlphaKeys[] = {{0.0f, 0.0f}, {1.0f, 0.1f}, {1.0f, 0.9f}, {0.0f, 1.0f}};

std::vector<float> Ages()
{
    std::vector<float> ages(kParticles);
    // 7919 shares no factor with 10,000, so each age from 0 to 0.9999 occurs exactly once, in
    // scattered order: 0, 0.7919, 0.5838 and so on. The largest product, about 79 million, fits an
    // int.
    for (int i = 0; i < kParticles; ++i)
        ages[i] = float((i * 7919) % kParticles) / float(kParticles);
    return ages;
}

void FixedPoint(benchmark::State& state)
{
    GradientNEW gradient;
    gradient.SetKeys(kColorKeys, 5, kAlphaKeys, 4);
    const std::vector<float> ages = Ages();
    std::vector<ColorRGBA32> out(kParticles);
    for (auto _ : state)
    {
        for (int i = 0; i < kParticles; ++i)
            out[i] = gradient.Evaluate(ages[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// The same keys kept as floats: find the interval, blend linearly, convert to bytes.
float Blend(const FloatKey* keys, int count, float t, float FloatKey::*channel)
{
    if (t <= keys[0].time)
        return keys[0].*channel;
    for (int i = 1; i < count; ++i)
    {
        // Keys must be in ascending time, as the first one at or after t closes the interval. For
        // alpha at t = 0.05 that is key 1: span 0.1, f = 0.5, result 0.5.
        if (t <= keys[i].time)
        {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 0.0f;
            return keys[i - 1].*channel + (keys[i].*channel - keys[i - 1].*channel) * f;
        }
    }
    return keys[count - 1].*channel;
}

void FloatEvaluation(benchmark::State& state)
{
    FloatKey colors[5], alphas[4];
    for (int i = 0; i < 5; ++i)
        colors[i] = {kColorKeys[i].time, kColorKeys[i].color.r, kColorKeys[i].color.g, kColorKeys[i].color.b, 1.0f};
    for (int i = 0; i < 4; ++i)
        alphas[i] = {kAlphaKeys[i].time, 0, 0, 0, kAlphaKeys[i].alpha};
    const std::vector<float> ages = Ages();
    std::vector<ColorRGBA32> out(kParticles);
    for (auto _ : state)
    {
        for (int i = 0; i < kParticles; ++i)
        {
            const float t = ages[i];
            // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1.0 becomes
            // 255.5, cut to 255.
            out[i] = ColorRGBA32(std::uint8_t(Blend(colors, 5, t, &FloatKey::r) * 255.0f + 0.5f),
                                 std::uint8_t(Blend(colors, 5, t, &FloatKey::g) * 255.0f + 0.5f),
                                 std::uint8_t(Blend(colors, 5, t, &FloatKey::b) * 255.0f + 0.5f),
                                 std::uint8_t(Blend(alphas, 4, t, &FloatKey::a) * 255.0f + 0.5f));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
}

int main(int argc, char** argv)
{
    // This name must stay equal to the one given to RatioReporter below, which picks its baseline
    // by it.
    benchmark::RegisterBenchmark("float evaluation", FloatEvaluation)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("GradientNEW::Evaluate", FixedPoint)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("10,000 particles, 5 colour and 4 alpha keys", "us", "float evaluation", 1.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
