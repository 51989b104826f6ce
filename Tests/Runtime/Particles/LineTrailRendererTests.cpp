// The line renderer's points, widths, colours, visibility and bounds, and the trail renderer's
// recording, expiry and bounds, driven as the player drives them (the renderer update list).
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Particles/LineRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Drives a line or trail renderer through its setters, then reads back its points, visibility,
// colours and world bounds. Tests that depend on movement or time step through Update, which runs
// a player frame and then the renderer update list, so bounds and trail points are read only after
// both.
class LineTrailTest : public ParticleTest
{
protected:
    void Update(float dt)
    {
        Frame(dt);
        Renderer::UpdateAllRenderers();
    }
};
}

TEST_F(LineTrailTest, VertexCountsAndPositionsAreCheckedAndDecideVisibility)
{
    LineRenderer& line = Get<LineRenderer>(Make("Line", {"LineRenderer"}));
    EXPECT_EQ(line.GetPositions().size(), 2u) << "the defaults";
    EXPECT_TRUE(line.GetUseWorldSpace());
    line.SetVertexCount(1);
    // A line needs two points to be visible, so a single one hides it.
    EXPECT_FALSE(line.GetVisible());
    line.SetVertexCount(2);
    EXPECT_TRUE(line.GetVisible());
    // Shrinking to 1 dropped the default second point, so index 1 is a newly added one.
    EXPECT_EQ(line.GetPositions()[1], Vector3f(0, 0, 0)) << "new points at the origin";

    TestLogCapture log;
    line.SetVertexCount(-1);
    EXPECT_EQ(log.Count("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"), 1);
    // A negative count is logged and then treated as 0, which clears the points.
    EXPECT_EQ(line.GetPositions().size(), 0u);
    EXPECT_FALSE(line.GetVisible());
    line.SetVertexCount(3);
    line.SetPosition(1, Vector3f(1, 2, 3));
    line.SetPosition(3, Vector3f(9, 9, 9));
    line.SetPosition(-1, Vector3f(9, 9, 9));
    // With three points the valid indices are 0 to 2, so 3 and -1 each log once and write nothing.
    EXPECT_EQ(log.Count("LineRenderer.SetPosition index out of bounds!"), 2);
    EXPECT_EQ(line.GetPositions()[1], Vector3f(1, 2, 3));
    EXPECT_EQ(line.GetPositions()[2], Vector3f(0, 0, 0));
    // A script's count may not size an allocation without limit.
    line.SetVertexCount(2000000000);
    EXPECT_EQ(log.Count("LineRenderer.SetVertexCount: Vertex count can't be above 32767!"), 1);
    // Unlike a negative count, one above the limit leaves the existing points alone.
    EXPECT_EQ(line.GetPositions().size(), 3u);

    // Colours by the particle byte rule: 0 when not above 0, 255 above 1, else int(c 255 + .5).
    line.SetColors(ColorRGBAf(2, 0.5f, -1, 1), ColorRGBAf(0.1f, 0.2f, 0.3f, 0));
    // 0.5 gives int(127.5 + 0.5) = 128.
    EXPECT_EQ(line.GetParameters().m_StartColor, ColorRGBA32(255, 128, 0, 255));
    EXPECT_EQ(line.GetParameters().m_EndColor, ColorRGBA32(26, 51, 77, 0));
}

TEST_F(LineTrailTest, LocalLinesMoveWithTheirObjectAndWorldLinesStay)
{
    for (bool world : {true, false})
    {
        GameObject& holder = Make(world ? "WorldLine" : "LocalLine", {"LineRenderer"}, Vector3f(10, 0, 0));
        LineRenderer& line = Get<LineRenderer>(holder);
        line.SetUseWorldSpace(world);
        line.SetVertexCount(2);
        line.SetPosition(0, Vector3f(0, 1, 0));
        line.SetPosition(1, Vector3f(2, 3, 0));
        Update(0.02f);
        // The points span x 0 to 2 and y 1 to 3, so the centre is (1, 2, 0); a local line adds its
        // object's x of 10.
        const Vector3f centre = world ? Vector3f(1, 2, 0) : Vector3f(11, 2, 0);
        EXPECT_EQ(line.GetWorldAABB().GetCenter(), centre) << world;
        EXPECT_EQ(line.GetWorldAABB().GetExtent(), Vector3f(1, 1, 0)) << world;
        holder.GetTransformPtr()->SetPosition(Vector3f(20, 0, 0));
        Update(0.02f);
        EXPECT_EQ(line.GetWorldAABB().GetCenter(), world ? centre : Vector3f(21, 2, 0)) << world;
    }
}

TEST_F(LineTrailTest, TrailsRecordPastTheMinimumDistanceAndExpire)
{
    GameObject& mover = Make("Trail", {"TrailRenderer"});
    TrailRenderer& trail = Get<TrailRenderer>(mover);
    trail.SetTime(0.5f);
    Update(0.1f);
    ASSERT_EQ(trail.GetPoints().size(), 1u) << "the first update records where it stands";
    // Moves of 0.06 against the minimum distance 0.1: a point every second frame.
    std::vector<size_t> counts;
    // Distance counts from the last recorded point, not the last frame: 0.06 is too near, 0.12
    // records, 0.18 is only 0.06 further, 0.24 records again.
    for (int i = 1; i <= 4; ++i)
    {
        mover.GetTransformPtr()->SetPosition(Vector3f(0.06f * i, 0, 0));
        Update(0.1f);
        counts.push_back(trail.GetPoints().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 2, 3}));
    // The newest point is at the front.
    EXPECT_NEAR(trail.GetPoints().front().x, 0.24f, 1e-6);
    const AABB& box = trail.GetWorldAABB();
    EXPECT_NEAR(box.GetMax().x, 0.24f + 0.5f, 1e-5) << "grown by half the larger width";
    // Standing still records nothing; the points expire 0.5 s after they were recorded.
    std::vector<size_t> expiring;
    // The newest point was recorded in the last moving frame, so 0.7 s outlasts all three.
    for (int i = 0; i < 7; ++i)
    {
        Update(0.1f);
        expiring.push_back(trail.GetPoints().size());
    }
    EXPECT_EQ(expiring.back(), 0u);
    // Sorted when read backwards means the count never rises from one frame to the next.
    EXPECT_TRUE(std::is_sorted(expiring.rbegin(), expiring.rend()));
}
