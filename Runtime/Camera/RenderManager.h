#pragma once
// The one object through which the frame reaches rendering: the cameras by depth (those that
// draw into textures first), the current camera, the window rectangle, the last integer viewport,
// the objects drawn inside every camera's render at a queue, and the behaviours that want
// OnRenderObject.
#include <list>
#include <map>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Math/Rect.h"

class Behaviour;
class Camera;

// An object drawn at a render queue between the renderers of every camera render.
class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable(bool replacementShader) = 0;
};

class RenderManager
{
public:
    using Renderables = std::multimap<int, Renderable*>;
    using RenderObjectList = List<Behaviour>;

    RenderManager() = default;
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void RenderOffscreenCameras();
    void RenderCameras();

    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);

    // Stores the rectangle and recomputes the implicit aspect of the on-screen cameras.
    void SetWindowRect(const Rectf& rect);
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    const int* GetCurrentViewPort() const { return m_CurrentViewPort; }
    int* GetCurrentViewPortWriteable() { return m_CurrentViewPort; }

    void AddCameraRenderable(Renderable* renderable, int queue);
    void RemoveCameraRenderable(Renderable* renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }

    // OnRenderObject to every behaviour of the list (which may leave it during the call).
    void InvokeOnRenderObject();
    RenderObjectList& GetOnRenderObjectList() { return m_OnRenderObjectList; }
    // How a behaviour of the list runs its OnRenderObject (set by the scripting runtime).
    using RenderObjectFunction = void (*)(Behaviour& behaviour);
    static void SetRenderObjectFunction(RenderObjectFunction function);

    // Camera instance IDs in walk order.
    const std::list<int>& GetOnscreenCameras() const { return m_Cameras; }
    const std::list<int>& GetOffscreenCameras() const { return m_OffscreenCameras; }

private:
    void AddCameraToList(std::list<int>& cameras, int instanceID, float depth);
    void ApplyPendingChanges();

    int m_CurrentCamera = 0;
    std::list<int> m_Cameras;
    std::list<int> m_OffscreenCameras;
    std::list<int> m_PendingAdditions;
    std::list<int> m_PendingRemovals;
    bool m_InsideRenderOrCull = false;
    Rectf m_WindowRect = Rectf(0, 0, 128, 128);
    int m_CurrentViewPort[4] = {0, 0, 128, 128};
    Renderables m_Renderables;
    RenderObjectList m_OnRenderObjectList;
};

RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
void InitializeRenderManager();
void CleanupRenderManager();
