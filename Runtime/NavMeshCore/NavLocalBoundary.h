#pragma once
// The few wall segments nearest to an agent, which obstacle avoidance must respect.
#include "Runtime/NavMeshCore/NavMeshQuery.h"

class NavLocalBoundary
{
public:
    static constexpr int kMaxSegments = 8;

    NavLocalBoundary() { Reset(); }
    void Reset();
    void Update(NavPolyRef ref, const float* pos, float collisionQueryRange, const NavMeshQuery* query, const NavQueryFilter* filter);
    // Keeps the segments sorted by distance, the nearest kMaxSegments.
    void AddSegment(float distanceSqr, const float* segment);

    const float* GetCenter() const { return m_Center; }
    int GetSegmentCount() const { return m_SegmentCount; }
    const float* GetSegment(int i) const { return m_Segments[i].s; }
    float GetSegmentDistanceSqr(int i) const { return m_Segments[i].d; }

private:
    struct Segment
    {
        float s[6];  // p and q
        float d;     // squared 2D distance from the centre
    };
    float m_Center[3];
    Segment m_Segments[kMaxSegments];
    int m_SegmentCount = 0;
};
