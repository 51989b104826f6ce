/*
 * Holds the renderers of the scene and finds the ones a camera or a shadow pass sees. Nodes,
 * bounds and visibility flags are parallel arrays, and a renderer's handle is its index into all
 * three. With occlusion data loaded, the first slots belong to its static objects in the data's
 * own order, and dynamic nodes follow. BeginCameraRender rebuilds that layout when needed,
 * CullScene reports visible nodes to a callback, and EndCameraRender carries out the removals that
 * were put off during culling. NotifyInvisible then rolls the visibility flags over to the next
 * frame.
 */
#include "Runtime/Camera/Scene.h"

#include <algorithm>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Utilities/Log.h"

namespace
{
Scene* gScene = nullptr;

bool IsAABBVisibleInOcclusionBuffer(const OcclusionBuffer& buffer, const AABB& box)
{
    const Vector3f minimum = box.GetMin(), maximum = box.GetMax();
    const float low[3] = {minimum.x, minimum.y, minimum.z};
    const float high[3] = {maximum.x, maximum.y, maximum.z};
    return buffer.IsAABBVisible(low, high);
}

// The frustum test, or the occlusion buffer's when the query produced one.
bool PassesCullingVolume(const AABB& box, const CullingParameters& parameters)
{
    if (parameters.occlusionBuffer != nullptr)
        return IsAABBVisibleInOcclusionBuffer(*parameters.occlusionBuffer, box);
    return IntersectAABBPlaneBounds(box, parameters.cullingPlanes, parameters.cullingPlaneCount);
}
}

// Creates the scene on first use, so a call after DestroyScene starts a new, empty one.
// GetSceneIfExists is for callers that must not do that.
Scene& GetScene()
{
    if (gScene == nullptr)
        CreateScene();
    return *gScene;
}

Scene* GetSceneIfExists()
{
    return gScene;
}

void CreateScene()
{
    if (gScene == nullptr)
        gScene = new Scene();
}

void DestroyScene()
{
    delete gScene;
    gScene = nullptr;
}

Scene::~Scene()
{
    ClearIntermediateRenderers();
    CleanupOcclusion();
}

// Refused with -1 while culling is in progress, because growing the arrays could move them under
// the loops and callbacks that are reading them. The new node goes to the end, behind the static
// part, and its renderer learns the handle from the return value only.
int Scene::AddRenderer(BaseRenderer* renderer)
{
    if (GetCullingDepth() > 0)
        return -1;
    SceneNode node;
    node.renderer = renderer;
    node.layer = renderer->GetLayer();
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer->GetWorldAABB());
    m_Visibility.push_back(0);
    return int(m_Nodes.size()) - 1;
}

void Scene::TellRendererHandle(int handle)
{
    BaseRenderer* renderer = m_Nodes[handle].renderer;
    // Asked of the renderer itself: not every renderer in the scene is a Renderer.
    if (renderer != nullptr && m_Nodes[handle].intermediate == 0)
        renderer->NotifySceneHandleChange(handle);
}

// Ends in one of three ways: during culling the node is only marked and listed, a static slot is
// emptied but kept, and any other slot is filled with the last node. Of 5 dynamic nodes, removing
// handle 1 moves node 4 into slot 1 and leaves 4 nodes, so a handle held elsewhere for the moved
// node is stale.
BaseRenderer* Scene::RemoveRenderer(int handle)
{
    if (handle < 0 || handle >= GetNodeCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    SceneNode& node = m_Nodes[handle];
    BaseRenderer* renderer = node.renderer;
    if (GetCullingDepth() > 0)
    {
        // Listed once: a second removal of the same node while culling is the same removal.
        if (node.pendingRemoval == 0)
            m_PendingRemoval.push_back(handle);
        node.pendingRemoval = 1;
        return renderer;
    }
    if (handle < GetStaticObjectCount())
    {
        // The occlusion data addresses its static objects by index: keep the slot.
        m_Visibility[handle] = 0;
        node.renderer = nullptr;
        node.dirtyAABB = 0;
        node.pendingRemoval = 0;
        return renderer;
    }
    const int last = GetNodeCount() - 1;
    // While CleanupOcclusion compacts the arrays, the last node can be an empty slot too. Dropping
    // it is then enough, since that loop looks at the same handle again.
    if (handle != last && m_Nodes[last].renderer != nullptr)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last];
        // The dirty list still has the node's old handle, which is now past the end, so the new
        // one is listed as well; otherwise its bounds would stay out of date.
        if (m_Nodes[handle].dirtyAABB)
            m_DirtyHandles.push_back(handle);
        TellRendererHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
    return renderer;
}

