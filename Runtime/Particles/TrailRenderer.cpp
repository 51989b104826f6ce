/*
 * Records the object's position during its update, newest at the front, and draws the history as a
 * strip that faces the camera. A transform message only sets a flag, which the next update turns
 * into a point and a larger box. Points expire from the back by age. Drawing then replaces the
 * grown box with one based on what the strip builder reports, so the bounds can shrink again.
 */
#include "Runtime/Particles/TrailRenderer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Scene/DestroyDelayed.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(TrailRenderer, false)
IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

bool DrawCameraFacingStrip(LineParameters& parameters, const Vector3f* points, int count, MinMaxAABB& bounds,
                           const ChannelAssigns& channels);

TrailRenderer::TrailRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererTrail, label, mode)
{
    for (ColorRGBA32& c : m_Colors)
        c = ColorRGBA32(0, 0, 0, 0);
}

void TrailRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged,
                            &ForwardMessage<TrailRenderer, &TrailRenderer::TransformChangedTrail>, kIntMessageParameter);
}

void TrailRenderer::TransformChangedTrail()
{
    TransformChanged();
    m_Moved = true;
}

void TrailRenderer::ResetToDefaults()
{
    Super::ResetToDefaults();
    for (int i = 0; i < 4; ++i)
        m_Colors[i] = ColorRGBA32(255, 255, 255, 255);
    m_Colors[4] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0f;
    // Lets the first update record a point even if no transform message has arrived.
    m_Moved = true;
    m_MinVertexDistance = 0.1f;
    m_Points.clear();
    m_PointTimes.clear();
}

void TrailRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    const float now = float(GetTimeManager().GetCurTime());
    // The oldest point is at the back, so the loop can stop at the first one young enough. With a
    // time of 5, a point recorded at 10 goes once the clock passes 15.
    while (!m_Points.empty() && now > m_Time + m_PointTimes.back())
    {
        m_Points.pop_back();
        m_PointTimes.pop_back();
    }
    if (m_Moved && GetGameObjectPtr() != nullptr && GetGameObject().GetTransformPtr() != nullptr)
    {
        const Vector3f p = GetGameObject().GetTransformPtr()->GetPosition();
        // Compares squared lengths: a distance of 0.1 asks for more than 0.01 here. An empty trail
        // takes the point regardless, so front() below is valid.
        if (m_Points.empty() || SqrMagnitude(p - m_Points.front()) > m_MinVertexDistance * m_MinVertexDistance)
        {
            m_Points.push_front(p);
            m_PointTimes.push_front(now);
        }
        // The box only grows here, by half the wider end around the newest point: widths 1 and 0.5
        // give 0.5 on each side.
        const float h = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
        const Vector3f newest = m_Points.front();
        for (int a = 0; a < 3; ++a)
        {
            m_TrailBoundsMin[a] = std::min(m_TrailBoundsMin[a], newest[a] - h);
            m_TrailBoundsMax[a] = std::max(m_TrailBoundsMax[a], newest[a] + h);
        }
        BoundsChanged();
    }
    // One point makes no ribbon. m_HadTrail tells a trail that has died out from one that has not
    // begun, so a new object is not destroyed at once.
    if (m_Points.size() > 1)
        m_HadTrail = true;
    else if (m_Autodestruct && m_HadTrail && !m_DestroyScheduled && GetGameObjectPtr() != nullptr)
    {
        // Once: the delayed destruction runs at the next after-update point.
        m_DestroyScheduled = true;
        DestroyObjectDelayed(GetGameObjectPtr(), -100.0f);
    }
    SetUpdateListed(true);
    m_Moved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr || GetGameObject().GetTransformPtr() == nullptr)
        return;
    TransformInfo& info = m_TransformInfo;
    const Transform& transform = GetTransformForRendering();
    info.invScale = 1.0f;
    info.transformType = transform.CalculateLocalToWorldMatrix(info.worldMatrix);
    info.worldAABB = AABB((m_TrailBoundsMin + m_TrailBoundsMax) * 0.5f, (m_TrailBoundsMax - m_TrailBoundsMin) * 0.5f);
    info.localAABB = InverseTransformAABBByPositionRotation(info.worldAABB, transform.GetPosition(), transform.GetRotation());
}

void TrailRenderer::Render(int, const ChannelAssigns& channels)
{
    const int n = int(m_Points.size());
    if (n < 2 || GetGameObjectPtr() == nullptr || GetGameObject().GetTransformPtr() == nullptr)
        return;
    // Copied because a deque is not contiguous, and so that replacing the first point leaves the
    // recorded one untouched.
    std::vector<Vector3f> points(m_Points.begin(), m_Points.end());
    // The ribbon always starts at the object.
    points[0] = GetGameObject().GetTransformPtr()->GetPosition();
    m_Parameters.gradient = m_Colors;
    MinMaxAABB bounds;
    if (!DrawCameraFacingStrip(m_Parameters, points.data(), n, bounds, channels))
        return;
    const float h = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
    const Vector3f low = bounds.m_Min - Vector3f(h, h, h), high = bounds.m_Max + Vector3f(h, h, h);
    // A strip that yields the same box as before signals no change.
    if (low != m_TrailBoundsMin || high != m_TrailBoundsMax)
    {
        m_TrailBoundsMin = low;
        m_TrailBoundsMax = high;
        BoundsChanged();
    }
}
