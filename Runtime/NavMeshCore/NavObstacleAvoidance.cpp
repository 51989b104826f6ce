/*
 * Picks a velocity for one agent by scoring candidates against nearby circles and wall segments,
 * and provides a hashed grid that finds items sharing cells with a box. Obstacles are stored first
 * through AddCircle and AddSegment. A sampling call then runs BeginSampling, which derives data
 * per obstacle and copies the parameters, and rates candidates with ProcessSample, keeping the
 * lowest penalty. The adaptive sampler repeats this around its latest best result with a shrinking
 * radius. Storage is sized by Init, and whatever exceeds it is dropped.
 */
#include "Runtime/NavMeshCore/NavObstacleAvoidance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Math/MathUtilities.h"
#include "Runtime/NavMeshCore/NavGeometry.h"
#include "Runtime/NavMeshCore/NavTypes.h"

namespace
{
// Uses x and z only; the height at index 1 is ignored.
inline float Dot2D(const float* a, const float* b) { return a[0] * b[0] + a[2] * b[2]; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Zeroed bytes replace constructors here, so T must be a plain type for which all zeros is a valid
// value. A count of zero or less gives null, which the callers treat like a failed allocation.
template <class T>
T* AllocZeroed(int count)
{
    if (count <= 0)
        return nullptr;
    void* memory = NavAlloc(sizeof(T) * static_cast<size_t>(count));
    if (memory != nullptr)
        std::memset(memory, 0, sizeof(T) * static_cast<size_t>(count));
    return static_cast<T*>(memory);
}
}

// ---- Debug record ----

NavAvoidanceDebugData* NavAvoidanceDebugData::Create(int maxSamples)
{
    void* memory = NavAlloc(sizeof(NavAvoidanceDebugData));
    if (memory == nullptr)
        return nullptr;
    NavAvoidanceDebugData* data = new (memory) NavAvoidanceDebugData();
    data->m_MaxSamples = maxSamples;
    // Three floats per sample for the velocity and one in each other array; one sample has the
    // same index in all of them.
    data->m_Vel = AllocZeroed<float>(maxSamples * 3);
    data->m_SampleSize = AllocZeroed<float>(maxSamples);
    data->m_Pen = AllocZeroed<float>(maxSamples);
    data->m_DesVelPen = AllocZeroed<float>(maxSamples);
    data->m_CurVelPen = AllocZeroed<float>(maxSamples);
    data->m_SidePen = AllocZeroed<float>(maxSamples);
    data->m_ToiPen = AllocZeroed<float>(maxSamples);
    if (!data->m_Vel || !data->m_SampleSize || !data->m_Pen || !data->m_DesVelPen || !data->m_CurVelPen || !data->m_SidePen || !data->m_ToiPen)
    {
        Destroy(data);
        return nullptr;
    }
    return data;
}

void NavAvoidanceDebugData::Destroy(NavAvoidanceDebugData* data)
{
    if (data == nullptr)
        return;
    for (float* array : {data->m_Vel, data->m_SampleSize, data->m_Pen, data->m_DesVelPen, data->m_CurVelPen, data->m_SidePen, data->m_ToiPen})
        NavFree(array);
    // The object was built by placement new in NavAlloc memory, so the destructor is called by
    // hand before NavFree.
    data->~NavAvoidanceDebugData();
    NavFree(data);
}

void NavAvoidanceDebugData::AddSample(const float* vel, float sampleSize, float penalty, float desVelPenalty, float curVelPenalty,
                                      float sidePenalty, float toiPenalty)
{
    // Once the record is full the earliest samples stay and later ones are ignored.
    if (m_SampleCount >= m_MaxSamples)
        return;
    NavVcopy(&m_Vel[m_SampleCount * 3], vel);
    m_SampleSize[m_SampleCount] = sampleSize;
    m_Pen[m_SampleCount] = penalty;
    m_DesVelPen[m_SampleCount] = desVelPenalty;
    m_CurVelPen[m_SampleCount] = curVelPenalty;
    m_SidePen[m_SampleCount] = sidePenalty;
    m_ToiPen[m_SampleCount] = toiPenalty;
    ++m_SampleCount;
}

// ---- Avoidance query ----

NavObstacleAvoidanceQuery* NavObstacleAvoidanceQuery::Create()
{
    void* memory = NavAlloc(sizeof(NavObstacleAvoidanceQuery));
    return memory != nullptr ? new (memory) NavObstacleAvoidanceQuery() : nullptr;
}

void NavObstacleAvoidanceQuery::Destroy(NavObstacleAvoidanceQuery* query)
{
    if (query == nullptr)
        return;
    NavFree(query->m_Circles);
    NavFree(query->m_Segments);
    query->~NavObstacleAvoidanceQuery();
    NavFree(query);
}

// Can be called again: the old arrays are released and both counts restart at zero. The result is
// true only if both arrays exist, so a limit of zero for either one gives false.
bool NavObstacleAvoidanceQuery::Init(int maxCircles, int maxSegments)
{
    NavFree(m_Circles);
    NavFree(m_Segments);
    m_Circles = AllocZeroed<Circle>(maxCircles);
    m_Segments = AllocZeroed<Segment>(maxSegments);
    // A missing array gets a limit of 0, which makes the matching Add method return early instead
    // of writing through null.
    m_MaxCircles = m_Circles != nullptr ? maxCircles : 0;
    m_MaxSegments = m_Segments != nullptr ? maxSegments : 0;
    m_CircleCount = m_SegmentCount = 0;
    return m_Circles != nullptr && m_Segments != nullptr;
}

void NavObstacleAvoidanceQuery::AddCircle(const float* pos, float radius, float responsibility, const float* vel, const float* desiredVel)
{
    if (m_CircleCount >= m_MaxCircles)
        return;
    Circle& circle = m_Circles[m_CircleCount++];
    NavVcopy(circle.p, pos);
    circle.rad = radius;
    circle.responsibility = responsibility;
    NavVcopy(circle.vel, vel);
    NavVcopy(circle.dvel, desiredVel);
}

void NavObstacleAvoidanceQuery::AddSegment(const float* p, const float* q)
{
    if (m_SegmentCount >= m_MaxSegments)
        return;
    Segment& segment = m_Segments[m_SegmentCount++];
    NavVcopy(segment.p, p);
    NavVcopy(segment.q, q);
}

// Works out, once per sampling call, what depends on the agent and the obstacles but not on the
// candidate.
void NavObstacleAvoidanceQuery::Prepare(const float* pos, const float* dvel)
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        Circle& circle = m_Circles[i];
        NavVsub(circle.dp, circle.p, pos);
        // A circle at the agent's own position gives no direction and no length to divide by, so
        // the x axis is taken instead.
        if (NavVdot(circle.dp, circle.dp) < 0.00001f)
            circle.dp[0] = 1;
        NavVscale(circle.dp, circle.dp, 1.0f / NavVlen(circle.dp));
        float dv[3];
        NavVsub(dv, circle.dvel, dvel);
        // The sign tells on which side of dp the circle's desired velocity, relative to the
        // agent's, points; np is the perpendicular on that side. With dp (1, 0, 0) and dv (0, 0,
        // -1), a is 1 and np becomes (0, 0, -1).
        const float a = circle.dp[2] * dv[0] - circle.dp[0] * dv[2];
        // Values near zero land here too, which settles head-on meetings. The agent facing +x gets
        // np (0, 0, 1) and the one facing -x gets (0, 0, -1), so they are steered to opposite
        // sides.
        if (a < 0.01f)
        {
            circle.np[0] = -circle.dp[2];
            circle.np[2] = circle.dp[0];
        }
        else
        {
            circle.np[0] = circle.dp[2];
            circle.np[2] = -circle.dp[0];
        }
        circle.np[1] = 0;
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        Segment& segment = m_Segments[i];
        // The distance is squared, so this means closer than 0.01.
        segment.touch = SegmentDistanceSqr2D(pos, segment.p, segment.q) < 0.0001f;
    }
}

