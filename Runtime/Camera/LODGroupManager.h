#pragma once
// The one registry of enabled LOD groups: a packed record per group (reference point, squared
// cull distance, level distances, fade width, forced levels) from which every cull computes the
// active levels of each group and the cross-fade between two levels.
#include <vector>

#include "Runtime/Camera/CullingParameters.h"

class LODGroup;

struct LODGroupRecord
{
    Vector3f worldReferencePoint = Vector3f(0, 0, 0);
    float cullDistanceSqr = 0.0f;
    float distances[8] = {};
    int lodCount = 0;
    float fadeWidth = 0.0f;
    LODGroup* group = nullptr;
    UInt32 forcedMask = 0;
};

class LODGroupManager
{
public:
    // Index 0 is a placeholder: disabled groups share it and its mask stays 0.
    LODGroupManager();

    // The new record's index.
    int AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    // The last record moves into the freed slot; its group learns its new index.
    void RemoveLODGroup(LODGroup& group);
    void UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void UpdateLODGroupPosition(int index, const Vector3f& worldReferencePoint);
    void SetForcedMask(int index, UInt32 mask);

    // The active level mask of every group index for one cull; valid until the next call.
    const UInt8* ComputeLODs(const CullingParameters& parameters);
    // The cross-fade value of a renderer with level mask rendererMask in the group, 0 .. 0.999.
    float GetLODFade(int index, UInt32 rendererMask) const;

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLOD() const { return m_MaximumLOD; }
    void SetMaximumLOD(int level) { m_MaximumLOD = level; }
    int GetRecordCount() const { return int(m_Records.size()); }
    const LODGroupRecord& GetRecord(int index) const { return m_Records[size_t(index)]; }
    float GetFade(int index) const { return m_Fades[size_t(index)]; }

private:
    std::vector<UInt8> m_ActiveMasks;
    std::vector<float> m_Fades;
    std::vector<LODGroupRecord> m_Records;
    float m_LODBias = 1.0f;
    int m_MaximumLOD = 0;
};

LODGroupManager& GetLODGroupManager();
LODGroupManager* GetLODGroupManagerIfExists();
void CreateLODGroupManager();
void DestroyLODGroupManager();
