#include "Runtime/Camera/Camera.h"

#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"

IMPLEMENT_CLASS(Camera, false)
IMPLEMENT_OBJECT_SERIALIZE(Camera)

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    transfer.Transfer(m_BackGroundColor.r, "r");
    transfer.Transfer(m_BackGroundColor.g, "g");
    transfer.Transfer(m_BackGroundColor.b, "b");
    transfer.Transfer(m_BackGroundColor.a, "a");
}

void Camera::Clear() const
{
    const float color[4] = {m_BackGroundColor.r, m_BackGroundColor.g, m_BackGroundColor.b, m_BackGroundColor.a};
    switch (m_ClearFlags)
    {
    case kClearSkybox:
    case kClearSolidColor:
        GetGfxDevice().Clear(kGfxClearAll, color, 1.0f, 0);
        break;
    case kClearDepthOnly:
        GetGfxDevice().Clear(kGfxClearDepth | kGfxClearStencil, color, 1.0f, 0);
        break;
    default:
        break;
    }
}

void RenderCameras()
{
    std::vector<Object*> cameras;
    Object::FindObjectsOfType(Camera::kClassID, &cameras, true);
    for (Object* object : cameras)
    {
        const Camera& camera = static_cast<const Camera&>(*object);
        if (camera.GetEnabled() && camera.IsActive())
            camera.Clear();
    }
}