// Returns the penalty of one candidate, where lower is better. It finds the earliest hit time,
// then adds up weighted terms for deviation, side, hit time and target. BeginSampling must have
// run first, because m_Params, both inverses and the dp, np and touch fields come from it.
float NavObstacleAvoidanceQuery::ProcessSample(const float* vcand, float cs, const float* pos, float radius, const float* vel,
                                               const float* dvel, const float* target, NavAvoidanceDebugData* debug)
{
    // Starting at the horizon makes a hit beyond it count the same as no hit.
    float tmin = m_Params.horizTime;
    float side = 0;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const Circle& circle = m_Circles[i];
        float vab[3], relative[3];
        NavVsub(relative, circle.vel, vel);
        NavVsub(vab, vcand, vel);
        // The result is vcand - (1 - r) * vel - r * circle.vel for a responsibility r. At 1 that
        // is the candidate relative to the circle; at 0.5 it is the candidate minus the average of
        // both current velocities, so the avoidance is shared.
        NavVmad(vab, vab, relative, -circle.responsibility);
        // Rises only when the candidate leans to the np side and does not move quickly away from
        // the circle, as the smaller of the two terms counts.
        side += Clamp(std::min(0.5f + 0.5f * Dot2D(circle.dp, vab), 2.0f * Dot2D(circle.np, vab)), 0.0f, 1.0f);
        const float a = Dot2D(vab, vab);
        // Without relative motion there is no hit time, and a is a divisor below. The side term
        // has already been counted.
        if (a < 0.0001f)
            continue;
        float s[3];
        NavVsub(s, circle.p, pos);
        const float r = radius + circle.rad;
        const float b = Dot2D(vab, s);
        // Quadratic for the time at which the centres are r apart; a negative d means they never
        // get that close. For a circle 5 ahead, r 1 and speed 2: a is 4, b is 10 and d is 100 - 4
        // * 24 = 4, so t0 is 2 and t1 is 3.
        const float d = b * b - a * (Dot2D(s, s) - r * r);
        if (d < 0)
            continue;
        const float rd = std::sqrt(d);
        float t0 = (b - rd) / a;
        const float t1 = (b + rd) / a;
        // The two already overlap. Half the time since entry is used, so moving out beats pushing
        // deeper: at distance 1, r 2 and speed 1, moving out turns t0 -3 into 1.5, while moving in
        // turns -1 into 0.5.
        if (t0 < 0 && t1 > 0)
            t0 = -0.5f * t0;
        if (t0 >= 0 && t0 < tmin)
            tmin = t0;
    }
    // Averaging keeps the side term within 0 to 1 however many circles there are; with segments
    // alone there is nothing to divide by.
    if (m_CircleCount > 0)
        side /= static_cast<float>(m_CircleCount);

    float smin = m_Params.horizTime;
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const Segment& segment = m_Segments[i];
        const float ex = segment.q[0] - segment.p[0];
        const float ez = segment.q[2] - segment.p[2];
        if (segment.touch)
        {
            // A touched segment blocks one side only, and the order of p and q decides which. From
            // p (0, 0, 0) to q (1, 0, 0), a candidate towards -z is free, while one towards +z,
            // along the segment or at rest counts as an immediate hit.
            if (ez * vcand[0] - ex * vcand[2] > 0)
                continue;
            smin = 0;
            break;
        }
        // Intersects the candidate's ray with the segment: t is the time along vcand and u the
        // fraction from p to q. A den near zero means parallel lines or a candidate at rest.
        const float den = vcand[2] * ex - vcand[0] * ez;
        if (std::fabs(den) < 0.000001f)
            continue;
        const float wx = pos[0] - segment.p[0];
        const float wz = pos[2] - segment.p[2];
        const float t = (ez * wx - ex * wz) / den;
        if (t < 0)
            continue;
        const float u = (vcand[2] * wx - vcand[0] * wz) / den;
        if (u < 0 || u > 1)
            continue;
        smin = std::min(smin, t);
    }
    // Wall times count double, so a wall hit at 1 weighs as much as a circle hit at 2. A blocked
    // touching segment still gives 0.
    tmin = std::min(tmin, 2.0f * smin);

    float targetPenalty = 0;
    const float speed = NavVlen(dvel);
    if (m_Params.weightTarget > 0 && speed > 0.001f)
    {
        const float distance = std::sqrt(NavVdist2DSqr(pos, target));
        // Applies only to a target that lies farther than the desired speed covers within the
        // horizon.
        if (distance > m_Params.horizTime * speed)
        {
            float predicted[3];
            NavVmad(predicted, pos, vcand, m_Params.horizTime);
            const float predictedDistance = std::sqrt(NavVdist2DSqr(predicted, target));
            // Compares an estimated travel time with the direct one. With horizon 2, speed 1 and
            // distance 10, heading straight for the target at full speed gives (2 + 8) / 10 = 1,
            // and standing still gives (1 + 10) / 10 = 1.1, both times the weight.
            targetPenalty = m_Params.weightTarget *
                            (m_Params.horizTime * (1 + Dot2D(vcand, vcand) / (speed * speed)) / 2 + predictedDistance / speed) /
                            (distance / speed);
        }
    }
    const float vpen = m_Params.weightDesVel * std::sqrt(NavVdist2DSqr(vcand, dvel)) * m_InvVmax;
    const float vcpen = m_Params.weightCurVel * std::sqrt(NavVdist2DSqr(vcand, vel)) * m_InvVmax;
    const float spen = m_Params.weightSide * side;
    // The 0.1 keeps the term finite: an immediate hit costs 10 times the weight, a path free up to
    // the horizon about 0.91 times.
    const float tpen = m_Params.weightToi * (1.0f / (0.1f + tmin * m_InvHorizTime));
    const float penalty = vpen + vcpen + spen + tpen + targetPenalty;
    // The target term is not passed separately, so the recorded total can exceed the sum of the
    // recorded parts.
    if (debug != nullptr)
        debug->AddSample(vcand, cs, penalty, vpen, vcpen, spen, tpen);
    return penalty;
}

