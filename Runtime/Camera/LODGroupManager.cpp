/*
 * Holds a record for each enabled LOD group and picks the active levels for a cull. m_Records,
 * m_ActiveMasks and m_Fades are parallel arrays with a common index, so adding or removing a group
 * must change all three. Groups add, update and remove their own records; ComputeLODs then turns
 * the records into masks and fades, and GetLODFade reads those results, so it answers for the
 * latest ComputeLODs call.
 */
#include "Runtime/Camera/LODGroupManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "Runtime/Camera/LODGroup.h"

namespace
{
// Exists between CreateLODGroupManager and DestroyLODGroupManager; GetLODGroupManager dereferences
// it and may be called only in that time.
std::unique_ptr<LODGroupManager> gLODGroupManager;

void FillRecord(LODGroupRecord& record, const LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    record.worldReferencePoint = worldReferencePoint;
    // The limit keeps the loop inside the eight entries of distances, even if SetLODs stored more
    // levels.
    record.lodCount = std::min(group.GetLODCount(), kMaximumLODLevels);
    float cullDistance = 0.0f;
    for (int i = 0; i < record.lodCount; ++i)
    {
        // World size 3 with heights 0.6, 0.3 and 0.1 gives distances 5, 10 and 30, and so a
        // squared cull distance of 900. The maximum is taken over all levels, so the heights need
        // not be sorted for it.
        record.distances[i] = worldSize / group.GetLOD(i).screenRelativeHeight;
        cullDistance = std::max(cullDistance, record.distances[i]);
    }
    record.cullDistanceSqr = cullDistance * cullDistance;
    record.fadeWidth = 0.0f;
    // With world size 3, first height 0.6 and transition 0.1, the width is 3 / 0.5 - 3 / 0.6 = 1.
    const float transition = group.GetScreenRelativeTransitionHeight();
    if (transition > 1e-5f && record.lodCount > 0)
    {
        const float first = group.GetLOD(0).screenRelativeHeight;
        // A transition height at or above the first level's would give an infinite or negative
        // width, which draws two levels at fade 0: no cross-fade then.
        if (transition < first)
            record.fadeWidth = worldSize / (first - transition) - worldSize / first;
    }
}
}

LODGroupManager::LODGroupManager()
{
    m_ActiveMasks.push_back(0);
    m_Fades.push_back(0.0f);
    m_Records.emplace_back();
}

int LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    const int index = int(m_Records.size());
    m_ActiveMasks.push_back(0);
    m_Fades.push_back(0.0f);
    m_Records.emplace_back();
    UpdateLODGroupParameters(index, group, worldReferencePoint, worldSize);
    m_Records.back().forcedMask = 0;
    return index;
}

void LODGroupManager::RemoveLODGroup(LODGroup& group)
{
    const int index = group.GetLODGroupIndex();
    // Filters out unregistered groups (-1) and the placeholder at 0.
    if (index <= 0 || index >= int(m_Records.size()))
        return;
    const int last = int(m_Records.size()) - 1;
    if (index != last)
    {
        m_Records[size_t(index)] = m_Records[size_t(last)];
        m_ActiveMasks[size_t(index)] = m_ActiveMasks[size_t(last)];
        m_Fades[size_t(index)] = m_Fades[size_t(last)];
        // The moved group must learn its new slot at once, because its later updates and its
        // removal use the stored index.
        m_Records[size_t(index)].group->NotifyLODGroupIndexChange(index);
    }
    m_Records.pop_back();
    m_ActiveMasks.pop_back();
    m_Fades.pop_back();
}

// Leaves forcedMask alone, so a forced level survives a change of scale.
void LODGroupManager::UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldReferencePoint,
                                               float worldSize)
{
    LODGroupRecord& record = m_Records[size_t(index)];
    FillRecord(record, group, worldReferencePoint, worldSize);
    record.group = &group;
}

void LODGroupManager::UpdateLODGroupPosition(int index, const Vector3f& worldReferencePoint)
{
    m_Records[size_t(index)].worldReferencePoint = worldReferencePoint;
}

