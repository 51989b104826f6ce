// The GUI clip stack: nested clips cut to their parents, the conversions between screen and clip
// space, the pointer's clip-space position and the four misuse errors that change nothing.
#include <gtest/gtest.h>

#include "Runtime/IMGUI/EventRecord.h"
#include "Runtime/IMGUI/GUIClipState.h"
#include "Runtime/IMGUI/GUIClipTexture.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
void ExpectRect(const Rectf& rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}

void ExpectPoint(const Vector2f& point, float x, float y)
{
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_FLOAT_EQ(point.y, y);
}

EventRecord MouseEvent(UInt32 type, float x, float y, float dx, float dy)
{
    EventRecord event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    event.delta = Vector2f(dx, dy);
    return event;
}

// A clip stack begun for an event of the type with the pointer at (x, y) moved by (dx, dy).
class GUIClipStateTest : public ::testing::Test
{
protected:
    void Begin(UInt32 type, float x, float y, float dx = 0.0f, float dy = 0.0f)
    {
        event = MouseEvent(type, x, y, dx, dy);
        clip.BeginOnGUI(event);
    }
    void Push(float x, float y, float width, float height, float scrollX = 0.0f, float scrollY = 0.0f)
    {
        clip.Push(event, Rectf(x, y, width, height), Vector2f(scrollX, scrollY), Vector2f(0.0f, 0.0f), false);
    }

    // The worked example used by several tests below. Pushed on the root, (50, 40, 200, 100) keeps
    // its screen position. The child (-20, -10, 100, 300) with scroll (5, 0) and a reset offset
    // starts 20 left and 10 above the parent: it is cut to x 50, y 40 and its scroll loses what was
    // cut (5 - 20 = -15, 0 - 10 = -10); its right edge is 30 + 100 = 130, its bottom 30 + 300 = 330
    // cut to the parent's 140: physical (50, 40, 80, 100). Global scroll (0, 0) + (-15, -10); render
    // offset (50 - 15, 40 - 10).
    void PushExample()
    {
        Push(50.0f, 40.0f, 200.0f, 100.0f);
        clip.Push(event, Rectf(-20.0f, -10.0f, 100.0f, 300.0f), Vector2f(5.0f, 0.0f), Vector2f(0.0f, 0.0f), true);
    }

    GUIClipState clip;
    EventRecord event;
};
}

TEST_F(GUIClipStateTest, ARootClipIsLargeAndAClipOnItKeepsItsScreenPosition)
{
    Begin(kGUIMouseDown, 60.0f, 50.0f, 2.0f, 3.0f);
    ASSERT_EQ(clip.GetCount(), 1u);
    ExpectRect(clip.GetTopmostRect(), -10000.0f, -10000.0f, 40000.0f, 40000.0f);
    ExpectRect(clip.GetVisibleRect(), -10000.0f, -10000.0f, 40000.0f, 40000.0f);
    ExpectPoint(event.mousePosition, 60.0f, 50.0f);
    EXPECT_TRUE(clip.GetEnabled());

    Push(50.0f, 40.0f, 200.0f, 100.0f);
    ExpectRect(clip.GetTopmostRect(), 50.0f, 40.0f, 200.0f, 100.0f);
    ExpectPoint(clip.GetTop().scrollOffset, 0.0f, 0.0f);
    ExpectPoint(clip.GetTop().globalScrollOffset, 0.0f, 0.0f);
    ExpectPoint(event.mousePosition, 10.0f, 10.0f);
}

TEST_F(GUIClipStateTest, AChildIsCutToItsParentAndItsScrollLosesTheCutPart)
{
    Begin(kGUIMouseDown, 60.0f, 50.0f, 2.0f, 3.0f);
    PushExample();
    ASSERT_EQ(clip.GetCount(), 3u);
    const ClipStackEntry& top = clip.GetTop();
    ExpectRect(top.physicalRect, 50.0f, 40.0f, 80.0f, 100.0f);
    ExpectRect(clip.GetTopRect(), -20.0f, -10.0f, 100.0f, 300.0f);
    ExpectPoint(top.scrollOffset, -15.0f, -10.0f);
    ExpectPoint(top.globalScrollOffset, -15.0f, -10.0f);
    ExpectPoint(top.renderOffset, 35.0f, 30.0f);
    ExpectRect(clip.GetVisibleRect(), 15.0f, 10.0f, 80.0f, 100.0f);

    // (60, 50) less scroll and position: (60 + 15 - 50, 50 + 10 - 40); the delta is the same
    // difference taken at the previous position (58, 47).
    ExpectPoint(event.mousePosition, 25.0f, 20.0f);
    ExpectPoint(event.delta, 2.0f, 3.0f);
    EXPECT_TRUE(clip.GetEnabled());

    ExpectPoint(clip.Unclip(Vector2f(10.0f, 10.0f)), 45.0f, 40.0f);
    ExpectPoint(clip.Clip(Vector2f(45.0f, 40.0f)), 10.0f, 10.0f);
    ExpectRect(clip.Unclip(Rectf(10.0f, 10.0f, 5.0f, 6.0f)), 45.0f, 40.0f, 5.0f, 6.0f);
    ExpectRect(clip.Clip(Rectf(45.0f, 40.0f, 5.0f, 6.0f)), 10.0f, 10.0f, 5.0f, 6.0f);

    clip.Pop(event);
    ExpectRect(clip.GetTopmostRect(), 50.0f, 40.0f, 200.0f, 100.0f);
    ExpectPoint(event.mousePosition, 10.0f, 10.0f);
}

