#pragma once
// Screen-space GUI elements (textures and texts drawn over a camera's picture) and the one
// registry of the enabled ones that every camera's GUILayer draws and hit-tests.
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Behaviour.h"

class GUIElement : public Behaviour
{
    REGISTER_DERIVED_CLASS(GUIElement, Behaviour, 133)

public:
    GUIElement(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // Both take the camera rectangle (pixels; its size is what matters).
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // Left and bottom edges inside, right and top outside.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);

    // Queue registry changes: the set changes at the next GUI render.
    void JoinManager() override;
    void LeaveManager() override;
};

// Enabled, active GUI elements by instance ID (ascending), with the changes queued since the
// last GUI render. Made and freed by the GUILayer class's callbacks.
class GUIElementRegistry
{
public:
    void QueueChange(bool add, int instanceID) { m_Pending.emplace_back(add, instanceID); }
    void ApplyPendingChanges();
    const std::set<int>& GetElements() const { return m_Elements; }

private:
    std::set<int> m_Elements;
    std::vector<std::pair<bool, int>> m_Pending;
};

// Null outside the GUILayer class's life.
GUIElementRegistry* GetGUIElementRegistry();
void CreateGUIElementRegistry();
void DestroyGUIElementRegistry();

// Edges to whole pixels, halves up (10.5 → 11, −0.5 → −1, 10.49 → 10).
int RoundGUIEdge(float value);
