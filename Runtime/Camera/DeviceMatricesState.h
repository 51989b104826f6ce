#pragma once
// Saving and restoring the device's matrices around drawing that loads its own, and the
// orthographic matrix of immediate drawing over the viewport.
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

// Saves the device's view, world and projection matrices; puts them back, then refreshes the
// camera clip planes, when it goes.
class DeviceMVPMatricesState
{
public:
    DeviceMVPMatricesState();
    ~DeviceMVPMatricesState();
    DeviceMVPMatricesState(const DeviceMVPMatricesState&) = delete;
    DeviceMVPMatricesState& operator=(const DeviceMVPMatricesState&) = delete;

private:
    Matrix4x4f m_View;
    Matrix4x4f m_World;
    Matrix4x4f m_Projection;
};

// Saves the device's view and world matrices and puts them back when it goes (flares, halos and
// projectors, which keep the camera's projection).
class DeviceViewWorldState
{
public:
    DeviceViewWorldState();
    ~DeviceViewWorldState();
    DeviceViewWorldState(const DeviceViewWorldState&) = delete;
    DeviceViewWorldState& operator=(const DeviceViewWorldState&) = delete;

private:
    Matrix4x4f m_View;
    Matrix4x4f m_World;
};

// Orthographic x and y from 0 to 1 (shifted by half a pixel of the viewport on devices that use
// half-texel offsets, unless noHalfTexelCorrection), near and far as given, and an identity view.
void LoadOrthoMatrix(float zNear, float zFar, bool noHalfTexelCorrection = false);

// Orthographic over the rectangle (x to x + width, y to y + height, depth -1 to 100), without
// touching the device.
Matrix4x4f CalculatePixelMatrix(const Rectf& rect);
// The pixel matrix as the device projection (with the half-texel shift on devices that use one,
// its vertical sign following the device's flip and flipped), and an identity view when asked.
void LoadPixelMatrix(const Rectf& rect, bool setIdentityView, bool flipped);
