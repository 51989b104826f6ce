/*
 * Turns a string and its layout settings into a private mesh that the MeshRenderer of the same
 * game object draws. Effective property changes, and loading on an active game object, lead to
 * ApplyToMesh. It takes the mesh laid out by TextMeshGenerator and copies it through a matrix that
 * places and scales it. The private mesh is made on first use, refilled by later rebuilds and
 * deleted with the component.
 */
#include "Runtime/Filters/Misc/TextMesh.h"

#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"

IMPLEMENT_CLASS(TextMesh, false)
IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

namespace
{
MeshRenderer* RendererOf(const TextMesh& textMesh)
{
    // Null means no game object or no component of exactly the MeshRenderer class, so callers test
    // the result.
    GameObject* gameObject = textMesh.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<MeshRenderer*>(gameObject->QueryComponentExactClassID(MeshRenderer::kClassID));
}
}

TextMesh::TextMesh(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

TextMesh::~TextMesh()
{
    // GetMesh created this object for the component alone, so it is deleted here; it is null if no
    // mesh was ever asked for.
    if (m_Mesh != nullptr)
        DeleteObject(m_Mesh);
}

void TextMesh::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &ForwardMessage<TextMesh, &TextMesh::DidAddComponent>,
                            Component::kClassID);
}

void TextMesh::ResetToDefaults()
{
    Super::ResetToDefaults();
    // Text, font, font size, font style, colour and rich text keep their values, and the mesh is
    // not rebuilt here.
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_Anchor = 0;
    m_Alignment = 0;
}

Mesh* TextMesh::GetMesh()
{
    if (m_Mesh == nullptr)
    {
        m_Mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Mesh->ResetToDefaults();
        m_Mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Mesh->SetHideFlags(13);
    }
    return m_Mesh;
}

Font* TextMesh::GetFont() const
{
    if (Font* font = m_Font)
        return font;
    return GetBuiltinFont();
}

void TextMesh::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    // Loading on an inactive game object does no layout. The setters do not make this check, so a
    // changed property still rebuilds the mesh there.
    if (gameObject != nullptr && gameObject->IsActive())
    {
        SetupMeshRenderer();
        ApplyToMesh();
    }
}

void TextMesh::SetupMeshRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // The mesh is handed over as it is, possibly still empty; laying out the text is left to
    // ApplyToMesh.
    if (MeshRenderer* renderer = RendererOf(*this))
        renderer->SetSharedMesh(PPtr<Mesh>(GetMesh()));
}

void TextMesh::DidAddComponent()
{
    SetupMeshRenderer();
}

void TextMesh::ApplyToMesh()
{
    Mesh* mesh = GetMesh();
    Font* font = GetFont();
    if (font == nullptr)
    {
        // No font at all, not even the built-in one: the text has nothing to be drawn with.
        mesh->Clear(false);
    }
    else
    {
        const UTF16String text(m_Text.c_str());
        TextMeshGenerator* generator =
            TextMeshGenerator::Get(text, font, m_Anchor, m_Alignment, 0.0f, m_TabSize, m_LineSpacing, m_RichText,
                                   false, m_Color, m_FontSize, m_FontStyle);
        const Rectf& textRect = generator->GetTextRect();
        const float width = textRect.width;
        const float height = textRect.height;
        Vector2f offset = generator->GetAlignmentOffset(Rectf(0.0f, 0.0f, -width, height * 2.0f));
        // The shift depends on the text width: with a width of 80, alignment 1 adds 40 and
        // alignment 2 adds 80. Other values add nothing.
        if (m_Alignment == 1)
            offset.x += width / 2.0f;
        else if (m_Alignment == 2)
            offset.x += width;

        // Converts layout units to the mesh's units. A character size of 1 and a pixel scale of
        // 0.1 give 0.1, so a layout 20 wide becomes 2 wide.
        const float scale = m_CharacterSize * font->GetPixelScale();
        Matrix4x4f matrix;
        // The offset is measured in layout units and needs the scale too; m_OffsetZ is used
        // unscaled. The negative y scale below flips the layout vertically, so at scale 0.1 the
        // point (20, 10) contributes (2, -1).
        matrix.SetTranslate(Vector3f(scale * offset.x, scale * offset.y, m_OffsetZ));
        matrix.Scale(Vector3f(scale, -scale, scale));
        // When the layout yields no mesh, the private one is cleared, or the previous text would
        // stay visible.
        if (Mesh* laidOut = generator->GetMesh())
        {
            mesh->CopyTransformed(*laidOut, matrix);
            // The bounds go through the same matrix as the vertices; the layout's own bounds would
            // not fit the scaled and moved text.
            mesh->SetBounds(TransformAABBByMatrix(laidOut->GetBounds(), matrix));
        }
        else
            mesh->Clear(false);
    }
    // This also runs after a clear. Without a renderer the mesh is still up to date and can be
    // handed over later by SetupMeshRenderer.
    if (MeshRenderer* renderer = RendererOf(*this))
        renderer->SetSharedMesh(PPtr<Mesh>(mesh));
}

void TextMesh::SetText(const std::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetFont(PPtr<Font> font)
{
    // Instance IDs are compared, so neither font has to resolve. Setting the same font again does
    // not rebuild, even if its contents have changed.
    if (font.GetInstanceID() == m_Font.GetInstanceID())
        return;
    m_Font = font;
    ApplyToMesh();
}

// The value is stored before ApplyToMesh, which reads the fields. A not-a-number float never
// equals itself, so setting it again rebuilds each time.
#define TEXT_MESH_SETTER(Name, Field, Type)  \
    void TextMesh::Set##Name(Type value)     \
    {                                        \
        if (Field == value)                  \
            return;                          \
        Field = value;                       \
        ApplyToMesh();                       \
    }
TEXT_MESH_SETTER(FontSize, m_FontSize, int)
TEXT_MESH_SETTER(FontStyle, m_FontStyle, int)
TEXT_MESH_SETTER(OffsetZ, m_OffsetZ, float)
TEXT_MESH_SETTER(CharacterSize, m_CharacterSize, float)
TEXT_MESH_SETTER(LineSpacing, m_LineSpacing, float)
TEXT_MESH_SETTER(TabSize, m_TabSize, float)
TEXT_MESH_SETTER(RichText, m_RichText, bool)
TEXT_MESH_SETTER(Color, m_Color, ColorRGBA32)
#undef TEXT_MESH_SETTER

ColorRGBAf TextMesh::GetColorFloat() const
{
    return ColorRGBAf(m_Color.r / 255.0f, m_Color.g / 255.0f, m_Color.b / 255.0f, m_Color.a / 255.0f);
}

void TextMesh::SetColorFloat(const ColorRGBAf& color)
{
    auto toByte = [](float value) {
        const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
        // Adding a half rounds to the nearest byte, so a colour read as floats and written back
        // keeps its bytes: 200 / 255 comes back as about 200.5 and is cut to 200.
        return UInt8(clamped * 255.0f + 0.5f);
    };
    // SetColor compares the rounded bytes, so a float change too small to alter a byte causes no
    // rebuild.
    SetColor(ColorRGBA32(toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)));
}

void TextMesh::SetAlignment(int alignment)
{
    if (m_Alignment == alignment)
        return;
    // The value is stored without a range check, in a field narrower than the parameter.
    m_Alignment = short(alignment);
    ApplyToMesh();
}

void TextMesh::SetAnchor(int anchor)
{
    if (m_Anchor == anchor)
        return;
    m_Anchor = short(anchor);
    ApplyToMesh();
}
