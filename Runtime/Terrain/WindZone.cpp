/*
 * Turns the listed wind zones into one force vector per box. WindManager walks its list, asks each
 * zone for its force at the same time value and adds up the results; a zone combines a pulse, a
 * direction and, unless its mode is 0, a falloff with distance. The list links nodes that live
 * inside the zones, so a zone has to unlink itself before it dies.
 */
#include "Runtime/Terrain/WindZone.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(WindZone, false)
IMPLEMENT_OBJECT_SERIALIZE(WindZone)

WindZone::~WindZone()
{
    m_Node.RemoveFromList();
}

void WindZone::JoinManager()
{
    WindManager::Get().GetZones().push_back(m_Node);
}

void WindZone::LeaveManager()
{
    m_Node.RemoveFromList();
}

Vector4f WindZone::ComputeWindForce(const AABB& bounds, float time) const
{
    const Vector3f& c = bounds.GetCenter();
    const Vector3f& e = bounds.GetExtent();
    // The box centre shifts the phase, so boxes in different places pulse out of step: 10 units
    // along x add 1 radian. At the default frequency of 0.01 the first cosine repeats every 200
    // seconds.
    const float phase = time * 3.14159265358979f * m_WindPulseFrequency + 0.1f * c.x + 0.1f * c.z;
    const float pulse = (std::cos(phase) + std::cos(0.05f * phase) + std::cos(0.375f * phase)) * 0.333f;
    // pulse stays within ±0.999, so the default magnitude of 0.5 keeps the strength between about
    // 0.5 and 1.5.
    float strength = m_WindPulseMagnitude * pulse + 1.0f;
    const GameObject* object = GetGameObjectPtr();
    const Transform* transform = object != nullptr ? object->GetTransformPtr() : nullptr;
    Vector3f direction(0, 0, 0);
    if (m_Mode != 0)
    {
        const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
        // Distance is measured to the box's nearest point, so a box around the zone gets the full
        // strength; with radius 20 a gap of 10 gives 1 - 100 / 400 = 0.75.
        const Vector3f nearest(std::clamp(p.x, c.x - e.x, c.x + e.x), std::clamp(p.y, c.y - e.y, c.y + e.y),
                               std::clamp(p.z, c.z - e.z, c.z + e.z));
        const Vector3f gap = nearest - p;
        const float squared = gap.x * gap.x + gap.y * gap.y + gap.z * gap.z;
        // Written so that a radius of 0 (and NaN) blows nothing instead of dividing by it.
        const float falloff = m_Radius != 0.0f ? 1.0f - squared / (m_Radius * m_Radius) : 0.0f;
        if (!(falloff > 0.0f))
            return Vector4f(0, 0, 0, 0);
        const Vector3f toward = Vector3f(c.x, c.y + e.y / 2, c.z) - p;
        const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
        // A box three quarters up at the zone's centre has no outward direction: it gets none.
        if (length > 1e-6f)
            direction = toward / length;
        strength *= falloff;
    }
    else if (transform != nullptr)
    {
        const Vector3f forward = transform->TransformDirection(Vector3f(0, 0, 1));
        const float length = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
        if (length > 1e-6f)
            direction = forward / length;
    }
    // Turbulence has no direction, so it is passed on even when the direction stayed zero.
    return Vector4f(strength * direction.x * m_WindMain, strength * direction.y * m_WindMain,
                    strength * direction.z * m_WindMain, strength * m_WindTurbulence);
}

WindManager& WindManager::Get()
{
    static WindManager manager;
    return manager;
}

Vector4f WindManager::ComputeWindForce(const AABB& bounds) const
{
    // The pulse runs on the time since the level loaded, so each level's wind starts at phase 0.
    const float time = float(GetTimeManager().GetTimeSinceLevelLoad());
    Vector4f sum(0, 0, 0, 0);
    for (ListNode<WindZone>* node = m_Zones.first(); node != m_Zones.end(); node = node->GetNext())
    {
        const Vector4f force = node->GetData()->ComputeWindForce(bounds, time);
        sum = Vector4f(sum.x + force.x, sum.y + force.y, sum.z + force.z, sum.w + force.w);
    }
    return sum;
}
