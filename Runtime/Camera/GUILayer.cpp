/*
 * Draws the registered GUI elements over a camera's picture and finds the one under a screen
 * point. Both paths take the camera from the layer's own game object, resolve the registry's
 * instance IDs to live elements and filter them by the culling mask. Only rendering applies the
 * queued registry changes, so a hit test sees the elements as of the latest render.
 */
#include "Runtime/Camera/GUILayer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(GUILayer, false)

namespace
{
constexpr UInt32 kIgnoreRaycastLayerBit = 1u << 2;

Camera* GetLayerCamera(const GUILayer& layer)
{
    GameObject* gameObject = layer.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentExactClassID(Camera::kClassID)) : nullptr;
}

float LocalZ(const GUIElement& element)
{
    const Transform* transform = element.GetGameObject().GetTransformPtr();
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool InMask(const GUIElement& element, UInt32 mask)
{
    // Layer 5, for example, tests bit 32 of the mask.
    return (mask & (1u << element.GetGameObject().GetLayer())) != 0;
}
}

void GUILayer::InitializeClass()
{
    CreateGUIElementRegistry();
}

void GUILayer::CleanupClass()
{
    DestroyGUIElementRegistry();
}

void GUILayer::RenderGUILayer()
{
    GUIElementRegistry* registry = GetGUIElementRegistry();
    Camera* camera = GetLayerCamera(*this);
    if (registry == nullptr || camera == nullptr)
        return;
    // Applied before the empty check, so that a first element queued since the last render is
    // drawn and a last one removed is not.
    registry->ApplyPendingChanges();
    if (registry->GetElements().empty())
        return;
    // Drawing runs from this separate list, because the registry's set is ordered by instance ID
    // and not by z.
    std::vector<GUIElement*> elements;
    elements.reserve(registry->GetElements().size());
    for (int id : registry->GetElements())
    {
        // An element destroyed without leaving first no longer resolves: skip it.
        GUIElement* element = dynamic_cast<GUIElement*>(PPtr<Object>::FromInstanceID(id).Get());
        if (element != nullptr && element->GetGameObjectPtr() != nullptr)
            elements.push_back(element);
    }
    std::sort(elements.begin(), elements.end(),
              [](const GUIElement* a, const GUIElement* b) { return LocalZ(*a) < LocalZ(*b); });
    const UInt32 mask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetPixelRect(true);
    for (GUIElement* element : elements)
    {
        if (InMask(*element, mask))
            element->RenderGUIElement(cameraRect);
    }
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    Camera* camera = GetLayerCamera(*this);
    GUIElementRegistry* registry = GetGUIElementRegistry();
    if (camera == nullptr || registry == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
    // Written as a negated range test so that a NaN coordinate also counts as outside. The upper
    // edges are excluded.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Rectf cameraRect = camera->GetPixelRect(true);
    const Rectf window = GetRenderManager().GetWindowRect();
    // The viewport fraction is scaled by the window size: (0.5, 0.25) in an 800 by 600 window
    // becomes (400, 150).
    const Vector2f point(viewport.x * window.width, viewport.y * window.height);
    const UInt32 mask = camera->GetCullingMask() & ~kIgnoreRaycastLayerBit;
    GUIElement* best = nullptr;
    float bestZ = -std::numeric_limits<float>::infinity();
    for (int id : registry->GetElements())
    {
        GUIElement* element = dynamic_cast<GUIElement*>(PPtr<Object>::FromInstanceID(id).Get());
        if (element == nullptr || element->GetGameObjectPtr() == nullptr || !InMask(*element, mask) ||
            !element->HitTest(point, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // The strict comparison keeps the earlier element on a tie, and IDs come in ascending
        // order: z values 1, 3, 3 select the second.
        if (best == nullptr || z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}

void RenderGUILayerOf(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    GUILayer* layer = gameObject != nullptr ? gameObject->QueryComponent<GUILayer>() : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}
