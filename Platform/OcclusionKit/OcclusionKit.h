#pragma once
// The occlusion-culling kit the culling scene asks about precomputed occlusion data. This machine
// has no such kit: the default kit loads no data, so culling stays with the frustum. The calls
// are virtual so that a stand-in kit (a test double) can drive the occlusion paths. Nothing of
// the engine is included here.
#include <cstddef>
#include <cstdint>
#include <vector>

// Loaded occlusion data and a query on it belong to the kit; the engine holds them opaquely.
struct OcclusionData;
struct OcclusionQuery;

// What a query needs of the culling camera: its world-to-clip matrix (column-major), position and
// the culling planes beyond the frustum's six (a, b, c, d each).
struct OcclusionQueryCamera
{
    float worldToClip[16];
    float position[3];
    std::vector<float> extraPlanes;
};

// The depth the query rasterised, for testing the renderers outside the data.
class OcclusionBuffer
{
public:
    virtual ~OcclusionBuffer() = default;
    virtual bool IsAABBVisible(const float minimum[3], const float maximum[3]) const = 0;
};

class OcclusionKit
{
public:
    virtual ~OcclusionKit() = default;

    // Null when the bytes are not data this kit can use.
    virtual OcclusionData* Load(const uint8_t* bytes, size_t size);
    virtual void Release(OcclusionData* data) {}
    virtual size_t GetSize(const OcclusionData* data) const { return 0; }
    virtual int GetObjectCount(const OcclusionData* data) const { return 0; }
    virtual int GetObjectUserIndex(const OcclusionData* data, int index) const { return -1; }
    virtual int GetGateCount(const OcclusionData* data) const { return 0; }
    virtual int GetGateUserIndex(const OcclusionData* data, int index) const { return -1; }
    virtual size_t GetGateStateSize(const OcclusionData* data) const { return 0; }

    virtual OcclusionQuery* CreateQuery(OcclusionData* data) { return nullptr; }
    virtual void DestroyQuery(OcclusionQuery* query) {}
    // The gate states stay the caller's; the query reads them on every query.
    virtual void SetGateStates(OcclusionQuery* query, const uint32_t* states) {}
    virtual OcclusionBuffer* CreateOcclusionBuffer() { return nullptr; }
    virtual void DestroyOcclusionBuffer(OcclusionBuffer* buffer) { delete buffer; }
    virtual void SetOcclusionBuffer(OcclusionQuery* query, OcclusionBuffer* buffer) {}
    // Appends the indices of the static objects found visible, at most capacity of them.
    virtual void QueryPortalVisibility(OcclusionQuery* query, uint32_t queryMode, std::vector<int>& indices,
                                       int capacity, const OcclusionQueryCamera& camera)
    {
    }
    // After a query: set when the listed objects need no further frustum test.
    virtual bool GetResultFlag(const OcclusionQuery* query) const { return false; }
};

// The kit in use; the default kit until another is installed (null restores the default).
OcclusionKit& GetOcclusionKit();
void SetOcclusionKit(OcclusionKit* kit);
