/*
 * Draws the trees of one terrain, near ones as meshes and far ones as billboards. Trees sit in a
 * binary tree of nodes split by vertical planes, and only the leaves hold trees. Render walks it
 * with Cull, which sorts what is in view into whole-leaf billboard meshes, single billboards and
 * mesh trees, then submits them as intermediate renderers. RenderShadowCasters walks the same
 * nodes for trees outside the view whose shadows may reach into it. Both passes share the camera,
 * plane, distance and property-block members, so they cannot overlap, and the shadow pass reads
 * the tree distance that Render stored.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/GfxDevice/Plane.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTextures.h"
#include "Runtime/Terrain/TreeImposterRenderer.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Utilities/Log.h"
#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"

namespace
{
// Numbered at first use: made by static initializers they would take the first numbers
// before the engine starts, in whatever order the program's files are initialized.
struct PropertyNames
{
    FastPropertyName mainTex{"_MainTex"};
    // Entry i here and in lightColors belongs to lights[i] of Render.
    FastPropertyName lightDirections[4] = {
        FastPropertyName("_TerrainTreeLightDirections0"),
        FastPropertyName("_TerrainTreeLightDirections1"),
        FastPropertyName("_TerrainTreeLightDirections2"),
        FastPropertyName("_TerrainTreeLightDirections3"),
    };
    FastPropertyName lightColors[4] = {
        FastPropertyName("_TerrainTreeLightColors0"),
        FastPropertyName("_TerrainTreeLightColors1"),
        FastPropertyName("_TerrainTreeLightColors2"),
        FastPropertyName("_TerrainTreeLightColors3"),
    };
    FastPropertyName cameraRight{"_TreeBillboardCameraRight"};
    // The fourth component carries the billboard fade, not part of the axis.
    FastPropertyName cameraUp{"_TreeBillboardCameraUp"};
    FastPropertyName cameraFront{"_TreeBillboardCameraFront"};
    // The fourth component carries the squash from the imposter renderer.
    FastPropertyName cameraPos{"_TreeBillboardCameraPos"};
    FastPropertyName distances{"_TreeBillboardDistances"};
    FastPropertyName bendTree{"_TerrainEngineBendTree"};
    FastPropertyName color{"_Color"};
    FastPropertyName cutoff{"_Cutoff"};
    FastPropertyName scale{"_Scale"};
    // The fourth component is the tree's scaled half width times the billboard fade; the shadow
    // pass sends all zeros.
    FastPropertyName squashPlaneNormal{"_SquashPlaneNormal"};
    FastPropertyName squashAmount{"_SquashAmount"};
    FastPropertyName wind{"_Wind"};
};

const PropertyNames& Names()
{
    static const PropertyNames names;
    return names;
}
constexpr int kBillboardHideFlags = 4;
// Horizontal directions from a leaf towards the camera, indexed by the region that Cull computes:
// columns run from low to high x, rows from high to low z. Entry 4 is the camera over the leaf,
// where no direction exists.
const Vector3f kSortDirections[9] = {Vector3f(-1, 0, 1), Vector3f(0, 0, 1),  Vector3f(1, 0, 1),
                                     Vector3f(-1, 0, 0), Vector3f(0, 0, 0),  Vector3f(1, 0, 0),
                                     Vector3f(-1, 0, -1), Vector3f(0, 0, -1), Vector3f(1, 0, -1)};

Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}

// AABB stores a centre and half sizes: an axis running from 2 to 6 becomes centre 4 and extent 2.
AABB ToAABB(const MinMaxAABB& box)
{
    return AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
}

// Height is ignored, and a point over, under or inside the box gives 0. With centre 10 and extent
// 2 along x, a point at 15 is 3 away on that axis. The result stays squared, so it is compared
// with the squared distance members and needs no root.
float SqrHorizontalDistance(const Vector3f& point, const AABB& box)
{
    const Vector3f c = box.GetCenter(), e = box.GetExtent();
    const float dx = std::max(std::fabs(point.x - c.x) - e.x, 0.0f);
    const float dz = std::max(std::fabs(point.z - c.z) - e.z, 0.0f);
    return dx * dx + dz * dz;
}

float SqrHorizontalDistance(const Vector3f& a, const Vector3f& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

// Grows the box in place. The detour through minimum and maximum is needed because a centre and
// extent cannot be widened on one side alone.
void Encapsulate(AABB& box, const AABB& other)
{
    MinMaxAABB range(box.GetMin(), box.GetMax());
    range.Encapsulate(other.GetMin());
    range.Encapsulate(other.GetMax());
    box = ToAABB(range);
}

// Gives the distinct prototype indices in ascending order: trees with indices 2, 0, 2 give 0, 2.
// std::unique removes neighbours only, hence the sort before it.
std::vector<int> PrototypesOf(const std::vector<TreeInstance>& trees)
{
    std::vector<int> used;
    for (const TreeInstance& tree : trees)
        used.push_back(tree.index);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

// The caller owns the result and has to release it with DeleteObject: leaf meshes go in Node's
// destructor, ReleaseLeafMeshes or Inject, the shared list mesh in the renderer's destructor.
Mesh* NewMesh(const char* name)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    mesh->SetHideFlags(kBillboardHideFlags);
    mesh->SetName(name);
    return mesh;
}

void SetVector(MaterialPropertyBlock& block, FastPropertyName name, float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    block.AddPropertyVector(name, values);
}
}

// The mesh is an engine object held by a raw pointer, so it needs DeleteObject; the child nodes go
// with their unique_ptrs. Code that deletes the mesh earlier must set the pointer to null, or it
// would be deleted twice.
TreeRenderer::Node::~Node()
{
    if (billboardMesh != nullptr)
        DeleteObject(billboardMesh);
}

TreeRenderer::TreeRenderer(TerrainData* terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainSize(terrainData != nullptr ? terrainData->GetHeightmap().GetSize() : Vector3f(0, 0, 0)), m_Position(position),
      m_LightmapIndex(lightmapIndex)
{
    // Without terrain data or a single prototype material the object stays inert: m_Database,
    // m_Imposters and m_Root remain null, and the drawing and reloading methods return early on
    // that.
    if (terrainData == nullptr)
        return;
    TreeDatabase& database = terrainData->GetTreeDatabase();
    bool anyMaterial = false;
    for (const TreeDatabase::Prototype& prototype : database.GetRuntimePrototypes())
        anyMaterial = anyMaterial || !prototype.materials.empty();
    if (!anyMaterial)
        return;
    // ReloadTrees gives up on a null m_Database, so this has to be set before the call at the end.
    m_Database = &database;
    m_Imposters = std::make_unique<TreeImposterRenderer>(database);
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/TerrainEngine/BillboardTree") : nullptr;
    if (shader == nullptr)
    {
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings.");
        // If this shader is missing too, m_BillboardMaterial stays null and billboards are
        // submitted with material id 0.
        shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
    }
    if (shader != nullptr)
    {
        m_BillboardMaterial = Material::CreateMaterial(*shader, kTerrainHideFlags);
        m_BillboardMaterial->SetTexture(Names().mainTex, m_Imposters->GetTexture());
    }
    ReloadTrees();
}

TreeRenderer::~TreeRenderer()
{
    // Destroying the nodes deletes the leaf billboard meshes, which are made with the same NewMesh
    // as the list mesh below.
    m_Root.reset();
    if (m_BillboardList != nullptr)
        DeleteObject(m_BillboardList);
    if (m_BillboardMaterial != nullptr)
        DeleteObject(m_BillboardMaterial);
}

// Tree positions are fractions of the terrain size: 0.5 along x on a terrain 1000 wide lies 500
// from the terrain's own position.
Vector3f TreeRenderer::WorldPosition(const TreeInstance& tree) const
{
    return m_Position + Scale(tree.position, m_TerrainSize);
}

// The prototype's box scaled about the tree's base, with widthScale used for both x and z. An
// index outside the prototypes gives a box of no size at the tree's position.
AABB TreeRenderer::WorldBounds(const TreeInstance& tree) const
{
    const Vector3f scale(tree.widthScale, tree.heightScale, tree.widthScale);
    const auto& prototypes = m_Database->GetRuntimePrototypes();
    // The two arms differ, one an element and the other a temporary, so the expression yields a
    // copy, and binding it to the const reference keeps that copy alive to the end of the
    // function.
    const AABB& bounds = tree.index >= 0 && size_t(tree.index) < prototypes.size() ? prototypes[size_t(tree.index)].bounds
                                                                                  : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return AABB(WorldPosition(tree) + Scale(bounds.GetCenter(), scale), Scale(bounds.GetExtent(), scale));
}

// Needs at least one tree, since each node starts from list.front(); children keep that rule
// because a split with an empty side is dropped. A node has either both children or neither, and
// first being null is how the other methods recognise a leaf.
std::unique_ptr<TreeRenderer::Node> TreeRenderer::Build(std::vector<TreeInstance> trees)
{
    // An explicit stack: how deep the partition goes depends on the data.
    auto root = std::make_unique<Node>();
    root->trees = std::move(trees);
    std::vector<Node*> pending = {root.get()};
    while (!pending.empty())
    {
        Node* node = pending.back();
        pending.pop_back();
        std::vector<TreeInstance>& list = node->trees;
        node->bounds = AABB(WorldPosition(list.front()), Vector3f(0, 0, 0));
        // Two boxes are kept: bounds covers the whole trees and serves culling, while positions
        // covers only their bases and picks the splitting plane, so a wide crown does not shift
        // the split.
        MinMaxAABB positions(WorldPosition(list.front()), WorldPosition(list.front()));
        for (const TreeInstance& tree : list)
        {
            Encapsulate(node->bounds, WorldBounds(tree));
            positions.Encapsulate(WorldPosition(tree));
        }
        node->prototypes = PrototypesOf(list);
        if (list.size() <= size_t(kLeafSize))
            continue;
        const AABB box = ToAABB(positions);
        const Vector3f extent = box.GetExtent();
        // Trees standing on the same spot cannot be parted by a vertical plane, so such a leaf may
        // hold more than kLeafSize trees.
        if (extent.x < 1e-6f && extent.z < 1e-6f)
            continue;
        // Cuts the longer horizontal side in the middle. For bases from x = 10 to x = 30 the
        // normal is (1, 0, 0) and distance is -20: a tree at 25 gives 5 and goes to first, one at
        // exactly 20 gives 0 and goes to second. Inject has to use the same strict comparison to
        // reach the matching leaf.
        node->normal = extent.x > extent.z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
        node->distance = -Dot(box.GetCenter(), node->normal);
        std::vector<TreeInstance> positive, negative;
        for (const TreeInstance& tree : list)
            (Dot(node->normal, WorldPosition(tree)) + node->distance > 0.0f ? positive : negative).push_back(tree);
        // Rounding can leave all trees on one side of the plane. Splitting on would then repeat
        // the same list for ever, so the node stays a leaf.
        if (positive.empty() || negative.empty())
            continue;
        // The trees now live in the children; an inner node keeps only its bounds and plane.
        node->trees.clear();
        node->trees.shrink_to_fit();
        node->prototypes.clear();
        node->first = std::make_unique<Node>();
        node->first->trees = std::move(positive);
        node->second = std::make_unique<Node>();
        node->second->trees = std::move(negative);
        pending.push_back(node->first.get());
        pending.push_back(node->second.get());
    }
    return root;
}

void TreeRenderer::ReloadTrees()
{
    if (m_Database == nullptr)
        return;
    // m_VisibleLeaves holds raw pointers into the node tree, so it is emptied before the nodes go.
    m_VisibleLeaves.clear();
    m_Root.reset();
    // A tree without a prototype (index -1 when there are none) has nothing to draw.
    std::vector<TreeInstance> trees;
    const int prototypeCount = int(m_Database->GetRuntimePrototypes().size());
    for (const TreeInstance& tree : m_Database->GetInstances())
        if (tree.index >= 0 && tree.index < prototypeCount)
            trees.push_back(tree);
    // With no usable tree m_Root stays null, which both render passes take as nothing to draw.
    if (!trees.empty())
        m_Root = Build(std::move(trees));
}

// Adds one tree to the existing partition without a rebuild. Returns false when there is no
// partition or the leaf is full; InjectTree then rebuilds, which also discards the bounds already
// widened on the way down.
bool TreeRenderer::Inject(const TreeInstance& tree)
{
    if (m_Root == nullptr)
        return false;
    const Vector3f position = WorldPosition(tree);
    const AABB bounds = WorldBounds(tree);
    Node* node = m_Root.get();
    while (node->first != nullptr)
    {
        // Every node on the path has to cover the new tree, or Cull would drop the branch while
        // the tree is in view.
        Encapsulate(node->bounds, bounds);
        node = Dot(node->normal, position) + node->distance > 0.0f ? node->first.get() : node->second.get();
    }
    // Leaves may grow to twice the size at which Build stops splitting, so a rebuild comes only
    // after several additions to one leaf.
    if (node->trees.size() >= size_t(2 * kLeafSize))
        return false;
    // The mesh lacks the new tree. State 0 makes Cull build another one the next time this leaf is
    // drawn as a whole.
    if (node->billboardMesh != nullptr)
    {
        DeleteObject(node->billboardMesh);
        node->billboardMesh = nullptr;
        node->state = 0;
    }
    if (node->trees.empty())
        node->bounds = bounds;
    else
        Encapsulate(node->bounds, bounds);
    node->trees.push_back(tree);
    node->prototypes = PrototypesOf(node->trees);
    // No region has the number -1, so the next comparison in Cull fails and the triangles are
    // sorted again.
    node->sortedRegion = -1;
    return true;
}

void TreeRenderer::InjectTree(const TreeInstance& tree)
{
    if (m_Database == nullptr)
        return;
    // A tree with an unusable index also takes the rebuild path, where ReloadTrees filters it out.
    const bool usable = tree.index >= 0 && size_t(tree.index) < m_Database->GetRuntimePrototypes().size();
    if (!usable || !Inject(tree))
    {
        // The database already holds the tree: a rebuild takes it in.
        m_VisibleLeaves.clear();
        ReloadTrees();
    }
}

void TreeRenderer::InvalidateImposters()
{
    if (m_Imposters != nullptr)
        m_Imposters->Invalidate();
}

// Weight of the mesh tree: 1 up to the billboard start, 0 at the end of the cross-fade, with a
// smooth curve between. With start 50 and length 20, a distance of 55 gives t = 0.75 and a weight
// of about 0.84, and 60 gives 0.5. A length of zero returns 1 at once, which avoids dividing by
// it.
float TreeRenderer::FadeAt(float distance) const
{
    if (std::fabs(m_CrossFade) < 1e-6f)
        return 1.0f;
    const float t = std::clamp((m_BillboardStart + m_CrossFade - distance) / m_CrossFade, 0.0f, 1.0f);
    return 3.0f * t * t - 2.0f * t * t * t;
}

void TreeRenderer::ReleaseLeafMeshes(Node* node)
{
    // Leaves drawn last frame but not this one.
    std::vector<Node*> pending = {node};
    while (!pending.empty())
    {
        Node* n = pending.back();
        pending.pop_back();
        if (n == nullptr)
            continue;
        // State 0 means no mesh, 1 drawn in this frame and -1 drawn earlier but not reached by
        // this frame's Cull. Only the last kind is freed here, so this has to run after Cull.
        if (n->state == -1)
        {
            if (n->billboardMesh != nullptr)
                DeleteObject(n->billboardMesh);
            n->billboardMesh = nullptr;
            n->state = 0;
        }
        // Leaves push two null pointers, which the check above discards.
        pending.push_back(n->first.get());
        pending.push_back(n->second.get());
    }
}

void TreeRenderer::Render(Camera& camera, const Light* const* lights, int lightCount, const TreeRenderArguments& arguments)
{
    m_MeshDraws.clear();
    m_LightsUsed = std::clamp(lightCount, 0, kMaxLights);
    if (m_Root == nullptr || m_Database == nullptr || camera.GetGameObjectPtr() == nullptr)
        return;
    // Render-texture support has changed since the imposters were made, so they are made anew. The
    // material must be given the new texture, as the old one belonged to the replaced object.
    if (RenderTexture::IsEnabled() != m_Imposters->GetRenderTextureMode())
    {
        m_Imposters = std::make_unique<TreeImposterRenderer>(*m_Database);
        if (m_BillboardMaterial != nullptr)
            m_BillboardMaterial->SetTexture(Names().mainTex, m_Imposters->GetTexture());
    }
    const bool imposters = m_Imposters->IsEnabled();
    float treeDistance = arguments.treeDistance;
    if (imposters)
    {
        m_BillboardStart = std::min(arguments.treeBillboardDistance, treeDistance);
        // The cross-fade may not run past the tree distance: with a distance of 100, a start of 80
        // and a length of 30 it is cut to 20.
        m_CrossFade = arguments.treeCrossFadeLength < 0.0f ? 0.0f : std::min(arguments.treeCrossFadeLength, treeDistance - m_BillboardStart);
    }
    else
    {
        // Without pictures the meshes reach exactly as far as the trees do: the cross-fade end
        // equals the tree distance, so Cull puts no tree into m_Billboards.
        treeDistance = m_BillboardStart = arguments.treeBillboardDistance;
        m_CrossFade = 0.0f;
    }
    m_SqrTreeDistance = treeDistance * treeDistance;
    m_SqrBillboardStart = m_BillboardStart * m_BillboardStart;
    m_SqrCrossFadeEnd = (m_BillboardStart + m_CrossFade) * (m_BillboardStart + m_CrossFade);

    const Transform& transform = *camera.GetGameObject().GetTransformPtr();
    m_Camera = &camera;
    m_Layer = arguments.layer;
    m_CameraPosition = transform.GetPosition();
    m_CameraForward = transform.TransformDirection(Vector3f(0, 0, 1));
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    // m_Planes refers to this call's local array, so Cull may use it only until Render returns.
    m_Planes = planes;

    // Marks last frame's leaves as stale; Cull sets those still wanted back to 1 and keeps their
    // meshes. A leaf whose mesh Inject has dropped is at 0 and must stay there, because Cull
    // builds a mesh only for state 0.
    for (Node* leaf : m_VisibleLeaves)
        if (leaf->state == 1)
            leaf->state = -1;
    m_VisibleLeaves.clear();
    m_MeshTrees.clear();
    m_Billboards.clear();
    Cull(m_Root.get());
    ReleaseLeafMeshes(m_Root.get());

    // The distances are squared, which leaves the order unchanged. The stable sort keeps trees at
    // equal distance in the same order from call to call for the same input.
    auto farthestFirst = [](const TreeInstance& a, const TreeInstance& b) { return a.temporaryDistance > b.temporaryDistance; };
    std::stable_sort(m_MeshTrees.begin(), m_MeshTrees.end(), farthestFirst);
    const size_t maxMeshes = size_t(std::max(arguments.treeMaximumFullLODCount, 0));
    // Over the limit the farthest mesh trees become billboards: with 60 trees and a limit of 50,
    // the first 10 of the sorted list move over. The billboards are sorted only after this, so the
    // moved trees find their place among them.
    if (m_MeshTrees.size() > maxMeshes)
    {
        const size_t over = m_MeshTrees.size() - maxMeshes;
        m_Billboards.insert(m_Billboards.end(), m_MeshTrees.begin(), m_MeshTrees.begin() + std::ptrdiff_t(over));
        m_MeshTrees.erase(m_MeshTrees.begin(), m_MeshTrees.begin() + std::ptrdiff_t(over));
    }
    std::stable_sort(m_Billboards.begin(), m_Billboards.end(), farthestFirst);

    // The first four lights light the trees.
    PropertySheet* globals = GetGlobalProperties();
    for (int i = 0; i < 4; ++i)
    {
        const Light* light = i < m_LightsUsed ? lights[i] : nullptr;
        if (light != nullptr && light->GetGameObjectPtr() != nullptr)
        {
            const Vector3f f = light->GetGameObject().GetTransformPtr()->TransformDirection(Vector3f(0, 0, 1));
            const ColorRGBAf& c = light->GetColor();
            const float k = light->GetIntensity();
            // The light's forward axis is negated, so the vector points towards the light.
            globals->SetVector(Names().lightDirections[i], -f.x, -f.y, -f.z, 0.0f);
            globals->SetVector(Names().lightColors[i], c.r * k, c.g * k, c.b * k, c.a * k);
        }
        else
            globals->SetVector(Names().lightColors[i], 0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (RenderSettings* settings = GetRenderSettingsIfExists())
        settings->SetupAmbient();

    if (imposters)
    {
        // Has to come before the parameters and the camera matrix are read, since both describe
        // the view in which the pictures were last drawn.
        m_Imposters->UpdateImposters(camera);
        float squash = 0.0f, fade = 0.0f;
        m_Imposters->GetBillboardParameters(squash, fade);
        const Matrix4x4f& view = m_Imposters->GetCameraMatrix();
        const Vector3f right(view.Get(0, 0), view.Get(1, 0), view.Get(2, 0));
        const Vector3f up(view.Get(0, 1), view.Get(1, 1), view.Get(2, 1));
        const Vector3f front(view.Get(0, 2), view.Get(1, 2), view.Get(2, 2));
        // One block serves all billboard meshes of the frame. DrawMeshTree clears it for its own
        // values, so the mesh trees are submitted after the billboards.
        m_Block.Clear();
        SetVector(m_Block, Names().cameraRight, right.x, right.y, right.z, 0.0f);
        SetVector(m_Block, Names().cameraUp, up.x, up.y, up.z, fade);
        SetVector(m_Block, Names().cameraFront, front.x, front.y, front.z, 0.0f);
        SetVector(m_Block, Names().cameraPos, m_CameraPosition.x, m_CameraPosition.y, m_CameraPosition.z, squash);
        SetVector(m_Block, Names().distances, m_SqrTreeDistance, 0.0f, 0.0f, 0.0f);
        for (Node* leaf : m_VisibleLeaves)
            if (leaf->billboardMesh != nullptr)
                DrawBillboardMesh(*leaf->billboardMesh);
        if (!m_Billboards.empty())
        {
            if (m_BillboardList == nullptr)
            {
                m_BillboardList = NewMesh("tree billboards");
                m_BillboardList->MarkDynamic();
            }
            FillBillboards(*m_BillboardList, m_Billboards);
            DrawBillboardMesh(*m_BillboardList);
        }
    }
    for (const TreeInstance& tree : m_MeshTrees)
        DrawMeshTree(tree, false);
}

// Returns false for a leaf and leaves it to the caller. Since the far side comes out first, Cull
// fills m_VisibleLeaves roughly from back to front, and Render submits the leaf meshes in that
// order.
bool TreeRenderer::PushChildren(Node& node, std::vector<Node*>& pending) const
{
    if (node.first == nullptr)
        return false;
    // The side away from the camera is visited first: pushed last, popped first.
    const bool positiveSide = Dot(node.normal, m_CameraPosition) + node.distance > 0.0f;
    pending.push_back(positiveSide ? node.first.get() : node.second.get());
    pending.push_back(positiveSide ? node.second.get() : node.first.get());
    return true;
}

void TreeRenderer::Cull(Node* root)
{
    std::vector<Node*> pending = {root};
    while (!pending.empty())
    {
        Node* node = pending.back();
        pending.pop_back();
        // A rejected node takes its whole branch with it, which is right only because the bounds
        // of a node cover all trees below it.
        if (node == nullptr || SqrHorizontalDistance(m_CameraPosition, node->bounds) > m_SqrTreeDistance ||
            !IntersectAABBFrustum(node->bounds, m_Planes))
            continue;
        if (PushChildren(*node, pending))
            continue;
        // Even the nearest edge of the leaf lies past the cross-fade, so all its trees can share
        // one mesh that is kept between frames. Its trees are not tested one by one.
        if (SqrHorizontalDistance(m_CameraPosition, node->bounds) > m_SqrCrossFadeEnd && m_Imposters->IsEnabled())
        {
            const Vector3f min = node->bounds.GetMin(), max = node->bounds.GetMax();
            const int rx = m_CameraPosition.x > max.x ? 2 : m_CameraPosition.x > min.x ? 1 : 0;
            // A camera beyond the box in x and level with it in z gives 2 + 3 = 5, which selects
            // direction (1, 0, 0).
            node->region = m_CameraPosition.z > max.z ? rx : m_CameraPosition.z > min.z ? rx + 3 : rx + 6;
            if (node->state == 0)
            {
                node->billboardMesh = NewMesh("tree billboard");
                FillBillboards(*node->billboardMesh, node->trees);
                node->sortedRegion = -1;
            }
            node->state = 1;
            m_VisibleLeaves.push_back(node);
            // The order depends only on the side from which the leaf is seen, so the triangles are
            // rewritten when the camera changes region and not on each frame.
            if (node->region != node->sortedRegion)
            {
                node->sortedRegion = node->region;
                if (node->region != 4)
                {
                    const Vector3f direction = kSortDirections[node->region];
                    std::vector<std::pair<float, UInt16>> order;
                    // A small product with the direction towards the camera means far away, so
                    // ascending order draws the farthest tree first. For region 5 the tree with
                    // the lowest x leads.
                    for (size_t k = 0; k < node->trees.size(); ++k)
                        order.emplace_back(Dot(direction, node->trees[k].position), UInt16(k));
                    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                    std::vector<UInt16> indices;
                    for (const auto& [key, k] : order)
                    {
                        // Tree k owns vertices 4k to 4k + 3, as laid out by FillBillboards. Only
                        // the indices are reordered; the vertices stay put.
                        const UInt16 v = UInt16(4 * k);
                        for (UInt16 i : {v, UInt16(v + 1), UInt16(v + 2), UInt16(v + 2), UInt16(v + 1), UInt16(v + 3)})
                            indices.push_back(i);
                    }
                    // The bounds set by FillBillboards are read first and put back, so they hold
                    // whatever SetTriangles does to them.
                    const AABB keep = node->billboardMesh->GetBounds();
                    node->billboardMesh->SetTriangles(indices.data(), int(indices.size()), 0, kPrimitiveTriangles, kSetTriangles16Bit);
                    node->billboardMesh->SetBounds(keep);
                }
            }
            continue;
        }
        // Iterates over copies: temporaryDistance belongs to this pass and the trees stored in the
        // leaf stay untouched.
        for (TreeInstance tree : node->trees)
        {
            if (!IntersectAABBFrustum(WorldBounds(tree), m_Planes))
                continue;
            tree.temporaryDistance = SqrHorizontalDistance(m_CameraPosition, WorldPosition(tree));
            if (tree.temporaryDistance < m_SqrCrossFadeEnd)
                m_MeshTrees.push_back(tree);
            else if (tree.temporaryDistance < m_SqrTreeDistance)
                m_Billboards.push_back(tree);
        }
    }
}

// Writes one quad per tree in list order. All four vertices sit at the tree's base, and the corner
// offsets travel in the second texture coordinates, so the quad gets its extent only when the
// shader applies them. Each tree's index must be a valid prototype, which ReloadTrees and
// InjectTree ensure.
void TreeRenderer::FillBillboards(Mesh& mesh, const std::vector<TreeInstance>& trees) const
{
    // Four vertices a tree: 16-bit indices reach 16383 trees. The list runs farthest first, so
    // over that the farthest are left out, never the nearest.
    const size_t count = std::min(trees.size(), size_t(16383));
    const size_t first = trees.size() - count;
    std::vector<Vector3f> positions;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uv0, uv1;
    std::vector<UInt16> indices;
    MinMaxAABB bounds;
    const auto& prototypes = m_Database->GetRuntimePrototypes();
    const std::vector<Rectf>& areas = m_Imposters->GetAreas();
    for (size_t k = 0; k < count; ++k)
    {
        const TreeInstance& tree = trees[first + k];
        const TreeDatabase::Prototype& p = prototypes[size_t(tree.index)];
        const Rectf slot = size_t(tree.index) < areas.size() ? areas[size_t(tree.index)] : Rectf(0, 0, 0, 1);
        const Vector3f position = WorldPosition(tree);
        const float w = tree.widthScale, h = tree.heightScale;
        // The quad is as tall as the larger of visible height and width, because the picture is
        // framed by that side.
        const float hv = p.visibleHeight, height = p.height, width = p.width, s = std::max(hv, width);
        ColorRGBA32 colour;
        colour.r = UInt8(int(tree.color.r) * int(tree.lightmapColor.r) / 255);
        colour.g = UInt8(int(tree.color.g) * int(tree.lightmapColor.g) / 255);
        colour.b = UInt8(int(tree.color.b) * int(tree.lightmapColor.b) / 255);
        colour.a = UInt8(int(tree.color.a) * int(tree.lightmapColor.a) / 255);
        for (int v = 0; v < 4; ++v)
        {
            // Vertices 0 to 3 are bottom left, bottom right, top left and top right.
            const bool rightSide = (v & 1) != 0, top = v >= 2;
            positions.push_back(position);
            colors.push_back(colour);
            uv0.emplace_back(rightSide ? slot.x + slot.width : slot.x, (top ? 1.0f : -1.0f) * s * w * 0.5f);
            // Any surplus of s over the visible height is split evenly above and below. With
            // height 9, visible height 10 and width 12, s is 12 and the quad runs from -2 to 10
            // before scaling; with width 6 it runs from -1 to 9.
            uv1.emplace_back((rightSide ? 1.0f : -1.0f) * width * w * 0.5f,
                             top ? (height + (s - hv) * 0.5f) * h : -(hv - height + (s - hv) * 0.5f) * h);
        }
        const UInt16 b = UInt16(4 * k);
        for (UInt16 i : {b, UInt16(b + 1), UInt16(b + 2), UInt16(b + 2), UInt16(b + 1), UInt16(b + 3)})
            indices.push_back(i);
        // The box is computed from the real corners' extent, as the vertex positions alone would
        // give a box without width or height. Width counts along both x and z because the quad
        // turns with the camera.
        const Vector3f centre(position.x, position.y + (height - hv * 0.5f) * h, position.z);
        const Vector3f extent(width * w * 0.5f, hv * h * 0.5f, width * w * 0.5f);
        bounds.Encapsulate(centre - extent);
        bounds.Encapsulate(centre + extent);
    }
    mesh.Clear(false);
    mesh.SetVertices(positions.data(), int(positions.size()));
    mesh.SetColors32(colors.data(), int(colors.size()));
    mesh.SetUV(0, uv0.data(), int(uv0.size()));
    mesh.SetUV(1, uv1.data(), int(uv1.size()));
    mesh.SetTriangles(indices.data(), int(indices.size()), 0, kPrimitiveTriangles, kSetTriangles16Bit);
    if (count > 0)
        mesh.SetBounds(ToAABB(bounds));
}

void TreeRenderer::DrawBillboardMesh(Mesh& mesh)
{
    // The vertices already hold world positions, so the transform is the identity.
    Matrix4x4f identity;
    identity.SetIdentity();
    auto* renderer = new IntermediateRenderer(identity, &mesh, m_BillboardMaterial != nullptr ? m_BillboardMaterial->GetInstanceID() : 0,
                                              m_Layer, true, true, 0);
    renderer->SetCustomProperties(&m_Block);
    AddIntermediateRenderer(renderer, m_Camera);
}

// Combines a steady lean along the wind with a small noise-driven wobble, both scaled by factor,
// and hands the wind itself back through the last parameter. A factor of 0 gives no rotation.
Matrix4x4f TreeRenderer::BendAndWind(const AABB& box, float factor, Vector4f& wind) const
{
    wind = WindManager::Get().ComputeWindForce(box);
    const float length = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    Quaternionf q1(0, 0, 0, 1);
    if (length > 1e-5f)
    {
        // Half the lean angle, as a quaternion needs: wind of length 1 and factor 1 lean the tree
        // by 7 degrees. The axis is horizontal and at right angles to the wind, so the top moves
        // with it. The length check above avoids a division by zero in calm air.
        const float a = factor * 7.0f * (float(M_PI) / 180.0f) * length * 0.5f;
        q1 = Quaternionf(std::sin(a) * wind.z / length, 0.0f, -std::sin(a) * wind.x / length, std::cos(a));
    }
    // The wobble runs on the wind's clock.
    const float t = float(GetTimeManager().GetTimeSinceLevelLoad());
    const Vector3f c = box.GetCenter();
    // The position enters the noise, so neighbouring trees do not sway in step.
    const float nx = PerlinNoise2D(c.x * 0.22f - 4.7f * t, c.x * 9.005f);
    const float nz = PerlinNoise2D(c.z * 0.22f - 4.3f * t, c.z * 9.005f);
    const float degree = float(M_PI) / 180.0f;
    // The offset and divisor move the noise range to start at zero: -0.69 gives 0 and 0.793 gives
    // 1, which is 0.7 degrees about x at factor 1 and wind.w 1. wind.w sets the strength of the
    // wobble.
    const Quaternionf q2 = EulerToQuaternion(Vector3f(0.7f * (nx + 0.69f) / 1.483f * factor * wind.w * degree, 0.0f,
                                                      0.5f * (nz + 0.69f) / 1.483f * factor * wind.w * degree));
    Matrix4x4f matrix;
    QuaternionToMatrix4x4(q1 * q2, matrix);
    return matrix;
}

// Submits one renderer per submesh that has a material and records the tree in m_MeshDraws. A
// prototype without a mesh draws nothing and leaves no record. The shadow pass ignores the fade
// and draws the tree at full depth.
void TreeRenderer::DrawMeshTree(const TreeInstance& tree, bool shadowPass)
{
    const TreeDatabase::Prototype& p = m_Database->GetRuntimePrototypes()[size_t(tree.index)];
    Mesh* mesh = dynamic_cast<Mesh*>(p.mesh.Get());
    if (mesh == nullptr)
        return;
    const float fade = shadowPass ? 1.0f : FadeAt(std::sqrt(tree.temporaryDistance));
    const Vector3f position = WorldPosition(tree);
    const Vector3f scale(tree.widthScale, tree.heightScale, tree.widthScale);
    Vector4f wind;
    // The bend shrinks with the fade, so a tree has come to rest by the time its still picture
    // replaces it.
    const Matrix4x4f bend = BendAndWind(AABB(position, Scale(p.bounds.GetExtent(), scale)), shadowPass ? p.bendFactor : fade * p.bendFactor, wind);
    Matrix4x4f matrix;
    // The matrix only moves the tree; its size goes to the shader as a property, and the local box
    // below has to be scaled by hand to match.
    matrix.SetTranslate(position);
    // Adding 1 before the shift keeps full white intact: 256 * 255 >> 8 is 255, while 255 * 255 >>
    // 8 would be 254.
    const float tint[4] = {float(((int(tree.lightmapColor.r) + 1) * int(tree.color.r)) >> 8) / 255.0f,
                           float(((int(tree.lightmapColor.g) + 1) * int(tree.color.g)) >> 8) / 255.0f,
                           float(((int(tree.lightmapColor.b) + 1) * int(tree.color.b)) >> 8) / 255.0f,
                           float(((int(tree.lightmapColor.a) + 1) * int(tree.color.a)) >> 8) / 255.0f};
    float squash = 0.0f, billboardFade = 1.0f;
    if (m_Imposters->IsEnabled())
        m_Imposters->GetBillboardParameters(squash, billboardFade);
    const AABB& meshBounds = mesh->GetBounds();
    const Vector3f c = meshBounds.GetCenter(), e = meshBounds.GetExtent();
    // Raising the centre keeps the foot of the box in place: centre 5, extent 5 and heightScale 2
    // give centre 10 and extent 10, which still starts at 0.
    const AABB local(Vector3f(c.x, c.y + e.y * (tree.heightScale - 1.0f), c.z), Vector3f(e.x * tree.widthScale, e.y * tree.heightScale, e.z * tree.widthScale));
    // A tree in the cross-fade casts no shadow from the camera's draw.
    const bool castShadows = shadowPass || fade >= 1.0f;
    // Submeshes beyond the materials are skipped. The prototype's colors and halfOverCutoff are
    // read with the same index, so they need an entry for each material used.
    const int count = std::min(mesh->GetSubMeshCount(), int(p.materials.size()));
    for (int j = 0; j < count; ++j)
    {
        m_Block.Clear();
        m_Block.AddPropertyMatrix(Names().bendTree, bend.GetPtr());
        if (!shadowPass)
        {
            const ColorRGBAf& source = p.colors[size_t(j)];
            SetVector(m_Block, Names().color, source.r * tint[0], source.g * tint[1], source.b * tint[2], source.a * tint[3]);
            m_Block.AddPropertyFloat(Names().cutoff, 0.5f / p.halfOverCutoff[size_t(j)]);
            SetVector(m_Block, Names().scale, tree.widthScale, tree.heightScale, tree.widthScale, 1.0f);
            SetVector(m_Block, Names().squashPlaneNormal, m_CameraForward.x, m_CameraForward.y, m_CameraForward.z,
                      p.width * tree.widthScale * 0.5f * billboardFade);
            // Flattens the mesh towards a plane facing the camera as it fades: full depth at fade
            // 1, 0.52 at 0.5 and 0.04 at 0, so it nears the flat billboard without collapsing
            // entirely.
            m_Block.AddPropertyFloat(Names().squashAmount, fade + (1.0f - fade) * 0.04f);
        }
        else
        {
            m_Block.AddPropertyFloat(Names().cutoff, 0.525f);
            SetVector(m_Block, Names().scale, tree.widthScale, tree.heightScale, tree.widthScale, 1.0f);
            SetVector(m_Block, Names().squashPlaneNormal, 0.0f, 0.0f, 0.0f, 0.0f);
            m_Block.AddPropertyFloat(Names().squashAmount, 1.0f);
        }
        SetVector(m_Block, Names().wind, wind.x, wind.y, wind.z, wind.w);
        Material* material = p.materials[size_t(j)];
        auto* renderer = new IntermediateRenderer(matrix, mesh, local, material != nullptr ? material->GetInstanceID() : 0, m_Layer,
                                                  castShadows, true, j);
        renderer->SetCustomProperties(&m_Block);
        renderer->SetLightmapIndexInt(m_LightmapIndex != -1 ? 254 : -1);
        AddIntermediateRenderer(renderer, m_Camera);
    }
    m_MeshDraws.push_back({tree, fade, castShadows});
}

void TreeRenderer::RenderShadowCasters(const Light& light, Camera& camera, float distance, int maxCount, int layer)
{
    m_MeshDraws.clear();
    if (m_Root == nullptr || m_Database == nullptr || camera.GetGameObjectPtr() == nullptr)
        return;
    // Reuses the member for the shadow distance; Render sets it afresh on each call. CullShadows
    // also reads m_SqrTreeDistance, which is not set here, so Render has to have run before.
    m_SqrBillboardStart = distance * distance;
    m_MeshTrees.clear();
    m_Camera = &camera;
    m_Layer = layer;
    m_CameraPosition = camera.GetGameObject().GetTransformPtr()->GetPosition();
    m_CameraForward = camera.GetGameObject().GetTransformPtr()->TransformDirection(Vector3f(0, 0, 1));
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    m_Planes = planes;
    Matrix4x4f clipToWorld;
    InvertMatrix4x4Full(camera.GetWorldToClipMatrix(), clipToWorld);
    ShadowCullingPlanes casterPlanes;
    CalculateLightShadowCullingPlanes(planes, clipToWorld, m_CameraPosition, 1.0f, 1.0f, light, casterPlanes);
    // As with m_Planes, this refers to a local object and holds only until this call returns.
    m_CasterPlanes = casterPlanes.planes;
    m_CasterPlaneCount = casterPlanes.count;
    CullShadows(m_Root.get());
    // Keeps the nearest casters: with 12 found and a limit of 10, the two at the front of the
    // farthest-first list go. A negative limit counts as 0.
    if (m_MeshTrees.size() > size_t(std::max(maxCount, 0)))
    {
        std::stable_sort(m_MeshTrees.begin(), m_MeshTrees.end(),
                         [](const TreeInstance& a, const TreeInstance& b) { return a.temporaryDistance > b.temporaryDistance; });
        m_MeshTrees.erase(m_MeshTrees.begin(), m_MeshTrees.begin() + std::ptrdiff_t(m_MeshTrees.size() - size_t(std::max(maxCount, 0))));
    }
    for (const TreeInstance& tree : m_MeshTrees)
        DrawMeshTree(tree, true);
}

// Nodes are tested by distance alone. A frustum test like the one in Cull would throw away the
// very trees sought here, those outside the view.
void TreeRenderer::CullShadows(Node* root)
{
    std::vector<Node*> pending = {root};
    while (!pending.empty())
    {
        Node* node = pending.back();
        pending.pop_back();
        if (node == nullptr || SqrHorizontalDistance(m_CameraPosition, node->bounds) > m_SqrBillboardStart ||
            CalculateSqrDistance(m_CameraPosition, node->bounds) > m_SqrTreeDistance)
            continue;
        // The visiting order does not matter for the result except among trees at equal distance,
        // as the caller sorts when it has to drop some.
        if (PushChildren(*node, pending))
            continue;
        for (TreeInstance tree : node->trees)
        {
            tree.temporaryDistance = SqrHorizontalDistance(m_CameraPosition, WorldPosition(tree));
            const AABB bounds = WorldBounds(tree);
            // Trees in view already cast through the camera's own draw.
            if (tree.temporaryDistance < m_SqrTreeDistance && IntersectAABBPlaneBounds(bounds, m_CasterPlanes, m_CasterPlaneCount) &&
                !IntersectAABBFrustum(bounds, m_Planes))
                m_MeshTrees.push_back(tree);
        }
    }
}
