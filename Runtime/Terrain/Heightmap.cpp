/*
 * Keeps a square grid of raw height samples and the data derived from it: patch errors and bounds,
 * the kit height field, and the shapes of the registered colliders. m_Heights is stored column by
 * column, sample (x, z) at x * m_Height + z, while callers pass and receive blocks with x fastest.
 * A change first writes the samples, scale or material, then brings the derived data up to date,
 * and tells the owner's users last where it tells them at all. Queries read the samples through
 * GetRawHeight, whose clamping lets them step past an edge. Loaded fields pass ValidateLoaded
 * before the kit or a collider sees them.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "Platform/PhysicsKit/KitHeightField.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Terrain/TerrainIndexBuilder.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr int kPatchSize = 16;
constexpr int kMaxLevels = 8;  // 16 × 2^8 + 1 = 4097
// The reciprocal of kMaxHeight, so a raw sample of 16383 reads as 0.5.
constexpr float kInverseMaxHeight = 0.00003051944f;
// A ray crosses the height field cell by cell, its steps its length over the cell size: cells
// thinner than a millimetre (or none) made a script's ray of 1000 units across a damaged terrain
// a walk of 10^17 steps.
constexpr float kMinimumCellSize = 1e-3f;

// x and z are the sides of one cell, but y is the height of the whole terrain, so 0 is allowed
// there and gives a flat one.
bool IsUsableScale(const Vector3f& scale)
{
    return IsFinite(scale) && scale.x >= kMinimumCellSize && scale.z >= kMinimumCellSize && scale.y >= 0.0f;
}

// log2 of the smallest power of two not below requested / 17, capped.
int LevelsFor(int requested)
{
    // The integer division maps each valid size above 33 back to itself: 513 / 17 is 30, the next
    // power of two is 32, so level 5, and 16 × 32 + 1 is 513 again. A request of 1000 gives 58,
    // level 6 and 1025 samples. Negative requests count as 0.
    const int quotient = std::max(requested, 0) / 17;
    int level = 0;
    while (level < kMaxLevels && (1 << level) < quotient)
        ++level;
    return level;
}

// A query coordinate (0..1) in samples, kept on the map: converting NaN or a value past the int
// range is undefined, and samples outside the map read as its edge in any case.
float SamplePosition(float t, int samples)
{
    const float last = float(samples - 1);
    // Written as a negated comparison so that NaN lands here too; a map of one sample or none also
    // reads position 0.
    if (!(t > 0.0f) || last <= 0.0f)
        return 0.0f;
    return std::min(t * last, last);
}

// A neighbour's map when it has samples to read.
const Heightmap* SampledMap(TerrainData* data)
{
    // Two samples a side are the least that work: GetHeightAcrossBorders skips the shared edge
    // sample and reads the one behind it.
    if (data == nullptr)
        return nullptr;
    const Heightmap& map = data->GetHeightmap();
    return map.GetWidth() >= 2 && map.GetHeight() >= 2 ? &map : nullptr;
}
}

Heightmap::~Heightmap()
{
    // Shapes go before the height field they stand on. The loop walks a copy, so a collider may
    // leave m_Colliders while it releases its shape.
    for (TerrainCollider* collider : std::vector<TerrainCollider*>(m_Colliders))
        collider->ReleaseShape();
    m_Colliders.clear();
    if (m_KitHeightField != nullptr)
        if (kit::KitSDK* sdk = kit::KitSDK::get())
            sdk->releaseHeightField(*m_KitHeightField);
}

int Heightmap::GetAdjustedSize(int requested)
{
    const int level = LevelsFor(requested);
    // Levels 0 and 1 both give 33, matching the minimum of one level that ResetToResolution sets.
    return level <= 1 ? 33 : kPatchSize * (1 << level) + 1;
}

// Starts over with a flat map at height 0. m_Levels must be set before GetPatchCount is called,
// since the patch arrays are sized from it. Zero errors and bounds are already right for a flat
// map, so SetResolution needs no recompute.
void Heightmap::ResetToResolution(int requested)
{
    m_Levels = std::max(1, LevelsFor(requested));
    m_Width = m_Height = kPatchSize * (1 << m_Levels) + 1;
    m_Heights.assign(size_t(m_Width) * m_Height, 0);
    m_PrecomputedError.assign(GetPatchCount(), 0.0f);
    m_MinMaxPatchHeights.assign(2 * size_t(GetPatchCount()), 0.0f);
}

// All heights are lost. m_Scale is kept per cell, so the terrain's extent changes with the
// resolution: cells 2 wide span 64 at 33 samples and 128 at 65. Callers that want the old extent
// call SetSize afterwards.
void Heightmap::SetResolution(int requested)
{
    ResetToResolution(requested);
    UpdateHeightField();
    NotifyColliders();
    NotifyUsers(1);
}

// Turns a whole extent into a cell size: 64 across 33 samples is 64 / 32 = 2 per cell. The map
// needs a resolution first; with m_Width still 0 the divisor is -1 and a positive size is refused.
void Heightmap::SetSize(const Vector3f& size)
{
    // The scripts' path to the scale, held to what a loaded map must have.
    const Vector3f scale(size.x / float(m_Width - 1), size.y, size.z / float(m_Height - 1));
    if (!IsUsableScale(scale))
    {
        const Vector3f kept = GetSize();
        ErrorString(FormatString("The terrain size (%g, %g, %g) is refused: its height map cells would be (%g, %g, %g), "
                                 "thinner than a millimetre, negative or not a number; the size stays (%g, %g, %g).",
                                 size.x, size.y, size.z, scale.x, scale.y, scale.z, kept.x, kept.y, kept.z));
        return;
    }
    m_Scale = scale;
    // Patch errors are world heights and follow m_Scale.y, so they are computed again although no
    // sample changed.
    RecomputeErrorsAndBounds(0, 0, m_Width, m_Height, false);
    UpdateHeightField();
    NotifyColliders();
    NotifyUsers(1);
}

Vector3f Heightmap::GetSize() const
{
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

void Heightmap::SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material)
{
    // The material's index is packed into each kit sample, so a new material means reloading the
    // whole kit field and then remaking the shapes.
    m_DefaultPhysicMaterial = material;
    UpdateHeightField();
    NotifyColliders();
}

float Heightmap::GetHeight(int x, int z) const
{
    // With a terrain height of 600, raw 16383 gives 300.
    return m_Scale.y / kMaxHeight * float(GetRawHeight(x, z));
}

bool Heightmap::GetHeights(int xBase, int zBase, int width, int height, float* out) const
{
    // Compared as xBase > m_Width - width because xBase + width could overflow. An empty block
    // passes and writes nothing.
    if (xBase < 0 || zBase < 0 || width < 0 || height < 0 || xBase > m_Width - width || zBase > m_Height - height)
    {
        ErrorString("Trying to access out-of-bounds terrain height information.");
        return false;
    }
    // The block's rows run along x while the map's run along z, so the copy goes element by
    // element: in a block 4 wide, the sample one step up in z lands 4 floats further on.
    for (int z = zBase; z < zBase + height; ++z)
        for (int x = xBase; x < xBase + width; ++x)
            out[size_t(z - zBase) * width + (x - xBase)] = float(m_Heights[size_t(x) * m_Height + z]) * kInverseMaxHeight;
    return true;
}

// The whole block is checked before the first write, so a refused call leaves the map as it was.
bool Heightmap::SetHeights(int xBase, int zBase, int width, int height, const float* values, size_t valueCount, bool delay)
{
    if (xBase < 0 || zBase < 0 || width < 0 || height < 0 || xBase > m_Width - width || zBase > m_Height - height ||
        valueCount < size_t(width) * size_t(height))
    {
        ErrorString("Trying to access out-of-bounds terrain height information.");
        return false;
    }
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
        {
            const float value = values[i + size_t(width) * j];
            // NaN stores 0.
            const float scaled = std::floor(value * kMaxHeight + 0.5f);
            // The limits are applied while the value is still a float, since converting one
            // outside the int range is undefined. 0.5 becomes floor(16383.5) = 16383, and anything
            // from 1 up becomes 32766.
            const int h = scaled >= kMaxHeight ? 32766 : scaled > 0.0f ? int(scaled) : 0;
            m_Heights[size_t(xBase + i) * m_Height + (zBase + j)] = SInt16(h);
        }
    // Before CreateHeightField has run there is nothing to patch, and the colliders are not told
    // either; the field is later built from the full map.
    if (m_KitHeightField != nullptr)
    {
        // Built from m_Heights, so the new samples must already be stored. The stride passed below
        // is the bytes of one x row, 4 for each packed sample.
        const std::vector<uint32_t> samples = BuildKitSamples(xBase, zBase, width, height);
        m_KitHeightField->updateBlock(uint32_t(xBase), uint32_t(zBase), uint32_t(width), uint32_t(height), samples.data(),
                                      4u * uint32_t(height));
        NotifyColliders();
    }
    // With delay, the touched patches get an infinite error in place of the costly computation,
    // and RecomputeInvalidPatches has to finish them later.
    RecomputeErrorsAndBounds(xBase, zBase, width, height, delay);
    NotifyUsers(delay ? 4 : 1);
    return true;
}

// Each cell is two triangles split along the diagonal from (i, j) to (i + 1, j + 1), and dx
// against dz picks one. With h00 = 0, h10 = 10, h11 = 20, dx = 0.75 and dz = 0.25 the result is
// 7.5 + 2.5 = 10. At the far edge the fractions are 0 and the clamped i + 1 adds nothing.
float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    const float fx = SamplePosition(u, m_Width), fz = SamplePosition(v, m_Height);
    const int i = int(fx), j = int(fz);
    const float dx = fx - float(i), dz = fz - float(j);
    const float h00 = GetHeight(i, j), h11 = GetHeight(i + 1, j + 1);
    if (dx > dz)
    {
        const float h10 = GetHeight(i + 1, j);
        return h00 + dx * (h10 - h00) + dz * (h11 - h10);
    }
    const float h01 = GetHeight(i, j + 1);
    return h00 + dz * (h01 - h00) + dx * (h11 - h01);
}

Vector3f Heightmap::GetSampleNormal(int x, int z) const
{
    return GetSampleNormal(x, z, TerrainNeighbors());
}

// Adjoining terrains repeat their common edge samples, so one step beyond an edge skips the
// neighbour's own edge: x = -1 reads column 31 of a left map 33 wide, and x = 33 reads column 1 of
// the right one. At a corner the x neighbour wins and clamps z. Without a usable neighbour the own
// edge sample is repeated.
float Heightmap::GetHeightAcrossBorders(int x, int z, const TerrainNeighbors& neighbors) const
{
    const Heightmap* other = nullptr;
    if (x < 0 && (other = SampledMap(neighbors.left)) != nullptr)
        return other->GetHeight(x + other->m_Width - 1, z);
    if (x >= m_Width && (other = SampledMap(neighbors.right)) != nullptr)
        return other->GetHeight(x + 1 - m_Width, z);
    if (z < 0 && (other = SampledMap(neighbors.bottom)) != nullptr)
        return other->GetHeight(x, z + other->m_Height - 1);
    if (z >= m_Height && (other = SampledMap(neighbors.top)) != nullptr)
        return other->GetHeight(x, z + 1 - m_Height);
    return GetHeight(x, z);
}

// Weights the columns (and rows) either side of the sample 1, 2, 1 and divides their difference by
// the cell size. The upward part is fixed at 5: a plane rising 1 per unit in x gives gx = 8 and a
// normal along (-8, 5, 0), while flat ground gives (0, 1, 0).
Vector3f Heightmap::GetSampleNormal(int x, int z, const TerrainNeighbors& neighbors) const
{
    const auto H = [&](int sx, int sz) { return GetHeightAcrossBorders(sx, sz, neighbors); };
    const float gx = (H(x + 1, z - 1) + 2.0f * H(x + 1, z) + H(x + 1, z + 1) - H(x - 1, z - 1) - 2.0f * H(x - 1, z) - H(x - 1, z + 1)) /
                     m_Scale.x;
    const float gz = (H(x - 1, z + 1) + 2.0f * H(x, z + 1) + H(x + 1, z + 1) - H(x - 1, z - 1) - 2.0f * H(x, z - 1) - H(x + 1, z - 1)) /
                     m_Scale.z;
    return Normalize(Vector3f(-gx, 5.0f, -gz));
}

// Blends the four corner normals of the cell and normalizes again, because a mix of unit vectors
// is shorter than one. Neighbours are not read, so beyond an edge the own samples repeat.
Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    const float fx = SamplePosition(u, m_Width), fz = SamplePosition(v, m_Height);
    const int i = int(fx), j = int(fz);
    const float dx = fx - float(i), dz = fz - float(j);
    const Vector3f bottom = GetSampleNormal(i, j) * (1.0f - dx) + GetSampleNormal(i + 1, j) * dx;
    const Vector3f top = GetSampleNormal(i, j + 1) * (1.0f - dx) + GetSampleNormal(i + 1, j + 1) * dx;
    return Normalize(bottom * (1.0f - dz) + top * dz);
}

float Heightmap::GetSteepness(float u, float v) const
{
    // Rounding can leave y slightly above 1, for which acos returns NaN.
    const float y = std::clamp(GetInterpolatedNormal(u, v).y, -1.0f, 1.0f);
    // The factors amount to 180 / pi: y = 0.5 gives 60 degrees.
    return std::acos(y) * 0.5f / 3.1415927f * 360.0f;
}

// Each level has a quarter of the patches of the one below it, down to a single patch: two levels
// give 16 + 4 + 1 = 21.
int Heightmap::GetPatchCount() const
{
    int count = 0;
    for (int level = 0; level <= m_Levels; ++level)
        count += 1 << (2 * (m_Levels - level));
    return count;
}

// Adds up the patches of the finer levels, then counts rows within this one: with m_Levels = 2,
// patch (1, 0) at level 1 is 16 + 1 = 17. Nothing is checked here; IsPatch tells whether the
// arguments are in range.
int Heightmap::GetPatchIndex(int px, int pz, int level) const
{
    int index = 0;
    for (int l = 0; l < level; ++l)
        index += 1 << (2 * (m_Levels - l));
    return index + px + pz * (1 << (m_Levels - level));
}

// Bounds are relative to the terrain's corner. With cells 2 wide, px = 1 at level 1 runs from 64
// to 128 in x, giving centre 96 and half extent 32. The stored heights are fractions, so they are
// scaled here.
void Heightmap::GetPatchBounds(int px, int pz, int level, Vector3f& center, Vector3f& extents) const
{
    const int index = GetPatchIndex(px, pz, level);
    const float span = float(kPatchSize << level);
    const Vector3f min(float(px) * span * m_Scale.x, m_MinMaxPatchHeights[2 * index] * m_Scale.y, float(pz) * span * m_Scale.z);
    const Vector3f max(float(px + 1) * span * m_Scale.x, m_MinMaxPatchHeights[2 * index + 1] * m_Scale.y, float(pz + 1) * span * m_Scale.z);
    center = (min + max) * 0.5f;
    extents = (max - min) * 0.5f;
}

bool Heightmap::IsPatch(int px, int pz, int level) const
{
    // An empty map has m_Levels 0, which would otherwise let patch (0, 0) at level 0 through.
    if (m_Heights.empty() || level < 0 || level > m_Levels)
        return false;
    const int count = 1 << (m_Levels - level);
    return px >= 0 && pz >= 0 && px < count && pz < count;
}

void Heightmap::FillPatchVertices(Mesh& mesh, int px, int pz, int level, const TerrainNeighbors& neighbors) const
{
    if (!IsPatch(px, pz, level))
    {
        ErrorString("There is no terrain patch (" + std::to_string(px) + ", " + std::to_string(pz) + ") at level " +
                    std::to_string(level) + ".");
        return;
    }
    constexpr uint32_t kPatchChannels = kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsTexCoord0;
    // Channels the mesh already has are kept. The iterators below are made after this call because
    // it sets the layout they step through.
    mesh.ResizeVerticesForCurrentLayout(17 * 17, mesh.GetAvailableChannels() | kPatchChannels);
    const VertexData& data = mesh.GetVertexData();
    StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector3f> normals = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    StrideIterator<Vector2f> uvs = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    for (int i = 0; i <= kPatchSize; ++i)
        for (int j = 0; j <= kPatchSize; ++j)
        {
            // Coarser levels skip samples: px = 1, i = 3 at level 2 is sample (16 + 3) << 2 = 76.
            // The normal still comes from the samples directly beside it, so a vertex has the same
            // normal at each level that draws it.
            const int x = (px * kPatchSize + i) << level, z = (pz * kPatchSize + j) << level;
            const int vertex = i * 17 + j;
            positions[vertex] = Vector3f(float(x) * m_Scale.x, GetHeight(x, z), float(z) * m_Scale.z);
            normals[vertex] = GetSampleNormal(x, z, neighbors);
            uvs[vertex] = Vector2f(float(x) / float(m_Width - 1), float(z) / float(m_Height - 1));
        }
    Vector3f center, extents;
    GetPatchBounds(px, pz, level, center, extents);
    mesh.SetBounds(AABB(center, extents));
    mesh.SetChannelsDirty(kPatchChannels, false);
}

void Heightmap::FillPatchIndices(Mesh& mesh, int edgeMask) const
{
    const TerrainIndexBuilder::IndexList list = TerrainIndexBuilder::GetPatchIndexList(edgeMask);
    // An empty list leaves the mesh with the indices it had.
    if (list.count == 0)
        return;
    if (mesh.GetSubMeshCount() == 0)
        mesh.SetSubMeshCount(1);
    // The patch bounds stand: the strip spans the whole mesh.
    mesh.SetTriangles(list.indices, list.count, 0, kPrimitiveTriangleStrip, kSetTriangles16Bit | kSetTrianglesWholeMesh);
}

void Heightmap::RecomputeErrorsAndBounds(int x, int z, int width, int height, bool delay)
{
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int count = 1 << (m_Levels - level);
        const int step = 1 << level;
        for (int pz = 0; pz < count; ++pz)
            for (int px = 0; px < count; ++px)
            {
                const int startX = px * kPatchSize * step, startZ = pz * kPatchSize * step;
                // The comparisons are inclusive, since patches share their border samples: an edit
                // of sample 32 alone reaches the level 0 patches 1 (16..32) and 2 (32..48).
                if (startX > x + width || startX + 17 * step < x || startZ > z + height || startZ + 17 * step < z)
                    continue;
                // Infinity marks the error as pending. The bounds are refreshed in either case, so
                // they fit the new heights at once.
                m_PrecomputedError[GetPatchIndex(px, pz, level)] =
                    delay ? std::numeric_limits<float>::infinity() : ComputeMaximumHeightError(px, pz, level);
                UpdatePatchMinMax(px, pz, level);
            }
    }
}

// Finds the largest world height difference between the samples under the patch and the coarse 17
// × 17 grid interpolated over them. Heights 0, 5, 4 in a row at level 1 interpolate to 2 in the
// middle, an error of 3. Level 0 uses each sample, so its error is 0. At the top level this walks
// the whole map.
float Heightmap::ComputeMaximumHeightError(int px, int pz, int level) const
{
    if (level == 0)
        return 0.0f;
    const int step = 1 << level;
    const int baseX = px * kPatchSize * step, baseZ = pz * kPatchSize * step;
    float coarse[17][17];
    for (int i = 0; i <= kPatchSize; ++i)
        for (int j = 0; j <= kPatchSize; ++j)
            coarse[i][j] = GetHeight(baseX + i * step, baseZ + j * step);
    float error = 0.0f;
    for (int a = 0; a <= kPatchSize * step; ++a)
    {
        // On the last sample a / step is 16 and there is no next coarse column; i1 stays at 16 and
        // fx is 0.
        const int i0 = std::min(a / step, kPatchSize), i1 = std::min(i0 + 1, kPatchSize);
        const float fx = float(a) / float(step) - float(i0);
        for (int b = 0; b <= kPatchSize * step; ++b)
        {
            const int j0 = std::min(b / step, kPatchSize), j1 = std::min(j0 + 1, kPatchSize);
            const float fz = float(b) / float(step) - float(j0);
            const float interpolated = (coarse[i0][j0] * (1.0f - fx) + coarse[i1][j0] * fx) * (1.0f - fz) +
                                       (coarse[i0][j1] * (1.0f - fx) + coarse[i1][j1] * fx) * fz;
            error = std::max(error, std::fabs(GetHeight(baseX + a, baseZ + b) - interpolated));
        }
    }
    return error;
}

// Looks at the same 17 × 17 samples that FillPatchVertices places at this level, so the bounds fit
// the patch's mesh and not the samples it skips.
void Heightmap::UpdatePatchMinMax(int px, int pz, int level)
{
    const int step = 1 << level;
    const int baseX = px * kPatchSize * step, baseZ = pz * kPatchSize * step;
    // 32767 lies above the highest stored sample, so the first one read replaces it.
    int low = 32767, high = 0;
    for (int i = 0; i <= kPatchSize; ++i)
        for (int j = 0; j <= kPatchSize; ++j)
        {
            const int h = GetRawHeight(baseX + i * step, baseZ + j * step);
            low = std::min(low, h);
            high = std::max(high, h);
        }
    // Fractions of the terrain height (the samples' own, so a height of 0 stays finite).
    const int index = GetPatchIndex(px, pz, level);
    m_MinMaxPatchHeights[2 * index] = float(low) / kMaxHeight;
    m_MinMaxPatchHeights[2 * index + 1] = float(high) / kMaxHeight;
}

// Finishes what delayed SetHeights calls left pending. It notifies no users; the caller learns
// from the returned indices which patches changed.
std::vector<int> Heightmap::RecomputeInvalidPatches()
{
    std::vector<int> recomputed;
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int count = 1 << (m_Levels - level);
        for (int pz = 0; pz < count; ++pz)
            for (int px = 0; px < count; ++px)
            {
                const int index = GetPatchIndex(px, pz, level);
                if (m_PrecomputedError[index] != std::numeric_limits<float>::infinity())
                    continue;
                m_PrecomputedError[index] = ComputeMaximumHeightError(px, pz, level);
                UpdatePatchMinMax(px, pz, level);
                recomputed.push_back(index);
            }
    }
    return recomputed;
}

std::vector<uint32_t> Heightmap::BuildKitSamples(int xBase, int zBase, int width, int height) const
{
    const PhysicMaterial* material = m_DefaultPhysicMaterial.Get();
    // Seven bits hold the material, which leaves the top bit of materialIndex0 free to be set
    // below: index 3 is stored as 0x83 and 3. Without a material the index is 0.
    const uint32_t m = material != nullptr ? uint32_t(material->GetMaterialIndex()) & 0x7Fu : 0u;
    std::vector<uint32_t> samples(size_t(width) * height);
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
        {
            kit::KitHeightFieldSample sample;
            sample.height = m_Heights[size_t(xBase + i) * m_Height + (zBase + j)];
            sample.materialIndex0 = uint8_t(m | 0x80u);
            sample.materialIndex1 = uint8_t(m);
            std::memcpy(&samples[size_t(i) * height + j], &sample, sizeof(sample));
        }
    return samples;
}

// The samples live in a local vector and the descriptor only points to them, so the callback must
// not keep that pointer. Kit rows run along x and columns along z, the order of m_Heights.
void Heightmap::WithKitDesc(const std::function<void(const kit::KitHeightFieldDesc&)>& use) const
{
    const std::vector<uint32_t> samples = BuildKitSamples(0, 0, m_Width, m_Height);
    kit::KitHeightFieldDesc desc;
    desc.nbRows = uint32_t(m_Width);
    desc.nbColumns = uint32_t(m_Height);
    desc.samples = samples.data();
    desc.convexEdgeThreshold = 4.0f;
    use(desc);
}

// May be called again: an existing field is reloaded in place, so pointers to it stay good.
// Without a kit, or with fewer than two samples a side, it remains null.
void Heightmap::CreateHeightField()
{
    if (m_KitHeightField != nullptr)
    {
        UpdateHeightField();
        return;
    }
    kit::KitSDK* sdk = kit::KitSDK::get();
    if (sdk != nullptr && m_Width >= 2 && m_Height >= 2)
        WithKitDesc([&](const kit::KitHeightFieldDesc& desc) { m_KitHeightField = sdk->createHeightField(desc); });
}

void Heightmap::UpdateHeightField()
{
    if (m_KitHeightField != nullptr)
        WithKitDesc([&](const kit::KitHeightFieldDesc& desc) { m_KitHeightField->loadFromDesc(desc); });
}

// The checks run in order of dependence: the level count is bounded before it is used as a shift,
// and the size is confirmed before the arrays are measured against it.
bool Heightmap::ValidateLoaded()
{
    std::string problem;
    if (m_Levels < 1 || m_Levels > kMaxLevels)
        problem = "its level count " + std::to_string(m_Levels);
    else if (m_Width != kPatchSize * (1 << m_Levels) + 1 || m_Height != m_Width)
        problem = "its size " + std::to_string(m_Width) + " x " + std::to_string(m_Height);
    else if (m_Heights.size() != size_t(m_Width) * m_Height)
        problem = "its " + std::to_string(m_Heights.size()) + " heights";
    else if (m_PrecomputedError.size() != size_t(GetPatchCount()) || m_MinMaxPatchHeights.size() != 2 * size_t(GetPatchCount()))
        problem = "its patch records";
    else if (!IsUsableScale(m_Scale))
        problem = FormatString("its scale (%g, %g, %g)", m_Scale.x, m_Scale.y, m_Scale.z);
    if (problem.empty())
    {
        // Out-of-range samples are clamped as SetHeights would.
        for (SInt16& h : m_Heights)
            h = SInt16(std::clamp<int>(h, 0, 32766));
        return true;
    }
    ErrorString("The terrain height map does not fit together (" + problem + "); it is replaced by a flat one.");
    // A usable scale survives the replacement; only a bad one falls back to 1. The new map has 33
    // samples a side.
    if (!IsUsableScale(m_Scale))
        m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    ResetToResolution(0);
    RecomputeErrorsAndBounds(0, 0, m_Width, m_Height, false);
    return false;
}

// The order matters: the kit field is built from the validated samples, and the colliders then
// build their shapes on that field.
void Heightmap::AwakeFromLoad()
{
    ValidateLoaded();
    CreateHeightField();
    NotifyColliders();
}

void Heightmap::AddCollider(TerrainCollider& collider)
{
    // A collider is listed once however often it registers, so NotifyColliders remakes its shape
    // once.
    if (std::find(m_Colliders.begin(), m_Colliders.end(), &collider) == m_Colliders.end())
        m_Colliders.push_back(&collider);
}

void Heightmap::RemoveCollider(TerrainCollider& collider)
{
    std::erase(m_Colliders, &collider);
}

void Heightmap::NotifyColliders()
{
    // Recreating a shape takes the collider out of the list and puts it back.
    for (TerrainCollider* collider : std::vector<TerrainCollider*>(m_Colliders))
        collider->CreateShapeForHeightmap();
}

void Heightmap::NotifyUsers(int flags)
{
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(flags);
}