void LODGroupManager::SetForcedMask(int index, UInt32 mask)
{
    m_Records[size_t(index)].forcedMask = mask;
}

// Adding a group can reallocate the masks, so the returned pointer must not be kept across that
// either.
const UInt8* LODGroupManager::ComputeLODs(const CullingParameters& parameters)
{
    // The height of the view, at distance 1 for perspective. A bias of 2 halves it, so detailed
    // levels last twice as far.
    float q = parameters.isOrthographic ? 2.0f * parameters.orthoSize
                                        : 2.0f * std::tan(parameters.lodFieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    q /= m_LODBias;
    for (size_t index = 1; index < m_Records.size(); ++index)
    {
        const LODGroupRecord& record = m_Records[index];
        UInt8& mask = m_ActiveMasks[index];
        float& fade = m_Fades[index];
        // A forced level skips the distance test, so the group is not culled by distance.
        if (record.forcedMask != 0)
        {
            mask = UInt8(record.forcedMask);
            fade = 1.0f;
            continue;
        }
        // Perspective compares squared scaled distances; orthographic the view size itself.
        float value = q;
        if (!parameters.isOrthographic)
        {
            const Vector3f offset = record.worldReferencePoint - parameters.lodPosition;
            value = q * q * (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
            if (value > record.cullDistanceSqr)
            {
                mask = 0;
                fade = 0.0f;
                continue;
            }
        }
        mask = 0;
        fade = 0.0f;
        // Levels below m_MaximumLOD are passed over: with 1, even a very near group starts at
        // level 1. The first level whose limit lies beyond the value wins.
        for (int i = std::max(m_MaximumLOD, 0); i < record.lodCount; ++i)
        {
            const float limit = parameters.isOrthographic ? record.distances[i] : record.distances[i] * record.distances[i];
            if (!(value < limit))
                continue;
            const UInt32 bit = 1u << i;
            const float remaining = record.distances[i] - (parameters.isOrthographic ? value : std::sqrt(value));
            // With distances 5, 10 and 30, width 1 and a 90 degree view (q = 2), a group 4.75 away
            // has scaled distance 9.5. Level 1 has 0.5 remaining, so levels 1 and 2 are both
            // active (mask 6) at fade 0.5.
            if (record.fadeWidth != 0.0f && remaining < record.fadeWidth)
            {
                mask = UInt8(bit | (bit << 1));
                fade = remaining / record.fadeWidth;
            }
            else
            {
                mask = UInt8(bit);
                fade = 1.0f;
            }
            break;
        }
    }
    return m_ActiveMasks.data();
}

float LODGroupManager::GetLODFade(int index, UInt32 rendererMask) const
{
    if (index < 0 || index >= int(m_ActiveMasks.size()))
        return 0.999f;
    const UInt32 active = m_ActiveMasks[size_t(index)];
    // A renderer that belongs to every active level does not fade, for example one listed in both
    // levels of a transition.
    if (rendererMask == 0 || (active & ~rendererMask) == 0)
        return 0.999f;
    const float fade = m_Fades[size_t(index)];
    float value;
    if (std::popcount(active) == 1)
        value = (rendererMask & active) != 0 ? fade : 1.0f - fade;
    else
    {
        // In a transition the more detailed level has the lower bit.
        const UInt32 lower = active & (~active + 1u);
        // For active mask 6 and fade 0.3, a renderer of level 1 gets 0.3 and one of level 2 gets
        // 0.7.
        value = (rendererMask & lower) != 0 ? fade : 1.0f - fade;
    }
    return std::clamp(value, 0.0f, 0.999f);
}

LODGroupManager& GetLODGroupManager()
{
    return *gLODGroupManager;
}

// Null before creation and after destruction, for callers that may run outside the manager's
// lifetime.
LODGroupManager* GetLODGroupManagerIfExists()
{
    return gLODGroupManager.get();
}

void CreateLODGroupManager()
{
    gLODGroupManager = std::make_unique<LODGroupManager>();
}

void DestroyLODGroupManager()
{
    gLODGroupManager.reset();
}
