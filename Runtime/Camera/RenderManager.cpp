/*
 * Keeps the cameras in two depth-ordered lists, one for those with a target texture and one for
 * the screen, and walks each list to cull and render. Lists hold instance IDs that are resolved at
 * each use, so an entry whose camera is gone yields null instead of a dangling pointer. While a
 * walk runs, additions and removals are queued, and they are applied once it ends. Renderables
 * sorted by queue and the behaviours wanting a render callback are kept here too.
 */
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Scene/Behaviour.h"

namespace
{
RenderManager* gRenderManager = nullptr;
RenderManager::RenderObjectFunction gRenderObjectFunction = nullptr;

Camera* ResolveCamera(int instanceID)
{
    return PPtr<Camera>::FromInstanceID(instanceID).Get();
}

void RemoveAll(std::list<int>& list, int instanceID)
{
    list.remove(instanceID);
}

// A camera that draws only its clear, with the next camera to render clearing the whole screen
// over it first, would fill every one of its pixels for nothing: on a software rasterizer a
// screen's fill (the game's background camera under the lane's).
bool ClearIsCoveredByNext(Camera& camera, std::list<int>::const_iterator next)
{
    // Only the first later camera that exists and is enabled decides. If none follows, the clear
    // is what the screen will show and must be drawn.
    if (!camera.RendersOnlyItsClear())
        return false;
    const std::list<int>& cameras = GetRenderManager().GetOnscreenCameras();
    for (; next != cameras.end(); ++next)
    {
        const Camera* later = ResolveCamera(*next);
        if (later != nullptr && later->GetEnabled())
            return later->ClearsScreenOver(camera);
    }
    return false;
}
}

RenderManager& GetRenderManager()
{
    if (gRenderManager == nullptr)
        InitializeRenderManager();
    return *gRenderManager;
}

// Unlike GetRenderManager this never creates the manager, so the result may be null.
RenderManager* GetRenderManagerPtr()
{
    return gRenderManager;
}

void InitializeRenderManager()
{
    if (gRenderManager == nullptr)
        gRenderManager = new RenderManager();
}

void CleanupRenderManager()
{
    delete gRenderManager;
    gRenderManager = nullptr;
}

void RenderManager::SetRenderObjectFunction(RenderObjectFunction function)
{
    gRenderObjectFunction = function;
}

// Inserts before the first camera of greater depth, so equal depths keep the order they were added
// in: adding depth 0 to -1, 0, 1 places it just before the 1. IDs that no longer resolve are
// passed over.
void RenderManager::AddCameraToList(std::list<int>& cameras, int instanceID, float depth)
{
    for (auto it = cameras.begin(); it != cameras.end(); ++it)
    {
        Camera* other = ResolveCamera(*it);
        if (other != nullptr && other->GetDepth() > depth)
        {
            cameras.insert(it, instanceID);
            return;
        }
    }
    cameras.push_back(instanceID);
}

void RenderManager::AddCamera(Camera* camera)
{
    const int id = camera != nullptr ? camera->GetInstanceID() : 0;
    // The lists are being iterated at this point, so the change only waits. Dropping the opposite
    // request, here and in RemoveCamera, makes the last call for a camera win.
    if (m_InsideRenderOrCull)
    {
        RemoveAll(m_PendingRemovals, id);
        m_PendingAdditions.push_back(id);
        return;
    }
    // Leaving every list first makes a repeated call a move: a camera whose depth or target
    // texture changed lands in its new place without a duplicate.
    RemoveAll(m_PendingAdditions, id);
    RemoveAll(m_PendingRemovals, id);
    RemoveAll(m_Cameras, id);
    RemoveAll(m_OffscreenCameras, id);
    if (camera == nullptr)
        return;
    std::list<int>& target = camera->GetTargetTexture() != nullptr ? m_OffscreenCameras : m_Cameras;
    AddCameraToList(target, id, camera->GetDepth());
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const int id = camera != nullptr ? camera->GetInstanceID() : 0;
    RemoveAll(m_PendingAdditions, id);
    RemoveAll(m_PendingRemovals, id);
    if (m_InsideRenderOrCull)
        m_PendingRemovals.push_back(id);
    else
    {
        RemoveAll(m_Cameras, id);
        RemoveAll(m_OffscreenCameras, id);
    }
    // The current camera falls back to the front of the on-screen list, or to 0 when that is empty
    // or its camera is gone.
    if (m_CurrentCamera == id)
    {
        Camera* first = m_Cameras.empty() ? nullptr : ResolveCamera(m_Cameras.front());
        m_CurrentCamera = first != nullptr ? first->GetInstanceID() : 0;
    }
}

