/*
 * Mirrors flare components into the flare manager. A LensFlare holds an entry handle from
 * JoinManager to LeaveManager; in between, transform changes and the setters defined here push its
 * state through UpdateFlare, which does nothing without a handle. A FlareLayer registers the
 * camera on its own game object by instance ID.
 */
#include "Runtime/Camera/LensFlare.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(LensFlare, false)
IMPLEMENT_OBJECT_SERIALIZE(LensFlare)
IMPLEMENT_CLASS(FlareLayer, false)

namespace
{
void OnLensFlareTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<LensFlare*>(receiver)->UpdateFlare();
}
}

void LensFlare::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &OnLensFlareTransformChanged, kIntMessageParameter);
}

void LensFlare::AwakeFromLoad(int awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    if ((awakeMode & 1) == 0)
        UpdateFlare();
}

void LensFlare::JoinManager()
{
    // The handle must be stored first, since UpdateFlare returns at once while it is -1.
    m_Handle = GetFlareManager().AddFlare();
    UpdateFlare();
}

void LensFlare::LeaveManager()
{
    GetFlareManager().DeleteFlare(m_Handle);
    // Turns later UpdateFlare calls into no-ops until the next join.
    m_Handle = -1;
}

void LensFlare::UpdateFlare()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Handle == -1 || gameObject == nullptr)
        return;
    const Transform* transform = gameObject->GetTransformPtr();
    Vector3f position(0, 0, 0);
    // For a directional flare this holds the world-space forward direction, not a place.
    if (transform != nullptr)
        position = m_Directional ? transform->TransformDirection(Vector3f(0, 0, 1)) : transform->GetPosition();
    const Flare* flare = m_Flare.Get();
    const unsigned layer = gameObject->GetLayer();
    // The layer goes over as a bit, so layer 5 gives 32; a missing flare is passed as ID 0.
    GetFlareManager().UpdateFlare(m_Handle, position, flare != nullptr ? flare->GetInstanceID() : 0, m_Directional,
                                  m_Brightness, m_Color, layer < 32 ? 1u << layer : 0u, m_IgnoreLayers.m_Bits);
}

void LensFlare::SetFlare(Flare* flare)
{
    m_Flare = PPtr<Flare>(flare);
    UpdateFlare();
}

void LensFlare::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    UpdateFlare();
}

void LensFlare::SetBrightness(float brightness)
{
    m_Brightness = brightness;
    UpdateFlare();
}

void FlareLayer::JoinManager()
{
    GameObject* gameObject = GetGameObjectPtr();
    const Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    // m_Camera stays 0 without a camera, and LeaveManager then removes nothing.
    if (camera == nullptr)
        return;
    m_Camera = camera->GetInstanceID();
    GetFlareManager().AddCamera(m_Camera);
}

void FlareLayer::LeaveManager()
{
    // Uses the ID kept at joining, so leaving does not depend on the camera component still being
    // there.
    if (m_Camera != 0)
        GetFlareManager().RemoveCamera(m_Camera);
    m_Camera = 0;
}
