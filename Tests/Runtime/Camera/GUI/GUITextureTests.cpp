// GUI textures drawn by a camera's GUI layer and read back from Mesa, the layer's hit test, and
// the vertices of both GUI rectangles against gui_reference.py.
#include <GLES2/gl2.h>

#include <array>
#include <sstream>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Camera/GUI/GUITestFixture.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Puts GUI textures on a camera and checks three results: the pixels read back, the element a GUI
// layer reports under a point, and the vertices of the rectangle builders. The pixel tests create
// elements, render, then read back. Hit tests need a render first too, because new elements are
// only queued until a GUI render applies them. Reference runs send their numbers through Join and
// mostly come back through ParseVertices. A script that fails gives no lines, so the line count is
// asserted before anything is indexed.
const ColorRGBA32 kRed(255, 0, 0, 255);
const ColorRGBA32 kGreen(0, 255, 0, 255);
const ColorRGBA32 kBlack(0, 0, 0, 255);
const ColorRGBAf kWhite(1, 1, 1, 1);

// One vertex per line in the order x, y, u, v, which is how the comparisons below index it.
// Missing numbers leave zeros, so only the number of lines shows whether the script ran.
std::vector<std::array<float, 4>> ParseVertices(const std::vector<std::string>& lines)
{
    std::vector<std::array<float, 4>> vertices;
    for (const std::string& line : lines)
    {
        std::istringstream stream(line);
        std::array<float, 4> v{};
        stream >> v[0] >> v[1] >> v[2] >> v[3];
        vertices.push_back(v);
    }
    return vertices;
}

// The space after each value lets two joined strings be appended directly, as rect + borders is
// below. The stream prints six significant digits, so test values must be short, such as 7.49, for
// the script to see the same number.
std::string Join(std::initializer_list<float> values)
{
    std::ostringstream out;
    for (float v : values)
        out << v << ' ';
    return out.str();
}
}

TEST_F(GUITest, ScaleZeroInsetCoversTheCentredPixelsExactly)
{
    Texture2D* red = NewSolidTexture(4, 4, kRed);
    // With zero scale the size comes from the inset alone: position 0.5 puts the centre in the
    // middle of the viewport and the inset reaches 32 pixels to each side.
    NewGUITexture(Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0, 1), red, kWhite, Rectf(-32, -32, 64, 64));
    RenderCameras();
    const std::vector<UInt8> pixels = ReadPixels(kWidth, kHeight);

    const std::vector<std::string> bounds =
        RunGUIReference("rect " + Join({float(kWidth), float(kHeight), 0.5f, 0.5f, 0, 0, -32, -32, 64, 64}));
    ASSERT_EQ(bounds.size(), 1u) << "python3 with numpy is needed for the reference";
    // x1 and y1 are exclusive, so x1 - x0 is the width itself and the pixel test below uses < for
    // them.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::istringstream(bounds[0]) >> x0 >> y0 >> x1 >> y1;
    ASSERT_EQ(x1 - x0, 64);
    ASSERT_EQ(y1 - y0, 64);
    // Counts each bad pixel but describes only the first five. The increment sits behind the &&
    // and runs only for a mismatch, so a wholly wrong picture gives five messages and one total.
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (PixelAt(pixels, x, y) != (inside ? kRed : kBlack) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << (inside ? " should be red" : " should be black");
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(GUITest, GreaterZDrawsLaterWhateverTheOrderOfCreation)
{
    Texture2D* red = NewSolidTexture(2, 2, kRed);
    Texture2D* green = NewSolidTexture(2, 2, kGreen);
    // Green has the greater z but is created first. If creation order decided, the 40-pixel red
    // square would cover the 20-pixel green one at the centre. Fifteen pixels to the left lies
    // outside green (10) but inside red (20), which shows that red was drawn as well.
    NewGUITexture(Vector3f(0.5f, 0.5f, 5), Vector3f(0, 0, 1), green, kWhite, Rectf(-10, -10, 20, 20));
    NewGUITexture(Vector3f(0.5f, 0.5f, 1), Vector3f(0, 0, 1), red, kWhite, Rectf(-20, -20, 40, 40));
    RenderCameras();
    const std::vector<UInt8> pixels = ReadPixels(kWidth, kHeight);
    EXPECT_EQ(PixelAt(pixels, kWidth / 2, kHeight / 2), kGreen);
    EXPECT_EQ(PixelAt(pixels, kWidth / 2 - 15, kHeight / 2), kRed);
}

TEST_F(GUITest, ElementsOutsideTheCullingMaskAreNotDrawn)
{
    Texture2D* red = NewSolidTexture(2, 2, kRed);
    // Full scale with an empty inset makes the element as large as the viewport, so the centre
    // pixel is enough to tell whether it was drawn.
    GUITexture* element = NewGUITexture(Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1), red, kWhite, Rectf(0, 0, 0, 0));
    element->GetGameObject().SetLayer(3);
    m_Camera->SetCullingMask(~(1u << 3));
    RenderCameras();
    EXPECT_EQ(PixelAt(ReadPixels(kWidth, kHeight), kWidth / 2, kHeight / 2), kBlack);
    // The same element must appear once its layer is back in the mask; otherwise the black pixel
    // above could come from an element that never draws.
    m_Camera->SetCullingMask(~0u);
    RenderCameras();
    EXPECT_EQ(PixelAt(ReadPixels(kWidth, kHeight), kWidth / 2, kHeight / 2), kRed);
}