void RenderManager::ApplyPendingChanges()
{
    std::list<int> removals, additions;
    // Swapped into locals because RemoveCamera and AddCamera edit the pending lists themselves.
    // The walk flag must already be false, or both calls would merely queue the IDs again.
    removals.swap(m_PendingRemovals);
    additions.swap(m_PendingAdditions);
    for (int id : removals)
        if (Camera* camera = ResolveCamera(id))
            RemoveCamera(camera);
    for (int id : additions)
        if (Camera* camera = ResolveCamera(id))
            AddCamera(camera);
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRenderOrCull = true;
    int savedViewport[4];
    // Restored after the walk, so what these cameras leave in the shared viewport does not reach
    // the code that follows.
    std::copy(m_CurrentViewPort, m_CurrentViewPort + 4, savedViewport);
    for (int id : m_OffscreenCameras)
    {
        Camera* camera = ResolveCamera(id);
        SetCurrentCamera(camera);
        if (camera != nullptr && camera->GetEnabled())
        {
            camera->Cull();
            // OnPreCull may have disabled the camera.
            if (camera->GetEnabled())
                camera->Render(Camera::kRenderFlagSetRenderTarget);
        }
    }
    std::copy(savedViewport, savedViewport + 4, m_CurrentViewPort);
    m_InsideRenderOrCull = false;
    ApplyPendingChanges();
}

void RenderManager::RenderCameras()
{
    m_InsideRenderOrCull = true;
    Scene& scene = GetScene();
    for (auto it = m_Cameras.begin(); it != m_Cameras.end(); ++it)
    {
        Camera* camera = ResolveCamera(*it);
        // Begin and end bracket every list entry, including one whose camera is gone, disabled or
        // skipped, so the pair stays balanced.
        scene.BeginCameraRender();
        SetCurrentCamera(camera);
        // A camera whose clear would be covered is neither culled nor rendered, but its velocity
        // is still tracked each frame.
        if (camera != nullptr && camera->GetEnabled() && ClearIsCoveredByNext(*camera, std::next(it)))
            camera->TrackVelocity();
        else if (camera != nullptr && camera->GetEnabled())
        {
            camera->Cull();
            if (camera->GetEnabled())
                camera->Render(Camera::kRenderFlagSetRenderTarget);
        }
        scene.EndCameraRender();
    }
    // Cleared before the pending changes are applied, so that they act on the lists directly.
    m_InsideRenderOrCull = false;
    ApplyPendingChanges();
}

Camera* RenderManager::GetCurrentCamera() const
{
    return ResolveCamera(m_CurrentCamera);
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    for (int id : m_Cameras)
    {
        Camera* camera = ResolveCamera(id);
        if (camera != nullptr && camera->HasImplicitAspect())
            camera->ResetAspect();
    }
}

void RenderManager::AddCameraRenderable(Renderable* renderable, int queue)
{
    // upper_bound keeps equal queues in insertion order.
    m_Renderables.insert(m_Renderables.upper_bound(queue), std::make_pair(queue, renderable));
}

// The map is keyed by queue, not by object, so all of it is scanned; this also removes an object
// registered at several queues. A renderable must be removed before it is destroyed, since the map
// holds raw pointers.
void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
    {
        if (it->second == renderable)
            it = m_Renderables.erase(it);
        else
            ++it;
    }
}

void RenderManager::InvokeOnRenderObject()
{
    if (m_OnRenderObjectList.empty() || gRenderObjectFunction == nullptr)
        return;
    // The behaviour may leave the list during its call: step on first.
    for (ListNode<Behaviour>* node = m_OnRenderObjectList.first(); node != m_OnRenderObjectList.end();)
    {
        ListNode<Behaviour>* next = node->GetNext();
        if (Behaviour* behaviour = node->GetData())
            gRenderObjectFunction(*behaviour);
        node = next;
    }
}
