/*
 * Declares a velocity sampler, a recorder for its samples, and a grid that files boxes on the xz
 * plane under 16-bit ids. The query gets its capacities from Init, is emptied with Reset and
 * filled with circles and segments, and then one of the two samplers is called, with nvel as the
 * output. The grid takes its cell size in Clear, is filled through AddItem and is read with
 * QueryItems, which writes ids to an array of the caller's.
 */
#pragma once
// Velocity selection around neighbours (circles) and walls (segments) by sampling candidate
// velocities and taking the one of least penalty, and the proximity grid that finds neighbours.
#include <cstdint>

struct NavObstacleAvoidanceParams
{
    float velBias = 0.7f;
    float weightDesVel = 0.2f;
    float weightCurVel = 0.1f;
    float weightSide = 0.8f;
    float weightToi = 1.0f;
    float weightTarget = 0.0f;
    float horizTime = 2.0f;
    uint8_t gridSize = 0;  // 0 selects the adaptive sampler
    // Like gridSize, the adaptive settings are held in 8 bits, so a value above 255 would wrap
    // when assigned.
    uint8_t adaptiveDivs = 7;
    uint8_t adaptiveRings = 3;
    uint8_t adaptiveDepth = 3;
};

// Keeps the samples in parallel arrays, so one index refers to the same sample in each of them.
class NavAvoidanceDebugData
{
public:
    static NavAvoidanceDebugData* Create(int maxSamples);
    static void Destroy(NavAvoidanceDebugData* data);
    // Only the count goes back to zero; the arrays stay allocated for the next run.
    void Reset() { m_SampleCount = 0; }
    void AddSample(const float* vel, float sampleSize, float penalty, float desVelPenalty, float curVelPenalty, float sidePenalty,
                   float toiPenalty);
    int GetSampleCount() const { return m_SampleCount; }
    // Velocities are packed three floats to a sample, so sample 2 starts at element 6. The pointer
    // leads into the recorder's own array, and i must be below GetSampleCount().
    const float* GetSampleVelocity(int i) const { return &m_Vel[i * 3]; }
    float GetSamplePenalty(int i) const { return m_Pen[i]; }

private:
    int m_SampleCount = 0;
    int m_MaxSamples = 0;
    float* m_Vel = nullptr;
    float* m_SampleSize = nullptr;
    float* m_Pen = nullptr;
    float* m_DesVelPen = nullptr;
    float* m_CurVelPen = nullptr;
    float* m_SidePen = nullptr;
    float* m_ToiPen = nullptr;
};

class NavObstacleAvoidanceQuery
{
public:
    static NavObstacleAvoidanceQuery* Create();
    static void Destroy(NavObstacleAvoidanceQuery* query);
    bool Init(int maxCircles, int maxSegments);
    // Empties both lists but keeps the arrays and capacities, so the query can be refilled for
    // another agent without a new Init.
    void Reset() { m_CircleCount = m_SegmentCount = 0; }
    void AddCircle(const float* pos, float radius, float responsibility, const float* vel, const float* desiredVel);
    void AddSegment(const float* p, const float* q);
    int GetCircleCount() const { return m_CircleCount; }
    int GetSegmentCount() const { return m_SegmentCount; }

    int SampleVelocityGrid(const float* pos, float radius, float vmax, const float* vel, const float* dvel, const float* target,
                           float* nvel, const NavObstacleAvoidanceParams& params, NavAvoidanceDebugData* debug);
    int SampleVelocityAdaptive(const float* pos, float radius, float vmax, const float* vel, const float* dvel, const float* target,
                               float* nvel, const NavObstacleAvoidanceParams& params, NavAvoidanceDebugData* debug);

private:
    struct Circle
    {
        float p[3];
        float vel[3];
        float rad;
        float responsibility;
        float dvel[3];
        float dp[3];  // unit direction from the agent to the circle
        float np[3];  // side normal (x, z)
    };
    struct Segment
    {
        float p[3];
        float q[3];
        bool touch;
    };

    // Common start of both samplers; false when the sampling is already decided.
    bool BeginSampling(const float* pos, float vmax, const float* dvel, float* nvel, const NavObstacleAvoidanceParams& params,
                       NavAvoidanceDebugData* debug);
    void Prepare(const float* pos, const float* dvel);
    float ProcessSample(const float* vcand, float cs, const float* pos, float radius, const float* vel, const float* dvel,
                        const float* target, NavAvoidanceDebugData* debug);

    // Held by value, so once assigned it does not follow later changes to the caller's struct.
    NavObstacleAvoidanceParams m_Params;
    float m_InvHorizTime = 0;
    float m_InvVmax = 0;
    int m_MaxCircles = 0;
    Circle* m_Circles = nullptr;
    int m_CircleCount = 0;
    int m_MaxSegments = 0;
    Segment* m_Segments = nullptr;
    int m_SegmentCount = 0;
};

class NavProximityGrid
{
public:
    static NavProximityGrid* Create();
    static void Destroy(NavProximityGrid* grid);
    bool Init(int maxItems);
    void Clear(float cellWidthX, float cellWidthZ);
    void AddItem(uint16_t id, float minx, float minz, float maxx, float maxz);
    int QueryItems(float minx, float minz, float maxx, float maxz, uint16_t* ids, int maxIds) const;
    int GetBucketCount() const { return m_BucketsSize; }

private:
    // The field widths set the limits: next can tell apart 65536 values, and x and z run from
    // -32768 to 32767.
    struct Item
    {
        uint16_t id;
        uint16_t next;
        int16_t x, z;
    };
    int CellX(float x) const;
    int CellZ(float z) const;
    int Bucket(int x, int z) const;

    float m_InvCellX = 1, m_InvCellZ = 1;
    Item* m_Pool = nullptr;
    int m_PoolHead = 0;
    int m_PoolSize = 0;
    uint16_t* m_Buckets = nullptr;
    int m_BucketsSize = 0;
    int m_Bounds[4] = {0, 0, 0, 0};
};