TEST_F(GUITest, HitTestEdgesDepthTiesLayerTwoAndViewport)
{
    Texture2D* red = NewSolidTexture(2, 2, kRed);
    // 64 x 64 at (48, 28) .. (112, 92).
    GUITexture* low = NewGUITexture(Vector3f(0.5f, 0.5f, 1), Vector3f(0, 0, 1), red, kWhite, Rectf(-32, -32, 64, 64));
    GUILayer* layer = m_CameraObject->QueryComponent<GUILayer>();
    // Not hit-testable before a GUI render applied the registration.
    EXPECT_EQ(layer->HitTest(Vector2f(80, 60)), nullptr);
    RenderCameras();

    // The rectangle is half open: 48 and 28 belong to it, 112 and 92 do not, while 111.9 and 91.9
    // still hit. The last two points lie outside the viewport, left of it and exactly at its upper
    // end.
    struct Case
    {
        Vector2f point;
        bool hits;
    } cases[] = {
        {Vector2f(48, 60), true},   {Vector2f(80, 28), true},    {Vector2f(112, 60), false},
        {Vector2f(80, 92), false},  {Vector2f(111.9f, 91.9f), true}, {Vector2f(47.9f, 60), false},
        {Vector2f(-1, 60), false},  {Vector2f(80, float(kHeight)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer->HitTest(c.point), c.hits ? low : nullptr) << c.point.x << ", " << c.point.y;

    // Greater z wins; among equal z the lower instance ID.
    GUITexture* high = NewGUITexture(Vector3f(0.5f, 0.5f, 2), Vector3f(0, 0, 1), red, kWhite, Rectf(-8, -8, 16, 16));
    // The tied pair is centred at x = 160 / 4 = 40 and spans 32 to 48, so the point (40, 60) is
    // left of the big element and only these two compete for it.
    GUITexture* tieA = NewGUITexture(Vector3f(0.25f, 0.5f, 3), Vector3f(0, 0, 1), red, kWhite, Rectf(-8, -8, 16, 16));
    GUITexture* tieB = NewGUITexture(Vector3f(0.25f, 0.5f, 3), Vector3f(0, 0, 1), red, kWhite, Rectf(-8, -8, 16, 16));
    // Has the greatest z and covers (80, 60), so it would win there if layer 2 were not left out
    // of hit tests.
    GUITexture* ignored = NewGUITexture(Vector3f(0.5f, 0.5f, 9), Vector3f(0, 0, 1), red, kWhite, Rectf(-4, -4, 8, 8));
    ignored->GetGameObject().SetLayer(2);
    RenderCameras();
    EXPECT_EQ(layer->HitTest(Vector2f(80, 60)), high);
    // x = 70 lies left of the small element, which spans 72 to 88, so the one behind it is found.
    EXPECT_EQ(layer->HitTest(Vector2f(70, 60)), low);
    // The expected winner is worked out from the IDs, so the test does not depend on the order in
    // which IDs are handed out.
    GUITexture* lowerID = tieA->GetInstanceID() < tieB->GetInstanceID() ? tieA : tieB;
    EXPECT_EQ(layer->HitTest(Vector2f(40, 60)), lowerID);
}

TEST_F(GUITest, RegisteredIDsThatNoLongerResolveAreSkipped)
{
    Texture2D* red = NewSolidTexture(2, 2, kRed);
    NewGUITexture(Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0, 1), red, kWhite, Rectf(-8, -8, 16, 16));
    // An ID left behind by an element that went without leaving the registry.
    GetGUIElementRegistry()->QueueChange(true, red->GetInstanceID() + 100001);
    RenderCameras();
    EXPECT_EQ(PixelAt(ReadPixels(kWidth, kHeight), kWidth / 2, kHeight / 2), kRed);
    // The hit test goes through the registered elements as well and has to get past the stale ID
    // to find the real one.
    EXPECT_NE(m_CameraObject->QueryComponent<GUILayer>()->HitTest(Vector2f(80, 60)), nullptr);
    // Takes the made-up ID out again, since the registry outlives the elements of this test.
    GetGUIElementRegistry()->QueueChange(false, red->GetInstanceID() + 100001);
}

TEST_F(GUITest, DrawGUITextureWithoutATextureLogsAndDrawsNothing)
{
    TestLogCapture log;
    DrawGUITexture(Rectf(0, 0, 10, 10), nullptr, ColorRGBA32(255, 255, 255, 255), nullptr);
    EXPECT_EQ(log.Count("DrawGUITexture: texture is null"), 1);
}

TEST(GUIRectangleTest, EdgesRoundHalvesUp)
{
    // Rounding is floor(value + 0.5): -1.5 gives floor(-1.0) = -1, where rounding halves away from
    // zero would give -2, and -0.6 gives floor(-0.1) = -1.
    const std::pair<float, int> cases[] = {{10.5f, 11}, {10.49f, 10}, {-0.6f, -1}, {-1.5f, -1}, {0.0f, 0}, {-2.0f, -2}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundGUIEdge(value), expected) << value;
}

TEST(GUIRectangleTest, NineSliceAndQuadVerticesMatchTheReference)
{
    // The first case has edges off the pixel grid and four different borders, the second no
    // borders and only part of the texture, the third borders of 12 + 12 = 24 across a width of
    // 10.
    struct Case
    {
        Rectf rect;
        float tw, th;
        Rectf source;
        int left, right, top, bottom;
    } cases[] = {
        {Rectf(10.5f, 20.25f, 100, 50), 64, 32, Rectf(0, 0, 1, 1), 8, 4, 6, 2},
        {Rectf(-3.5f, 7.49f, 41, 19.5f), 16, 16, Rectf(0.25f, 0.5f, 0.5f, 0.25f), 0, 0, 0, 0},
        {Rectf(0, 0, 10, 10), 20, 20, Rectf(0, 0, 1, 1), 12, 12, 0, 3},  // wider than the rectangle: folded
    };
    const ColorRGBA32 color(10, 20, 30, 40);
    for (const Case& c : cases)
    {
        const std::string rect = Join({c.rect.x, c.rect.y, c.rect.width, c.rect.height, c.tw, c.th});
        const std::string borders = Join({float(c.left), float(c.right), float(c.top), float(c.bottom)});
        // Nine cells share their corners, so 4 x 4 = 16 vertices are enough.
        GUIQuadVertex grid[16];
        BuildGUITextureGrid(c.rect, c.tw, c.th, c.left, c.right, c.top, c.bottom, color, grid);
        const auto expectedGrid = ParseVertices(RunGUIReference("grid " + rect + borders));
        ASSERT_EQ(expectedGrid.size(), 16u) << "python3 with numpy is needed for the reference";
        for (int i = 0; i < 16; ++i)
        {
            // Positions must be equal to the reference exactly; texture coordinates may differ by
            // the few units in the last place that EXPECT_FLOAT_EQ allows.
            EXPECT_EQ(grid[i].x, expectedGrid[i][0]) << rect << " vertex " << i;
            EXPECT_EQ(grid[i].y, expectedGrid[i][1]) << rect << " vertex " << i;
            EXPECT_FLOAT_EQ(grid[i].u, expectedGrid[i][2]) << rect << " vertex " << i;
            EXPECT_FLOAT_EQ(grid[i].v, expectedGrid[i][3]) << rect << " vertex " << i;
            EXPECT_EQ(grid[i].z, 0.0f);
            EXPECT_EQ(grid[i].color, color);
        }
        GUIQuadVertex draw[16];
        // The builder returns how many vertices it wrote. That count must equal the number of
        // reference lines before the loop below, which indexes both by it.
        const int count = BuildDrawGUITextureVertices(c.rect, c.tw, c.th, c.source, c.left, c.right, c.top, c.bottom,
                                                      color, draw);
        const auto expectedDraw = ParseVertices(RunGUIReference(
            "draw " + rect + Join({c.source.x, c.source.y, c.source.width, c.source.height}) + borders));
        ASSERT_EQ(size_t(count), expectedDraw.size()) << rect;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(draw[i].x, expectedDraw[i][0]) << rect << " vertex " << i;
            EXPECT_EQ(draw[i].y, expectedDraw[i][1]) << rect << " vertex " << i;
            EXPECT_FLOAT_EQ(draw[i].u, expectedDraw[i][2]) << rect << " vertex " << i;
            EXPECT_FLOAT_EQ(draw[i].v, expectedDraw[i][3]) << rect << " vertex " << i;
        }
    }
    // Each cell of the grid as two triangles (v, v+4, v+1), (v+1, v+4, v+5), cells row by row.
    for (int cell = 0; cell < 9; ++cell)
    {
        // Rows are four vertices apart. The middle cell, 4, has row 1 and column 1, so v = 5 and
        // its triangles are (5, 9, 6) and (6, 9, 10).
        const int v = (cell / 3) * 4 + cell % 3;
        const int expected[6] = {v, v + 4, v + 1, v + 1, v + 4, v + 5};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(kNineSliceIndices[cell * 6 + k], expected[k]) << "cell " << cell;
    }
}

TEST_F(GUITest, ALayerWithoutACameraHitsNothing)
{
    Texture2D* red = NewSolidTexture(2, 2, kRed);
    // An element over the whole viewport, already applied by a render, so that a miss below comes
    // from the lacking camera and not from an empty registry.
    NewGUITexture(Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1), red, kWhite, Rectf(0, 0, 0, 0));
    RenderCameras();
    GameObject* object = NewObject("no camera", {});
    GUILayer* layer = static_cast<GUILayer*>(AddComponentUnchecked(*object, GUILayer::kClassID, nullptr));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->HitTest(Vector2f(80, 60)), nullptr);
    layer->RenderGUILayer();  // nothing to draw for: no crash
}