TEST_F(GUIClipStateTest, ARenderOffsetAddsToTheParentsWithoutReset)
{
    Begin(kGUIMouseMove, 0.0f, 0.0f);
    clip.Push(event, Rectf(10.0f, 10.0f, 50.0f, 50.0f), Vector2f(0.0f, 0.0f), Vector2f(3.0f, 4.0f), false);
    clip.Push(event, Rectf(5.0f, 5.0f, 10.0f, 10.0f), Vector2f(0.0f, 0.0f), Vector2f(1.0f, 2.0f), false);
    ExpectPoint(clip.GetTop().renderOffset, 4.0f, 6.0f);
    ExpectRect(clip.GetTopmostRect(), 15.0f, 15.0f, 10.0f, 10.0f);
}

TEST_F(GUIClipStateTest, APointerOutsideTheTopClipIsNotInside)
{
    Begin(kGUIMouseDown, 140.0f, 50.0f);
    PushExample();
    // The top clip ends at x 130.
    EXPECT_FALSE(clip.GetEnabled());
    clip.Pop(event);
    EXPECT_TRUE(clip.GetEnabled());
}

TEST_F(GUIClipStateTest, AClipOutsideItsParentHasNoSize)
{
    Begin(kGUIMouseDown, 0.0f, 0.0f);
    Push(0.0f, 0.0f, 20.0f, 20.0f);
    Push(30.0f, 40.0f, 10.0f, 10.0f);
    ExpectRect(clip.GetTopmostRect(), 30.0f, 40.0f, 0.0f, 0.0f);
}

TEST_F(GUIClipStateTest, TheMatrixAppliesToPointsButNotToRectangles)
{
    Begin(kGUIMouseDown, 60.0f, 50.0f);
    PushExample();
    Matrix4x4f scale;
    scale.SetIdentity();
    scale.Get(0, 0) = 2.0f;
    scale.Get(1, 1) = 2.0f;
    ASSERT_TRUE(clip.SetMatrix(event, scale));
    // Unclip: (20, 20) plus (-15 + 50, -10 + 40). Clip: (30, 25) less (35, 30).
    ExpectPoint(clip.Unclip(Vector2f(10.0f, 10.0f)), 55.0f, 50.0f);
    ExpectPoint(clip.Clip(Vector2f(60.0f, 50.0f)), -5.0f, -5.0f);
    ExpectPoint(event.mousePosition, -5.0f, -5.0f);
    ExpectRect(clip.Unclip(Rectf(10.0f, 10.0f, 5.0f, 6.0f)), 45.0f, 40.0f, 5.0f, 6.0f);
    // The pointer is tested at (30, 25), left of the clip's x 50.
    EXPECT_FALSE(clip.GetEnabled());
}

TEST_F(GUIClipStateTest, APerspectivePointWithNoDepthGoesToTheOrigin)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(3, 0) = 1.0f;
    matrix.Get(3, 3) = -2.0f;
    ExpectPoint(GUIMatrixTransformPoint(matrix, Vector2f(2.0f, 7.0f)), 0.0f, 0.0f);
    // w = 3 - 2 = 1 at x 3.
    ExpectPoint(GUIMatrixTransformPoint(matrix, Vector2f(3.0f, 7.0f)), 3.0f, 7.0f);
    matrix.Get(3, 3) = 1.0f;
    // w = 1 + 1.
    ExpectPoint(GUIMatrixTransformPoint(matrix, Vector2f(1.0f, 4.0f)), 0.5f, 2.0f);
}

TEST_F(GUIClipStateTest, ContainmentIncludesTheLeftAndTopEdgesOnly)
{
    const Rectf rect(10.0f, 20.0f, 5.0f, 5.0f);
    EXPECT_TRUE(GUIRectContains(rect, Vector2f(10.0f, 20.0f)));
    EXPECT_TRUE(GUIRectContains(rect, Vector2f(14.9f, 24.9f)));
    EXPECT_FALSE(GUIRectContains(rect, Vector2f(15.0f, 22.0f)));
    EXPECT_FALSE(GUIRectContains(rect, Vector2f(12.0f, 25.0f)));
    EXPECT_FALSE(GUIRectContains(rect, Vector2f(std::numeric_limits<float>::quiet_NaN(), 22.0f)));
}

