// The text mesh: "Strike!" laid out at every anchor and alignment against the glyph metrics
// FreeType gives independently, rebuilds only on changes, and the hand-off to the renderer.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/IMGUI/RichTextTags.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"

namespace
{
// One glyph in whole pixels: the pen's advance, the bearings from the pen to the bitmap's left
// edge and from the baseline up to its top, and the bitmap's size.
struct Metrics
{
    int advance, left, top, width, rows;
};

// Passes the characters as decimal codes, so that marks such as '!' need no quoting on the command
// line. A failed run gives empty output and so an empty vector, which the caller has to check by
// comparing sizes.
std::vector<Metrics> ReferenceMetrics(const std::string& text, int size)
{
    std::string arguments = "glyphs '" + MatchFont("DejaVu Sans").path + "' " + std::to_string(size);
    for (char c : text)
    {
        arguments += ' ';
        arguments += std::to_string(int(c));
    }
    std::istringstream lines(RunFontReference(arguments));
    std::vector<Metrics> metrics;
    int code = 0;
    Metrics m{};
    std::string coverage;
    // Takes seven tokens for each glyph. The coverage is read just to step past it to the next
    // glyph's code, and a short or unreadable record ends the loop.
    while (lines >> code >> m.advance >> m.left >> m.top >> m.width >> m.rows >> coverage)
        metrics.push_back(m);
    return metrics;
}

class TextMeshTest : public DynamicFontTest
{
protected:
    // The text meshes go first, while the fonts they refer to still exist; the base class then
    // deletes the fonts and the device.
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObject(gameObject);
        m_GameObjects.clear();
        DynamicFontTest::TearDown();
    }
    // The fixture keeps the game object, so the returned reference holds until TearDown. Passing
    // false leaves the renderer out, for a test that adds one later.
    TextMesh& NewTextMesh(bool withRenderer = true)
    {
        GameObject* gameObject = NewGameObject("Text", {});
        m_GameObjects.push_back(gameObject);
        if (withRenderer)
            AddComponentUnchecked(*gameObject, MeshRenderer::kClassID, nullptr);
        AddComponentUnchecked(*gameObject, TextMesh::kClassID, nullptr);
        return *static_cast<TextMesh*>(gameObject->QueryComponentExactClassID(TextMesh::kClassID));
    }

    std::vector<GameObject*> m_GameObjects;
};