// On false, nvel is already the final answer: the desired velocity, not limited to vmax, when
// there are no obstacles, or zero when vmax is too small to divide by.
bool NavObstacleAvoidanceQuery::BeginSampling(const float* pos, float vmax, const float* dvel, float* nvel,
                                              const NavObstacleAvoidanceParams& params, NavAvoidanceDebugData* debug)
{
    if (m_CircleCount == 0 && m_SegmentCount == 0)
    {
        NavVcopy(nvel, dvel);
        return false;
    }
    NavVset(nvel, 0, 0, 0);
    if (vmax < 0.00001f)
        return false;
    Prepare(pos, dvel);
    // Must come before the inverse below, which reads the copy. The horizon has to be above zero.
    m_Params = params;
    m_InvHorizTime = 1.0f / m_Params.horizTime;
    m_InvVmax = 1.0f / vmax;
    if (debug != nullptr)
        debug->Reset();
    return true;
}

int NavObstacleAvoidanceQuery::SampleVelocityGrid(const float* pos, float radius, float vmax, const float* vel, const float* dvel,
                                                  const float* target, float* nvel, const NavObstacleAvoidanceParams& params,
                                                  NavAvoidanceDebugData* debug)
{
    if (!BeginSampling(pos, vmax, dvel, nvel, params, debug))
        return 0;
    const float bias = m_Params.velBias;
    const int gridSize = m_Params.gridSize;
    const float cvx = dvel[0] * bias;
    const float cvz = dvel[2] * bias;
    // A grid of one sample has no spacing: the biased desired velocity alone.
    const float cs = gridSize > 1 ? vmax * 2 * (1 - bias) / static_cast<float>(gridSize - 1) : 0.0f;
    // Centres the grid on the biased velocity. With vmax 2, bias 0.5 and 5 samples a side, cs is
    // 0.5 and half is 1, so a desired x of 2 gives candidates from 0 to 2.
    const float half = static_cast<float>(gridSize - 1) * cs * 0.5f;
    // The corners of the square exceed the speed limit and are skipped. Half a cell of slack keeps
    // samples close to the rim, so the result can be faster than vmax by up to cs / 2.
    const float limit = (vmax + cs / 2) * (vmax + cs / 2);
    float best = kNavLargestFloat;
    int count = 0;
    for (int iz = 0; iz < gridSize; ++iz)
    {
        for (int ix = 0; ix < gridSize; ++ix)
        {
            const float vcand[3] = {cvx + static_cast<float>(ix) * cs - half, 0, cvz + static_cast<float>(iz) * cs - half};
            if (vcand[0] * vcand[0] + vcand[2] * vcand[2] > limit)
                continue;
            ++count;
            const float penalty = ProcessSample(vcand, cs, pos, radius, vel, dvel, target, debug);
            // On a tie the earlier candidate stays. If none was within the limit, nvel keeps the
            // zero set by BeginSampling.
            if (penalty < best)
            {
                best = penalty;
                NavVcopy(nvel, vcand);
            }
        }
    }
    return count;
}