TEST_F(GUIClipStateTest, EndingRestoresTheScreenPointer)
{
    Begin(kGUIMouseDown, 60.0f, 50.0f, 2.0f, 3.0f);
    Push(50.0f, 40.0f, 200.0f, 100.0f);
    clip.Pop(event);
    TestLogCapture log;
    clip.EndOnGUI(event);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(clip.GetCount(), 0u);
    ExpectPoint(event.mousePosition, 60.0f, 50.0f);
    ExpectPoint(event.delta, 2.0f, 3.0f);
}

TEST_F(GUIClipStateTest, PoppingTheRootIsAnErrorThatChangesNothing)
{
    Begin(kGUIMouseDown, 0.0f, 0.0f);
    TestLogCapture log;
    clip.Pop(event);
    EXPECT_TRUE(log.Contains("Invalid GUIClip stack popping"));
    EXPECT_EQ(clip.GetCount(), 1u);
    ExpectRect(clip.GetTopmostRect(), -10000.0f, -10000.0f, 40000.0f, 40000.0f);
}

TEST_F(GUIClipStateTest, PushingOnAnEmptyStackIsAnErrorThatChangesNothing)
{
    event = MouseEvent(kGUIMouseDown, 7.0f, 8.0f, 0.0f, 0.0f);
    TestLogCapture log;
    Push(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(log.Contains("GUIClip pushing empty stack not allowed."));
    EXPECT_EQ(clip.GetCount(), 0u);
    ExpectPoint(event.mousePosition, 7.0f, 8.0f);
    ExpectRect(clip.GetTopRect(), 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(GUIClipStateTest, EndingUnbalancedReportsWhichWay)
{
    Begin(kGUIMouseDown, 0.0f, 0.0f);
    Push(1.0f, 2.0f, 3.0f, 4.0f);
    {
        TestLogCapture log;
        clip.EndOnGUI(event);
        EXPECT_EQ(log.Count("pushing more GUIClips than you are popping"), 1);
    }
    // One entry is removed either way.
    EXPECT_EQ(clip.GetCount(), 1u);
    clip.EndOnGUI(event);
    {
        TestLogCapture log;
        clip.EndOnGUI(event);
        EXPECT_EQ(log.Count("popping more GUIClips than you are pushing"), 1);
    }
    EXPECT_EQ(clip.GetCount(), 0u);
    // A used event ends quietly whatever the balance.
    clip.BeginOnGUI(event);
    Push(1.0f, 2.0f, 3.0f, 4.0f);
    event.type = kGUIUsed;
    TestLogCapture log;
    clip.EndOnGUI(event);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(GUIClipStateTest, ASingularMatrixIsAnErrorThatChangesNothing)
{
    Begin(kGUIMouseDown, 0.0f, 0.0f);
    Matrix4x4f flat;
    flat.SetIdentity();
    flat.Get(2, 2) = 0.0f;
    TestLogCapture log;
    EXPECT_FALSE(clip.SetMatrix(event, flat));
    EXPECT_TRUE(log.Contains("the matrix needs to be invertible"));
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(clip.GetMatrix()[i], identity[i]);
}

TEST(GUIClipTextureTest, TheClipMatrixMapsTheRectangleInsideTheTransparentRing)
{
    // 16 texels with a one-texel transparent ring: the rectangle covers 1/16 .. 15/16.
    float m[16];
    CalculateGUIClipMatrix(Rectf(10.0f, 20.0f, 70.0f, 35.0f), m);
    // Column-major: x' = m[0] x + m[12], y' = m[5] y + m[13]; z' = 1 from m[14]; w = 1.
    EXPECT_FLOAT_EQ(m[0], 0.0125f);
    EXPECT_FLOAT_EQ(m[5], 0.025f);
    EXPECT_FLOAT_EQ(m[12], -0.0625f);
    EXPECT_FLOAT_EQ(m[13], -0.4375f);
    EXPECT_FLOAT_EQ(m[10], 0.0f);
    EXPECT_FLOAT_EQ(m[14], 1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    EXPECT_FLOAT_EQ(m[0] * 80.0f + m[12], 0.9375f);
    EXPECT_FLOAT_EQ(m[5] * 55.0f + m[13], 0.9375f);

    CalculateGUIClipMatrix(Rectf(10.0f, 20.0f, 0.0f, 35.0f), m);
    EXPECT_EQ(m[0], std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(m[5], 0.025f);
}

TEST(RectOffsetTest, AddGrowsAndRemoveShrinksByEachSide)
{
    RectOffset offset;
    offset.m_Left = 1;
    offset.m_Right = 2;
    offset.m_Top = 3;
    offset.m_Bottom = 4;
    ExpectRect(offset.Add(Rectf(10.0f, 10.0f, 100.0f, 100.0f)), 9.0f, 7.0f, 103.0f, 107.0f);
    ExpectRect(offset.Remove(Rectf(10.0f, 10.0f, 100.0f, 100.0f)), 11.0f, 13.0f, 97.0f, 93.0f);
}

TEST(GUIContentRectsTest, ImageAndTextArePlacedByPositionAndAlignment)
{
    struct Case
    {
        const char* name;
        Rectf content;
        float iw, ih, tw, th;
        int imagePosition, alignment;
        float offsetX, offsetY;
        Rectf image, text;
        float totalWidth, totalHeight;
    };
    const Case cases[] = {
        // Image left, room for both: no scaling; the block (62 x 32) centred at (29, 24) after
        // rounding 29.5 and 24.5 up; text one pixel after the image, centred in the 32 rows.
        {"left fits", Rectf(10, 20, 100, 40), 32, 32, 30, 12, 0, 4, 0, 0, Rectf(29, 24, 32, 32), Rectf(62, 34, 30, 12),
         62, 32},
        // Image left in 16 rows: halved (16 / 32 < (50 - 30) / 32).
        {"left shrinks", Rectf(0, 0, 50, 16), 32, 32, 30, 12, 0, 0, 0, 0, Rectf(0, 0, 16, 16), Rectf(17, 2, 30, 12), 46,
         16},
        // Image above, moved by the offset (3, -2): origin floor(3.5), floor(-1.5).
        {"above", Rectf(0, 0, 100, 100), 20, 10, 41, 13, 1, 0, 3, -2, Rectf(14, -2, 20, 10), Rectf(3, 8, 41, 13), 41, 23},
        // Image only, a quarter of 40 x 20 fits 10 wide; bottom right.
        {"image only", Rectf(0, 0, 10, 30), 40, 20, 0, 0, 2, 8, 0, 0, Rectf(0, 25, 10, 5), Rectf(0, 0, 0, 0), 10, 5},
        // Text only ignores the image.
        {"text only", Rectf(0, 0, 100, 50), 16, 16, 20, 10, 3, 4, 0, 0, Rectf(0, 0, 0, 0), Rectf(40, 20, 20, 10), 20, 10},
        // Image left without an image: the text starts at the origin; middle right.
        {"no image", Rectf(0, 0, 100, 20), 0, 0, 30, 10, 0, 5, 0, 0, Rectf(0, 0, 0, 0), Rectf(70, 5, 30, 10), 30, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rectf image, text;
        float totalWidth = -1.0f, totalHeight = -1.0f;
        CalcContentRects(c.content, c.iw, c.ih, c.tw, c.th, &image, &text, &totalWidth, &totalHeight, c.imagePosition,
                         c.alignment, c.offsetX, c.offsetY);
        ExpectRect(image, c.image.x, c.image.y, c.image.width, c.image.height);
        ExpectRect(text, c.text.x, c.text.y, c.text.width, c.text.height);
        EXPECT_FLOAT_EQ(totalWidth, c.totalWidth);
        EXPECT_FLOAT_EQ(totalHeight, c.totalHeight);
    }
}

TEST_F(GUIClipStateTest, RectanglesClipWithTheGlobalScrollAndUnclipWithTheTopScroll)
{
    Begin(kGUIMouseDown, 0.0f, 0.0f);
    // The parent scrolls by (0, 7); the child (10, 10) inside it starts at (60, 57) with no scroll
    // of its own and a global scroll of (0, 7).
    clip.Push(event, Rectf(50.0f, 40.0f, 200.0f, 100.0f), Vector2f(0.0f, 7.0f), Vector2f(0.0f, 0.0f), false);
    Push(10.0f, 10.0f, 20.0f, 20.0f);
    ExpectRect(clip.GetTopmostRect(), 60.0f, 57.0f, 20.0f, 20.0f);
    ExpectPoint(clip.GetTop().globalScrollOffset, 0.0f, 7.0f);
    ExpectRect(clip.Clip(Rectf(65.0f, 60.0f, 1.0f, 1.0f)), 5.0f, -4.0f, 1.0f, 1.0f);
    ExpectRect(clip.Unclip(Rectf(5.0f, -4.0f, 1.0f, 1.0f)), 65.0f, 53.0f, 1.0f, 1.0f);
    ExpectPoint(clip.Clip(Vector2f(65.0f, 60.0f)), 5.0f, 3.0f);
}