TEST_F(TextMeshTest, StrikeIsPlacedByEveryAnchorAndAlignmentFromTheGlyphMetrics)
{
    const std::string text = "Strike!";
    const int size = 16;
    const float ascent = 15.0f;
    const float lineSpacing = 19.0f;
    const float pixelScale = 0.1f;
    const float characterSize = 2.0f;
    const std::vector<Metrics> metrics = ReferenceMetrics(text, size);
    // Stops here when the reference script failed, since the expected extents below would
    // otherwise stay at their starting values.
    ASSERT_EQ(metrics.size(), text.size());

    Font& font = *NewDynamicFont({"DejaVu Sans"}, size);
    font.SetAscent(ascent);
    font.SetLineSpacing(lineSpacing);
    font.SetPixelScale(pixelScale);

    // The layout: pen x runs over the advances; a glyph spans from its left bearing for its
    // width, and from ascent - top downward for its rows (layout y grows downward).
    float lineWidth = 0.0f;
    // Each range starts inside out, so the first glyph replaces both ends.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const Metrics& m : metrics)
    {
        left = std::min(left, lineWidth + m.left);
        right = std::max(right, lineWidth + m.left + m.width);
        // With ascent 15, a glyph of top 12 and 12 rows spans layout y from 3 to 15, where 15 is
        // the baseline.
        top = std::min(top, ascent - m.top);
        bottom = std::max(bottom, ascent - m.top + m.rows);
        lineWidth += float(m.advance);
    }
    // World units per layout pixel: 2 * 0.1 = 0.2.
    const float s = characterSize * pixelScale;

    for (int anchor = 0; anchor < 9; ++anchor)
    {
        for (int alignment = 0; alignment < 3; ++alignment)
        {
            SCOPED_TRACE(testing::Message() << "anchor " << anchor << " alignment " << alignment);
            TextMesh& textMesh = NewTextMesh();
            textMesh.SetFont(PPtr<Font>(&font));
            textMesh.SetCharacterSize(characterSize);
            textMesh.SetAnchor(anchor);
            textMesh.SetAlignment(alignment);
            textMesh.SetText(text);

            // Alignment 0 starts the line at the origin, 1 centres it there and 2 ends it there.
            const float lineShift = alignment == 1 ? -lineWidth / 2 : (alignment == 2 ? -lineWidth : 0.0f);
            const float originX = (anchor % 3 == 0 ? 0.0f : (anchor % 3 == 1 ? -lineWidth / 2 : -lineWidth)) -
                                  lineShift;
            // Mesh y grows upward, so a lower anchor raises the block: its top is at 0, 9.5 or 19
            // pixels, and its bottom is 19 below that.
            const float originY = anchor / 3 == 0 ? 0.0f : (anchor / 3 == 1 ? lineSpacing / 2 : lineSpacing);

            Mesh* mesh = textMesh.GetMesh();
            // Four vertices for each character and four more: 7 * 4 + 4 = 32. The extents below
            // are taken from the first 28, leaving out the last four.
            ASSERT_EQ(mesh->GetVertexCount(), int(text.size()) * 4 + 4);
            std::vector<Vector3f> vertices(size_t(mesh->GetVertexCount()));
            mesh->ExtractVertexArray(vertices.data());
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (size_t v = 0; v < text.size() * 4; ++v)
            {
                minX = std::min(minX, vertices[v].x);
                maxX = std::max(maxX, vertices[v].x);
                minY = std::min(minY, vertices[v].y);
                maxY = std::max(maxY, vertices[v].y);
            }
            EXPECT_NEAR(minX, s * (originX + lineShift + left), 1e-4f);
            EXPECT_NEAR(maxX, s * (originX + lineShift + right), 1e-4f);
            // The layout's smallest y becomes the mesh's largest, because the y axis is turned
            // over.
            EXPECT_NEAR(maxY, s * (originY - top), 1e-4f);
            EXPECT_NEAR(minY, s * (originY - bottom), 1e-4f);

            // The bounds are the text block: the widest line by the line height.
            const AABB& bounds = mesh->GetBounds();
            EXPECT_NEAR(bounds.GetMin().x, s * (originX + lineShift), 1e-4f);
            EXPECT_NEAR(bounds.GetMax().x, s * (originX + lineShift + lineWidth), 1e-4f);
            EXPECT_NEAR(bounds.GetMax().y, s * originY, 1e-4f);
            EXPECT_NEAR(bounds.GetMin().y, s * (originY - lineSpacing), 1e-4f);

            MeshRenderer* renderer = static_cast<MeshRenderer*>(
                textMesh.GetGameObject().QueryComponentExactClassID(MeshRenderer::kClassID));
            // The test hands nothing to the renderer itself; the text mesh has to have assigned
            // its mesh.
            EXPECT_EQ(renderer->GetSharedMesh().GetInstanceID(), mesh->GetInstanceID());
        }
    }
}