// The flag keeps a handle from being listed twice, however often its renderer moves before the
// next update.
void Scene::SetNodeDirty(int handle)
{
    if (handle < 0 || handle >= GetNodeCount())
        return;
    if (m_Nodes[handle].dirtyAABB == 0)
    {
        m_Nodes[handle].dirtyAABB = 1;
        m_DirtyHandles.push_back(handle);
    }
}

void Scene::UpdateDirtyNodes()
{
    for (int handle : m_DirtyHandles)
    {
        // Handles can outlive their nodes, as RemoveRenderer does not take them off the list.
        // Those past the end are dropped here, and those that now name a clean node just below.
        if (handle >= GetNodeCount())
            continue;
        SceneNode& node = m_Nodes[handle];
        if (!node.dirtyAABB)
            continue;
        if (node.renderer != nullptr)
            m_Bounds[handle] = node.renderer->GetWorldAABB();
        node.dirtyAABB = 0;
    }
    m_DirtyHandles.clear();
}

namespace
{
// The cross-fade of a node for the cull in progress; 0.999 (no fade) outside a group.
float LODFadeOf(const SceneNode& node)
{
    const LODGroupManager* lods = GetLODGroupManagerIfExists();
    return lods != nullptr ? lods->GetLODFade(node.lodGroup, UInt32(node.lodIndexMask)) : 0.999f;
}
}

void Scene::BeginCameraRender()
{
    // A change of occlusion data only sets the flag; the costly rebuild waits for the next camera,
    // so several changes in a row cost one rebuild.
    if (!m_RebuildNeeded)
        return;
    m_RebuildNeeded = false;
    InitializeOcclusion();
}

void Scene::EndCameraRender()
{
    if (m_PendingRemoval.empty())
        return;
    std::vector<int> removals;
    // The list is taken over first, because RemoveRenderer appends to it again if culling is still
    // in progress.
    removals.swap(m_PendingRemoval);
    std::sort(removals.begin(), removals.end());
    // Highest handle first, so that the node moved into a gap is not itself waiting for removal.
    // With 6 nodes and handles 2 and 5 listed, 5 is dropped and then node 4 fills slot 2; the
    // other way round, node 5 would move to slot 2 and handle 5 would be invalid.
    for (auto it = removals.rbegin(); it != removals.rend(); ++it)
    {
        if (*it < GetNodeCount())
            m_Nodes[*it].pendingRemoval = 0;
        RemoveRenderer(*it);
    }
}

bool Scene::IsNodeVisible(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters) const
{
    // Each layer is one bit of the mask: layer 8 needs bit 256. Empty static slots and nodes
    // marked for removal are also turned away here, so callbacks can rely on a renderer being
    // there.
    if ((parameters.cullingMask & (1u << (node.layer & 31))) == 0 || node.renderer == nullptr || node.pendingRemoval)
        return false;
    // A zero mask means the node is in no LOD group. Otherwise it must share a level with its
    // group's mask: node mask 6 passes against group mask 2 but not against 1. Without computed
    // masks, grouped nodes are hidden.
    if (node.lodIndexMask != 0 && (parameters.lodMasks == nullptr || (parameters.lodMasks[node.lodGroup] & node.lodIndexMask) == 0))
        return false;
    return !IsLayerDistanceCulled(parameters, UInt32(node.layer), bounds);
}

