/*
 * Captures the device's current matrices in a constructor and writes them back in the destructor,
 * so drawing that loads its own matrices can be wrapped in a scope. The Load functions overwrite
 * device matrices without saving them, so a caller that needs the old ones back declares a state
 * object first.
 */
#include "Runtime/Camera/DeviceMatricesState.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"

DeviceMVPMatricesState::DeviceMVPMatricesState()
{
    const GfxDevice& device = GetGfxDevice();
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, m_View.GetPtr());
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, m_World.GetPtr());
    m_Projection = device.GetProjectionMatrix();
}

DeviceMVPMatricesState::~DeviceMVPMatricesState()
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(m_View.GetPtr());
    device.SetWorldMatrix(m_World.GetPtr());
    device.SetProjectionMatrix(m_Projection);
    SetCameraClipPlanes();
}

DeviceViewWorldState::DeviceViewWorldState()
{
    const GfxDevice& device = GetGfxDevice();
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, m_View.GetPtr());
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, m_World.GetPtr());
}

DeviceViewWorldState::~DeviceViewWorldState()
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(m_View.GetPtr());
    device.SetWorldMatrix(m_World.GetPtr());
}

void LoadOrthoMatrix(float zNear, float zFar, bool noHalfTexelCorrection)
{
    GfxDevice& device = GetGfxDevice();
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    if (device.UsesHalfTexelOffset() && !noHalfTexelCorrection)
    {
        int viewport[4] = {};
        device.GetViewport(viewport);
        // For a viewport 200 pixels wide the offset is 0.5 / 200 = 0.0025, so x runs from 0.0025
        // to 1.0025. An empty viewport keeps offset 0 instead of dividing by zero.
        if (viewport[2] > 0 && viewport[3] > 0)
        {
            offsetX = 0.5f / float(viewport[2]);
            offsetY = 0.5f / float(viewport[3]);
        }
    }
    Matrix4x4f projection;
    projection.SetOrtho(offsetX, 1.0f + offsetX, offsetY, 1.0f + offsetY, zNear, zFar);
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The world matrix stays as it was and still applies to what is drawn next.
    device.SetViewMatrix(identity.GetPtr());
}

Matrix4x4f CalculatePixelMatrix(const Rectf& rect)
{
    Matrix4x4f projection;
    projection.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return projection;
}

void LoadPixelMatrix(const Rectf& rect, bool setIdentityView, bool flipped)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f projection = CalculatePixelMatrix(rect);
    if (device.UsesHalfTexelOffset())
    {
        // Elements 12 and 13 are the x and y translation, 0 and 5 the scales. A rectangle 200 wide
        // has 2 / 200 = 0.01 in element 0, so x moves by 0.005, half a rectangle unit. The y shift
        // changes sign when exactly one of the device's inversion and flipped is set.
        const float sign = (device.GetInvertProjectionMatrix() != flipped) ? -1.0f : 1.0f;
        projection.GetPtr()[12] -= 0.5f * projection.GetPtr()[0];
        projection.GetPtr()[13] -= sign * 0.5f * projection.GetPtr()[5];
    }
    device.SetProjectionMatrix(projection);
    if (setIdentityView)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity.GetPtr());
    }
}