int NavObstacleAvoidanceQuery::SampleVelocityAdaptive(const float* pos, float radius, float vmax, const float* vel, const float* dvel,
                                                      const float* target, float* nvel, const NavObstacleAvoidanceParams& params,
                                                      NavAvoidanceDebugData* debug)
{
    if (!BeginSampling(pos, vmax, dvel, nvel, params, debug))
        return 0;
    const int maxPatternDivs = 32;
    const int maxPatternRings = 4;
    float pattern[(maxPatternDivs * maxPatternRings + 1) * 2];
    int npattern = 0;
    // The clamps keep the pattern within its array of 32 * 4 + 1 points and the divisor of da at 1
    // or more.
    const int ndivs = std::min(std::max<int>(m_Params.adaptiveDivs, 1), maxPatternDivs);
    const int nrings = std::min(std::max<int>(m_Params.adaptiveRings, 1), maxPatternRings);
    const int depth = m_Params.adaptiveDepth;
    const float da = 6.2831855f / static_cast<float>(ndivs);
    // Turns the pattern towards the desired velocity, so the outer ring has a point in exactly
    // that direction.
    const float dang = std::atan2(dvel[2], dvel[0]);
    pattern[npattern * 2 + 0] = 0;
    pattern[npattern * 2 + 1] = 0;
    ++npattern;
    for (int j = 0; j < nrings; ++j)
    {
        // Rings run from the outside in: two rings get radii 1 and 0.5. Every second ring is
        // turned by half a step so that its points face the gaps of its neighbours.
        const float r = static_cast<float>(nrings - j) / static_cast<float>(nrings);
        float a = dang + ((j & 1) ? 0.5f * da : 0.0f);
        for (int i = 0; i < ndivs; ++i)
        {
            a += da;
            pattern[npattern * 2 + 0] = std::cos(a) * r;
            pattern[npattern * 2 + 1] = std::sin(a) * r;
            ++npattern;
        }
    }

    // Radius of the first round, halved after each one: vmax 2 and bias 0.5 give 1, 0.5, 0.25 and
    // so on. With a depth of zero no round runs and the biased desired velocity is returned
    // unscored.
    float cr = vmax * (1.0f - m_Params.velBias);
    float res[3] = {dvel[0] * m_Params.velBias, 0, dvel[2] * m_Params.velBias};
    int count = 0;
    for (int k = 0; k < depth; ++k)
    {
        float best = kNavLargestFloat;
        float bestVelocity[3] = {0, 0, 0};
        for (int i = 0; i < npattern; ++i)
        {
            const float vcand[3] = {res[0] + pattern[i * 2 + 0] * cr, 0, res[2] + pattern[i * 2 + 1] * cr};
            // The small slack lets candidates at full speed through despite rounding.
            if (vcand[0] * vcand[0] + vcand[2] * vcand[2] > (vmax + 0.001f) * (vmax + 0.001f))
                continue;
            ++count;
            const float penalty = ProcessSample(vcand, cr / 10, pos, radius, vel, dvel, target, debug);
            if (penalty < best)
            {
                best = penalty;
                NavVcopy(bestVelocity, vcand);
            }
        }
        // The next, finer round is centred on this round's winner, or on zero if every candidate
        // was too fast.
        NavVcopy(res, bestVelocity);
        cr *= 0.5f;
    }
    NavVcopy(nvel, res);
    return count;
}