// Gathers candidates by volume first, then filters them by layer, LOD and distance and calls back.
// A buffer created here is left in the parameters for the intermediate renderers, and CullScene
// destroys it.
void Scene::CullNodes(CullingParameters& parameters, SceneCullCallback callback, void* userData)
{
    const int nodeCount = GetNodeCount();
    const int staticCount = GetStaticObjectCount();
    std::vector<int> candidates;
    candidates.reserve(size_t(nodeCount));
    UpdateDirtyNodes();

    OcclusionKit& kit = GetOcclusionKit();
    OcclusionBuffer* buffer = nullptr;
    if (m_Query != nullptr && parameters.useOcclusionCulling)
    {
        OcclusionQueryCamera camera;
        std::copy(parameters.worldToClipMatrix.GetPtr(), parameters.worldToClipMatrix.GetPtr() + 16, camera.worldToClip);
        camera.position[0] = parameters.position.x;
        camera.position[1] = parameters.position.y;
        camera.position[2] = parameters.position.z;
        // Only planes past the first six are handed on, four floats each: 8 planes give 8 floats.
        for (int i = 6; i < parameters.cullingPlaneCount; ++i)
        {
            const Plane& plane = parameters.cullingPlanes[i];
            camera.extraPlanes.insert(camera.extraPlanes.end(), {plane.normal.x, plane.normal.y, plane.normal.z, plane.distance});
        }
        buffer = kit.CreateOcclusionBuffer();
        kit.SetOcclusionBuffer(m_Query, buffer);
        std::vector<int> listed;
        listed.reserve(size_t(staticCount));
        kit.QueryPortalVisibility(m_Query, m_QueryMode, listed, staticCount, camera);
        // Detached again, because the query outlives the buffer and would otherwise keep pointing
        // at it.
        kit.SetOcclusionBuffer(m_Query, nullptr);
        parameters.occlusionBuffer = buffer;
        const bool noFrustumTest = kit.GetResultFlag(m_Query);
        for (int index : listed)
        {
            // The kit's indices address the static part only.
            if (index < 0 || index >= staticCount || index >= nodeCount)
                continue;
            // When the kit's result flag is set its list is taken as it stands; otherwise the
            // listed nodes still have to pass the plane test.
            if (noFrustumTest || IntersectAABBPlaneBounds(m_Bounds[index], parameters.cullingPlanes, parameters.cullingPlaneCount))
                candidates.push_back(index);
        }
        // The query lists static objects only, so dynamic nodes are tested one by one against the
        // buffer it filled. With 3 static objects and 5 nodes, that is slots 3 and 4.
        for (int i = staticCount; i < nodeCount; ++i)
            if (PassesCullingVolume(m_Bounds[i], parameters))
                candidates.push_back(i);
    }
    else
    {
        for (int i = 0; i < nodeCount; ++i)
            if (IntersectAABBPlaneBounds(m_Bounds[i], parameters.cullingPlanes, parameters.cullingPlaneCount))
                candidates.push_back(i);
    }

    for (int index : candidates)
    {
        const SceneNode& node = m_Nodes[index];
        if (!IsNodeVisible(node, m_Bounds[index], parameters))
            continue;
        // A node counts as visible only if the callback accepts it. The flag is added to the
        // others, so it builds up over the cameras of a frame.
        if (callback(userData, node, m_Bounds[index], LODFadeOf(node)))
            m_Visibility[index] |= kVisibleCurrentFrame;
    }
}

void Scene::CullScene(CullingParameters& parameters, SceneCullCallback callback, void* userData,
                      const std::vector<IntermediateRenderer*>* cameraIntermediate)
{
    LODGroupManager* lods = GetLODGroupManagerIfExists();
    // The masks have to be in place before any node is tested. They and the occlusion buffer are
    // valid for this call alone, so both pointers are cleared at its end.
    parameters.lodMasks = lods != nullptr ? lods->ComputeLODs(parameters) : nullptr;
    parameters.occlusionBuffer = nullptr;
    CullNodes(parameters, callback, userData);

    auto cullIntermediate = [&](const std::vector<IntermediateRenderer*>& list) {
        for (IntermediateRenderer* renderer : list)
        {
            const AABB& bounds = renderer->GetCachedTransformInfo().worldAABB;
            const SceneNode& node = renderer->GetNode();
            // Intermediate renderers have no slot in the visibility array, so the callback's
            // answer is not kept and they get no visibility messages.
            if (PassesCullingVolume(bounds, parameters) && IsNodeVisible(node, bounds, parameters))
                callback(userData, node, bounds, LODFadeOf(node));
        }
    };
    cullIntermediate(m_IntermediateRenderers);
    if (cameraIntermediate != nullptr)
        cullIntermediate(*cameraIntermediate);

    // Only now may the buffer go: the intermediate renderers above were still tested against it.
    if (parameters.occlusionBuffer != nullptr)
        GetOcclusionKit().DestroyOcclusionBuffer(parameters.occlusionBuffer);
    parameters.occlusionBuffer = nullptr;
    parameters.lodMasks = nullptr;
    NotifyBecameVisible();
}

