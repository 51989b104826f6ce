/*
 * Turns particles that are drawn as meshes into vertex and index data and submits it in batches.
 * DrawMeshParticles prepares up to four mesh sources, picks one per particle from its random seed,
 * and splits the particles into ranges that fit a dynamic buffer chunk. For each range it writes
 * transformed, tinted copies of the meshes and draws them. The channel mask, the vertex size and
 * the order in which the writer emits its fields must agree, or the buffer would be misread.
 */
#include "Runtime/Particles/ParticleMeshGeometry.h"

#include <cmath>
#include <cstring>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemParticles.h"

namespace
{
// The most vertices a 16-bit index can address, 0 to 65535.
constexpr int kMaxBatchVertices = 65536;
constexpr int kMaxBatchIndices = 32000;

// A missing channel becomes an iterator of stride 0, which yields the same constant at every
// index, so the writer needs no branch per channel. The iterator points at the constant, which
// must outlive it.
template <class T>
StrideIterator<T> ChannelOr(const VertexData& data, int channel, T& constant)
{
    StrideIterator<T> it = data.MakeStrideIterator<T>(channel);
    return it.IsNull() ? StrideIterator<T>(&constant, 0) : it;
}
}

// Only positions are required; the other channels have fallbacks. The triangle vector is kept by
// pointer, so it must stay alive and unchanged while the source is in use. After a false return
// the fields may be partly set and must not be used.
bool ParticleMeshSource::Prepare(const Mesh& mesh, const std::vector<std::uint16_t>& triangles)
{
    if (!mesh.HasVertexData() || mesh.GetVertexCount() == 0 || mesh.GetVertexCount() > kMaxBatchVertices || triangles.empty())
        return false;
    const VertexData& data = mesh.GetVertexData();
    position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    if (position.IsNull())
        return false;
    vertexCount = mesh.GetVertexCount();
    normal = ChannelOr(data, kShaderChannelNormal, m_ZeroNormal);
    tangent = ChannelOr(data, kShaderChannelTangent, m_ZeroTangent);
    color = ChannelOr(data, kShaderChannelColor, m_White);
    uv = ChannelOr(data, kShaderChannelTexCoord0, m_ZeroUV);
    // Indices of the mesh's own vertices only: the cache may be older than the mesh's vertices.
    for (std::uint16_t index : triangles)
        if (index >= vertexCount)
            return false;
    indices = &triangles;
    return true;
}

// The same seed gives the same mesh on every call, so a particle doesn't change shape between
// frames. A value on a border goes to the lower index: with 4 meshes, r = 0.5 gives 1. The last
// return catches an r that rounding leaves above the final border. meshCount must be at least 1.
int ChooseParticleMesh(std::uint32_t randomSeed, int meshCount)
{
    const float r = ParticleRandomFloat(randomSeed, 0xBC524E5Fu);
    const float step = 1.0f / float(meshCount);
    for (int k = 0; k < meshCount; ++k)
        if (float(k) * step <= r && r <= float(k + 1) * step)
            return k;
    return meshCount - 1;
}

// Returns the exclusive end of each batch, and nothing for no particles. The vertex limit is
// strict and counts the incoming particle, while the index limit is tested before adding, so a
// batch may pass it by one particle. Three particles of 20000 indices, with few vertices, give
// ends 2 and 3: the second brings the batch to 40000 and the third opens a new one.
std::vector<int> ParticleMeshBatches(const std::vector<int>& vertexCounts, const std::vector<int>& indexCounts)
{
    std::vector<int> ends;
    const int n = int(vertexCounts.size());
    int vertices = 0, indices = 0;
    bool open = false;
    for (int i = 0; i < n; ++i)
    {
        const bool full = open && (vertices + vertexCounts[i] > kMaxBatchVertices || indices >= kMaxBatchIndices);
        if (full)
        {
            ends.push_back(i);
            vertices = indices = 0;
        }
        vertices += vertexCounts[i];
        indices += indexCounts[i];
        open = true;
    }
    if (open)
        ends.push_back(n);
    return ends;
}

// Position 12, colour 4 and UV 8 bytes make 24; a normal adds 12 and a tangent 16 more. A tangent
// implies a normal, as it does in the writer.
int ParticleMeshVertexSize(std::uint32_t channels)
{
    if (channels & kShaderChannelsTangent)
        return 52;
    return (channels & kShaderChannelsNormal) ? 36 : 24;
}