// ---- Proximity grid ----

NavProximityGrid* NavProximityGrid::Create()
{
    void* memory = NavAlloc(sizeof(NavProximityGrid));
    return memory != nullptr ? new (memory) NavProximityGrid() : nullptr;
}

void NavProximityGrid::Destroy(NavProximityGrid* grid)
{
    if (grid == nullptr)
        return;
    NavFree(grid->m_Pool);
    NavFree(grid->m_Buckets);
    grid->~NavProximityGrid();
    NavFree(grid);
}

bool NavProximityGrid::Init(int maxItems)
{
    if (maxItems <= 0 || maxItems > 0x10000)
        return false;
    // Bucket masks with size - 1, so the number of buckets has to be a power of two.
    m_BucketsSize = static_cast<int>(NextPowerOfTwo(static_cast<unsigned int>(maxItems)));
    m_Buckets = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * static_cast<size_t>(m_BucketsSize)));
    m_Pool = static_cast<Item*>(NavAlloc(sizeof(Item) * static_cast<size_t>(maxItems)));
    if (m_Buckets == nullptr || m_Pool == nullptr)
        return false;
    m_PoolSize = maxItems;
    Clear(1, 1);
    return true;
}

// Empties the grid and sets the cell size in one step, since stored cell indices mean nothing
// under another size. Both widths must be non-zero.
void NavProximityGrid::Clear(float cellWidthX, float cellWidthZ)
{
    std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * static_cast<size_t>(m_BucketsSize));
    m_PoolHead = 0;
    // Minimum above maximum marks an empty grid: a query clipped to these bounds runs no loop.
    m_Bounds[0] = 0xFFFF;
    m_Bounds[1] = 0xFFFF;
    m_Bounds[2] = -0xFFFF;
    m_Bounds[3] = -0xFFFF;
    m_InvCellX = 1.0f / cellWidthX;
    m_InvCellZ = 1.0f / cellWidthZ;
}

