// GUI texts: the screen rectangle of each anchor, the glyphs drawn where the rectangle says (read
// back from Mesa, a DejaVu face through fontconfig), alignment moving the glyphs only, and the
// font and material fallbacks with their messages.
#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIText.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/GUI/GUITestFixture.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// White glyphs: the vertex colour times the font texture's coverage.
const char kTextShader[] = R"(Shader "Test/GUI Text" {
Properties { _MainTex ("Font", 2D) = "white" {} }
SubShader {
    Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }
    Blend SrcAlpha OneMinusSrcAlpha
    BindChannels { Bind "vertex", vertex Bind "color", color Bind "TexCoord", texcoord }
    Pass { SetTexture [_MainTex] { combine primary, texture alpha * primary } }
}
})";

struct Bounds
{
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // lit pixels, x1 and y1 exclusive
    bool Empty() const { return x1 < 0; }
};
}

class GUITextTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        if (HasFatalFailure())
            return;
        GUIText::ForgetDefaultFont();
        m_FontTexture = Keep(CreateTexture2D(kMemBaseObject, kDefaultAwakeFromLoad));
        m_Font = Keep(static_cast<Font*>(Object::CreateInstanceOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Font->ResetToDefaults();
        m_Font->SetConvertCase(Font::kDynamicFont);
        m_Font->SetFontSize(16);
        m_Font->SetFontNames({"Arial"});
        // As the font import stores them for a 16-pixel DejaVu Sans.
        m_Font->SetLineSpacing(19.0f);
        m_Font->SetAscent(15.0f);
        m_Font->SetTexture(PPtr<Texture>(m_FontTexture));
        m_Font->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Shader = Keep(static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Shader->ResetToDefaults();
        ASSERT_TRUE(m_Shader->SetScript(kTextShader));
        m_Material = Keep(Material::CreateMaterial(*m_Shader, 0));
        m_Material->SetTexture(FastPropertyName("_MainTex"), m_FontTexture);
        m_Font->SetMaterial(PPtr<Material>(m_Material));
    }
    void TearDown() override
    {
        TextMeshGenerator::FlushCache();
        GUITest::TearDown();
        GUIText::ForgetDefaultFont();
    }

    GUIText* NewText(const char* text, const Vector3f& position, int anchor, int alignment)
    {
        GameObject* object = NewObject("gui text", {GUIText::kClassID});
        object->GetTransformPtr()->SetPosition(position);
        GUIText* element = object->QueryComponent<GUIText>();
        element->SetText(text);
        element->SetFont(m_Font);
        element->SetAnchor(anchor);
        element->SetAlignment(alignment);
        return element;
    }

    // Renders twice: a dynamic font adds its characters while the first layout runs.
    Bounds RenderAndFindLitPixels(int fromY = 0, int toY = kHeight)
    {
        RenderCameras();
        TextMeshGenerator::FlushCache();
        RenderCameras();
        const std::vector<UInt8> pixels = ReadPixels(kWidth, kHeight);
        Bounds b;
        for (int y = fromY; y < toY; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (PixelAt(pixels, x, y).r > 64)
                {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x + 1);
                    b.y1 = std::max(b.y1, y + 1);
                }
        return b;
    }

    Texture2D* m_FontTexture = nullptr;
    Font* m_Font = nullptr;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
};

TEST_F(GUITextTest, PixelCorrectRectanglesOfTheAnchors)
{
    GetRenderManager().SetWindowRect(Rectf(0, 0, 480, 320));
    GUIText* text = NewText("Strike", Vector3f(0.5f, 0.5f, 0), 0, 0);
    // A dynamic font adds the characters during the first layout.
    text->GetScreenRect(Rectf(0, 0, 480, 320));
    TextMeshGenerator::FlushCache();
    const Rectf upperLeft = text->GetScreenRect(Rectf(0, 0, 480, 320));
    const float w = upperLeft.width, h = upperLeft.height;
    ASSERT_GT(w, 0.0f);
    ASSERT_GT(h, 0.0f);
    EXPECT_EQ(upperLeft.x, 240.0f);
    EXPECT_EQ(upperLeft.y + upperLeft.height, 160.0f);

    struct Case
    {
        int anchor;
        float x, y;  // lower-left corner
    } cases[] = {
        {2, 240 - w, 160 - h},
        {6, 240, 160},
        {8, 240 - w, 160},
        {4, 240 - std::floor(w / 2 + 0.5f), 160 - h + std::floor(h / 2 + 0.5f)},
    };
    for (const Case& c : cases)
    {
        text->SetAnchor(c.anchor);
        const Rectf r = text->GetScreenRect(Rectf(0, 0, 480, 320));
        EXPECT_EQ(r.x, c.x) << "anchor " << c.anchor;
        EXPECT_EQ(r.y, c.y) << "anchor " << c.anchor;
        EXPECT_EQ(r.width, w) << "anchor " << c.anchor;
        EXPECT_EQ(r.height, h) << "anchor " << c.anchor;
    }
    // The pixel offset moves the rectangle; centre alignment does not.
    text->SetAnchor(0);
    text->SetPixelOffset(Vector2f(10.4f, -3.6f));
    text->SetAlignment(1);
    const Rectf moved = text->GetScreenRect(Rectf(0, 0, 480, 320));
    EXPECT_EQ(moved.x, 250.0f);
    EXPECT_EQ(moved.y + moved.height, 156.0f);
    // Without pixel correction the offset plays no part.
    text->SetPixelCorrect(false);
    const Rectf viewport = text->GetScreenRect(Rectf(0, 0, 480, 320));
    EXPECT_EQ(viewport.x, 240.0f);
    EXPECT_TRUE(text->GetScreenRect(Rectf()).width != 0.0f);
    text->SetText("");
    const Rectf empty = text->GetScreenRect(Rectf(0, 0, 480, 320));
    EXPECT_EQ(empty.x, 0.0f);
    EXPECT_EQ(empty.width, 0.0f);
}

TEST_F(GUITextTest, GlyphsLandInsideTheScreenRectangle)
{
    GUIText* text = NewText("Strike", Vector3f(0.5f, 0.5f, 0), 4, 0);
    const Bounds lit = RenderAndFindLitPixels();
    ASSERT_FALSE(lit.Empty()) << "no glyph drawn";
    const Rectf r = text->GetScreenRect(Rectf(0, 0, kWidth, kHeight));
    EXPECT_GE(lit.x0, int(r.x));
    EXPECT_LE(lit.x1, int(r.x + r.width));
    EXPECT_GE(lit.y0, int(r.y));
    EXPECT_LE(lit.y1, int(r.y + r.height));
    // The ink fills most of the block's width.
    EXPECT_GT(lit.x1 - lit.x0, int(r.width) * 3 / 4);
}

TEST_F(GUITextTest, CentreAlignmentMovesTheGlyphsNotTheRectangle)
{
    GUIText* text = NewText("WWWWWW\nii", Vector3f(0.5f, 0.5f, 0), 0, 0);
    const Rectf left = text->GetScreenRect(Rectf(0, 0, kWidth, kHeight));
    // The second line lies in the lower half of the block.
    const int split = int(left.y + left.height / 2);
    const Bounds leftShort = RenderAndFindLitPixels(int(left.y), split);
    const Bounds leftAll = RenderAndFindLitPixels();
    text->SetAlignment(1);
    const Rectf centre = text->GetScreenRect(Rectf(0, 0, kWidth, kHeight));
    const Bounds centreShort = RenderAndFindLitPixels(int(left.y), split);
    const Bounds centreAll = RenderAndFindLitPixels();
    ASSERT_FALSE(leftShort.Empty());
    ASSERT_FALSE(centreShort.Empty());
    EXPECT_EQ(centre.x, left.x);
    EXPECT_EQ(centre.width, left.width);
    EXPECT_EQ(centreAll.x0, leftAll.x0);  // the long line stays
    EXPECT_EQ(centreAll.x1, leftAll.x1);
    EXPECT_LT(leftShort.x0, int(left.x) + 4);  // the short line starts at the block's left edge
    const float shortCentre = (centreShort.x0 + centreShort.x1) * 0.5f;
    EXPECT_NEAR(shortCentre, left.x + left.width / 2, 2.0f);
}

TEST_F(GUITextTest, FontAndMaterialFallbacks)
{
    GUIText* text = NewText("x", Vector3f(0.5f, 0.5f, 0), 0, 0);
    // A font without a material of the element's own: the font's default material.
    EXPECT_EQ(text->GetFontAndMaterial(), std::make_pair(m_Font, m_Material));
    Material* own = Keep(Material::CreateMaterial(*m_Shader, 0));
    text->SetMaterial(own);
    EXPECT_EQ(text->GetFontAndMaterial(), std::make_pair(m_Font, own));

    // With neither, the built-in "Arial.ttf": this program's built-in file has none.
    text->SetFont(nullptr);
    text->SetMaterial(nullptr);
    {
        TestLogCapture log;
        EXPECT_EQ(text->GetFontAndMaterial(), std::make_pair(static_cast<Font*>(nullptr), static_cast<Material*>(nullptr)));
        EXPECT_EQ(text->GetFontAndMaterial().first, nullptr);
        EXPECT_EQ(log.Count("Couldn't load default font!"), 1);  // only on the first lookup
        EXPECT_EQ(text->GetScreenRect(Rectf(0, 0, kWidth, kHeight)).width, 0.0f);
        RenderCameras();
    }
    // A font whose material is missing and no default font: the font, no material; nothing drawn.
    m_Font->SetMaterial(PPtr<Material>());
    text->SetFont(m_Font);
    EXPECT_EQ(text->GetFontAndMaterial(), std::make_pair(m_Font, static_cast<Material*>(nullptr)));
    EXPECT_TRUE(RenderAndFindLitPixels().Empty());
}