std::uint8_t* WriteMeshParticleVertices(const ParticleMeshSource& source, const ParticleSystemParticles& ps,
                                        const ParticleRenderArrays& arrays, int i, std::uint32_t channels, std::uint8_t* out)
{
    Vector3f axis = ps.usesAxisOfRotation ? ps.axisOfRotation[i] : Vector3f(0, 1, 0);
    const float length = Magnitude(axis);
    // An axis too short to normalise falls back to the Y axis instead of dividing by nearly zero.
    axis = length <= 1e-5f ? Vector3f(0, 1, 0) : axis / length;
    const float half = ps.rotation[i] * 0.5f;
    const float s = std::sin(half);
    Matrix4x4f r;
    r.SetTR(ps.position[i], Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half)));
    Matrix4x4f m = r;
    const float size = arrays.size[i];
    // Only the 3x3 part is scaled, so size doesn't move the particle's position. The unscaled r
    // stays for normals and tangents, which would otherwise change length with size.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m.Get(row, column) *= size;
    const ColorRGBA32 tint = arrays.color[i];
    const bool normals = (channels & (kShaderChannelsNormal | kShaderChannelsTangent)) != 0;
    const bool tangents = (channels & kShaderChannelsTangent) != 0;
    for (int v = 0; v < source.vertexCount; ++v)
    {
        const Vector3f p = m.MultiplyPoint3(source.position[v]);
        std::memcpy(out, &p, 12);
        out += 12;
        if (normals)
        {
            const Vector3f n = r.MultiplyVector3(source.normal[v]);
            std::memcpy(out, &n, 12);
            out += 12;
        }
        const ColorRGBA32 c = source.color[v];
        // Adding 1 lets a shift stand in for division by 255: a mesh value of 255 leaves the tint
        // exact, 0 gives 0, and 127 with a tint of 200 gives 128 * 200 / 256 = 100.
        const ColorRGBA32 mixed(std::uint8_t(((c.r + 1) * tint.r) >> 8), std::uint8_t(((c.g + 1) * tint.g) >> 8),
                                std::uint8_t(((c.b + 1) * tint.b) >> 8), std::uint8_t(((c.a + 1) * tint.a) >> 8));
        std::memcpy(out, &mixed, 4);
        out += 4;
        const Vector2f uv = source.uv[v];
        std::memcpy(out, &uv, 8);
        out += 8;
        if (tangents)
        {
            const Vector4f t = source.tangent[v];
            const Vector3f turned = r.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            // The w component is a sign for the bitangent, not a direction, so it passes through
            // unturned.
            const Vector4f written(turned.x, turned.y, turned.z, t.w);
            std::memcpy(out, &written, 16);
            out += 16;
        }
    }
    return out;
}

void DrawMeshParticles(Mesh* const meshes[4], const std::vector<std::uint16_t> (&triangles)[4], const ParticleSystemParticles& ps,
                       const ParticleRenderArrays& arrays, const Matrix4x4f& localToWorld, const ChannelAssigns& channels)
{
    ParticleMeshSource sources[4];
    int usable = 0;
    // Stops at the first empty or unusable slot, so meshes after a gap aren't drawn.
    while (usable < 4 && meshes[usable] != nullptr && sources[usable].Prepare(*meshes[usable], triangles[usable]))
        ++usable;
    const int n = ps.GetCount();
    if (usable == 0 || n == 0)
        return;
    std::vector<int> chosen(static_cast<size_t>(n)), vertexCounts(static_cast<size_t>(n)), indexCounts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        chosen[i] = ChooseParticleMesh(ps.randomSeed[i], usable);
        vertexCounts[i] = sources[chosen[i]].vertexCount;
        // Drops an incomplete last triangle: 7 indices count as 6.
        indexCounts[i] = int(sources[chosen[i]].indices->size() / 3 * 3);
    }
    const std::uint32_t read = channels.GetSourceMap();
    std::uint32_t mask = kShaderChannelsVertex | kShaderChannelsColor | kShaderChannelsTexCoord0;
    if (read & (kShaderChannelsNormal | kShaderChannelsTangent))
        mask |= kShaderChannelsNormal;
    if (read & kShaderChannelsTangent)
        mask |= kShaderChannelsTangent;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    Matrix4x4f world;
    // Copied because the device's matrix is replaced for each draw; it is put back after the loop,
    // also when a chunk can't be had.
    std::memcpy(world.GetPtr(), device.GetWorldMatrix(), sizeof(float) * 16);
    int first = 0;
    for (int end : ParticleMeshBatches(vertexCounts, indexCounts))
    {
        int vertices = 0, indices = 0;
        for (int i = first; i < end; ++i)
        {
            vertices += vertexCounts[i];
            indices += indexCounts[i];
        }
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (!vbo->GetChunk(mask, vertices, indices, kDrawIndexedTriangles, &vertexMemory, &indexMemory))
            break;
        std::uint8_t* out = static_cast<std::uint8_t*>(vertexMemory);
        std::uint16_t* outIndices = static_cast<std::uint16_t*>(indexMemory);
        int written = 0;
        for (int i = first; i < end; ++i)
        {
            const ParticleMeshSource& source = sources[chosen[i]];
            out = WriteMeshParticleVertices(source, ps, arrays, i, mask, out);
            // Indices are shifted past the vertices already in this chunk: after a 24-vertex mesh,
            // index 5 becomes 29. The batch's vertex limit keeps the sum within 16 bits.
            for (int k = 0; k < indexCounts[i]; ++k)
                *outIndices++ = std::uint16_t((*source.indices)[k] + written);
            written += source.vertexCount;
        }
        vbo->ReleaseChunk(vertices, indices);
        device.SetWorldMatrix(localToWorld.GetPtr());
        vbo->DrawChunk(channels);
        first = end;
    }
    device.SetWorldMatrix(world.GetPtr());
}