// Clears the mesh behind the text mesh's back, so that its vertex count tells whether a setter
// laid the text out again.
TEST_F(TextMeshTest, OnlyEffectiveChangesRebuild)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    TextMesh& textMesh = NewTextMesh();
    textMesh.SetFont(PPtr<Font>(&font));
    textMesh.SetText("abc");
    Mesh* mesh = textMesh.GetMesh();
    ASSERT_EQ(mesh->GetVertexCount(), 16);

    // A rebuild would fill the cleared mesh again.
    mesh->Clear(false);
    textMesh.SetText("abc");
    // White, anchor 0 and size 1 are what a new text mesh already has, so these calls change
    // nothing and the mesh stays empty.
    textMesh.SetColor(ColorRGBA32(255, 255, 255, 255));
    textMesh.SetAnchor(0);
    textMesh.SetCharacterSize(1.0f);
    EXPECT_EQ(mesh->GetVertexCount(), 0);
    textMesh.SetText("abcd");
    // A changed text does rebuild: 4 * 4 + 4 = 20.
    EXPECT_EQ(mesh->GetVertexCount(), 20);

    // The text plane moves along z without the character size scaling it.
    textMesh.SetCharacterSize(3.0f);
    textMesh.SetOffsetZ(0.5f);
    // Were the offset scaled by the character size, the centre would be at 3 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(mesh->GetBounds().GetCenter().z, 0.5f);
}

TEST_F(TextMeshTest, ScriptColoursAreClampedAndRounded)
{
    TextMesh& textMesh = NewTextMesh();
    const float nan = std::nanf("");
    textMesh.SetColorFloat(ColorRGBAf(1.5f, -0.2f, nan, 0.5f));
    // 1.5 is clamped to 255, while -0.2 and the NaN both become 0. For alpha, 0.5 * 255 = 127.5 is
    // rounded up to 128.
    EXPECT_EQ(textMesh.GetColor(), ColorRGBA32(255, 0, 0, 128));
    const ColorRGBAf read = textMesh.GetColorFloat();
    EXPECT_EQ(read.r, 1.0f);
    // Reading back gives the stored byte over 255, about 0.502, and not the 0.5 that was set.
    EXPECT_EQ(read.a, 128.0f / 255.0f);
}

TEST_F(TextMeshTest, RendererAddedLaterReceivesTheMesh)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    TextMesh& textMesh = NewTextMesh(false);
    textMesh.SetFont(PPtr<Font>(&font));
    textMesh.SetText("late");
    AddComponentUnchecked(textMesh.GetGameObject(), MeshRenderer::kClassID, nullptr);
    MeshRenderer* renderer =
        static_cast<MeshRenderer*>(textMesh.GetGameObject().QueryComponentExactClassID(MeshRenderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSharedMesh().GetInstanceID(), textMesh.GetMesh()->GetInstanceID());
}

TEST_F(TextMeshTest, WithoutAnyFontNoTextIsBuilt)
{
    // No font of its own and no built-in font in this program.
    TextMesh& textMesh = NewTextMesh();
    EXPECT_EQ(textMesh.GetFont(), nullptr);
    textMesh.SetText("nothing");
    // Without a font even the four extra vertices that other texts end with are absent.
    EXPECT_EQ(textMesh.GetMesh()->GetVertexCount(), 0);
}

TEST_F(TextMeshTest, TextureRebuildRefreshesEveryTextMesh)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 64);
    TextMesh& textMesh = NewTextMesh();
    textMesh.SetFont(PPtr<Font>(&font));
    textMesh.SetText("Q");
    Mesh* mesh = textMesh.GetMesh();
    // With the mesh emptied, the 8 vertices expected at the end (1 * 4 + 4) can come just from a
    // new layout, and the test changes nothing on the text mesh itself after this.
    mesh->Clear(false);
    // A request that overflows the texture rebuilds it and lays every text mesh out again.
    std::u16string many;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        many += c;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        many += c;
    ASSERT_TRUE(font.CacheFontForText(reinterpret_cast<const UInt16*>(many.data()), int(many.size()), 0, 0, {}));
    // Confirms that the 52 letters did push the texture past 256 rows, without which the last
    // check would not test a rebuild.
    EXPECT_GT(font.GetTexHeight(), 256u);
    EXPECT_EQ(mesh->GetVertexCount(), 8);
}
}
