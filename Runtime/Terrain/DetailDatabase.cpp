/*
 * Keeps, for a square grid of patches, how many of each detail prototype stand on every sample,
 * and turns a patch into a mesh. Prototypes are refreshed first: their geometry is copied from a
 * mesh or a plain quad, their textures are packed into one atlas and their uvs are moved into it.
 * Region edits and queries are split over the patches they touch. Building a patch then runs a
 * counting pass and a filling pass over the same stored counts, and both skip layers whose
 * prototype has no geometry.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/PackTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTextures.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Turns fractional instance counts into whole ones, sample by sample.
const int kDither[8][8] = {{1, 49, 13, 61, 4, 52, 16, 64},   {33, 17, 45, 29, 36, 20, 48, 32},
                           {9, 57, 5, 53, 12, 60, 8, 56},    {41, 25, 37, 21, 44, 28, 40, 24},
                           {3, 51, 15, 63, 2, 50, 14, 62},   {35, 19, 47, 31, 34, 18, 46, 30},
                           {11, 59, 7, 55, 10, 58, 6, 54},   {43, 27, 39, 23, 42, 26, 38, 22}};

// The table holds 1 to 64 once each, so the result lies strictly between 0 and 1. Added before
// truncation it leaves whole counts alone and spreads fractions: with 0.5 instances per sample,
// entries from 33 up give 1 and the others 0, so half of an 8 x 8 block is filled. Both
// coordinates must be non-negative.
float Dither(int x, int y)
{
    return (float(kDither[x % 8][y % 8]) - 0.5f) / 64.0f;
}

UInt8 ToByte(float channel)
{
    // NaN becomes 0.
    const float clamped = channel > 1.0f ? 1.0f : channel > 0.0f ? channel : 0.0f;
    return UInt8(clamped * 255.0f + 0.5f);
}

// An empty vertex list is the mark by which CountPatchGeometry and FillPatchMesh pass over a
// prototype.
void ClearGeometry(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// The prototype's mesh geometry and its texture, or false (with the reason logged) when it has
// none to give.
bool MeshGeometry(DetailPrototype& prototype, GameObject& object, Texture2D*& texture)
{
    const std::string name = object.GetName();
    Renderer* renderer = object.QueryComponent<Renderer>();
    if (renderer == nullptr)
    {
        WarningString("Missing renderer " + name);
        return false;
    }
    // One texture per prototype goes into the atlas, and it is taken from this single material.
    if (renderer->GetMaterialCount() != 1)
    {
        WarningString(name + " must have exactly one material.");
        return false;
    }
    Material* material = dynamic_cast<Material*>(renderer->GetMaterial(0).Get());
    if (material == nullptr)
    {
        WarningString("Missing material " + name);
        return false;
    }
    MeshFilter* filter = object.QueryComponent<MeshFilter>();
    if (filter == nullptr)
    {
        WarningString("Missing mesh filter " + name);
        return false;
    }
    Mesh* mesh = filter->GetSharedMesh().Get();
    if (mesh == nullptr)
    {
        WarningString("Missing mesh " + name);
        return false;
    }
    const int count = mesh->GetVertexCount();
    if (count == 0)
    {
        WarningString("No vertices available " + name);
        return false;
    }
    const uint32_t channels = mesh->GetAvailableChannels();
    if ((channels & (1u << kShaderChannelTexCoord0)) == 0)
    {
        WarningString("No uvs available " + name);
        return false;
    }
    std::vector<UInt32> triangles;
    mesh->GetTriangles(triangles);
    if (triangles.empty())
    {
        WarningString("No triangles available " + name);
        return false;
    }
    prototype.vertices.resize(size_t(count));
    mesh->ExtractVertexArray(prototype.vertices.data());
    // White leaves the healthy or dry tint unchanged when it is multiplied in later, so a mesh
    // without colours shows the plain tint; missing normals likewise default to straight up.
    prototype.colors.assign(size_t(count), ColorRGBA32(255, 255, 255, 255));
    if ((channels & (1u << kShaderChannelColor)) != 0)
        mesh->ExtractColorArray(prototype.colors.data());
    prototype.normals.assign(size_t(count), Vector3f(0, 1, 0));
    if ((channels & (1u << kShaderChannelNormal)) != 0)
        mesh->ExtractNormalArray(prototype.normals.data());
    prototype.uvs.resize(size_t(count));
    mesh->ExtractUvArray(0, prototype.uvs.data());
    prototype.triangles.clear();
    for (UInt32 index : triangles)
        prototype.triangles.push_back(UInt16(index));
    // The texture may come out null here while the geometry still counts as made.
    texture = dynamic_cast<Texture2D*>(material->GetTexture(FastPropertyName("_MainTex")));
    return true;
}

void QuadGeometry(DetailPrototype& prototype)
{
    // The quad is one unit wide and centred on x, with its foot at y = 0, so scaling makes it grow
    // upward from the ground. The corner order matters: the billboard branch of FillPatchMesh
    // lists its corner offsets in the same order.
    prototype.vertices = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0)};
    prototype.uvs = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    prototype.colors = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                        ColorRGBA32(160, 160, 160, 0)};
    prototype.triangles = {0, 1, 2, 2, 3, 0};
}

// Rewrites the uvs in place, so it must run once on freshly made uvs; a second pass would shrink
// them again. With x = 0.5 and width = 0.25, u = 1 becomes 0.75. An all-zero rectangle collapses
// every uv to (0, 0).
void MapIntoAtlas(DetailPrototype& prototype, const Rectf& rect)
{
    for (Vector2f& uv : prototype.uvs)
        uv = Vector2f(rect.x + uv.x * rect.width, rect.y + uv.y * rect.height);
}
}

DetailDatabase::~DetailDatabase()
{
    DestroyTerrainTexture(m_Atlas);
    m_Atlas = nullptr;
}

int DetailDatabase::PatchCountFor(int resolution, int resolutionPerPatch)
{
    // The division drops the remainder: 100 samples at 16 per patch give 6 patches. The divisor is
    // held at 1 or more so that a zero setting cannot divide by zero.
    return std::clamp(resolution / std::max(resolutionPerPatch, 1), 0, kMaxPatchCount);
}

void DetailDatabase::SetDetailResolution(int resolution, int resolutionPerPatch)
{
    m_PatchCount = PatchCountFor(resolution, resolutionPerPatch);
    m_PatchSamples = std::clamp(resolutionPerPatch, 8, 1000);
    // Every patch is replaced by an empty one, so all counts placed before are gone.
    m_Patches.assign(size_t(m_PatchCount) * size_t(m_PatchCount), DetailPatch());
}

void DetailDatabase::ResetDirtyDetails()
{
    for (DetailPatch& patch : m_Patches)
        patch.dirty = false;
}

bool DetailDatabase::RegionInside(int xBase, int yBase, int width, int height) const
{
    if (m_PatchCount < 1)
    {
        ErrorStringObject("Terrain has zero detail resolution", m_Owner.GetInstanceID());
        return false;
    }
    // The sums are made in 64 bits so that a large base plus a large size cannot overflow and slip
    // under the limit. A region of zero width or height passes, and the walk then visits nothing.
    const int64_t r = int64_t(m_PatchCount) * m_PatchSamples;
    if (xBase < 0 || yBase < 0 || width < 0 || height < 0 || int64_t(xBase) + width > r || int64_t(yBase) + height > r)
    {
        ErrorStringObject(FormatString("Detail region (%d, %d, %d, %d) is outside the %d x %d detail samples", xBase,
                                       yBase, width, height, int(r), int(r)),
                          m_Owner.GetInstanceID());
        return false;
    }
    return true;
}

// Calls visit for each patch the region overlaps, with the overlap in the patch's own samples, end
// excluded. With 16 samples per patch, xBase = 10 and width = 10 give samples 10 to 15 of patch 0
// and 0 to 3 of patch 1. RegionInside must have accepted the region first, since the clamps need
// at least one patch.
template <class Visit>
void DetailDatabase::WalkPatches(int xBase, int yBase, int width, int height, Visit visit) const
{
    const int s = m_PatchSamples, last = m_PatchCount - 1;
    const int px0 = std::clamp(xBase / s, 0, last), px1 = std::clamp((xBase + width) / s, 0, last);
    const int py0 = std::clamp(yBase / s, 0, last), py1 = std::clamp((yBase + height) / s, 0, last);
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px)
        {
            const int x0 = std::clamp(xBase - px * s, 0, s - 1), x1 = std::clamp(xBase + width - px * s, 0, s);
            const int y0 = std::clamp(yBase - py * s, 0, s - 1), y1 = std::clamp(yBase + height - py * s, 0, s);
            // A region that ends exactly on a patch border also reaches the next patch by
            // division, with an empty overlap: 0 + 16 over 16 is patch 1, but x1 is 0 there.
            if (x0 >= x1 || y0 >= y1)
                continue;
            visit(px, py, x0, y0, x1, y1);
        }
}

// Slot k of a patch owns the k-th block of area counts. The slot is usable when its byte names an
// existing prototype and its block is complete: with 16 samples a side, slot 2 needs at least 768
// counts. Checking this before touching a block keeps reads inside the arrays after prototypes
// were removed.
bool DetailDatabase::UsableLayer(const DetailPatch& patch, size_t k) const
{
    const size_t area = size_t(m_PatchSamples) * size_t(m_PatchSamples);
    return k < patch.layerIndices.bytes.size() && patch.layerIndices.bytes[k] < m_DetailPrototypes.size() &&
           patch.numberOfObjects.bytes.size() >= (k + 1) * area;
}

int DetailDatabase::GetSupportedLayers(int xBase, int yBase, int width, int height, int* layers) const
{
    if (!RegionInside(xBase, yBase, width, height))
        return 0;
    std::vector<char> used(m_DetailPrototypes.size(), 0);
    WalkPatches(xBase, yBase, width, height, [&](int px, int py, int, int, int, int) {
        const DetailPatch& patch = m_Patches[size_t(px) + size_t(py) * size_t(m_PatchCount)];
        for (size_t k = 0; k < patch.layerIndices.bytes.size(); ++k)
            if (UsableLayer(patch, k))
                used[patch.layerIndices.bytes[k]] = 1;
    });
    int count = 0;
    for (size_t layer = 0; layer < used.size(); ++layer)
        if (used[layer] != 0)
        {
            // A null array asks for the number alone, so a caller can size the array with one call
            // and fill it with a second. Layers come out in ascending order, each once, however
            // many patches hold them.
            if (layers != nullptr)
                layers[count] = int(layer);
            ++count;
        }
    return count;
}

// Writes only the samples of patches that store the layer; elsewhere map keeps what the caller put
// there, so the caller clears it beforehand. The map is row by row, width entries per row,
// starting at (xBase, yBase).
bool DetailDatabase::GetLayer(int xBase, int yBase, int width, int height, int layer, int* map) const
{
    if (!RegionInside(xBase, yBase, width, height))
        return false;
    const int s = m_PatchSamples;
    WalkPatches(xBase, yBase, width, height, [&](int px, int py, int x0, int y0, int x1, int y1) {
        const DetailPatch& patch = m_Patches[size_t(px) + size_t(py) * size_t(m_PatchCount)];
        for (size_t k = 0; k < patch.layerIndices.bytes.size(); ++k)
            if (patch.layerIndices.bytes[k] == layer && UsableLayer(patch, k))
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        map[size_t(py * s + y - yBase) * size_t(width) + size_t(px * s + x - xBase)] =
                            patch.numberOfObjects.bytes[k * size_t(s * s) + size_t(y * s + x)];
    });
    return true;
}

// Finds or adds the layer's slot in each touched patch, writes the counts held to 0 to 255, and
// removes the slot again when nothing is left in it. An empty patch therefore has no slots, which
// is what IsPatchEmpty looks at. Removing a slot shifts the later ones down, so slot numbers must
// not be kept across calls.
bool DetailDatabase::SetLayers(int xBase, int yBase, int width, int height, int layer, const int* map)
{
    // A patch keeps its layer numbers in bytes: a layer past 255 would land in another one's counts.
    if (layer < 0 || layer >= int(m_DetailPrototypes.size()) || layer > 255)
    {
        ErrorStringObject("Detail index out of bounds in DetailDatabase.SetLayers", m_Owner.GetInstanceID());
        return false;
    }
    if (!RegionInside(xBase, yBase, width, height))
        return false;
    const int s = m_PatchSamples;
    const size_t area = size_t(s) * size_t(s);
    WalkPatches(xBase, yBase, width, height, [&](int px, int py, int x0, int y0, int x1, int y1) {
        DetailPatch& patch = m_Patches[size_t(px) + size_t(py) * size_t(m_PatchCount)];
        std::vector<UInt8>& indices = patch.layerIndices.bytes;
        std::vector<UInt8>& counts = patch.numberOfObjects.bytes;
        size_t k = size_t(std::find(indices.begin(), indices.end(), UInt8(layer)) - indices.begin());
        if (k == indices.size() || counts.size() < (k + 1) * area)
        {
            // Absent (or stored without its counts): a fresh layer at the end.
            if (k < indices.size())
                indices.erase(indices.begin() + std::ptrdiff_t(k));
            // Brings the counts to one whole block per remaining layer first, so that the block
            // added below starts exactly at k * area.
            counts.resize(indices.size() * area, 0);
            k = indices.size();
            indices.push_back(UInt8(layer));
            counts.resize(counts.size() + area, 0);
        }
        // Taken only after the resizing above, which may move the storage.
        UInt8* bytes = &counts[k * area];
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const int value = std::clamp(map[size_t(py * s + y - yBase) * size_t(width) + size_t(px * s + x - xBase)], 0, 255);
                if (bytes[y * s + x] != value)
                {
                    bytes[y * s + x] = UInt8(value);
                    // Only a real change marks the patch; writing the same counts again leaves it
                    // as it was.
                    patch.dirty = true;
                }
            }
        if (std::all_of(bytes, bytes + area, [](UInt8 b) { return b == 0; }))
        {
            indices.erase(indices.begin() + std::ptrdiff_t(k));
            counts.erase(counts.begin() + std::ptrdiff_t(k * area), counts.begin() + std::ptrdiff_t((k + 1) * area));
        }
    });
    // The users are told while the flags still stand; clearing them first would make IsPatchDirty
    // answer false for the very patches that changed.
    m_Owner.NotifyUsers(kDetailsChanged);
    ResetDirtyDetails();
    return true;
}

void DetailDatabase::SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes)
{
    m_DetailPrototypes = prototypes;
    // Geometry and atlas are rebuilt before the users hear of the change, so that whatever they
    // rebuild in answer uses the new prototypes.
    RefreshPrototypes();
    m_Owner.NotifyUsers(kRebuildAll);
}

void DetailDatabase::RemoveDetailPrototype(int)
{
    ErrorString("only implemented in editor");
}

void DetailDatabase::RefreshPrototypesIfDirty()
{
    if (m_PrototypesDirty)
        RefreshPrototypes();
}

// Remakes all prototype geometry first, because mapping into the atlas overwrites the uvs and
// needs them in their original range. The texture list runs parallel to the prototypes, with null
// for those without a texture, so rectangle i belongs to prototype i. A prototype that cannot be
// made is emptied, not removed, which keeps the layer numbers stored in the patches valid.
void DetailDatabase::RefreshPrototypes()
{
    std::vector<Texture2D*> textures(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        bool made = false;
        if (prototype.usePrototypeMesh != 0)
        {
            if (GameObject* object = prototype.prototype.Get())
                made = MeshGeometry(prototype, *object, textures[i]);
            else
                WarningString("Missing prototype");
        }
        else if (Texture2D* texture = prototype.prototypeTexture.Get())
        {
            QuadGeometry(prototype);
            textures[i] = texture;
            made = true;
        }
        if (!made)
        {
            ClearGeometry(prototype);
            textures[i] = nullptr;
        }
    }

    // Instance ID 0 marks an atlas from CreateAtlasFromPreload that has not been registered yet.
    // Once it has an ID, later refreshes take the ordinary path below and pack into the same
    // texture again. The rectangles follow the order of the preload list, so that list has to
    // match the prototypes index by index.
    if (m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0)
    {
        // Packed on the loading thread: register and upload it, and take its rectangles.
        Object::AllocateInstanceID(m_Atlas);
        m_Atlas->SetHideFlags(kTerrainHideFlags);
        m_Atlas->SetWrapMode(kTexWrapClamp);
        for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
            MapIntoAtlas(m_DetailPrototypes[i], i < m_AtlasRects.size() ? m_AtlasRects[i] : Rectf(0, 0, 0, 0));
        m_Atlas->AwakeFromLoad(kAwakeFromLoadInactive);
        m_PrototypesDirty = false;
        return;
    }
    // Without a graphics device the atlas stays null, the rectangles stay zero and all uvs
    // collapse to one point.
    if (m_Atlas == nullptr && IsGfxDeviceCreated())
    {
        m_Atlas = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
        if (m_Atlas != nullptr)
        {
            m_Atlas->SetHideFlags(kTerrainHideFlags);
            m_Atlas->InitTexture(2, 2, kTexFormatARGB32, kTextureCreateMipMap);
            m_Atlas->SetWrapMode(kTexWrapClamp);
        }
    }
    std::vector<Rectf> rects(textures.size(), Rectf(0, 0, 0, 0));
    if (m_Atlas != nullptr && !PackTextures(*m_Atlas, 2048, textures, rects, 0, true, false))
        rects.assign(textures.size(), Rectf(0, 0, 0, 0));
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
        MapIntoAtlas(m_DetailPrototypes[i], i < rects.size() ? rects[i] : Rectf(0, 0, 0, 0));
    m_AtlasRects = rects;
    m_PrototypesDirty = false;
}

// Prepares the atlas ahead of RefreshPrototypes, all or nothing: a texture that is not found ends
// it before an atlas is made, and the refresh then packs in its usual way.
void DetailDatabase::CreateAtlasFromPreload()
{
    if (m_PreloadTextureAtlasData.empty() || m_Atlas != nullptr || !IsGfxDeviceCreated())
        return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& reference : m_PreloadTextureAtlasData)
    {
        Texture2D* texture = dynamic_cast<Texture2D*>(InstanceIDToObjectThreadSafe(reference.GetInstanceID()));
        if (texture == nullptr)
            return;
        textures.push_back(texture);
    }
    const ClassInfo* info = Object::ClassIDToClassInfo(Texture2D::kClassID);
    if (info == nullptr || info->factory == nullptr)
        return;
    // The factory is called directly, so no instance ID is assigned here; RefreshPrototypes
    // recognises the atlas by that.
    Texture2D* atlas = static_cast<Texture2D*>(info->factory(kMemTexture, kCreateObjectFromNonMainThread));
    if (atlas == nullptr)
        return;
    atlas->ResetToDefaults();
    atlas->AwakeOnLoadingThread();
    std::vector<Rectf> rects(textures.size(), Rectf(0, 0, 0, 0));
    if (!PackTextures(*atlas, 2048, textures, rects, 0, false, false))
    {
        Object::DestroyAndFree(atlas);
        return;
    }
    // The members are set only once packing has succeeded, so a failure leaves m_Atlas null.
    m_Atlas = atlas;
    m_AtlasRects = rects;
}

// Checks loaded data before anything indexes it, and drops all patches if any part disagrees. The
// range test comes first because the size test multiplies the patch count as an unsigned number,
// where a negative value would turn huge.
bool DetailDatabase::ValidateLoaded()
{
    const char* fault = nullptr;
    if (m_PatchCount < 0 || m_PatchCount > kMaxPatchCount || m_PatchSamples < 1 || m_PatchSamples > 1000)
        fault = "its patch count or samples per patch are out of range";
    else if (m_Patches.size() != size_t(m_PatchCount) * size_t(m_PatchCount))
        fault = "it holds another number of patches than its patch count";
    else
    {
        const size_t area = size_t(m_PatchSamples) * size_t(m_PatchSamples);
        for (const DetailPatch& patch : m_Patches)
            if (patch.numberOfObjects.bytes.size() != patch.layerIndices.bytes.size() * area)
            {
                fault = "a patch holds another number of counts than its layers need";
                break;
            }
    }
    if (fault == nullptr)
        return true;
    ErrorStringObject(FormatString("The terrain data's details are damaged (%s); they are dropped.", fault),
                      m_Owner.GetInstanceID());
    m_Patches.clear();
    // With zero patches RegionInside refuses every region and BuildPatchMesh returns null, so
    // nothing reaches the cleared array.
    m_PatchCount = 0;
    m_PatchSamples = std::clamp(m_PatchSamples, 8, 1000);
    return false;
}

bool DetailDatabase::IsPatchEmpty(int x, int y) const
{
    const size_t index = size_t(x) + size_t(y) * size_t(m_PatchCount);
    // An index past the end counts as empty, just as IsPatchDirty calls it unchanged.
    return index >= m_Patches.size() || m_Patches[index].layerIndices.bytes.empty();
}

bool DetailDatabase::IsPatchDirty(int x, int y) const
{
    const size_t index = size_t(x) + size_t(y) * size_t(m_PatchCount);
    return index < m_Patches.size() && m_Patches[index].dirty;
}

// Predicts the vertices and indices of one render mode without placing anything, so that
// BuildPatchMesh can give up before it creates a mesh. Counts are thinned by density and dither as
// in the fill, but the budget is applied per layer here and per sample there.
void DetailDatabase::CountPatchGeometry(const DetailPatch& patch, int renderMode, float density, int& vertexCount,
                                        int& indexCount) const
{
    vertexCount = 0;
    indexCount = 0;
    const int s = m_PatchSamples;
    for (size_t k = 0; k < patch.layerIndices.bytes.size(); ++k)
    {
        if (!UsableLayer(patch, k))
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[patch.layerIndices.bytes[k]];
        const unsigned pv = unsigned(prototype.vertices.size());
        if (prototype.renderMode != renderMode || pv == 0)
            continue;
        const UInt8* counts = &patch.numberOfObjects.bytes[k * size_t(s * s)];
        int64_t n = 0;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                if (const int c = counts[y * s + x]; c != 0)
                    n += int64_t(float(c) * density + Dither(x, y));
        // Only whole instances fit the budget: with 10 vertices left and 4 per instance, two are
        // kept.
        const int64_t instances = std::min<int64_t>(n, int64_t(unsigned(kVertexBudget - vertexCount) / pv));
        vertexCount += int(instances * pv);
        indexCount += int(instances * int64_t(prototype.triangles.size()));
    }
}

// Returns a new mesh for one patch and render mode, or null when the position is outside the grid,
// nothing is to be drawn or the mesh cannot be made.
Mesh* DetailDatabase::BuildPatchMesh(int x, int y, const Vector3f& terrainSize, int renderMode, float density)
{
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount)
        return nullptr;
    int vertexCount = 0, indexCount = 0;
    CountPatchGeometry(m_Patches[size_t(x) + size_t(y) * size_t(m_PatchCount)], renderMode, density, vertexCount, indexCount);
    if (vertexCount == 0 || indexCount == 0)
        return nullptr;
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    mesh->SetHideFlags(kTerrainHideFlags);
    // The fill applies its own limits and can end up empty although the count was not; the new
    // mesh is then deleted.
    if (!FillPatchMesh(*mesh, x, y, terrainSize, renderMode, density))
    {
        DeleteObject(mesh);
        return nullptr;
    }
    return mesh;
}

// Places every instance of the given render mode and writes the result into mesh. The per-vertex
// arrays grow in step, one entry per vertex, because all are handed over with the same count;
// tangents are filled for billboards alone. The patch position must already be checked, and the
// prototypes refreshed.
bool DetailDatabase::FillPatchMesh(Mesh& mesh, int px, int py, const Vector3f& terrainSize, int renderMode, float density)
{
    const DetailPatch& patch = m_Patches[size_t(px) + size_t(py) * size_t(m_PatchCount)];
    const Heightmap& heightmap = m_Owner.GetHeightmap();
    const int s = m_PatchSamples, p = m_PatchCount;
    // Sized by what the fill places, which near the budget may differ from the count pass.
    std::vector<Vector3f> positions, normals;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uv0, uv1;
    std::vector<Vector4f> tangents;
    std::vector<UInt16> indices;
    float tallest = 0.0f, widest = 0.0f;
    for (size_t k = 0; k < patch.layerIndices.bytes.size() && s >= 1; ++k)
    {
        if (!UsableLayer(patch, k))
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[patch.layerIndices.bytes[k]];
        const int pv = int(prototype.vertices.size());
        if (prototype.renderMode != renderMode || pv == 0)
            continue;
        const UInt8* counts = &patch.numberOfObjects.bytes[k * size_t(s * s)];
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
            {
                const int c = counts[y * s + x];
                if (c == 0)
                    continue;
                // Seeding per sample makes a rebuild put the same plants in the same places,
                // whatever happens on other samples. With p = 4, px = 1, py = 2, s = 16, slot 0, y
                // = 1 and x = 3 the seed is 6 * 1013 + 19 = 6097. The slot number takes part, so
                // removing an earlier layer moves the plants of later ones.
                m_Random.SetSeed(UInt32((p * px + py) * 1013 + int(k) * s * s + y * s + x));
                const int allowed = (kVertexBudget - int(positions.size())) / pv;
                // The count is capped before the density is applied; as the dither stays below 1,
                // m cannot pass allowed while density is at most 1.
                const int m = int(float(std::min(c, allowed)) * density + Dither(x, y));
                for (int instance = 0; instance < m; ++instance)
                {
                    const float r1 = m_Random.GetFloat(), r2 = m_Random.GetFloat();
                    // Position as a fraction of the whole terrain, jittered within the sample:
                    // with p = 4, s = 16, px = 1, x = 8 and r1 = 0.5 it is 24.5 / 64 = 0.383, or
                    // about 76.6 on a terrain 200 wide.
                    const float u = (float(px * s + x) + r1) / float(p * s);
                    const float v = (float(py * s + y) + r2) / float(p * s);
                    const Vector3f position(u * terrainSize.x, heightmap.GetInterpolatedHeight(u, v), v * terrainSize.z);
                    // One noise value drives both colour and size, so neighbours resemble each
                    // other: t = 0 is dry and smallest, t = 1 healthy and largest. Noise of -0.69
                    // gives 0 and 0.793 gives 1. Outside that range ToByte limits the colours,
                    // while the sizes simply run on.
                    const float t = (PerlinNoise2D(position.x * prototype.noiseSpread, position.z * prototype.noiseSpread) + 0.69f) / 1.483f;
                    const ColorRGBA32 tint(ToByte(prototype.dryColor.r * (1 - t) + prototype.healthyColor.r * t),
                                           ToByte(prototype.dryColor.g * (1 - t) + prototype.healthyColor.g * t),
                                           ToByte(prototype.dryColor.b * (1 - t) + prototype.healthyColor.b * t),
                                           ToByte(prototype.dryColor.a * (1 - t) + prototype.healthyColor.a * t));
                    // Indices are 16 bits wide, so kVertexBudget has to keep vertex numbers within
                    // 65535.
                    const UInt16 first = UInt16(positions.size());
                    for (int i = 0; i < pv; ++i)
                    {
                        const ColorRGBA32& source = prototype.colors[size_t(i)];
                        // Adding 1 before the shift makes a full tint exact: 256 * source >> 8 is
                        // source itself. A tint of 128 on 160 gives 129 * 160 >> 8 = 80.
                        colors.push_back(ColorRGBA32(UInt8(((tint.r + 1) * source.r) >> 8), UInt8(((tint.g + 1) * source.g) >> 8),
                                                     UInt8(((tint.b + 1) * source.b) >> 8), UInt8(((tint.a + 1) * source.a) >> 8)));
                        uv0.push_back(prototype.uvs[size_t(i)]);
                        // All vertices of an instance share its terrain position as second uv.
                        uv1.push_back(Vector2f(u, v));
                    }
                    if (renderMode == kDetailBillboardWaving)
                    {
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, v);
                        const float height = prototype.minHeight + t * (prototype.maxHeight - prototype.minHeight);
                        const float halfWidth = prototype.minWidth / 2 + t * (prototype.maxWidth - prototype.minWidth) / 2;
                        // The corners travel in the tangents while all vertices stay at the foot.
                        // Widths 1 to 2 at t = 0.5 give a half width of 0.75. A prototype's
                        // vertices past the fourth get a zero offset.
                        const Vector4f corners[4] = {Vector4f(-halfWidth, 0, 0, 0), Vector4f(-halfWidth, height, 0, 0),
                                                     Vector4f(halfWidth, height, 0, 0), Vector4f(halfWidth, 0, 0, 0)};
                        for (int i = 0; i < pv; ++i)
                        {
                            positions.push_back(position);
                            normals.push_back(normal);
                            tangents.push_back(i < 4 ? corners[i] : Vector4f(0, 0, 0, 0));
                        }
                        tallest = std::max(tallest, height);
                        widest = std::max(widest, halfWidth);
                    }
                    else
                    {
                        // This third random draw must stay after r1 and r2, or every instance
                        // would shift. The turn is about the vertical axis, and the quaternion
                        // takes half the angle.
                        const float angle = m_Random.GetFloat() * 2.0f * 3.14159265358979f;
                        const Quaternionf rotation(0, std::sin(angle / 2), 0, std::cos(angle / 2));
                        const float w = prototype.minWidth * (1 - t) + prototype.maxWidth * t;
                        const float h = prototype.minHeight * (1 - t) + prototype.maxHeight * t;
                        Matrix4x4f transform, turn;
                        transform.SetTRS(position, rotation, Vector3f(w, h, w));
                        // Normals get the rotation alone; the scale in transform would stretch and
                        // tilt them.
                        turn.SetTRS(Vector3f(0, 0, 0), rotation, Vector3f(1, 1, 1));
                        const Vector3f terrainNormal = heightmap.GetInterpolatedNormal(u, v);
                        for (int i = 0; i < pv; ++i)
                        {
                            positions.push_back(transform.MultiplyPoint3(prototype.vertices[size_t(i)]));
                            // In this mode each vertex takes the ground's normal, whatever the
                            // prototype's own normals say.
                            if (renderMode == kDetailWaving)
                                normals.push_back(terrainNormal);
                            else
                                // A quad prototype has no normals of its own: it faces up.
                                normals.push_back(size_t(i) < prototype.normals.size()
                                                      ? turn.MultiplyVector3(prototype.normals[size_t(i)])
                                                      : Vector3f(0, 1, 0));
                        }
                    }
                    // Moves the prototype's indices to this instance's vertices: with first = 8, a
                    // quad's 0, 1, 2, 2, 3, 0 becomes 8, 9, 10, 10, 11, 8.
                    for (UInt16 index : prototype.triangles)
                        indices.push_back(UInt16(first + index));
                }
            }
    }
    // Leaves before Clear, so on false the mesh is untouched.
    if (positions.empty() || indices.empty())
        return false;
    const int count = int(positions.size());
    mesh.Clear(false);
    mesh.SetVertices(positions.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetColors32(colors.data(), count);
    mesh.SetUV(0, uv0.data(), count);
    mesh.SetUV(1, uv1.data(), count);
    // In the other modes the tangent array is empty, and passing it with count would read past its
    // end.
    if (renderMode == kDetailBillboardWaving)
        mesh.SetTangents(tangents.data(), count);
    mesh.SetTriangles(indices.data(), int(indices.size()), 0, kPrimitiveTriangles, kSetTriangles16Bit);
    mesh.RecalculateBounds();
    if (renderMode == kDetailBillboardWaving)
    {
        // The vertices sit at the billboards' feet; the bounds take in their size.
        const float reach = std::max(widest, tallest);
        const AABB& bounds = mesh.GetBounds();
        // Raising the centre and the extent by half the height keeps the bottom in place and lifts
        // the top: feet from 5 to 7 and a tallest billboard of 2 give bounds from 5 to 9.
        mesh.SetBounds(AABB(bounds.GetCenter() + Vector3f(0, tallest / 2, 0),
                            bounds.GetExtent() + Vector3f(reach, tallest / 2, reach)));
    }
    return true;
}
