// A text mesh drawn on Mesa with its font texture: the pixels read back are the glyph images
// FreeType renders independently, placed by their metrics.
#include <GLES2/gl2.h>

#include <sstream>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"
#include "Tests/Runtime/GfxDevice/GLProgramTestSupport.h"

namespace
{
// Draws a text mesh into a 96 x 24 Mesa target and compares it with a picture built from
// separately rendered glyphs. ReferenceGlyphs reads the metrics and images from the reference
// script, the test lays them out along a pen position, and Draw renders the engine's mesh and font
// texture with plain OpenGL calls. Both pictures keep their rows from the bottom up, so they
// compare index by index.
constexpr int kWidth = 96;
constexpr int kHeight = 24;

// The coverage holds width x rows bytes, top row first. left is the distance from the pen to the
// image and top the height of its first row above the baseline.
struct Glyph
{
    int advance, left, top, width, rows;
    std::vector<UInt8> coverage;
};

std::vector<Glyph> ReferenceGlyphs(const std::string& text, int size)
{
    std::string arguments = "glyphs '" + MatchFont("DejaVu Sans").path + "' " + std::to_string(size);
    for (char c : text)
    {
        // Characters are passed as decimal codes, so '!' goes as 33 and needs no quoting on the
        // command line.
        arguments += ' ';
        arguments += std::to_string(int(c));
    }
    std::istringstream lines(RunFontReference(arguments));
    std::vector<Glyph> glyphs;
    int code = 0;
    Glyph glyph{};
    std::string hex;
    // Reads seven values per glyph and ends at the first incomplete set. A glyph without an image
    // has "-" as its hex text, because an empty field would shift the values that follow.
    while (lines >> code >> glyph.advance >> glyph.left >> glyph.top >> glyph.width >> glyph.rows >> hex)
    {
        // The same Glyph is reused in each round, so the bytes of the one before must go first.
        glyph.coverage.clear();
        for (size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
            glyph.coverage.push_back(UInt8(std::stoi(hex.substr(i, 2), nullptr, 16)));
        glyphs.push_back(glyph);
    }
    return glyphs;
}

GLuint CompileProgram()
{
    const char* vertexSource = "attribute vec3 position;\n"
                               "attribute vec2 texcoord;\n"
                               "uniform vec2 scale;\n"
                               "uniform vec2 offset;\n"
                               "varying vec2 uv;\n"
                               "void main() { uv = texcoord; gl_Position = vec4(position.xy * scale + offset, 0.0, 1.0); }\n";
    // The font texture has an alpha channel only. The shader copies it to the colours, where it
    // can be read back from red.
    const char* fragmentSource = "precision mediump float;\n"
                                 "uniform sampler2D glyphs;\n"
                                 "varying vec2 uv;\n"
                                 "void main() { float a = texture2D(glyphs, uv).a; gl_FragColor = vec4(a, a, a, 1.0); }\n";
    // Draw supplies the position as attribute 0 and the texture coordinate as attribute 1,
    // matching the order of this list.
    return LinkTestProgram(vertexSource, fragmentSource, {"position", "texcoord"});
}

class TextMeshDrawingTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_Device = std::make_unique<MesaDevice>(kWidth, kHeight);
        ASSERT_TRUE(m_Device->IsReady());
    }
    void TearDown() override
    {
        // The pointer is still null if a test stopped before it made its object.
        if (m_GameObject != nullptr)
            DestroyGameObject(m_GameObject);
        FontTest::TearDown();
        // The device goes last, so the object and the fixture's own data are torn down while it
        // still exists.
        m_Device.reset();
    }

