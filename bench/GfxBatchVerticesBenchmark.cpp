// Static batching's vertex transform: a small mesh range copied into a batch in world space, for
// the channel sets batches usually carry.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/GfxDevice/TransformBatchVertices.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/VBO.h"

namespace
{
// One interleaved stream: position, normal, colour, TexCoord0, TexCoord1, tangent (60 bytes).
struct Mesh
{
    VertexData data;

    explicit Mesh(int vertexCount)
    {
        data.Resize(vertexCount, kShaderChannelsAll, kVertexStreamsDefault, kVertexChannelsDefault);
        float* values = reinterpret_cast<float*>(data.GetDataPtr());
        for (size_t i = 0; i < data.GetDataSize() / 4; ++i)
            values[i] = float(i % 17) * 0.25f;
    }
};

void BM_TransformBatchVertices(benchmark::State& state)
{
    const int vertexCount = int(state.range(0));
    const uint32_t mask = uint32_t(state.range(1));
    Mesh mesh(vertexCount);
    std::vector<uint8_t> output(size_t(vertexCount) * 60);
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    matrix[12] = 1.0f;
    for (auto _ : state)
    {
        uint8_t* end = TransformBatchVertices(output.data(), matrix, mesh.data, 0, vertexCount, mask);
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * vertexCount);
}
}

// Position and colour (UI, particles); position, normal and TexCoord0 (lit props); everything.
BENCHMARK(BM_TransformBatchVertices)
    ->Args({300, kShaderChannelsVertex | kShaderChannelsColor})
    ->Args({300, kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsTexCoord0})
    ->Args({300, kShaderChannelsAll})
    ->Args({4096, kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsTexCoord0});

BENCHMARK_MAIN();
