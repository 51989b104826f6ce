#pragma once
// The culling scene: the one registry of drawable renderers. Each renderer that should be drawn
// owns a node (addressed by its scene handle) with its world bounds in a parallel array, so that
// culling reads compact data. With occlusion data loaded, the nodes of the data's static objects
// sit at the indices the data expects (placeholders when their renderer is not loaded).
#include <vector>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Camera/CullingParameters.h"

class IntermediateRenderer;
struct OcclusionData;
struct OcclusionQuery;

struct SceneNode
{
    BaseRenderer* renderer = nullptr;  // null for a placeholder of the occlusion data
    int layer = 0;
    int occlusionIndex = -1;           // used only while rebuilding
    int lodGroup = 0;
    int lodIndexMask = 0;              // 0: not in an LOD group
    UInt8 intermediate = 0;            // 1 for the node embedded in an intermediate renderer
    UInt8 needsCullCallback = 0;       // its game object handles OnWillRenderObject
    UInt8 dirtyAABB = 0;
    UInt8 pendingRemoval = 0;
};

enum SceneVisibilityFlags
{
    kVisibleCurrentFrame = 1,
    kVisiblePreviousFrame = 2,
    kBecameVisibleCalled = 4,
};

// Called for every node that passed all tests; true accepts it.
using SceneCullCallback = bool (*)(void* userData, const SceneNode& node, const AABB& bounds, float lodFade);

class Scene
{
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // -1 while culling (the renderer stays out until its next update).
    int AddRenderer(BaseRenderer* renderer);
    // The node's renderer, or null with "Invalid SceneHandle" for a bad handle. While culling the
    // removal waits for the end of the camera's render.
    BaseRenderer* RemoveRenderer(int handle);
    void SetNodeDirty(int handle);
    void UpdateDirtyNodes();
    // A node's settings (the renderer updates them while it is in the scene).
    SceneNode& GetNode(int handle) { return m_Nodes[handle]; }
    int GetNodeCount() const { return int(m_Nodes.size()); }
    const AABB& GetNodeBounds(int handle) const { return m_Bounds[handle]; }
    UInt8 GetVisibilityFlags(int handle) const { return m_Visibility[handle]; }

    void BeginCameraRender();
    void EndCameraRender();

    // The node stage of a cull: every node that survives the occlusion or frustum tests and the
    // node test goes to the callback.
    void CullScene(CullingParameters& parameters, SceneCullCallback callback, void* userData,
                   const std::vector<IntermediateRenderer*>* cameraIntermediate);
    // The same walk for a light's shadow casters, through the planes alone: what it accepts is
    // not seen by the camera, so no visibility changes.
    void CullShadowCasters(CullingParameters& parameters, SceneCullCallback callback, void* userData,
                           const std::vector<IntermediateRenderer*>* cameraIntermediate);
    // OnBecameVisible to the nodes first seen this frame.
    void NotifyBecameVisible();
    // Start of a rendered frame: OnBecameInvisible to the nodes seen in the frame before the last
    // rendered one but not in it, then every node's visibility aged by a frame.
    void NotifyInvisible();
    // End of frame: the bounds-culling hooks' step and the removals the frame's messages asked for.
    void EndFrame();

    // The immediate draws of this frame for every camera; the list owns them.
    std::vector<IntermediateRenderer*>& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void ClearIntermediateRenderers();

    void SetOcclusionDataChanged();
    void SetGateState(int gateIndex, bool open);
    bool IsRebuildNeeded() const { return m_RebuildNeeded; }
    int GetStaticObjectCount() const;

private:
    bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters) const;
    void CullNodes(CullingParameters& parameters, SceneCullCallback callback, void* userData);
    void InitializeOcclusion();
    void CleanupOcclusion();
    void MoveNode(int from, int to);
    void SwapNodes(int a, int b);
    void TellRendererHandle(int handle);

    std::vector<IntermediateRenderer*> m_IntermediateRenderers;
    std::vector<int> m_PendingRemoval;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<UInt8> m_Visibility;
    std::vector<int> m_DirtyHandles;
    OcclusionQuery* m_Query = nullptr;
    std::vector<UInt32> m_GateStates;
    OcclusionData* m_OcclusionData = nullptr;
    UInt32 m_QueryMode = 1;
    bool m_RebuildNeeded = false;
};

// The scene exists from the SceneSettings class initialisation to its clean-up.
Scene& GetScene();
Scene* GetSceneIfExists();
void CreateScene();
void DestroyScene();
