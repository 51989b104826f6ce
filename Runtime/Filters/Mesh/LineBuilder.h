#pragma once
// The camera-facing ribbon of lines and trails: two vertices per point, pushed apart sideways in
// camera space, with a width and a colour running from the first point to the last.
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"

struct LineParameters
{
    void* vertices = nullptr;              // 2 x point count vertices of 24 bytes: position, colour, uv
    MinMaxAABB* bounds = nullptr;          // grown to contain every input point
    const ColorRGBA32* gradient = nullptr; // five keys from the first point to the last, or null
    ColorRGBA32 m_StartColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 m_EndColor = ColorRGBA32(255, 255, 255, 255);
    Matrix4x4f worldToCamera;              // only its upper three rows are read
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    // The stored part: widths and the two colours.
    static const char* GetTypeString() { return "LineParameters"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(startWidth, "startWidth");
        transfer.Transfer(endWidth, "endWidth");
        transfer.Transfer(m_StartColor, "m_StartColor");
        transfer.Transfer(m_EndColor, "m_EndColor");
    }
};

// pointCount is at least 2.
void BuildCameraFacingStrip(const LineParameters& parameters, const Vector3f* points, int pointCount);
