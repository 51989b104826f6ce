/*
 * Draws a terrain's grass and small detail meshes around a camera, one cached mesh per grid patch
 * and render mode. Render picks the patches in reach, has the detail database build the meshes not
 * cached yet, tests them against distance and frustum, and queues an intermediate renderer for
 * each visible one. A counter raised by Render stamps the patches it touches, and the stamp
 * decides both what is drawn and what is freed at the end of the call. The caches own their
 * meshes, so entries must leave through Erase. The reload methods drop entries so that a later
 * Render builds them again.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTextures.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Indexed by DetailRenderMode, so the order must match that enum: billboard waving, vertex lit,
// waving.
const char* const kDetailShaders[DetailRenderer::kRenderModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass"};

// Numbered at first use: made by static initializers they would take the first numbers
// before the engine starts, in whatever order the program's files are initialized.
struct PropertyNames
{
    FastPropertyName cutoff{"_Cutoff"};
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName maxDistanceSqr{"_maxDistanceSqr"};
    FastPropertyName cameraPosition{"_CameraPosition"};
    FastPropertyName waveAndDistance{"_WaveAndDistance"};
    FastPropertyName wavingTint{"_WavingTint"};
    FastPropertyName cameraRight{"_CameraRight"};
    FastPropertyName cameraUp{"_CameraUp"};
};

const PropertyNames& Names()
{
    static const PropertyNames names;
    return names;
}

// A tree node (colour and three links) with its pair; a bubble holds about a 7 x 7 reach of one
// mode's patches.
constexpr size_t kPatchNodeSize = 4 * sizeof(void*) + sizeof(DetailRenderer::PatchCache::value_type);
constexpr size_t kPatchNodesPerBubble = 64;

// A vector too short to have a direction, or one whose length is NaN, gives zero instead of a
// division by almost nothing.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0, 0, 0);
}
}

// The three caches allocate their nodes from the one pool, which must be constructed before them
// and outlive them. A mode whose shader is not found falls back to Diffuse; if that is absent too,
// its material stays null, which the rest of the class checks for.
DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData)
    , m_LightmapIndex(UInt8(lightmapIndex))
    , m_PatchPool(false, "mempoolalloc", kPatchNodeSize, kPatchNodesPerBubble * kPatchNodeSize, kMemTerrain)
    , m_Patches{PatchCache(PatchCache::allocator_type(m_PatchPool, kMemTerrain)),
                PatchCache(PatchCache::allocator_type(m_PatchPool, kMemTerrain)),
                PatchCache(PatchCache::allocator_type(m_PatchPool, kMemTerrain))}
    , m_Position(position)
{
    ScriptMapper* mapper = GetScriptMapper();
    bool missing = false;
    for (int mode = 0; mode < kRenderModeCount; ++mode)
    {
        Shader* shader = mapper != nullptr ? mapper->FindShader(kDetailShaders[mode]) : nullptr;
        if (shader == nullptr)
        {
            missing = true;
            shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
        }
        if (shader == nullptr)
            continue;
        m_Materials[mode] = Material::CreateMaterial(*shader, kTerrainHideFlags);
        if (m_Materials[mode] != nullptr)
            m_Materials[mode]->SetFloat(Names().cutoff, 0.375f);
    }
    // Reported once after the loop, however many of the modes lack their shader.
    if (missing)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings.");
}

DetailRenderer::~DetailRenderer()
{
    for (Material*& material : m_Materials)
    {
        if (material != nullptr)
            DeleteObject(material);
        material = nullptr;
    }
    // Destroying the maps alone would leak the meshes, since the entries hold plain pointers.
    ReloadAllDetails();
}

void DetailRenderer::Erase(PatchCache& cache, PatchCache::iterator it)
{
    if (it->second.mesh != nullptr)
        DeleteObject(it->second.mesh);
    cache.erase(it);
}

void DetailRenderer::ReloadAllDetails()
{
    for (PatchCache& cache : m_Patches)
        while (!cache.empty())
            Erase(cache, cache.begin());
}

// Reads the database's dirty flags, so it has to run before they are reset. Entries without a mesh
// go too, because changed counts may give such a patch something to place.
void DetailRenderer::ReloadDirtyDetails()
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return;
    const DetailDatabase& details = data->GetDetailDatabase();
    for (PatchCache& cache : m_Patches)
        for (auto it = cache.begin(); it != cache.end();)
        {
            // Taken before the erase, which invalidates the iterator to the erased entry.
            auto next = std::next(it);
            if (details.IsPatchDirty(it->second.x, it->second.y))
                Erase(cache, it);
            it = next;
        }
}

// Finds the entry by its grid index, for example x 3, y 2 in a grid 16 patches wide is key 35, and
// builds its mesh on first use. Density and terrain size matter only at that build; a cached mesh
// keeps its own until the entry is erased.
DetailRenderer::RenderPatch& DetailRenderer::GetOrCreatePatch(TerrainData& data, int x, int y, int renderMode, float density)
{
    DetailDatabase& details = data.GetDetailDatabase();
    RenderPatch& patch = m_Patches[renderMode][x + y * details.m_PatchCount];
    if (!patch.built)
    {
        patch.mesh = details.BuildPatchMesh(x, y, m_TerrainSize, renderMode, density);
        // A null mesh is a remembered result: built is still set, so a patch with nothing for this
        // mode is not tried again on each call.
        patch.empty = patch.mesh == nullptr;
        patch.x = x;
        patch.y = y;
        patch.built = true;
    }
    patch.lastUsedFrame = m_FrameCount;
    return patch;
}

void DetailRenderer::Render(Camera* camera, float viewDistance, int layer, float density)
{
    // A script's NaN would reach the instance counts' integer conversions: it places nothing.
    density = std::isnan(density) ? 0.0f : std::clamp(density, 0.0f, 1.0f);
    TerrainData* data = m_TerrainData;
    if (data == nullptr || camera == nullptr)
        return;
    DetailDatabase& details = data->GetDetailDatabase();
    if (IsPlayMode())
        m_WavingTime += GetTimeManager().GetDeltaTime() * details.m_WavingGrassStrength * 0.05f;
    // Counts calls of Render, not engine frames: with two cameras, each call stamps its own
    // patches and frees those it did not touch.
    ++m_FrameCount;
    m_TerrainSize = data->GetHeightmap().GetSize();

    const int patchCount = details.m_PatchCount;
    // A terrain without a detail grid or without extent on the ground would divide by zero below.
    if (patchCount <= 0 || !(m_TerrainSize.x > 0.0f) || !(m_TerrainSize.z > 0.0f))
    {
        ReloadAllDetails();
        return;
    }
    // Comes before the atlas is fetched and any patch is built, as both depend on the refreshed
    // prototypes.
    details.RefreshPrototypesIfDirty();
    for (Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(Names().mainTex))
            material->SetTexture(Names().mainTex, details.GetAtlasTexture());

    const Transform* cameraTransform = camera->GetGameObjectPtr() != nullptr ? camera->GetGameObject().GetTransformPtr() : nullptr;
    if (cameraTransform == nullptr)
        return;
    // Camera position relative to the terrain's origin. Only translation is undone, so the terrain
    // counts as unrotated and unscaled.
    const Vector3f local = cameraTransform->GetPosition() - m_Position;

    const float p = float(patchCount);
    // Far outside the grid (or NaN) only says "out of reach": held there before turning to int.
    auto centre = [p](float cell) {
        // Rounds to the nearest patch border. The limits exceed the largest span, p + 1: with p =
        // 16, a centre of -18 plus 17 ends at -1 and 34 minus 17 starts at 17, so both ranges are
        // empty.
        const float c = std::floor(cell + 0.5f);
        return c >= -(p + 2.0f) ? int(std::min(c, 2.0f * p + 2.0f)) : int(-(p + 2.0f));
    };
    const int centreX = centre(local.x * p / m_TerrainSize.x);
    const int centreY = centre(local.z * p / m_TerrainSize.z);
    // Reaches beyond any grid (a huge distance, NaN) are held to the grid before turning to int.
    const float reachX = std::ceil(viewDistance * p / m_TerrainSize.x) + 1.0f;
    // The extra patch makes up for the centre's rounding. With 16 patches over 200 units, a view
    // distance of 80 gives 6.4, so 7 + 1 = 8; a camera at 130 has centre 10, and the range 2 to 18
    // is cut to 2 to 15.
    const float reachY = std::ceil(viewDistance * p / m_TerrainSize.z) + 1.0f;
    const int spanX = reachX >= 0.0f ? int(std::min(reachX, p + 1.0f)) : 0;
    const int spanY = reachY >= 0.0f ? int(std::min(reachY, p + 1.0f)) : 0;
    // The range's part inside the grid: none for a camera out of reach of every patch, rather
    // than a border strip built for nothing.
    const int minX = std::max(centreX - spanX, 0), maxX = std::min(centreX + spanX, patchCount - 1);
    const int minY = std::max(centreY - spanY, 0), maxY = std::min(centreY + spanY, patchCount - 1);

    Plane planes[6];
    ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), planes);
    Shader* billboardShader = m_Materials[0] != nullptr ? m_Materials[0]->GetShader() : nullptr;
    const bool billboards = billboardShader != nullptr && billboardShader->IsSupported();
    const float sqrDistance = viewDistance * viewDistance;

    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x)
        {
            // Skipped without a stamp, so entries left from when the patch had details are freed
            // at the end of this call.
            if (details.IsPatchEmpty(x, y))
                continue;
            // Without billboard support mode 0 is left out, and its cached patches go unstamped
            // and are freed below.
            for (int mode = billboards ? 0 : 1; mode < kRenderModeCount; ++mode)
            {
                RenderPatch& patch = GetOrCreatePatch(*data, x, y, mode, density);
                if (patch.mesh == nullptr)
                {
                    patch.visible = false;
                    continue;
                }
                const AABB& bounds = patch.mesh->GetBounds();
                const AABB placed(bounds.GetCenter() + m_Position, bounds.GetExtent());
                // The distance test uses the mesh's terrain-space bounds with the local camera
                // position, while the frustum planes need the bounds moved into the world.
                patch.visible = !(CalculateSqrDistance(local, bounds) > sqrDistance) && IntersectAABBFrustum(placed, planes);
            }
        }

    // Billboard axes: the world's up seen without the camera's pitch, and right across it.
    Vector3f up = cameraTransform->InverseTransformDirection(Vector3f(0, 1, 0));
    // Dropping the view axis in camera space leaves the part of world up that lies in the screen
    // plane. Looking straight down nothing remains, and both axes become zero.
    up.z = 0.0f;
    up = NormalizeOrZero(cameraTransform->TransformDirection(up));
    const Vector3f back = cameraTransform->TransformDirection(Vector3f(0, 0, -1));
    // For an unrotated camera, back (0, 0, -1) crossed with up (0, 1, 0) gives (1, 0, 0); swapping
    // the operands would mirror the billboards.
    const Vector3f right = NormalizeOrZero(Cross(back, up));

    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    MaterialPropertyBlock block;
    for (int mode = 0; mode < kRenderModeCount; ++mode)
    {
        const ColorRGBAf tint = details.m_WavingGrassTint;
        const float cameraPosition[4] = {local.x, local.y, local.z, 1.0f / sqrDistance};
        // Packs time, speed, amount and squared view distance. The vertex-lit mode gets amount 0;
        // the others, with the default 0.5, get 3.
        const float wave[4] = {m_WavingTime, details.m_WavingGrassSpeed * 0.4f,
                               mode == kDetailVertexlit ? 0.0f : details.m_WavingGrassAmount * 6.0f, sqrDistance};
        const float tintValues[4] = {tint.r, tint.g, tint.b, tint.a};
        const float rightValues[4] = {right.x, right.y, right.z, 0.0f};
        const float upValues[4] = {up.x, up.y, up.z, 0.0f};
        block.Clear();
        block.AddPropertyFloat(Names().maxDistanceSqr, sqrDistance);
        block.AddPropertyVector(Names().cameraPosition, cameraPosition);
        block.AddPropertyVector(Names().waveAndDistance, wave);
        block.AddPropertyVector(Names().wavingTint, tintValues);
        block.AddPropertyVector(Names().cameraRight, rightValues);
        block.AddPropertyVector(Names().cameraUp, upValues);
        const int material = m_Materials[mode] != nullptr ? m_Materials[mode]->GetInstanceID() : 0;
        for (const auto& [index, patch] : m_Patches[mode])
        {
            // The visible flag of a patch not reached in this call is left from an earlier one, so
            // the stamp must match as well.
            if (!patch.visible || patch.lastUsedFrame != m_FrameCount)
                continue;
            auto* renderer = new IntermediateRenderer(matrix, patch.mesh, material, layer, false, true, 0);
            renderer->SetCustomProperties(&block);
            renderer->SetLightmapIndexInt(m_LightmapIndex == kLightmapIndexNone ? -1 : m_LightmapIndex);
            AddIntermediateRenderer(renderer, camera);
        }
    }

    // Patches that left the range free their meshes at once.
    for (PatchCache& cache : m_Patches)
        for (auto it = cache.begin(); it != cache.end();)
        {
            auto next = std::next(it);
            // Runs after the draw loop, and patches queued in this call carry the current stamp,
            // so none of their meshes is deleted here.
            if (it->second.lastUsedFrame < m_FrameCount)
                Erase(cache, it);
            it = next;
        }
}
