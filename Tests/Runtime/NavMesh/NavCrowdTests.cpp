/*
 * Exercises the crowd from its parts up: corridor merging, velocity sampling, the proximity grid
 * and the path queue on their own, then whole crowds walking on baked meshes. The crowd tests
 * share a fixture that bakes a mesh and sets a crowd up on it. They place agents, file move
 * requests or hand over paths, and let Update do the searching and walking. Results are then read
 * from the slot's agent, its corridor and the mesh. Expected numbers follow from the walker's
 * parameters and the update step, so changing either means recomputing them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Runtime/NavMeshCore/NavCrowd.h"
#include "Tests/Runtime/NavMesh/NavTestSupport.h"

using namespace navtest;

namespace
{
// An argument replaces the default flags instead of adding to them: a caller that passes some must
// name the link flag again, and 0 switches all of them off. Radius 0.5 and speed 3.5 enter the
// expected numbers of the off-mesh and obstacle tests.
NavCrowdAgentParams WalkerParams(uint8_t flags = kNavCrowdAutoTraverseOffMeshLinks | 0x1C)
{
    NavCrowdAgentParams params;
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.avoidancePriority = 49;
    params.updateFlags = flags;
    params.obstacleAvoidanceType = 0;
    return params;
}

struct CrowdFixture
{
    explicit CrowdFixture(const char* mesh, int capacity = 4) : loaded(BakeMeshFile(mesh))
    {
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // bake is reported here but the test body still runs.
        EXPECT_EQ(loaded.status, kNavSuccess);
        EXPECT_TRUE(crowd.Init(capacity, 0.5f, loaded.mesh, 100));
    }
    // Looks at height 0 in a narrow box, so that a point off the mesh is not answered by a polygon
    // farther away. The query's status is dropped; the reference stays 0 unless the query writes
    // one.
    NavPolyRef Nearest(float x, float z)
    {
        const float pos[3] = {x, 0, z};
        const float extents[3] = {0.2f, 1, 0.2f};
        NavQueryFilter filter;
        NavPolyRef ref = 0;
        float nearest[3];
        crowd.GetNavMeshQuery()->FindNearestPoly(pos, extents, &filter, &ref, nearest);
        return ref;
    }
    // Declared before the crowd, so the mesh is built first and destroyed last; the crowd works on
    // it for its whole life.
    LoadedMesh loaded;
    NavCrowd crowd;
    NavBuildContext profiler;
};
}

TEST(NavCrowdCorridor, MergesOfWalkedAndShortcutPolygons)
{
    // Starts at 1 so that no polygon equals the zeros that pad the path buffer below.
    enum : NavPolyRef { A = 1, B, C, D, E, F, X };
    struct Case
    {
        const char* name;
        // The three merges share one signature: path, its count, its capacity, visited polygons
        // and their count. They edit the path in place and return the new count.
        int (*merge)(NavPolyRef*, int, int, const NavPolyRef*, int);
        std::vector<NavPolyRef> path, visited, expected;
    };
    // Walked polygons are joined at one shared with the path. For "start moved" that is B: the
    // walk from B to E is put in front in reverse, giving E, B, and C, D follow. A shortcut runs
    // forward instead: A, X, D replaces everything up to D.
    const Case cases[] = {
        {"start moved", &MergeCorridorStartMoved, {A, B, C, D}, {B, E}, {E, B, C, D}},
        {"end moved", &MergeCorridorEndMoved, {A, B, C}, {C, F}, {A, B, C, F}},
        {"start shortcut", &MergeCorridorStartShortcut, {A, B, C, D}, {A, X, D}, {A, X, D}},
        {"nothing in common", &MergeCorridorStartMoved, {A, B}, {E, F}, {A, B}},
        {"end: nothing in common", &MergeCorridorEndMoved, {A, B}, {E, F}, {A, B}},
        {"shortcut at the start", &MergeCorridorStartShortcut, {A, B, C}, {A}, {A, B, C}},
    };
    for (const Case& c : cases)
    {
        std::vector<NavPolyRef> path = c.path;
        // Room for a merge that lengthens the path, as "end moved" does from 3 to 4 polygons. The
        // count passed on is still the unpadded one.
        path.resize(16);
        const int count = c.merge(path.data(), static_cast<int>(c.path.size()), 16, c.visited.data(), static_cast<int>(c.visited.size()));
        // Drops the padding, so the comparison checks the returned count as well as the contents.
        path.resize(count);
        EXPECT_EQ(path, c.expected) << c.name;
    }
}

TEST(NavCrowdAvoidance, SamplersAndGrid)
{
    NavObstacleAvoidanceQuery* query = NavObstacleAvoidanceQuery::Create();
    ASSERT_TRUE(query->Init(8, 8));
    const float pos[3] = {0, 0, 0}, vel[3] = {0, 0, 0}, dvel[3] = {1, 0, 0}, target[3] = {5, 0, 0};
    float nvel[3];
    NavObstacleAvoidanceParams params;
    // With no obstacle added there is nothing to sample against: 0 samples, and the desired
    // velocity comes back unchanged.
    EXPECT_EQ(query->SampleVelocityAdaptive(pos, 0.5f, 1.0f, vel, dvel, target, nvel, params, nullptr), 0);
    EXPECT_EQ(nvel[0], 1.0f);

    const float other[3] = {2, 0, 0}, still[3] = {0, 0, 0};
    // The circle stays in the query for the remaining calls, so their sample counts depend on the
    // parameters and the speed.
    query->AddCircle(other, 0.5f, 0.5f, still, still);
    // A maximum speed of 0 ends the call before sampling, with a zero velocity instead of the
    // desired one.
    EXPECT_EQ(query->SampleVelocityAdaptive(pos, 0.5f, 0.0f, vel, dvel, target, nvel, params, nullptr), 0);
    EXPECT_EQ(nvel[0], 0.0f);
    params.adaptiveDepth = 0;
    EXPECT_EQ(query->SampleVelocityAdaptive(pos, 0.5f, 1.0f, vel, dvel, target, nvel, params, nullptr), 0);
    // Without a pass the result is the point sampling would start from, the desired velocity times
    // the bias: 1 × 0.7.
    EXPECT_FLOAT_EQ(nvel[0], 0.7f);
    // Divisions 0 and rings 0: one sample on one ring, the pattern of 2 entries, per pass.
    params.adaptiveDepth = 1;
    params.adaptiveDivs = 0;
    params.adaptiveRings = 0;
    EXPECT_EQ(query->SampleVelocityAdaptive(pos, 0.5f, 1.0f, vel, dvel, target, nvel, params, nullptr), 2);
    // The default preset evaluates at most 22 candidates per pass, over 3 passes.
    const int samples = query->SampleVelocityAdaptive(pos, 0.5f, 1.0f, vel, dvel, target, nvel, NavObstacleAvoidanceParams(), nullptr);
    // 22 is the centre plus 7 divisions on 3 rings, and three passes make 66.
    EXPECT_GT(samples, 0);
    EXPECT_LE(samples, 66);
    NavObstacleAvoidanceQuery::Destroy(query);

    NavProximityGrid* grid = NavProximityGrid::Create();
    // The one number sizes both the pool of cell entries and the bucket table.
    ASSERT_TRUE(grid->Init(8));
    EXPECT_EQ(grid->GetBucketCount(), 8);
    grid->Clear(1, 1);
    grid->AddItem(1, 0.5f, 0.5f, 1.5f, 1.5f);  // 2 × 2 cells
    grid->AddItem(2, 0.5f, 0.5f, 1.5f, 1.5f);
    grid->AddItem(3, 0.5f, 0.5f, 1.5f, 1.5f);  // the pool is full
    uint16_t ids[8];
    // Items 1 and 2 take four entries apiece and use up the pool of 8, so item 3 gets none. Both
    // lie in all four cells they cover, yet the query reports them once: 2, not 8.
    EXPECT_EQ(grid->QueryItems(0, 0, 2, 2, ids, 8), 2);
    EXPECT_EQ(grid->QueryItems(10, 10, 12, 12, ids, 8), 0);
    // Tiny cells: coordinates far out stay in range instead of wrapping around.
    grid->Clear(1e-6f, 1e-6f);
    // 1000 / 1e-6 asks for cell one billion; insertion and query must arrive at the same cell for
    // the item to be found. The Clear before it also empties the full pool, or there would be no
    // entry left.
    grid->AddItem(4, 1000, 1000, 1000, 1000);
    EXPECT_EQ(grid->QueryItems(1000, 1000, 1000, 1000, ids, 8), 1);
    NavProximityGrid::Destroy(grid);
    NavProximityGrid* grid17 = NavProximityGrid::Create();
    ASSERT_TRUE(grid17->Init(17));
    // The bucket count is rounded up to a power of two: 17 gives 32, while 8 above stayed 8.
    EXPECT_EQ(grid17->GetBucketCount(), 32);
    NavProximityGrid::Destroy(grid17);
}

// The adaptive sampler's candidates, in order: the biased desired velocity, then each ring from
// the outermost, every sample one full turn / divisions on from the last, odd rings half a step on.
TEST(NavCrowdAvoidance, AdaptiveCandidatesFollowTheRingPattern)
{
    NavObstacleAvoidanceQuery* query = NavObstacleAvoidanceQuery::Create();
    ASSERT_TRUE(query->Init(8, 8));
    NavAvoidanceDebugData* debug = NavAvoidanceDebugData::Create(64);
    // The desired velocity has length 1 and points about 53 degrees off the x axis, so a pattern
    // that ignored its direction would not match.
    const float pos[3] = {0, 0, 0}, vel[3] = {0, 0, 0}, dvel[3] = {0.6f, 0, 0.8f}, target[3] = {5, 0, 5};
    const float far[3] = {20, 0, 20}, still[3] = {0, 0, 0};
    // An obstacle has to exist, however far off, or the sampler returns without evaluating
    // anything.
    query->AddCircle(far, 0.5f, 0.5f, still, still);
    NavObstacleAvoidanceParams params;
    params.adaptiveDepth = 1;
    float nvel[3];
    const int divisions = 7, rings = 3;
    // The exact count also shows that no candidate was dropped for its speed: the farthest
    // possible one has length bias + reach = 1, which is the maximum speed passed in.
    ASSERT_EQ(query->SampleVelocityAdaptive(pos, 0.5f, 1.0f, vel, dvel, target, nvel, params, debug), 1 + divisions * rings);
    ASSERT_EQ(debug->GetSampleCount(), 1 + divisions * rings);
    // What the bias leaves of the maximum speed is the outermost ring's radius.
    const float bias = params.velBias, reach = 1.0f * (1.0f - bias);
    const float centre[2] = {dvel[0] * bias, dvel[2] * bias};
    EXPECT_EQ(debug->GetSampleVelocity(0)[0], centre[0]);
    EXPECT_EQ(debug->GetSampleVelocity(0)[2], centre[1]);
    const float step = 6.2831855f / float(divisions);
    int sample = 1;
    for (int ring = 0; ring < rings; ++ring)
    {
        // Fractions of the reach from the outside in: 1, 2/3, 1/3.
        const float radius = float(rings - ring) / float(rings);
        float angle = std::atan2(dvel[2], dvel[0]) + (ring % 2 == 1 ? 0.5f * step : 0.0f);
        for (int i = 0; i < divisions; ++i, ++sample)
        {
            // The step comes before the sample, so a ring's first candidate lies one step past its
            // start angle and its last one closes the turn. The angle is summed up, not computed
            // as i × step, because the comparisons below are exact and rounding would differ.
            angle += step;
            EXPECT_EQ(debug->GetSampleVelocity(sample)[0], centre[0] + std::cos(angle) * radius * reach) << sample;
            EXPECT_EQ(debug->GetSampleVelocity(sample)[2], centre[1] + std::sin(angle) * radius * reach) << sample;
        }
    }
    NavAvoidanceDebugData::Destroy(debug);
    NavObstacleAvoidanceQuery::Destroy(query);
}

TEST(NavCrowd, CapacityGrowsAndSlotsKeepTheirIndices)
{
    CrowdFixture f("strip10.json");
    const float positions[5][3] = {{0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}, {2.5f, 0, 0.5f}, {3.5f, 0, 0.5f}, {4.5f, 0, 0.5f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.crowd.AddAgent(positions[i], WalkerParams()), i);
    const float target[3] = {9.5f, 0, 0.5f};
    // Filed before the crowd grows, to show that a pending request survives the growth.
    EXPECT_TRUE(f.crowd.RequestMoveTarget(2, f.Nearest(9.5f, 0.5f), target));
    // The fifth agent finds the four slots taken, so the crowd doubles to 8 and the agent gets the
    // next index.
    EXPECT_EQ(f.crowd.AddAgent(positions[4], WalkerParams()), 4);
    // Counts slots, not agents: 8 here with five agents added.
    EXPECT_EQ(f.crowd.GetAgentCount(), 8);
    EXPECT_EQ(f.crowd.GetMoveRequestCount(), 1);
    EXPECT_FLOAT_EQ(f.crowd.GetAgent(3)->npos[0], 3.5f);

    f.crowd.RemoveAgent(1);
    // Slots 1, 5, 6 and 7 are free at this point; the lowest is reused.
    EXPECT_EQ(f.crowd.AddAgent(positions[1], WalkerParams()), 1);
    const float away[3] = {50, 0, 50};
    // No polygon lies near this point, so no slot is taken.
    EXPECT_EQ(f.crowd.AddAgent(away, WalkerParams()), -1);
    // A removed slot's corridor has no buffer: operations that write it are refused.
    f.crowd.RemoveAgent(4);
    // The path itself names a real polygon, so the refusal comes from the removed slot.
    const NavPolyRef path[1] = {f.Nearest(4.5f, 0.5f)};
    EXPECT_FALSE(f.crowd.SetAgentPath(4, positions[4], positions[4], path, 1, false));
    f.crowd.ResetMoveTarget(4);
    f.crowd.MoveAgentPosition(4, positions[3]);
    EXPECT_FALSE(f.crowd.GetAgent(4)->corridor.HasBuffer());
    // Avoidance types above 7 name no preset.
    NavCrowdAgentParams params = WalkerParams();
    params.obstacleAvoidanceType = 200;
    f.crowd.UpdateAgentParameters(0, params);
    EXPECT_EQ(f.crowd.GetAgent(0)->params.obstacleAvoidanceType, 7);
}

// A slot's move requests, handed paths and filter: a second request replaces the first, an
// adjustment during the search moves the delivered end, a new walkable mask makes a long path
// stale, area costs are copied up to 32 without making it stale.
TEST(NavCrowd, RequestsPathsAndFiltersOfASlot)
{
    CrowdFixture f("strip10.json");
    const float start[3] = {0.5f, 0, 0.5f};
    const int slot = f.crowd.AddAgent(start, WalkerParams(0));
    ASSERT_EQ(slot, 0);
    const float far[3] = {9.5f, 0, 0.5f}, middle[3] = {5.5f, 0, 0.5f}, adjusted[3] = {7.5f, 0, 0.5f};
    EXPECT_TRUE(f.crowd.RequestMoveTarget(slot, f.Nearest(9.5f, 0.5f), far));
    EXPECT_TRUE(f.crowd.RequestMoveTarget(slot, f.Nearest(5.5f, 0.5f), middle));
    EXPECT_EQ(f.crowd.GetMoveRequestCount(), 1);
    // The step is short on purpose of the distance check below: at acceleration 8 an agent gains
    // at most 0.08 speed in 0.01 seconds and moves less than a thousandth.
    f.crowd.Update(0.01f, nullptr, f.profiler);
    // Points at the live slot, so the checks after later updates read new values through it.
    const NavCrowdAgent* agent = f.crowd.GetAgent(slot);
    EXPECT_EQ(agent->corridor.GetLastPoly(), f.Nearest(5.5f, 0.5f));
    EXPECT_FLOAT_EQ(agent->corridor.GetTarget()[0], 5.5f);
    // A straight way: its one corner is the end, 5 ahead.
    EXPECT_NEAR(f.crowd.GetAgentRemainingDistance(slot), 5.0f, 0.05f);

    EXPECT_TRUE(f.crowd.RequestMoveTarget(slot, f.Nearest(9.5f, 0.5f), far));
    // Comes before the Update that searches, so it changes the pending request and the count stays
    // 1.
    EXPECT_TRUE(f.crowd.AdjustMoveTarget(slot, f.Nearest(7.5f, 0.5f), adjusted));
    EXPECT_EQ(f.crowd.GetMoveRequestCount(), 1);
    f.crowd.Update(0.01f, nullptr, f.profiler);
    EXPECT_EQ(f.crowd.GetMoveRequestCount(), 0);
    EXPECT_EQ(agent->corridor.GetLastPoly(), f.Nearest(7.5f, 0.5f));
    EXPECT_FLOAT_EQ(agent->corridor.GetTarget()[0], 7.5f);
    ASSERT_GT(agent->corridor.GetPathCount(), 1);
    const uint32_t stamp = agent->corridor.GetStamp();
    // The last check expects 0 as the sign of a stale path, which proves something just when the
    // stamp was not 0 before.
    ASSERT_NE(stamp, 0u);

    float costs[40];
    for (int i = 0; i < 40; ++i)
        costs[i] = 2.0f + float(i);
    // Costs are 2 + index, so area 31 must read 33; entries 32 to 39 have no area to go to.
    f.crowd.SetAgentAreaCosts(slot, costs, 40);
    EXPECT_EQ(f.crowd.GetAgentFilter(slot)->GetAreaCost(31), 33.0f);
    // A count of 0 copies nothing. Had one entry been taken, area 0 would now read 10.
    f.crowd.SetAgentAreaCosts(slot, costs + 8, 0);
    EXPECT_EQ(f.crowd.GetAgentFilter(slot)->GetAreaCost(0), 2.0f);
    EXPECT_EQ(agent->corridor.GetStamp(), stamp);
    NavCrowdAgentParams params = WalkerParams(0);
    params.walkableMask = 0x3;
    f.crowd.UpdateAgentParameters(slot, params);
    EXPECT_EQ(agent->corridor.GetStamp(), 0u);
}

// A handed path is taken from the agent's own polygon on; one that neither holds that polygon nor
// can be walked to from the agent leaves it idle with an invalid corridor.
TEST(NavCrowd, AHandedPathMustReachTheAgent)
{
    CrowdFixture f("islands.json");
    const float here[3] = {1, 0, 1}, there[3] = {5, 0, 1};
    const int slot = f.crowd.AddAgent(here, WalkerParams(0));
    ASSERT_EQ(slot, 0);
    const NavPolyRef own = f.Nearest(1, 1), other = f.Nearest(5, 1);
    ASSERT_NE(own, other);
    // The agent's own polygon comes second, so the leading one must be cut off, leaving a path of
    // one.
    const NavPolyRef reachable[2] = {other, own};
    EXPECT_TRUE(f.crowd.SetAgentPath(slot, there, here, reachable, 2, false));
    const NavCrowdAgent* agent = f.crowd.GetAgent(slot);
    EXPECT_EQ(agent->state, kNavAgentWalking);
    EXPECT_EQ(agent->corridor.GetPathCount(), 1) << "from the agent's polygon on";
    EXPECT_EQ(agent->corridor.GetFirstPoly(), own);

    const NavPolyRef island[1] = {other};
    // Besides returning false, the call gives up the path accepted above: the corridor falls back
    // to the agent's own polygon and position.
    EXPECT_FALSE(f.crowd.SetAgentPath(slot, there, there, island, 1, false));
    EXPECT_EQ(agent->state, kNavAgentIdle);
    EXPECT_FALSE(agent->corridor.IsValid());
    EXPECT_EQ(agent->corridor.GetFirstPoly(), own);
    EXPECT_EQ(agent->corridor.GetPathCount(), 1);
    EXPECT_FLOAT_EQ(agent->corridor.GetPos()[0], 1.0f);
}

TEST(NavCrowd, NinthPathRequestWaitsForTheQueue)
{
    // Sixteen slots hold all nine agents without growth.
    CrowdFixture f("strip10.json", 16);
    const float target[3] = {9.5f, 0, 0.5f};
    const NavPolyRef targetRef = f.Nearest(9.5f, 0.5f);
    for (int i = 0; i < 9; ++i)
    {
        const float pos[3] = {0.5f + 0.9f * i, 0, 0.5f};
        ASSERT_EQ(f.crowd.AddAgent(pos, WalkerParams(0)), i);
        EXPECT_TRUE(f.crowd.RequestMoveTarget(i, targetRef, target));
    }
    EXPECT_EQ(f.crowd.GetMoveRequestCount(), 9);
    // One update takes eight requests into the queue and finishes these short searches. The ninth
    // stays pending, and its agent's corridor is still the single polygon it stands on.
    f.crowd.Update(0.1f, nullptr, f.profiler);
    EXPECT_EQ(f.crowd.GetMoveRequestCount(), 1);
    EXPECT_EQ(f.crowd.GetAgent(8)->corridor.GetPathCount(), 1);
    EXPECT_EQ(f.crowd.GetAgent(0)->corridor.GetLastPoly(), targetRef);
    f.crowd.Update(0.1f, nullptr, f.profiler);
    EXPECT_EQ(f.crowd.GetMoveRequestCount(), 0);
    EXPECT_EQ(f.crowd.GetAgent(8)->corridor.GetLastPoly(), targetRef);
}

// Stands outside the unnamed namespace so that a friend declaration in the queue's header can name
// it; moved inside, it would be a different type.
struct NavPathQueueTestAccess
{
    static void SetHead(NavPathQueue& queue, uint32_t head) { queue.m_QueueHead = head; }
};

// The queue's round-robin head after weeks of updates: the searches still run in their slots.
TEST(NavPathQueue, SearchesGoOnWhereAHeadCountWouldHaveOverflowed)
{
    LoadedMesh loaded(BakeMeshFile("strip10.json"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    NavPathQueue queue;
    ASSERT_TRUE(queue.Init(64, 4096, loaded.mesh));
    // Serves to look up the two end polygons and is destroyed before the queue runs; the queue was
    // given the mesh, not this query.
    NavMeshQuery* query = NavMeshQuery::Create(loaded.mesh, 512);
    ASSERT_NE(query, nullptr);
    NavQueryFilter filter;
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {9.5f, 0, 0.5f}, extents[3] = {0.2f, 1, 0.2f};
    NavPolyRef startRef = 0, endRef = 0;
    float nearest[3];
    query->FindNearestPoly(start, extents, &filter, &startRef, nearest);
    query->FindNearestPoly(end, extents, &filter, &endRef, nearest);
    NavMeshQuery::Destroy(query);
    ASSERT_NE(startRef, 0u);
    ASSERT_NE(endRef, 0u);

    // At 60 frames a second the head has counted 2^31 slots after about 52 days, 2^32 after 104.
    // Two searches a round, in slots 0 and 1; the head starts past both.
    for (const uint32_t head : {uint32_t(INT_MAX) - 3, UINT32_MAX - 3})
    {
        // Both values leave 4 when divided by the queue's 8 slots, so the head passes the empty
        // slots 4 to 7 first. The next count is 2^31 in one round and wraps to 0 in the other,
        // just as slots 0 and 1 come up.
        NavPathQueueTestAccess::SetHead(queue, head);
        // The second search is the first one reversed, so results mixed up between the slots would
        // show in the path's end polygons.
        const uint32_t handles[2] = {queue.Request(startRef, endRef, start, end, &filter),
                                     queue.Request(endRef, startRef, end, start, &filter)};
        ASSERT_NE(handles[0], 0u);
        ASSERT_NE(handles[1], 0u);
        // A finished search is kept for two more updates: each is taken as soon as it is done.
        bool taken[2] = {false, false};
        // The limit turns a stalled queue into a failed expectation instead of an endless loop.
        for (int update = 0; update < 6 && !(taken[0] && taken[1]); ++update)
        {
            queue.Update(100);
            for (int k = 0; k < 2; ++k)
            {
                // Once its result is taken, a handle is not asked about again. A failed search is
                // passed over here too and shows up as not taken after the loop.
                if (taken[k] || !NavStatusSucceeded(queue.GetRequestStatus(handles[k])))
                    continue;
                taken[k] = true;
                NavPolyRef path[64];
                int count = 0;
                uint32_t stamp = 0;
                EXPECT_EQ(queue.GetPathResult(handles[k], path, &count, &stamp, 64), kNavSuccess);
                EXPECT_GT(count, 1);
                EXPECT_EQ(path[0], k == 0 ? startRef : endRef);
                EXPECT_EQ(path[count - 1], k == 0 ? endRef : startRef);
            }
        }
        EXPECT_TRUE(taken[0] && taken[1]) << "head " << head;
    }
}

TEST(NavCrowd, OffMeshTraversalProgressAndOccupiedLinks)
{
    CrowdFixture f("long_jump.json");
    const float start[3] = {0.5f, 0, 1};
    const float goal[3] = {12.5f, 0, 1};
    const int slot = f.crowd.AddAgent(start, WalkerParams(kNavCrowdAutoTraverseOffMeshLinks | kNavCrowdAutoBraking | 0x1C));
    ASSERT_EQ(slot, 0);
    // The base reference has index 0, so setting the low bits picks polygon 2 of the tile. This
    // relies on the order in which this mesh is baked.
    const NavPolyRef link = f.loaded.mesh->GetPolyRefBase(f.loaded.mesh->GetTileAt(0, 0, 0)) | 2;
    // Occupied: the agent walks up to the link and waits there.
    EXPECT_EQ(f.loaded.mesh->SetOffMeshConnectionOccupied(link, true), kNavSuccess);
    EXPECT_TRUE(f.crowd.RequestMoveTarget(slot, f.Nearest(12.5f, 1), goal));
    for (int i = 0; i < 30; ++i)
        f.crowd.Update(0.1f, nullptr, f.profiler);
    const NavCrowdAgent* agent = f.crowd.GetAgent(slot);
    EXPECT_EQ(agent->state, kNavAgentWaitingOffMesh);
    EXPECT_EQ(agent->desiredSpeed, 0.0f);
    // The agent stops within the link's trigger distance, 2.25 × its radius = 1.125, and not on
    // the link start at x 1.5 itself.
    EXPECT_LT(std::fabs(agent->npos[0] - 1.5f), 2.25f * 0.5f);

    // Freed: the next update takes it; progress grows by 2 × 3.5 × 0.1 per update, the first
    // phase (initial position to the link start) lasts to min(0.15 × 10, 2.25 × 0.5) = 1.125.
    EXPECT_EQ(f.loaded.mesh->SetOffMeshConnectionOccupied(link, false), kNavSuccess);
    f.crowd.Update(0.1f, nullptr, f.profiler);
    ASSERT_EQ(agent->state, kNavAgentOffMesh);
    EXPECT_TRUE(std::isinf(f.crowd.GetAgentRemainingDistance(slot))) << "on a link";
    const NavOffMeshTraversal* traversal = f.crowd.GetOffMeshTraversal(slot);
    // Progress is measured in distance, and its end is the link's length, from x 1.5 to 11.5.
    EXPECT_FLOAT_EQ(traversal->tmax, 10.0f);
    // The crossing agent itself now holds the link occupied.
    EXPECT_FALSE(f.loaded.mesh->IsOffMeshConnectionUsable(link));
    // The agent boards from wherever it waited, so the first phase's start has to be read, not
    // assumed.
    const float initX = traversal->initPos[0];
    // The update that takes the link already advances it once.
    float expectedProgress = 0.7f;
    for (int i = 0; i < 14; ++i)
    {
        ASSERT_EQ(agent->state, kNavAgentOffMesh) << i;
        EXPECT_NEAR(traversal->t, expectedProgress, 1e-4) << i;
        // The first check, at 0.7, falls in the approach. The second, at 1.4, is already on the
        // link: 1.5 + 10 × 0.275 / 8.875, about 1.81.
        const float expectedX = expectedProgress < 1.125f ? initX + (1.5f - initX) * expectedProgress / 1.125f
                                                          : 1.5f + 10.0f * (expectedProgress - 1.125f) / (10.0f - 1.125f);
        EXPECT_NEAR(agent->npos[0], expectedX, 1e-4) << i;
        f.crowd.Update(0.1f, nullptr, f.profiler);
        expectedProgress += 0.7f;
    }
    // 15 × 0.7 passes 10: the link is released and the agent walks on.
    EXPECT_EQ(agent->state, kNavAgentWalking);
    EXPECT_TRUE(f.loaded.mesh->IsOffMeshConnectionUsable(link));
    for (int i = 0; i < 20; ++i)
        f.crowd.Update(0.1f, nullptr, f.profiler);
    EXPECT_NEAR(agent->npos[0], 12.5f, 0.05f);
}

TEST(NavCrowd, ObstaclesAreAvoidedAndKeepTheirHandles)
{
    CrowdFixture f("rooms_door.json");
    const int first = f.crowd.AddObstacle();
    const int second = f.crowd.AddObstacle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Removing the first obstacle must not shift the second, which is still addressed by handle 1
    // below.
    f.crowd.RemoveObstacle(first);
    const float obstaclePos[3] = {2.5f, 0, 2.0f};
    const float extents[3] = {0.6f, 2.0f, 0.6f};
    f.crowd.SetObstaclePosition(second, obstaclePos);
    f.crowd.SetObstacleExtents(second, extents);
    // The radius comes from the horizontal extents; the height of 2 has no part in it.
    EXPECT_EQ(f.crowd.GetObstacle(second)->radius, 0.6f);
    EXPECT_EQ(f.crowd.GetObstacle(first), nullptr);

    // Start, obstacle and goal share z 2, so the straight way leads through the obstacle's middle.
    const float start[3] = {0.7f, 0, 2.0f};
    const float goal[3] = {8, 0, 2};
    NavCrowdAgentParams params = WalkerParams(kNavCrowdObstacleAvoidance | 0x1C | kNavCrowdAutoBraking);
    const int slot = f.crowd.AddAgent(start, params);
    EXPECT_TRUE(f.crowd.RequestMoveTarget(slot, f.Nearest(8, 2), goal));
    float closest = 1e9f;
    for (int i = 0; i < 80; ++i)
    {
        f.crowd.Update(0.1f, nullptr, f.profiler);
        const float* p = f.crowd.GetAgent(slot)->npos;
        // Tracked at every update, because the final position alone would not reveal a walk
        // through the obstacle.
        closest = std::min(closest, std::hypot(p[0] - obstaclePos[0], p[2] - obstaclePos[2]));
    }
    // Obstacle and agent radius add up to 1.1; a slip of 0.1 is tolerated.
    EXPECT_GT(closest, 0.6f + 0.5f - 0.1f);
    // Arrival is checked too, since an agent that merely stood still would also keep its distance.
    EXPECT_NEAR(f.crowd.GetAgent(slot)->npos[0], 8.0f, 0.05f);
    EXPECT_NEAR(f.crowd.GetAgent(slot)->npos[2], 2.0f, 0.05f);
}
