/*
 * Keeps the set of enabled GUI elements through a queue: joining and leaving only record an
 * instance ID, and ApplyPendingChanges later updates the set. Without a registry, both do nothing.
 */
#include "Runtime/Camera/GUIElement.h"

#include <cmath>

IMPLEMENT_CLASS(GUIElement, true)

namespace
{
GUIElementRegistry* gRegistry = nullptr;
}

GUIElementRegistry* GetGUIElementRegistry()
{
    return gRegistry;
}

void CreateGUIElementRegistry()
{
    if (gRegistry == nullptr)
        gRegistry = new GUIElementRegistry();
}

void DestroyGUIElementRegistry()
{
    delete gRegistry;
    // Cleared so that later joins and leaves see no registry, and a new one can be created.
    gRegistry = nullptr;
}

int RoundGUIEdge(float value)
{
    return int(std::floor(value + 0.5f));
}

void GUIElementRegistry::ApplyPendingChanges()
{
    // Replayed in queue order, so the last change to an ID wins: add then remove leaves it out.
    for (const auto& [add, instanceID] : m_Pending)
    {
        if (add)
            m_Elements.insert(instanceID);
        else
            m_Elements.erase(instanceID);
    }
    m_Pending.clear();
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    return r.x <= point.x && point.x < r.x + r.width && r.y <= point.y && point.y < r.y + r.height;
}

void GUIElement::JoinManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->QueueChange(true, GetInstanceID());
}

void GUIElement::LeaveManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->QueueChange(false, GetInstanceID());
}
