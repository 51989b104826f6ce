/*
 * Draws a terrain as a quadtree of patches, level 0 the finest and a single root at the top.
 * RenderStep1 chooses which patches to draw by distance and height error, RenderStep2 splits
 * patches until touching ones differ by at most one level, and RenderStep3 brings the meshes in
 * line and submits them. The steps hand over through each patch's state, while previousState
 * remembers what the last RenderStep3 left behind. Step 2 can also split patches of linked
 * renderers, so linked terrains need step 1 done on all of them before step 2 on any, and step 2
 * on all before step 3.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Patch meshes are not saved.
constexpr int kPatchMeshHideFlags = 4;

// Each level halves the side: with 3 levels, level 0 has 8 patches a side and level 3 has 1. A
// level outside the tree gives 0, which makes the range checks of FindPatch and FindNeighbor fail
// there.
int PatchesPerSide(int levels, int level)
{
    return level > levels || level < 0 ? 0 : 1 << (levels - level);
}
}

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_Position(position), m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex)
{
    if (TerrainData* data = m_TerrainData)
    {
        m_Scale = data->GetHeightmap().GetScale();
        m_Levels = data->GetHeightmap().GetLevels();
        m_MapWidth = data->GetHeightmap().GetWidth();
    }
    m_SplatMaterials = std::make_unique<SplatMaterials>(m_TerrainData);
    BuildPatches();
}

TerrainRenderer::~TerrainRenderer()
{
    // Goes before the materials are dropped, because ResetPatches also calls Release on them.
    ResetPatches();
    m_SplatMaterials.reset();
    // Neither side may keep a pointer to a renderer that is gone.
    for (TerrainRenderer* other : m_NamedBy)
        for (TerrainRenderer*& neighbor : other->m_Neighbors)
            if (neighbor == this)
                neighbor = nullptr;
    for (TerrainRenderer* neighbor : m_Neighbors)
        if (neighbor != nullptr)
        {
            std::vector<TerrainRenderer*>& list = neighbor->m_NamedBy;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
    for (Patch& patch : m_Patches)
        DeletePatchMesh(patch);
}

TerrainData* TerrainRenderer::GetTerrainData() const
{
    return m_TerrainData;
}

// New data of the same size keeps the patch tree and refreshes errors and bounds. Null data leaves
// the patches alone; UpdateDrawn then submits nothing.
void TerrainRenderer::SetTerrainData(PPtr<TerrainData> terrainData)
{
    m_TerrainData = terrainData;
    TerrainData* data = m_TerrainData;
    // Patches sized for the old map would index the new one's errors and bounds out of range.
    if (data != nullptr && (data->GetHeightmap().GetLevels() != m_Levels || data->GetHeightmap().GetWidth() != m_MapWidth))
        ReloadAll();
    else if (data != nullptr)
    {
        // The materials hold the old data's textures.
        m_SplatMaterials = std::make_unique<SplatMaterials>(m_TerrainData);
        // The list came from the SplatMaterials just replaced; RenderStep3 fetches a new one.
        m_SplatMaterialList = nullptr;
        m_SplatMaterialCount = 0;
        m_BaseMapMaterial = nullptr;
        ReloadPrecomputedError();
        ReloadBounds();
    }
}

// Patches lie level by level, finest first, and row by row in z. With 2 levels, level 0 takes 0 to
// 15, level 1 takes 16 to 19 and the root is 20; patch (1, 1) of level 1 is 16 + 1 + 1 · 2 = 19.
// The arguments are not checked here.
int TerrainRenderer::PatchIndex(int x, int z, int level) const
{
    int index = 0;
    for (int k = 0; k < level; ++k)
        index += PatchesPerSide(m_Levels, k) * PatchesPerSide(m_Levels, k);
    return index + x + z * PatchesPerSide(m_Levels, level);
}

// Null for a position or level outside the tree. The pointer goes into m_Patches, so it must not
// be kept across BuildPatches, which may resize the vector.
TerrainRenderer::Patch* TerrainRenderer::FindPatch(int x, int z, int level)
{
    const int side = PatchesPerSide(m_Levels, level);
    if (x < 0 || z < 0 || x >= side || z >= side)
        return nullptr;
    const int index = PatchIndex(x, z, level);
    return index < int(m_Patches.size()) ? &m_Patches[size_t(index)] : nullptr;
}

const TerrainRenderer::Patch* TerrainRenderer::GetPatch(int x, int z, int level) const
{
    return const_cast<TerrainRenderer*>(this)->FindPatch(x, z, level);
}

// Halving undoes the child numbering: (5, 2) on level 0 belongs to (2, 1) on level 1. The root has
// no parent.
TerrainRenderer::Patch* TerrainRenderer::Parent(const Patch& patch)
{
    return patch.level >= m_Levels ? nullptr : FindPatch(patch.x / 2, patch.z / 2, patch.level + 1);
}

// Finds the patch of the same level beside this one, whether or not it is drawn. The owner is the
// renderer that holds it, and callers may read it only when a patch was returned.
TerrainRenderer::Patch* TerrainRenderer::FindNeighbor(const Patch& patch, Side side, TerrainRenderer** owner)
{
    // In the order of Side: left, right, top, bottom.
    static const int kStep[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    TerrainRenderer* renderer = this;
    int x = patch.x + kStep[side][0], z = patch.z + kStep[side][1];
    const bool alongZ = side == kLeft || side == kRight;
    // Past the border the search goes on in the neighbour renderer, wrapped to its far edge, and
    // on past a neighbour with no patches of this level. Scripts link the renderers: a ring that
    // comes back here finds this terrain's far edge, one that does not ends the search. Such a
    // ring is told by a mark left at every power of two crossings, which the search meets again
    // (a crossing depends on the renderer alone): this runs per drawn edge patch and keeps no list.
    const TerrainRenderer* mark = nullptr;
    size_t sinceMark = 0, markSpan = 1;
    for (;;)
    {
        const int count = PatchesPerSide(renderer->m_Levels, patch.level);
        const int along = alongZ ? z : x, across = alongZ ? x : z;
        if (across >= 0 && across < count)
        {
            // A neighbour terrain with fewer patches on this level may not reach as far along the
            // shared border.
            if (along < 0 || along >= count)
                return nullptr;
            if (owner != nullptr)
                *owner = renderer;
            return renderer->FindPatch(x, z, patch.level);
        }
        renderer = renderer->m_Neighbors[side];
        // If this terrain links to B, B to C and C back to B, and neither has this level, the mark
        // is set on B at the first crossing and met again at the third.
        if (renderer == nullptr || renderer == mark)
            return nullptr;
        if (renderer != this && ++sinceMark == markSpan)
        {
            mark = renderer;
            markSpan *= 2;
            sinceMark = 0;
        }
        // Going left or down enters at the far end, going right or up at 0. A terrain without this
        // level gives -1 or 0, and both fail the range test above, so the search crosses it.
        const int wrapped = (side == kLeft || side == kBottom) ? PatchesPerSide(renderer->m_Levels, patch.level) - 1 : 0;
        (alongZ ? x : z) = wrapped;
    }
}

const TerrainRenderer::Patch* TerrainRenderer::FindNeighbor(const Patch& patch, Side side) const
{
    return const_cast<TerrainRenderer*>(this)->FindNeighbor(patch, side, nullptr);
}

// Sizes the tree from m_Levels, which must already match the height map. For 3 levels that is 64 +
// 16 + 4 + 1 = 85 patches.
void TerrainRenderer::BuildPatches()
{
    TerrainData* data = m_TerrainData;
    int count = 0;
    for (int l = 0; l <= m_Levels; ++l)
        count += PatchesPerSide(m_Levels, l) * PatchesPerSide(m_Levels, l);
    // Shrinking the vector would lose these mesh pointers, so the meshes are deleted first.
    for (size_t i = size_t(count); i < m_Patches.size(); ++i)
        DeletePatchMesh(m_Patches[i]);
    m_Patches.resize(size_t(count));
    if (data == nullptr)
        return;
    const Heightmap& map = data->GetHeightmap();
    for (int l = 0; l <= m_Levels; ++l)
        for (int z = 0; z < PatchesPerSide(m_Levels, l); ++z)
            for (int x = 0; x < PatchesPerSide(m_Levels, l); ++x)
            {
                Patch& patch = m_Patches[size_t(PatchIndex(x, z, l))];
                patch.x = x;
                patch.z = z;
                patch.level = l;
                patch.error = map.GetPatchError(x, z, l);
                Vector3f center, extents;
                map.GetPatchBounds(x, z, l, center, extents);
                // The map's bounds are relative to the terrain; the camera distance needs them in
                // world space.
                patch.bounds = AABB(center + m_Position, extents);
            }
}

// Takes effect at the next RenderStep1, as no state is changed here. A map with another number of
// levels is refused because the patch coordinates would not fit it; that case needs ReloadAll.
void TerrainRenderer::ReloadPrecomputedError()
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr || data->GetHeightmap().GetLevels() != m_Levels)
        return;
    for (Patch& patch : m_Patches)
        patch.error = data->GetHeightmap().GetPatchError(patch.x, patch.z, patch.level);
}

void TerrainRenderer::ReloadBounds()
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr || data->GetHeightmap().GetLevels() != m_Levels)
        return;
    for (Patch& patch : m_Patches)
    {
        Vector3f center, extents;
        data->GetHeightmap().GetPatchBounds(patch.x, patch.z, patch.level, center, extents);
        patch.bounds = AABB(center + m_Position, extents);
    }
}

// The old meshes and materials go before the sizes change, and the sizes are read before
// BuildPatches counts by them. Without terrain data the old sizes stay.
void TerrainRenderer::ReloadAll()
{
    ResetPatches();
    m_SplatMaterials.reset();
    m_SplatMaterialList = nullptr;
    m_SplatMaterialCount = 0;
    m_BaseMapMaterial = nullptr;
    if (TerrainData* data = m_TerrainData)
    {
        m_Scale = data->GetHeightmap().GetScale();
        m_Levels = data->GetHeightmap().GetLevels();
        m_MapWidth = data->GetHeightmap().GetWidth();
    }
    m_SplatMaterials = std::make_unique<SplatMaterials>(m_TerrainData);
    BuildPatches();
}

// Clearing previousState as well makes the next RenderStep3 build the meshes anew instead of
// updating ones that are gone.
void TerrainRenderer::ResetPatches()
{
    for (Patch& patch : m_Patches)
    {
        DeletePatchMesh(patch);
        patch.state = patch.previousState = kNotDrawn;
    }
    if (m_SplatMaterials != nullptr)
        m_SplatMaterials->Release();
}

void TerrainRenderer::DeletePatchMesh(Patch& patch)
{
    if (patch.mesh != nullptr)
        DeleteObject(patch.mesh);
    patch.mesh = nullptr;
    // No real mask is -1, as they run from 0 to 15.
    patch.edgeMask = -1;
}

// Links one way only: the given renderers do not get this one as their neighbour. Each of them
// lists it once in m_NamedBy, however many sides it fills, so that the destructor can clear the
// pointers from both ends.
void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom)
{
    // Reordered from the parameters to the order of Side, which indexes m_Neighbors.
    TerrainRenderer* const given[4] = {left, right, top, bottom};
    for (int side = 0; side < 4; ++side)
    {
        TerrainRenderer*& slot = m_Neighbors[side];
        if (slot == given[side])
            continue;
        if (slot != nullptr)
        {
            // With the same renderer on the left and right, replacing the left one must keep the
            // entry for the right.
            bool stillNamed = false;
            for (int other = 0; other < 4; ++other)
                stillNamed |= other != side && m_Neighbors[other] == slot;
            if (!stillNamed)
            {
                std::vector<TerrainRenderer*>& list = slot->m_NamedBy;
                list.erase(std::remove(list.begin(), list.end(), this), list.end());
            }
        }
        slot = given[side];
        if (slot != nullptr)
        {
            std::vector<TerrainRenderer*>& list = slot->m_NamedBy;
            if (std::find(list.begin(), list.end(), this) == list.end())
                list.push_back(this);
        }
    }
}

// Measured from the camera to the nearest point of the patch's box, and 0 inside it. On an axis
// with centre 10 and extent 4, a camera at 17 is 7 - 4 = 3 away and adds 9.
float TerrainRenderer::SquaredDistance(const Patch& patch) const
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float offset = std::fabs(m_CameraPosition[axis] - patch.bounds.GetCenter()[axis]) - patch.bounds.GetExtent()[axis];
        if (offset > 0.0f)
            sum += offset * offset;
    }
    return sum;
}

// Stops at a child that is not drawn, relying on nothing being drawn below such a patch. Meshes
// and previousState stay as they are, for RenderStep3 to release.
void TerrainRenderer::ClearDescendants(Patch& patch)
{
    if (patch.level == 0)
        return;
    for (int child = 0; child < 4; ++child)
    {
        // Bit 0 of the child number steps in x, bit 1 in z: child 3 of (1, 2) is (3, 5).
        Patch* c = FindPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1);
        if (c == nullptr || c->state == kNotDrawn)
            continue;
        c->state = kNotDrawn;
        ClearDescendants(*c);
    }
}

// The way a patch becomes drawn: clearing what lies below keeps the same ground from being drawn
// twice. The near flag later decides between the splat materials and the base map.
void TerrainRenderer::MarkDrawn(Patch& patch)
{
    patch.state = kDrawn;
    patch.near = SquaredDistance(patch) < m_SqrBaseMapDistance;
    ClearDescendants(patch);
}

void TerrainRenderer::RenderStep1(Camera* camera, int maxLodLevel, float pixelError, float baseMapDistance)
{
    // Despite its name this is the finest level allowed: 0 permits full detail, and m_Levels draws
    // the root alone.
    m_MaxLodLevel = maxLodLevel < 0 ? 0 : std::min(maxLodLevel, m_Levels);
    if (camera == nullptr)
    {
        ErrorString("A terrain chooses its patches for a camera; none was given.");
        return;
    }
    m_CameraPosition = camera->GetCameraPosition();
    // Half the field of view in radians: 60 degrees gives about 0.524.
    const float halfFov = camera->GetFov() * 0.5f / 360.0f * 2.0f * float(M_PI);
    // The distance at which one unit of height error covers pixelError pixels. With a height of
    // 1080, a pixel error of 5 and a field of view of 90 degrees it is 1080 / (2 · 5 · 1) = 108,
    // so a patch with an error of 0.5 is drawn whole beyond 54 units.
    const float factor = std::fabs(camera->GetPixelRect().height / (2.0f * pixelError * std::fabs(std::tan(halfFov))));
    // A pixel error or a field of view of 0 (or NaN) allows no error on screen: every patch with
    // one splits, but an exact (flat) patch keeps its level. An infinite factor would turn its
    // error of 0 into NaN, which splits it too.
    m_DistanceFactor = factor <= std::numeric_limits<float>::max() ? factor : std::numeric_limits<float>::max();
    m_SqrBaseMapDistance = baseMapDistance * baseMapDistance;
    if (Patch* root = Root())
        ChooseFrom(*root);
}

void TerrainRenderer::ChooseFrom(Patch& patch)
{
    const float s = SquaredDistance(patch);
    const float limit = patch.error * m_DistanceFactor;
    // Both sides are squared to save a root. An infinite error never passes the distance test and
    // splits down to the finest level allowed, as does a patch whose box holds the camera, where s
    // is 0. The level test ends the recursion at level 0 at the latest.
    if (s > limit * limit || patch.level <= m_MaxLodLevel)
    {
        MarkDrawn(patch);
        return;
    }
    patch.state = kSplit;
    for (int child = 0; child < 4; ++child)
        if (Patch* c = FindPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1))
            ChooseFrom(*c);
}

void TerrainRenderer::RenderStep2()
{
    if (Patch* root = Root())
        ConstrainFrom(*root);
}

// Walks down to the drawn patches. One that is split after the walk has passed it needs no second
// visit, because ForceDrawn constrains the new children itself.
void TerrainRenderer::ConstrainFrom(Patch& patch)
{
    if (patch.state == kNotDrawn)
        return;
    if (patch.state == kDrawn)
    {
        ConstrainDrawn(patch);
        return;
    }
    for (int child = 0; child < 4; ++child)
        if (Patch* c = FindPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1))
            ConstrainFrom(*c);
}

// Keeps a neighbour from being more than one level coarser, the most a stitched edge can join. If
// this patch is on level 0 and the ground beside it is drawn on level 2, the level 1 patch there
// is forced, which splits the level 2 one.
void TerrainRenderer::ConstrainDrawn(Patch& patch)
{
    for (Side side : {kLeft, kRight, kTop, kBottom})
    {
        TerrainRenderer* owner = nullptr;
        Patch* neighbor = FindNeighbor(patch, side, &owner);
        // A drawn or split neighbour is at least as fine as this patch; finer patches across the
        // border check the difference from their own side.
        if (neighbor == nullptr || neighbor->state != kNotDrawn || neighbor->level >= owner->m_Levels)
            continue;
        Patch* parent = owner->Parent(*neighbor);
        if (parent != nullptr && parent->state == kNotDrawn)
            owner->ForceDrawn(*parent);
    }
}

// Makes a patch drawn by splitting its parent, after forcing the parent itself if something
// coarser still covers it. The new children can in turn be too fine for their surroundings, so the
// splitting may spread, also into linked terrains.
void TerrainRenderer::ForceDrawn(Patch& patch)
{
    Patch* parent = Parent(patch);
    // Above the root there is nothing to split: the root itself is as coarse as this terrain gets.
    if (parent == nullptr)
        return;
    if (parent->state == kNotDrawn)
        ForceDrawn(*parent);
    // In a terrain with nothing drawn yet there is no drawn ancestor to split, and the call ends
    // without effect.
    if (parent->state != kDrawn)
        return;
    // Split before the children look around, so that no walk re-enters this split.
    parent->state = kSplit;
    // All four are drawn, not just the one asked for, since the split parent no longer covers
    // their ground.
    Patch* children[4];
    for (int child = 0; child < 4; ++child)
    {
        children[child] = FindPatch(2 * parent->x + (child & 1), 2 * parent->z + (child >> 1), parent->level - 1);
        if (children[child] != nullptr)
            MarkDrawn(*children[child]);
    }
    for (Patch* child : children)
        if (child != nullptr && child->state == kDrawn)
            ConstrainDrawn(*child);
}

// A set bit keeps the edge at full resolution: at the border, or beside a patch as fine or finer,
// which does the stitching itself. Only the left neighbour being coarser gives 14. The bits follow
// Side, the same order as the edge mask of the index lists.
int TerrainRenderer::ComputeEdgeMask(const Patch& patch) const
{
    int mask = 0;
    for (Side side : {kLeft, kRight, kTop, kBottom})
    {
        const Patch* neighbor = FindNeighbor(patch, side);
        if (neighbor == nullptr || neighbor->state != kNotDrawn)
            mask |= 1 << side;
    }
    return mask;
}

void TerrainRenderer::RenderStep3(Camera* camera, int layer, bool castShadows, Material* templateMaterial)
{
    m_Camera = camera;
    m_Layer = layer;
    m_CastShadows = castShadows;
    m_SplatMaterialList = m_SplatMaterials->GetSplatMaterials(templateMaterial, m_SplatMaterialCount);
    m_BaseMapMaterial = m_SplatMaterials->GetBaseMapMaterial(templateMaterial);
    if (Patch* root = Root())
        UpdateFrom(*root);
}

// Frees what the last RenderStep3 built below a patch that was split then. It goes by
// previousState, since the current states no longer tell where meshes are.
void TerrainRenderer::ReleaseSubtree(Patch& patch)
{
    if (patch.level == 0)
        return;
    for (int child = 0; child < 4; ++child)
    {
        Patch* c = FindPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1);
        if (c == nullptr)
            continue;
        // Read before it is overwritten, as it decides whether to go deeper.
        const int previous = c->previousState;
        DeletePatchMesh(*c);
        c->previousState = kNotDrawn;
        if (previous == kSplit)
            ReleaseSubtree(*c);
    }
}

void TerrainRenderer::UpdateFrom(Patch& patch)
{
    if (patch.state == kDrawn)
        UpdateDrawn(patch);
    else if (patch.state == kSplit)
    {
        // The children take over this ground, so its own mesh is no longer needed.
        if (patch.previousState == kDrawn)
            DeletePatchMesh(patch);
        for (int child = 0; child < 4; ++child)
            if (Patch* c = FindPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1))
                UpdateFrom(*c);
    }
    else
    {
        if (patch.previousState == kDrawn)
            DeletePatchMesh(patch);
        else if (patch.previousState == kSplit)
            ReleaseSubtree(patch);
    }
    // Comes last, because the code above and UpdateDrawn compare against the old value.
    patch.previousState = patch.state;
}

void TerrainRenderer::UpdateDrawn(Patch& patch)
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return;
    const int mask = ComputeEdgeMask(patch);
    // The state alone is not enough: without terrain data a patch counts as drawn but gets no
    // mesh, and it must be created once the data is there.
    if (patch.previousState == kDrawn && patch.mesh != nullptr)
    {
        // Other patches keep the vertices they were created with; at infinite error they are
        // refilled on each draw, so the mesh follows a height map that is still changing.
        if (std::isinf(patch.error))
        {
            data->GetHeightmap().FillPatchVertices(*patch.mesh, patch.x, patch.z, patch.level, NeighborData());
        }
        // The neighbours' levels can change while this patch stays, and then only the indices
        // differ.
        if (mask != patch.edgeMask)
            data->GetHeightmap().FillPatchIndices(*patch.mesh, mask);
    }
    else
        CreateMesh(patch, mask);
    patch.edgeMask = mask;
    if (patch.previousState == kSplit)
        ReleaseSubtree(patch);
    Submit(patch);
}

// Sides without a neighbour, or whose neighbour has lost its terrain data, stay null.
TerrainNeighbors TerrainRenderer::NeighborData() const
{
    auto dataOf = [this](Side side) { return m_Neighbors[side] != nullptr ? m_Neighbors[side]->GetTerrainData() : nullptr; };
    TerrainNeighbors neighbors;
    neighbors.left = dataOf(kLeft);
    neighbors.right = dataOf(kRight);
    neighbors.top = dataOf(kTop);
    neighbors.bottom = dataOf(kBottom);
    return neighbors;
}

// The mesh belongs to the patch until DeletePatchMesh, which also runs first here so that an
// earlier mesh is not lost.
void TerrainRenderer::CreateMesh(Patch& patch, int edgeMask)
{
    DeletePatchMesh(patch);
    TerrainData* data = m_TerrainData;
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr || data == nullptr)
        return;
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    mesh->SetHideFlags(kPatchMeshHideFlags);
    data->GetHeightmap().FillPatchVertices(*mesh, patch.x, patch.z, patch.level, NeighborData());
    data->GetHeightmap().FillPatchIndices(*mesh, edgeMask);
    patch.mesh = mesh;
}

void TerrainRenderer::Submit(Patch& patch)
{
    if (patch.mesh == nullptr)
        return;
    // The vertices are relative to the terrain, which is placed by translation alone.
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    auto submit = [&](Material* material) {
        auto* renderer = new IntermediateRenderer(matrix, patch.mesh, material != nullptr ? material->GetInstanceID() : 0,
                                                  m_Layer, m_CastShadows, true, 0);
        renderer->SetLightmapIndexInt(m_LightmapIndex);
        AddIntermediateRenderer(renderer, m_Camera);
    };
    // Near patches are submitted once per splat material over the same mesh, so three materials
    // make three renderers. Far ones, and near ones without a list, take the single base map
    // material.
    if (patch.near && m_SplatMaterialList != nullptr)
    {
        for (int pass = 0; pass < m_SplatMaterialCount; ++pass)
            submit(m_SplatMaterialList[pass]);
    }
    else
        submit(m_BaseMapMaterial);
}