// Cells are 16-bit: a coordinate is clamped to the range a cell index can hold, so that tiny
// cells (tiny radii and no velocity) cannot wrap the index around.
int NavProximityGrid::CellX(float x) const
{
    return static_cast<int>(std::clamp(std::floor(x * m_InvCellX), -32767.0f, 32767.0f));
}

int NavProximityGrid::CellZ(float z) const
{
    return static_cast<int>(std::clamp(std::floor(z * m_InvCellZ), -32767.0f, 32767.0f));
}

int NavProximityGrid::Bucket(int x, int z) const
{
    // The casts make negative cells wrap in a defined way. Different cells can share a bucket,
    // which is why entries also store their cell.
    const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u);
    return static_cast<int>(h & static_cast<uint32_t>(m_BucketsSize - 1));
}

// Stores one entry for each covered cell, so a large box uses up several. With cells 2 wide, a box
// from 1 to 5 in x and -1 to 1 in z covers cells 0 to 2 by -1 to 0, which makes 6 entries.
void NavProximityGrid::AddItem(uint16_t id, float minx, float minz, float maxx, float maxz)
{
    const int iminx = CellX(minx), iminz = CellZ(minz);
    const int imaxx = CellX(maxx), imaxz = CellZ(maxz);
    m_Bounds[0] = std::min(m_Bounds[0], iminx);
    m_Bounds[1] = std::min(m_Bounds[1], iminz);
    m_Bounds[2] = std::max(m_Bounds[2], imaxx);
    m_Bounds[3] = std::max(m_Bounds[3], imaxz);
    for (int z = iminz; z <= imaxz; ++z)
    {
        for (int x = iminx; x <= imaxx; ++x)
        {
            // When the pool runs out the remaining cells are skipped, and the item is found only
            // through those already stored.
            if (m_PoolHead >= m_PoolSize)
                return;
            const int bucket = Bucket(x, z);
            const uint16_t index = static_cast<uint16_t>(m_PoolHead++);
            Item& item = m_Pool[index];
            item.id = id;
            item.x = static_cast<int16_t>(x);
            item.z = static_cast<int16_t>(z);
            item.next = m_Buckets[bucket];
            m_Buckets[bucket] = index;
        }
    }
}

// Matches by cell and not by exact box, so an item can be reported although its box does not
// overlap the queried one. Callers that need precision must test the distance themselves.
int NavProximityGrid::QueryItems(float minx, float minz, float maxx, float maxz, uint16_t* ids, int maxIds) const
{
    // Clipping to the cells in use keeps a huge query box from walking empty space.
    const int iminx = std::max(CellX(minx), m_Bounds[0]);
    const int iminz = std::max(CellZ(minz), m_Bounds[1]);
    const int imaxx = std::min(CellX(maxx), m_Bounds[2]);
    const int imaxz = std::min(CellZ(maxz), m_Bounds[3]);
    int n = 0;
    for (int z = iminz; z <= imaxz; ++z)
    {
        for (int x = iminx; x <= imaxx; ++x)
        {
            uint16_t index = m_Buckets[Bucket(x, z)];
            while (index != 0xFFFF)
            {
                const Item& item = m_Pool[index];
                // The chain may also hold entries of other cells that hash to the same bucket.
                if (item.x == x && item.z == z)
                {
                    bool seen = false;
                    // An item spanning several cells turns up several times but is returned once.
                    for (int k = 0; k < n && !seen; ++k)
                        seen = ids[k] == item.id;
                    if (!seen)
                    {
                        // The output is full, so items not yet reached are left out; a result
                        // equal to maxIds may be incomplete.
                        if (n >= maxIds)
                            return n;
                        ids[n++] = item.id;
                    }
                }
                index = item.next;
            }
        }
    }
    return n;
}