// Uses planes alone, without the occlusion buffer, since a caster hidden from the camera can still
// throw a shadow into view. Visibility flags are left as they are, so casting a shadow does not
// make a renderer visible, and the callback gets 0 as fade.
void Scene::CullShadowCasters(CullingParameters& parameters, SceneCullCallback callback, void* userData,
                              const std::vector<IntermediateRenderer*>* cameraIntermediate)
{
    // Casters of a LOD group cast with the levels the camera draws (the parameters carry the
    // camera's LOD position and view); without masks no renderer of a group would cast at all.
    LODGroupManager* lods = GetLODGroupManagerIfExists();
    parameters.lodMasks = lods != nullptr ? lods->ComputeLODs(parameters) : nullptr;
    parameters.occlusionBuffer = nullptr;
    UpdateDirtyNodes();
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        if (IntersectAABBPlaneBounds(m_Bounds[i], parameters.cullingPlanes, parameters.cullingPlaneCount) &&
            IsNodeVisible(m_Nodes[i], m_Bounds[i], parameters))
            callback(userData, m_Nodes[i], m_Bounds[i], 0.0f);
    }
    auto cullIntermediate = [&](const std::vector<IntermediateRenderer*>& list) {
        for (IntermediateRenderer* renderer : list)
        {
            const AABB& bounds = renderer->GetCachedTransformInfo().worldAABB;
            const SceneNode& node = renderer->GetNode();
            if (PassesCullingVolume(bounds, parameters) && IsNodeVisible(node, bounds, parameters))
                callback(userData, node, bounds, 0.0f);
        }
    };
    cullIntermediate(m_IntermediateRenderers);
    if (cameraIntermediate != nullptr)
        cullIntermediate(*cameraIntermediate);
    parameters.lodMasks = nullptr;
}

void Scene::NotifyBecameVisible()
{
    // Marked as culling so that a renderer that adds or removes nodes in its message cannot change
    // the arrays under this loop.
    SetCullingInProgress(true);
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        // The flags must equal the current-frame bit exactly. A node also seen last frame carries
        // the previous-frame bit, and one already told by an earlier camera carries the called
        // bit, so each appearance sends one message.
        if (m_Visibility[i] != kVisibleCurrentFrame)
            continue;
        m_Visibility[i] |= kBecameVisibleCalled;
        if (m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->RendererBecameVisible();
    }
    SetCullingInProgress(false);
}

void Scene::NotifyInvisible()
{
    SetCullingInProgress(true);
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        // The previous-frame bit alone means seen last frame but by no camera in this one. A node
        // seen in frames 1 and 2 but not in 3 goes from current to previous twice, gets its
        // message in the third call and ends at 0. Calling this more than once per frame would
        // therefore report visible nodes as gone.
        if (m_Visibility[i] == kVisiblePreviousFrame && m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->RendererBecameInvisible();
        m_Visibility[i] = (m_Visibility[i] & kVisibleCurrentFrame) ? kVisiblePreviousFrame : 0;
    }
    SetCullingInProgress(false);
    // Removals asked for by the messages wait for no camera.
    EndCameraRender();
}

void Scene::EndFrame()
{
    if (GetBoundsCullingHooks().endFrame != nullptr)
        GetBoundsCullingHooks().endFrame();
    EndCameraRender();
}

void Scene::ClearIntermediateRenderers()
{
    IntermediateRendererList::Clear(m_IntermediateRenderers, 0);
}

// Slots below this count are the static part. RemoveRenderer and CullNodes both depend on it, and
// it is 0 without occlusion data.
int Scene::GetStaticObjectCount() const
{
    return m_OcclusionData != nullptr ? GetOcclusionKit().GetObjectCount(m_OcclusionData) : 0;
}

// Lets go of the old data at once, so that no pointer to it is kept until the rebuild at the next
// camera.
void Scene::SetOcclusionDataChanged()
{
    CleanupOcclusion();
    m_RebuildNeeded = true;
}

void Scene::SetGateState(int gateIndex, bool open)
{
    if (m_Query == nullptr)
        return;
    if (gateIndex < 0 || gateIndex >= GetOcclusionKit().GetGateCount(m_OcclusionData) ||
        size_t(gateIndex) / 32 >= m_GateStates.size())
    {
        ErrorString("Invalid portal index");
        return;
    }
    // One bit per gate in 32-bit words: gate 37 is bit 5 of word 1.
    const UInt32 bit = 1u << (gateIndex & 31);
    if (open)
        m_GateStates[size_t(gateIndex) / 32] |= bit;
    else
        m_GateStates[size_t(gateIndex) / 32] &= ~bit;
}

