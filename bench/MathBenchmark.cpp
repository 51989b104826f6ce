// Throughput of the hot vector routines: transforming points and four-bone skinning.
// Reported as time per element (point or vertex).
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Skinning.h"

namespace
{
// Times one transform of 100,000 points and one skinning of 10,000 vertices per iteration. Each
// benchmark builds its inputs before the state loop, so only the call is measured, and passes its
// element count to SetTimePerElement after the loop, when the iteration count is final. The
// counter there is a rate scaled by iterations and then inverted, giving seconds per element:
// 100,000 points in 200 us reads as 2 ns.
void SetTimePerElement(benchmark::State& state, size_t elements)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * elements));
    state.counters["per_element"] = benchmark::Counter(static_cast<double>(elements),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_TransformPoints3x4(benchmark::State& state)
{
    const size_t count = 100000;
    std::vector<Vector3f> source(count), destination(count);
    for (size_t i = 0; i < count; ++i)
        source[i] = Vector3f(i * 0.001f, 1.0f - i * 0.002f, i * 0.0005f);
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.3f, 0.2f, 0.1f)), Vector3f(1.5f, 1.5f, 1.5f));
    for (auto _ : state)
    {
        TransformPoints3x4(m, source.data(), destination.data(), static_cast<int>(count));
        // Nothing reads the destination, so these two calls make the compiler treat its contents
        // as used and keep the stores.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetTimePerElement(state, count);
}
BENCHMARK(BM_TransformPoints3x4);

void BM_SkinVertices4BonesPNT(benchmark::State& state)
{
    const size_t count = 10000;
    const int boneCount = 32;
    std::vector<Matrix4x4f> bones(boneCount);
    for (int i = 0; i < boneCount; ++i)
        bones[i].SetTRS(Vector3f(i * 0.1f, 0, 0), EulerToQuaternion(Vector3f(0, i * 0.05f, 0)), Vector3f(1, 1, 1));
    // Three floats of position, three of normal and four of tangent, tightly packed.
    const size_t floatsPerVertex = 10;
    std::vector<float> source(count * floatsPerVertex), destination(count * floatsPerVertex);
    std::vector<BoneInfluence> influences(count);
    for (size_t i = 0; i < count; ++i)
    {
        float* v = &source[i * floatsPerVertex];
        const float f = static_cast<float>(i);
        const float vertex[10] = {f * 0.01f, 1.0f, -f * 0.01f, 0, 1, 0, 1, 0, 0, 1};
        for (size_t k = 0; k < floatsPerVertex; ++k)
            v[k] = vertex[k];
        for (int b = 0; b < 4; ++b)
        {
            // Steps of 7 give four different bones, since 3 * 7 is below 32: vertex 30 uses 30, 5,
            // 12 and 19. The weights add up to 1.
            influences[i].boneIndex[b] = static_cast<int>((i + b * 7) % boneCount);
            influences[i].weight[b] = 0.25f;
        }
    }
    for (auto _ : state)
    {
        SkinVertices4BonesPNT(bones.data(), source.data(), source.data() + source.size(), influences.data(),
                              destination.data());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetTimePerElement(state, count);
}
BENCHMARK(BM_SkinVertices4BonesPNT);
}

BENCHMARK_MAIN();
