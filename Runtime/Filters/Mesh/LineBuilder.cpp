/*
 * Turns a polyline into ribbon vertices: each point is moved into camera space, pushed half a
 * width to both sides and written as two vertices that share one colour. Width and colour follow
 * the point's index along the line, not the distance travelled.
 */
#include "Runtime/Filters/Mesh/LineBuilder.h"

#include <cmath>
#include <cstring>

namespace
{
struct StripVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(StripVertex) == 24, "a strip vertex is position, colour and one uv pair");

// Blends two packed colours by f / 256, two byte channels per operation.
uint32_t LerpPacked(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t low = a & 0x00FF00FFu, high = a & 0xFF00FF00u;
    // A falling channel makes the difference wrap around; the masks applied after the addition
    // bring every byte back into range. From 200 to 100 at f = 128 the result is 150.
    const uint32_t lowDifference = (b & 0x00FF00FFu) - low;
    const uint32_t highDifference = ((b >> 8) & 0x00FF00FFu) - (high >> 8);
    const uint32_t newLow = (low + ((lowDifference * f) >> 8)) & 0x00FF00FFu;
    const uint32_t newHigh = (highDifference * f + high) & 0xFF00FF00u;
    return newLow | newHigh;
}
}

void BuildCameraFacingStrip(const LineParameters& parameters, const Vector3f* points, int pointCount)
{
    StripVertex* out = static_cast<StripVertex*>(parameters.vertices);
    const Matrix4x4f& m = parameters.worldToCamera;
    auto toCamera = [&](const Vector3f& p) {
        return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                        m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                        m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
    };
    Vector3f current = toCamera(points[0]);
    Vector3f direction(0, 0, 0);
    for (int i = 0; i < pointCount; ++i)
    {
        Vector3f next = current;
        if (i + 1 < pointCount)
        {
            next = toCamera(points[i + 1]);
            direction = current - next;
        }
        // The last point keeps the direction of the one before it.
        const float sideX = current.y * direction.z - current.z * direction.y;
        const float sideY = current.z * direction.x - current.x * direction.z;
        const float t = float(i) / float(pointCount - 1);
        const float halfWidth = (parameters.startWidth * (1.0f - t) + parameters.endWidth * t) * 0.5f;
        const float lengthSquared = sideX * sideX + sideY * sideY;
        // A repeated point, or a segment aimed straight at the camera, has no side direction; both
        // vertices then fall on the point itself.
        const float scale = lengthSquared == 0.0f ? 0.0f : 1.0f / std::sqrt(lengthSquared);
        const float offsetX = sideX * scale * halfWidth, offsetY = sideY * scale * halfWidth;

        ColorRGBA32 color;
        if (parameters.gradient != nullptr)
        {
            // 262143 is 0x3FFFF, so at t = 1 the key is 3 and the fraction 255, and key + 1 stays
            // within the five keys. At t = 0.5 the value is 131071: key 1, fraction 255.
            const uint32_t u = uint32_t(t * 262143.0f);
            const uint32_t key = u >> 16, fraction = (u >> 8) & 0xFFu;
            color = ColorRGBA32::FromUInt32(
                LerpPacked(parameters.gradient[key].GetUInt32(), parameters.gradient[key + 1].GetUInt32(), fraction));
        }
        else
        {
            const ColorRGBA32& a = parameters.m_StartColor;
            const ColorRGBA32& b = parameters.m_EndColor;
            auto mix = [&](uint8_t from, uint8_t to) { return from / 255.0f * (1.0f - t) + to / 255.0f * t; };
            color = ColorRGBA32(ColorRGBAf(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)));
        }
        out[2 * i] = {Vector3f(current.x - offsetX, current.y - offsetY, current.z), color, t, 1.0f};
        out[2 * i + 1] = {Vector3f(current.x + offsetX, current.y + offsetY, current.z), color, t, 0.0f};

        // The box takes the points as passed in, before the camera transform and without the
        // ribbon's width.
        MinMaxAABB& box = *parameters.bounds;
        const Vector3f& p = points[i];
        for (int axis = 0; axis < 3; ++axis)
        {
            if ((&p.x)[axis] < (&box.m_Min.x)[axis])
                (&box.m_Min.x)[axis] = (&p.x)[axis];
            if ((&p.x)[axis] > (&box.m_Max.x)[axis])
                (&box.m_Max.x)[axis] = (&p.x)[axis];
        }
        current = next;
    }
}