void Scene::CleanupOcclusion()
{
    // Cleared before the loop below, which makes the static count 0. With the old count,
    // RemoveRenderer would keep the empty static slots and the loop would not end.
    m_OcclusionData = nullptr;
    // The query goes before the gate states, whose array it was given.
    if (m_Query != nullptr)
        GetOcclusionKit().DestroyQuery(m_Query);
    m_Query = nullptr;
    m_GateStates.clear();
    m_QueryMode = 1;
    for (SceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    for (int i = 0; i < GetNodeCount();)
    {
        // During culling RemoveRenderer only marks the node; the pending test then lets the loop
        // move on instead of trying the same slot forever.
        if (m_Nodes[i].renderer == nullptr && !m_Nodes[i].pendingRemoval)
            RemoveRenderer(i);  // another node may have moved into the slot: look again
        else
            ++i;
    }
}

void Scene::SwapNodes(int a, int b)
{
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    TellRendererHandle(a);
    TellRendererHandle(b);
}

void Scene::InitializeOcclusion()
{
    // Dirty bounds are settled first, because SwapNodes moves the dirty flags without listing the
    // new handles.
    UpdateDirtyNodes();
    CleanupOcclusion();
    SceneSettings* settings = GetSceneSettingsIfExists();
    if (settings == nullptr || settings->GetOcclusionData() == nullptr)
        return;
    OcclusionKit& kit = GetOcclusionKit();
    OcclusionData* data = settings->GetOcclusionData();
    m_QueryMode = settings->GetQueryMode();
    const std::vector<PPtr<Object>>& objects = settings->GetPVSObjectsArray();
    const int staticCount = kit.GetObjectCount(data);
    // Sized before placeholders are added, so only nodes that were there at the start can be
    // claimed.
    std::vector<bool> claimed(m_Nodes.size(), false);
    for (int i = 0; i < staticCount; ++i)
    {
        const int userIndex = kit.GetObjectUserIndex(data, i);
        Renderer* renderer = nullptr;
        if (userIndex >= 0 && size_t(userIndex) < objects.size())
        {
            Object* object = Object::IDToPointer(objects[size_t(userIndex)].GetInstanceID());
            if (object != nullptr && object->IsDerivedFrom<Renderer>())
                renderer = static_cast<Renderer*>(object);
        }
        const int handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // A renderer listed twice keeps its node for the first index; the second gets a
        // placeholder, so every static index has a slot of its own.
        if (handle >= 0 && handle < int(claimed.size()) && !claimed[size_t(handle)])
        {
            claimed[size_t(handle)] = true;
            m_Nodes[size_t(handle)].occlusionIndex = i;
        }
        else
        {
            SceneNode placeholder;
            placeholder.occlusionIndex = i;
            m_Nodes.push_back(placeholder);
            m_Bounds.push_back(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
            m_Visibility.push_back(0);
        }
    }
    for (int p = 0; p < GetNodeCount(); ++p)
    {
        // Each swap brings one node to its final slot, so the loop ends. With indices 2, 0, 1 in
        // slots 0 to 2, swapping slots 0 and 2 and then 0 and 1 gives 0, 1, 2. This needs every
        // static index to occur exactly once, which the placeholders ensure.
        while (m_Nodes[p].occlusionIndex != -1 && m_Nodes[p].occlusionIndex != p)
            SwapNodes(p, m_Nodes[p].occlusionIndex);
    }
    // Set only once the nodes are in place, since from here on the low slots count as static.
    m_OcclusionData = data;
    m_Query = kit.CreateQuery(data);
    const int gateCount = kit.GetGateCount(data);
    const std::vector<PPtr<Object>>& portals = settings->GetPVSPortalsArray();
    if (m_Query != nullptr && gateCount > 0 && !portals.empty())
    {
        // Rounded up to whole words: 33 gates take 2. The query is given the array before the
        // states are written, so it must not be resized while the query exists.
        m_GateStates.assign(size_t(gateCount + 31) / 32, 0);
        kit.SetGateStates(m_Query, m_GateStates.data());
        // Gate user indices past the static objects name portal entries; other values name none.
        const int objectCount = int(objects.size());
        for (int gate = 0; gate < gateCount; ++gate)
        {
            // With 10 objects, user index 12 is portal entry 2, while 7 gives -3 and is skipped.
            const int entry = kit.GetGateUserIndex(data, gate) - objectCount;
            if (entry < 0 || entry >= int(portals.size()))
                continue;
            Object* object = Object::IDToPointer(portals[size_t(entry)].GetInstanceID());
            if (object == nullptr || !object->IsDerivedFrom<OcclusionPortal>())
                continue;
            OcclusionPortal& portal = *static_cast<OcclusionPortal*>(object);
            portal.SetGateIndex(gate);
            // Gates start closed in the zeroed array, so an open portal has to be entered here.
            SetGateState(gate, portal.IsPortalOpen());
        }
    }
}