    // Draws the mesh's triangles with the texture, one layout pixel to one target pixel, the
    // mesh's origin at the target's top-left corner; the target's rows from the bottom.
    std::vector<UInt8> Draw(Mesh& mesh, Texture2D& texture)
    {
        std::vector<Vector3f> positions(size_t(mesh.GetVertexCount()));
        std::vector<Vector2f> uvs(size_t(mesh.GetVertexCount()));
        mesh.ExtractVertexArray(positions.data());
        mesh.ExtractUvArray(0, uvs.data());
        std::vector<UInt32> indices;
        mesh.GetTriangles(indices);
        // OpenGL ES 2 draws with 16-bit indices unless an extension adds more, so the mesh must
        // stay within 65536 vertices.
        std::vector<UInt16> shortIndices(indices.begin(), indices.end());

        const GLuint program = CompileProgram();
        glUseProgram(program);
        glViewport(0, 0, kWidth, kHeight);
        // Without blending a later quad replaces what lies under it, including where its coverage
        // is 0. The expected picture is built by the same rule.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureIDMap::QueryNativeTexture(texture.GetTextureID()));
        // Nearest filtering takes single texels, so the glyph's bytes arrive unmixed at a scale of
        // one to one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glUniform1i(glGetUniformLocation(program, "glyphs"), 0);
        // Maps layout pixels to clip space: x from 0 to 96 becomes -1 to 1, and y from 0 down to
        // -24 becomes 1 to -1.
        glUniform2f(glGetUniformLocation(program, "scale"), 2.0f / kWidth, 2.0f / kHeight);
        glUniform2f(glGetUniformLocation(program, "offset"), -1.0f, 1.0f);
        // With no buffer bound, the pointers below are read as addresses in client memory and not
        // as offsets into a buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, positions.data());
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, uvs.data());
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glDrawElements(GL_TRIANGLES, GLsizei(shortIndices.size()), GL_UNSIGNED_SHORT, shortIndices.data());
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
        glUseProgram(0);
        glDeleteProgram(program);
        // The calls above changed OpenGL state without the engine's knowledge, so the state it
        // remembers must be discarded.
        GetGfxDevice().InvalidateState();

        std::vector<UInt8> pixels(size_t(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    std::unique_ptr<MesaDevice> m_Device;
    GameObject* m_GameObject = nullptr;
};

TEST_F(TextMeshDrawingTest, StrikeCoversThePixelsOfItsGlyphs)
{
    const std::string text = "Strike!";
    const int size = 16;
    const int ascent = 15;
    const std::vector<Glyph> glyphs = ReferenceGlyphs(text, size);
    // One glyph per character is needed, or the pen would drift from the mesh's layout.
    ASSERT_EQ(glyphs.size(), text.size());

    Font& font = *NewDynamicFont({"DejaVu Sans"}, size);
    // Fixes the metrics that the expected picture relies on: the baseline lies 15 rows below the
    // top and one layout unit is one pixel.
    font.SetAscent(float(ascent));
    font.SetLineSpacing(19.0f);
    font.SetPixelScale(1.0f);
    m_GameObject = NewGameObject("Text", {});
    AddComponentUnchecked(*m_GameObject, TextMesh::kClassID, nullptr);
    TextMesh& textMesh = *static_cast<TextMesh*>(m_GameObject->QueryComponentExactClassID(TextMesh::kClassID));
    textMesh.SetFont(PPtr<Font>(&font));
    textMesh.SetText(text);

    // The expected picture: each glyph's image at pen + left bearing, ascent - top rows down,
    // later glyphs over earlier ones (each quad covers its whole rectangle).
    std::vector<int> expected(size_t(kWidth) * kHeight, 0);
    int pen = 0;
    for (const Glyph& glyph : glyphs)
    {
        for (int j = 0; j < glyph.rows; ++j)
        {
            for (int i = 0; i < glyph.width; ++i)
            {
                const int x = pen + glyph.left + i;
                const int rowFromTop = ascent - glyph.top + j;
                // Parts of a glyph outside the target are skipped, as the viewport cuts them off
                // in the drawing.
                if (x < 0 || x >= kWidth || rowFromTop < 0 || rowFromTop >= kHeight)
                    continue;
                // Turns the row upside down to match glReadPixels. A glyph with top 12 starts at
                // row 15 - 12 = 3 from the top, which is row 20 from the bottom. Plain assignment
                // lets later glyphs win.
                expected[size_t(kHeight - 1 - rowFromTop) * kWidth + size_t(x)] = glyph.coverage[size_t(j) * glyph.width + i];
            }
        }
        pen += glyph.advance;
    }

    Texture2D* texture = static_cast<Texture2D*>(static_cast<Texture*>(font.GetTexture()));
    const std::vector<UInt8> pixels = Draw(*textMesh.GetMesh(), *texture);
    int covered = 0;
    int mismatched = 0;
    for (size_t p = 0; p < expected.size(); ++p)
    {
        // Counts clearly covered pixels, because two blank pictures would also match.
        covered += expected[p] > 128;
        // Compares the red channel and allows a difference of 1 for rounding in the shader and the
        // target.
        if (std::abs(int(pixels[p * 4]) - expected[p]) > 1)
            ++mismatched;
    }
    EXPECT_GT(covered, 100);
    EXPECT_EQ(mismatched, 0);
}
}
