/*
 * Takes GLSL ES program texts from splitting and compiling through to drawn pixels. The first
 * tests call the text functions and a bare parameter record without a device; the fixture tests
 * build programs on a live one, and a further fixture adds a square mesh to draw. A text becomes a
 * program with channels and parameters, is bound through the device's shader slots, and gets its
 * uniform values during a draw, so uniforms are read back from GL after drawing. The GL function
 * table and the capability record are global, so a test that alters one puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/Program.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Tests/Runtime/GfxDevice/ColorProgramText.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

TEST(GpuProgramText, SplitsVertexAndFragmentBlocks)
{
    // The inner #if A has its own #endif, so the splitter has to count nesting. Stopping at the
    // first #endif would end the vertex block after "nested;" and lose "v2;".
    const std::string text = "common;\n#ifdef VERTEX\nv1;\n#if A\nnested;\n#endif\nv2;\n#endif\n#ifdef FRAGMENT\nf;\n"
                             "#endif\ntail;\n";
    std::string rest, common;
    // The block starts with the newline that ended the #ifdef line and stops just before its
    // #endif. What is left goes to the next call, so the second remainder is the text that belongs
    // to neither stage.
    EXPECT_EQ(ExtractIfdefBlock("VERTEX", text, &rest), "\nv1;\n#if A\nnested;\n#endif\nv2;\n");
    EXPECT_EQ(ExtractIfdefBlock("FRAGMENT", rest, &common), "\nf;\n");
    // The newline after a closing #endif is removed with its block, so "tail;" follows "common;"
    // with no blank line between them.
    EXPECT_EQ(common, "common;\ntail;\n");

    std::string untouched = "kept";
    EXPECT_EQ(ExtractIfdefBlock("FRAGMENT", "only;\n", &untouched), "");
    EXPECT_EQ(untouched, "kept") << "a missing block leaves the rest as it was";
    // A block that is opened but not closed gives the same empty result as a missing one.
    EXPECT_EQ(ExtractIfdefBlock("VERTEX", "#ifdef VERTEX\nnever closed\n", &untouched), "");
}

TEST(GpuProgramText, AliasesNameBuiltinParameters)
{
    EXPECT_STREQ(GetGLSLBuiltinAlias("gl_ModelViewProjectionMatrix"), "glstate_matrix_mvp");
    // The array index is folded into the alias: element 2 of the light source becomes "light2",
    // followed by the field's name.
    EXPECT_STREQ(GetGLSLBuiltinAlias("_glesLightSource[2].spotDirection"), "glstate_light2_spotDirection");
    EXPECT_STREQ(GetGLSLBuiltinAlias("_glesLightModel.ambient"), "glstate_lightmodel_ambient");
    EXPECT_STREQ(GetGLSLBuiltinAlias("gl_TextureMatrix7"), "glstate_matrix_texture7");
    // Null tells the caller that the name is an ordinary property and keeps its own name.
    EXPECT_EQ(GetGLSLBuiltinAlias("_Color"), nullptr);
}

TEST(GpuProgramText, ParametersRecordPerDrawBuiltinsApart)
{
    GpuProgramParameters params;
    PropertyNamesSet names;
    // A built-in name is filed under its own index in the built-in table. It takes no room in the
    // value buffer and does not enter the name set, as the two empty checks show.
    params.AddMatrixParam(3, "glstate_matrix_mvp", 4, 4, &names);
    EXPECT_EQ(params.GetBuiltinParams().mat[kShaderInstanceMatMVP].gpuIndex, 3);
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_TRUE(names.names.empty());
    // Two locations may share one property name. Both need a slot in the buffer, 2 x 16 = 32
    // bytes, while the set of names adds the 16 bytes of the property once.
    params.AddVectorParam(5, "_TwiceColor", 4, &names);
    params.AddVectorParam(6, "_TwiceColor", 4, &names);
    EXPECT_EQ(params.GetValuesSize(), 32) << "the buffer grows for each";
    EXPECT_EQ(names.valueSize, 16) << "the set counts the name once";
    // This built-in is a three-component vector, yet it is kept in the same table as the matrices,
    // with its component count as the rows.
    params.AddVectorParam(7, "korva_Scale", 3, &names);
    EXPECT_EQ(params.GetBuiltinParams().mat[kShaderInstanceScale].gpuIndex, 7);
    EXPECT_EQ(params.GetBuiltinParams().mat[kShaderInstanceScale].rows, 3);
    params.AddMatrixParam(8, "_Mine", 4, 4, &names);
    // The 32 bytes are those of the two vectors, so the built-in scale added nothing. The matrix
    // adds 68: 16 floats make 64 bytes, and the entry takes 4 more.
    EXPECT_EQ(params.GetValuesSize(), 32 + 68);
    // Asserted rather than expected, because the next line reads through the pointer.
    ASSERT_NE(params.FindParam(FastPropertyName("_Mine")), nullptr);
    EXPECT_EQ(params.FindParam(FastPropertyName("_Mine"))->location, 8);
    EXPECT_EQ(params.FindParam(FastPropertyName("_NotThere")), nullptr);
}

// Programs made on the device of a headless context.
class GlslProgramTest : public GlobalDeviceTest
{
protected:
    // The programs are destroyed before the base fixture tears down, so their destructors still
    // run with the device in place.
    void TearDown() override
    {
        m_SubPrograms.clear();
        GlobalDeviceTest::TearDown();
    }
    // The text is parsed and built in the constructor, so problems show in m_Errors or the log by
    // the time this returns. The reference stays good across later calls: the vector holds
    // pointers, and growing it moves those and not the programs.
    SubProgram& Make(const std::string& text)
    {
        m_SubPrograms.push_back(std::make_unique<SubProgram>(text.c_str(), m_Errors, &m_Names));
        return *m_SubPrograms.back();
    }
    // The cast is unchecked and holds only for texts taken as GLSL. A null program stays null
    // through it, which is why callers test the result before using it.
    static GlslGpuProgramGLES20* Glsl(SubProgram& sub) { return static_cast<GlslGpuProgramGLES20*>(sub.GetGpuProgram()); }

    // Collects over all the programs a test makes, so a check for emptiness covers the calls made
    // up to that point.
    ShaderErrors m_Errors;
    PropertyNamesSet m_Names;
    std::vector<std::unique_ptr<SubProgram>> m_SubPrograms;
};

namespace
{
// The texts the device hands glShaderSource while it lives, with their shaders' names: a linked
// program keeps no shaders to read them back from.
class ShaderSourceSpy
{
public:
    // The real function is saved before the table entry is replaced. There is one s_Active, so two
    // spies must not live at the same time.
    ShaderSourceSpy() : m_Real(gGL.glShaderSource)
    {
        s_Active = this;
        gGL.glShaderSource = &Record;
    }
    ~ShaderSourceSpy()
    {
        gGL.glShaderSource = m_Real;
        s_Active = nullptr;
    }
    // A copy would put the function back and clear s_Active in its own destructor while the first
    // spy was still recording.
    ShaderSourceSpy(const ShaderSourceSpy&) = delete;
    ShaderSourceSpy& operator=(const ShaderSourceSpy&) = delete;

    // The last text given to a shader of that stage.
    std::string Last(GLenum stage) const
    {
        // Searched from the newest entry back, so after several programs the text returned is that
        // of the latest one.
        for (auto it = m_Texts.rbegin(); it != m_Texts.rend(); ++it)
        {
            if (it->stage == stage)
                return it->text;
        }
        return std::string();
    }
    // Names come in upload order, with one entry per call, so the size also tells how many times
    // source was handed over.
    std::vector<GLuint> Shaders() const
    {
        std::vector<GLuint> names;
        for (const Text& text : m_Texts)
            names.push_back(text.shader);
        return names;
    }

private:
    struct Text
    {
        GLuint shader;
        GLenum stage;
        std::string text;
    };
    // GL calls this through a plain function pointer that carries no object, so it has to be
    // static and find its spy through s_Active. The calling convention must match that of the
    // table entry it replaces.
    static void GL_APIENTRY Record(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths)
    {
        GLint stage = 0;
        // The call itself does not say which stage the shader is for, so the driver is asked.
        glGetShaderiv(shader, GL_SHADER_TYPE, &stage);
        std::string text;
        // GL accepts the source in several pieces. A null length array, or a negative length in
        // it, means that the piece ends at its zero byte; otherwise the length counts and the
        // piece need not be terminated.
        for (GLsizei i = 0; i < count; ++i)
            text += lengths != nullptr && lengths[i] >= 0 ? std::string(strings[i], size_t(lengths[i])) : std::string(strings[i]);
        s_Active->m_Texts.push_back({shader, GLenum(stage), text});
        // The arguments are passed on unchanged, so programs compile as they would without the
        // spy.
        s_Active->m_Real(shader, count, strings, lengths);
    }

    static inline ShaderSourceSpy* s_Active = nullptr;
    PFNGLSHADERSOURCEPROC m_Real;
    std::vector<Text> m_Texts;
};

// Four places are more than the two stages a program here has, so the count is not cut short by
// the array.
GLsizei AttachedShaderCount(GLuint program)
{
    GLuint shaders[4] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 4, &count, shaders);
    return count;
}
}

TEST_F(GlslProgramTest, TextsOfOtherAPIsAreSkippedAndUnknownOnesReported)
{
    // "!!GLES3" begins with the whole of "!!GLES", so a bare prefix match would take this text for
    // one of ours. The support checks below separate the same pair.
    EXPECT_EQ(Make("!!GLES3\nvoid main(){}").GetGpuProgram(), nullptr);
    EXPECT_EQ(Make("!!ARBfp1.0\nEND").GetGpuProgram(), nullptr);
    EXPECT_EQ(Make("ps_2_0 dcl").GetGpuProgram(), nullptr);
    EXPECT_TRUE(m_Errors.empty());
    EXPECT_FALSE(IsGpuProgramTextSupported("!!GLES3"));
    EXPECT_TRUE(IsGpuProgramTextSupported("!!GLES\n"));
    EXPECT_TRUE(IsGpuProgramTextSupported("abc")) << "so that its creation reports it";

    EXPECT_EQ(Make("abc").GetGpuProgram(), nullptr);
    // The report quotes the first ten characters and then " ...". The short "abc" gets the same
    // ending although nothing was cut from it.
    Make("0123456789abcdefghijklmno");
    Make("");
    std::vector<std::string> messages;
    for (const ShaderError& error : m_Errors)
    {
        messages.push_back(error.message);
        // The fault lies in the text as a whole, so there is no line to name.
        EXPECT_EQ(error.line, -1);
        EXPECT_FALSE(error.warning);
    }
    // The messages are read back in the reverse of the order the programs were made, which is also
    // their alphabetical order. The comparison depends on the order in which the error collection
    // is walked.
    EXPECT_EQ(messages, (std::vector<std::string>{"Empty program string", "Unrecognized program string: 0123456789 ...",
                                                  "Unrecognized program string: abc ..."}));
}

TEST_F(GlslProgramTest, AttributesSitAtTheirLocationsAndFeedTheirInputs)
{
    // Installed before the first program is made, since the source reaches GL while programs are
    // being built.
    ShaderSourceSpy sources;
    SubProgram& sub = Make("!!GLES\n#ifdef VERTEX\n"
                           "attribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord1;\nattribute vec4 _glesTANGENT;\n"
                           "varying vec4 v;\n"
                           "void main() { v = _glesMultiTexCoord1 + _glesTANGENT; gl_Position = _glesVertex; }\n"
                           "#endif\n#ifdef FRAGMENT\nvarying vec4 v;\nvoid main() { gl_FragColor = v; }\n#endif\n");
    GlslGpuProgramGLES20* program = Glsl(sub);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    const GLuint gl = program->GetGLProgram(0);
    // The attribute locations and the channel targets checked below must agree, or the mesh would
    // feed the wrong input. Tangents have no input of their own here: they come in through texture
    // coordinate input 2.
    EXPECT_EQ(glGetAttribLocation(gl, "_glesVertex"), 0);
    EXPECT_EQ(glGetAttribLocation(gl, "_glesMultiTexCoord1"), 4);
    EXPECT_EQ(glGetAttribLocation(gl, "_glesTANGENT"), 5) << "TANGENT named twice: declared and used";
    const ChannelAssigns& channels = sub.GetChannels();
    EXPECT_EQ(channels.GetSourceForTarget(kVertexInputPosition), kShaderChannelVertex);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexInputTexCoord0 + 1), kShaderChannelTexCoord1);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexInputTexCoord0 + 2), kShaderChannelTangent);

    // The word TANGENT stands once, in a GLSL comment, with no attribute behind it. That must not
    // route mesh tangents to the input, so the target has no source and gives -1.
    SubProgram& once = Make("!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n// TANGENT\n"
                            "void main() { gl_Position = _glesVertex; }\n#endif\n"
                            "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
    EXPECT_EQ(once.GetChannels().GetSourceForTarget(kVertexInputTexCoord0 + 2), -1);

    // Each stage as it reached glShaderSource, checked by the reference compiler.
    if (std::system("command -v glslangValidator > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "glslangValidator is not installed";
    // These are the stages of the program made last, the one with the commented TANGENT. A skip
    // just above ends the test there, so the phone case below runs only where the validator is
    // installed.
    EXPECT_TRUE(ValidatesAsGLSLES100(sources.Last(GL_VERTEX_SHADER), "vert"));
    // llvmpipe, a software rasteriser, computes in single precision; a phone's GPU gets mediump.
    ASSERT_TRUE(gGraphicsCaps.isSoftwareRasterizer) << gGraphicsCaps.rendererString;
    const std::string fragment = sources.Last(GL_FRAGMENT_SHADER);
    const size_t precision = fragment.find("precision highp float;\n");
    ASSERT_NE(precision, std::string::npos) << fragment;
    // GLSL ES 1.00 gives fragment shaders no default precision for floats, so the statement has to
    // come before the first float declaration. Vertex shaders have a default of highp.
    EXPECT_EQ(fragment.find_first_not_of(" \t\r\n"), precision) << "after the leading blank lines";
    EXPECT_TRUE(ValidatesAsGLSLES100(fragment, "frag"));

    // The flag is read while the program is being built, so it is off for this one call. It is put
    // back before the next assertion, which could otherwise leave the test with the global still
    // changed.
    gGraphicsCaps.isSoftwareRasterizer = false;
    SubProgram& phone = Make("!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                             "void main() { gl_Position = _glesVertex; }\n#endif\n"
                             "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(0.5); }\n#endif\n");
    gGraphicsCaps.isSoftwareRasterizer = true;
    ASSERT_NE(Glsl(phone), nullptr);
    const std::string phoneFragment = sources.Last(GL_FRAGMENT_SHADER);
    EXPECT_EQ(phoneFragment.find("precision mediump float;\n"), phoneFragment.find_first_not_of(" \t\r\n"))
        << phoneFragment;
    EXPECT_TRUE(ValidatesAsGLSLES100(phoneFragment, "frag"));
}

TEST_F(GlslProgramTest, UniformsBecomeParameters)
{
    // Each uniform is used in the shader, because a linker may drop unused ones and they would
    // then not be listed. Reading big[149] keeps the long array at its full length.
    SubProgram& sub = Make("!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
                           "uniform vec4 lights[3];\nuniform vec4 big[150];\nuniform mat3 _Rotation;\n"
                           "varying vec4 c;\n"
                           "void main() { c = lights[0] + lights[1] + lights[2] + big[149] + vec4(_Rotation[0], 1.0);"
                           " gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                           "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nuniform sampler2D _Detail;\n"
                           "uniform samplerCube _Cube;\nuniform lowp vec4 _Color;\nvarying vec4 c;\n"
                           "void main() { gl_FragColor = c * _Color * texture2D(_MainTex, c.xy) * "
                           "texture2D(_Detail, c.xy) * textureCube(_Cube, c.xyz); }\n#endif\n");
    GlslGpuProgramGLES20* program = Glsl(sub);
    ASSERT_NE(program, nullptr);
    GpuProgramParameters& params = sub.GetParameters(0);
    // The location is the driver's choice, so the test asks only that one was found. The next line
    // checks that the same matrix is not listed as an ordinary value too.
    EXPECT_GE(params.GetBuiltinParams().mat[kShaderInstanceMatMVP].gpuIndex, 0);
    EXPECT_EQ(params.FindParam(FastPropertyName("glstate_matrix_mvp")), nullptr);
    const auto* color = params.FindParam(FastPropertyName("_Color"));
    ASSERT_NE(color, nullptr);
    // A vector is described as one row of four columns, while the mat3 below has three rows.
    EXPECT_EQ(color->colCount, 4);
    EXPECT_EQ(color->rowCount, 1);
    const auto* rotation = params.FindParam(FastPropertyName("_Rotation"));
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->rowCount, 3);
    const GLuint gl = program->GetGLProgram(0);
    for (int i = 0; i < 3; ++i)
    {
        // An array becomes one parameter per element, named without brackets: "lights1" here
        // stands for "lights[1]" in GL, and both must lead to the same location.
        const auto* light = params.FindParam(FastPropertyName(("lights" + std::to_string(i)).c_str()));
        ASSERT_NE(light, nullptr) << i;
        EXPECT_EQ(light->location, glGetUniformLocation(gl, ("lights[" + std::to_string(i) + "]").c_str()));
    }
    // Elements 0 to 98 make 99, so big98 is the last one kept and big99 is the first one dropped.
    EXPECT_NE(params.FindParam(FastPropertyName("big98")), nullptr);
    EXPECT_EQ(params.FindParam(FastPropertyName("big99")), nullptr) << "arrays stop at 99 elements";

    // Samplers read units 0, 1, 2 in discovery order; the driver picks that order.
    const auto& textures = params.GetTextureParams();
    ASSERT_EQ(textures.size(), 3u);
    for (size_t unit = 0; unit < textures.size(); ++unit)
    {
        // No unit has this value, so a sampler that GL cannot find leaves it at -1 and fails the
        // comparison.
        GLint value = -1;
        glGetUniformiv(gl, glGetUniformLocation(gl, textures[unit].name.GetName()), &value);
        EXPECT_EQ(value, int(unit)) << textures[unit].name.GetName();
        // For a texture the location field holds the texture unit, not the GL uniform location.
        // The latter was used once to store the unit in the sampler.
        EXPECT_EQ(textures[unit].location, int(unit));
        EXPECT_EQ(textures[unit].dimension, textures[unit].name == FastPropertyName("_Cube") ? kTexDimCUBE : kTexDim2D);
    }
}

TEST_F(GlslProgramTest, LargeArraysAreReported)
{
    // Capture has to begin before the program is made, since the message is logged during that
    // call.
    TestLogCapture log;
    Make("!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform vec4 big[150];\n"
         "void main() { gl_Position = _glesVertex + big[149]; }\n#endif\n"
         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
    EXPECT_TRUE(log.Contains("GLSL: array sizes larger than 99 not supported"));
}

TEST_F(GlslProgramTest, BrokenProgramsAreUnsupportedAndNeverDrawn)
{
    TestLogCapture log;
    SubProgram& broken = Make("!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = nonsense; }\n#endif\n"
                              "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
    // A text with the right header gives a program object even when it does not compile, and
    // IsSupported tells the two apart. A text for another API gives null instead.
    ASSERT_NE(broken.GetGpuProgram(), nullptr);
    EXPECT_FALSE(broken.GetGpuProgram()->IsSupported());
    EXPECT_TRUE(log.Contains("GLES20: failed to compile vertex shader:"));

    // Link failure: the fragment stage reads a varying the vertex stage never writes.
    SubProgram& unlinked = Make("!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                                "void main() { gl_Position = _glesVertex; }\n#endif\n"
                                "#ifdef FRAGMENT\nvarying vec4 missing;\nvoid main() { gl_FragColor = missing; }\n#endif\n");
    EXPECT_FALSE(unlinked.GetGpuProgram()->IsSupported());
    EXPECT_EQ(log.Count("failed to link"), 1) << "reported once, with both texts";

    // Slot 0 stays empty; the one GLSL program, which holds both stages, goes in slot 1.
    SubProgram* slots[kShaderSlotCount] = {nullptr, &unlinked};
    m_Device->SetShaders(slots, nullptr);
    // Counting starts after the bind, so it covers the draw preparation alone.
    GLCallRecorder recorder;
    EXPECT_FALSE(m_Device->BeforeDrawCall(false));
    // Asked twice on purpose: the refusal must hold, and the failed link must not be tried and
    // logged again for each draw.
    EXPECT_FALSE(m_Device->BeforeDrawCall(false));
    EXPECT_EQ(recorder.Count("glUseProgram"), 0);
    EXPECT_EQ(log.Count("failed to link"), 1);
}

// A shader destroyed while its pass is still bound (a script destroying it mid-frame): the next
// draw falls back to a generated program instead of reading the freed one.
TEST_F(GlslProgramTest, DestroyingTheBoundProgramUnbindsIt)
{
    // Held by a bare pointer because the device destroys it below. Kept in m_SubPrograms, it would
    // be deleted a second time at teardown.
    SubProgram* sub = new SubProgram("!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                                     "void main() { gl_Position = _glesVertex; }\n#endif\n"
                                     "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
                                     m_Errors, &m_Names);
    ASSERT_TRUE(sub->GetGpuProgram() != nullptr && sub->GetGpuProgram()->IsSupported());
    SubProgram* slots[kShaderSlotCount] = {nullptr, sub};
    m_Device->SetShaders(slots, nullptr);
    EXPECT_TRUE(m_Device->IsShaderActive());
    m_Device->DestroySubProgram(sub);
    EXPECT_FALSE(m_Device->IsShaderActive());
    EXPECT_TRUE(m_Device->BeforeDrawCall(false));
}

namespace
{
// The elements are stored by column, so 0, 5 and 10 are the diagonal and 12 to 14 the translation.
// Points are scaled first and then moved: with scale 0.5 and x 0.5, the point x = 1 lands at 0.5 +
// 0.5 = 1.
Matrix4x4f ScaleTranslate(float scale, float x, float y, float z)
{
    Matrix4x4f m;
    m.SetIdentity();
    m[0] = m[5] = m[10] = scale;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}
}

class GlslDrawTest : public GlslProgramTest
{
protected:
    void SetUp() override
    {
        // The base setup comes first because it provides the device that the buffer is made on.
        GlslProgramTest::SetUp();
        m_VBO = m_Device->CreateVBO();
        // A square of side 2 around the origin, in object space.
        m_Vertices = MakeSquare(-1, -1, 1, 1, kOpaqueWhite);
        m_VBO->UploadVertices(MakeColorVertexData(m_Vertices));
        // The last value is a mask of primitive types with one bit per type; the indices are for
        // triangles alone.
        m_VBO->UploadIndices({m_Indices, 6, 1u << kPrimitiveTriangles});
    }
    void TearDown() override
    {
        // The buffer belongs to the device, so it goes back before the base fixture ends.
        m_Device->DeleteVBO(m_VBO);
        GlslProgramTest::TearDown();
    }
    // A null sheet binds the program without property values, for tests that supply them by a
    // block or need none.
    void Bind(SubProgram& sub, const PropertySheet* sheet)
    {
        SubProgram* slots[kShaderSlotCount] = {nullptr, &sub};
        m_Device->SetShaders(slots, sheet);
    }
    void Draw(const ChannelAssigns& channels) { m_VBO->Draw(channels, 0, 6, kPrimitiveTriangles, 0, 4); }

    VBO* m_VBO = nullptr;
    std::vector<ColorVertex> m_Vertices;
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const uint16_t m_Indices[6] = {0, 1, 2, 0, 2, 3};
};

TEST_F(GlslDrawTest, TheMeshLandsWhereProjectionViewAndWorldPutIt)
{
    SubProgram& sub = Make(kColorProgramText);
    ASSERT_TRUE(sub.GetGpuProgram()->IsSupported());
    PropertySheet sheet;
    sheet.SetVector(FastPropertyName("_Color"), 0, 1, 0, 1);
    Bind(sub, &sheet);

    // P: orthographic over x, y in [-1, 1]; V: the camera 5 back; W: half size, moved right by 0.5.
    // The square then covers clip x in [0, 1] and y in [-0.5, 0.5].
    Matrix4x4f projection;
    projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
    m_Device->SetProjectionMatrix(projection);
    m_Device->SetViewMatrix(ScaleTranslate(1, 0, 0, -5).GetPtr());
    m_Device->SetWorldMatrix(ScaleTranslate(0.5f, 0.5f, 0, 0).GetPtr());
    ClearTo(0, 0, 0, 1);
    GLCallRecorder recorder;
    // Drawn twice with nothing changed between, so the counts below tell what is sent for each
    // draw from what is cached.
    Draw(sub.GetChannels());
    Draw(sub.GetChannels());
    EXPECT_EQ(recorder.Count("glUniformMatrix4fv"), 2) << "one matrix upload per draw: only the MVP is declared";
    EXPECT_EQ(recorder.Count("glUniform4fv"), 1) << "the colour reaches GL once, then the cache holds it";
    EXPECT_EQ(recorder.Count("glDrawElements"), 2);

    // World x is 0.5x + 0.5, so the edges at -1 and 1 land on 0 and 1. Moving before scaling would
    // give -0.25 to 0.75 instead, and both the point at 0.9 here and the one at -0.1 below would
    // fail.
    EXPECT_EQ(ReadAt(0.5f, 0.0f), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(ReadAt(0.3f, 0.2f), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(ReadAt(0.9f, -0.4f), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(ReadAt(-0.1f, 0.0f), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(ReadAt(0.5f, 0.6f), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(ReadAt(0.5f, -0.6f), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(ReadAt(-0.5f, 0.0f), (Pixel{0, 0, 0, 255}));
}

TEST_F(GlslDrawTest, APropertyBlockChangesOneDraw)
{
    SubProgram& sub = Make(kColorProgramText);
    PropertySheet sheet;
    sheet.SetVector(FastPropertyName("_Color"), 0, 0, 1, 1);
    Bind(sub, &sheet);
    MaterialPropertyBlock block;
    const float red[4] = {1, 0, 0, 1};
    block.AddPropertyVector(FastPropertyName("_Color"), red);
    const float matrix[16] = {};
    // If it were applied, its values would replace the red set just above and the first pixel
    // check would fail.
    block.AddPropertyMatrix(FastPropertyName("_Color"), matrix); // rows differ from the uniform: ignored
    ClearTo(0, 0, 0, 1);
    m_Device->SetMaterialProperties(block);
    Draw(sub.GetChannels());
    EXPECT_EQ(ReadAt(0, 0), (Pixel{255, 0, 0, 255}));
    // The uniform still holds the block's red, so the sheet's blue has to be sent again. A cache
    // that did not know of the block's value would leave the square red.
    Draw(sub.GetChannels());
    EXPECT_EQ(ReadAt(0, 0), (Pixel{0, 0, 255, 255})) << "the block is gone after one draw";
}

// A block's float bound to a vector uniform fills its first component and zeroes the rest, as a
// float does in a pass's values; the uniform never reads the entries that follow it in the block.
TEST_F(GlslDrawTest, APropertyBlockFloatOnAVectorUniformIsPaddedWithZeros)
{
    SubProgram& sub = Make(kColorProgramText);
    Bind(sub, nullptr);
    MaterialPropertyBlock block;
    block.AddPropertyFloat(FastPropertyName("_Color"), 0.75f);
    const float after[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    // Added right after the float so that a read of four floats from there would show up: it would
    // give 0.75, 0.5, 0.25, 0.125 in place of the zeros.
    block.AddPropertyVector(FastPropertyName("_Other"), after);
    m_Device->SetMaterialProperties(block);
    Draw(sub.GetChannels());
    const GLuint gl = Glsl(sub)->GetGLProgram(0);
    // Starts at a value that no component should have, so a read that fails cannot pass for zeros.
    float color[4] = {-1, -1, -1, -1};
    glGetUniformfv(gl, glGetUniformLocation(gl, "_Color"), color);
    EXPECT_EQ(color[0], 0.75f);
    EXPECT_EQ(color[1], 0.0f);
    EXPECT_EQ(color[2], 0.0f);
    EXPECT_EQ(color[3], 0.0f);
}

TEST_F(GlslDrawTest, InverseWorldFollowsTheNormalizationScale)
{
    // The fragment colour uses a column of the inverse, which keeps the uniform active; if it were
    // unused, the linker could drop it and there would be nothing to read back.
    SubProgram& sub = Make("!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 _World2Object;\n"
                           "uniform mat4 glstate_matrix_mvp;\nvarying vec4 c;\n"
                           "void main() { c = _World2Object[3]; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                           "#endif\n#ifdef FRAGMENT\nvarying vec4 c;\nvoid main() { gl_FragColor = c; }\n#endif\n");
    Bind(sub, nullptr);
    // W = scale 2, translation (4, 6, 8). With rescale (mode 1) and inverse scale 0.5 the upper
    // 3x3 becomes identity first, so the inverse is the translation by (-4, -6, -8).
    m_Device->SetViewMatrix(ScaleTranslate(1, 0, 0, 0).GetPtr());
    m_Device->SetWorldMatrix(ScaleTranslate(2, 4, 6, 8).GetPtr());
    m_Device->SetNormalizationBackface(1, false);
    m_Device->SetInverseScale(0.5f);
    Draw(sub.GetChannels());
    const GLuint gl = Glsl(sub)->GetGLProgram(0);
    float inverse[16] = {};
    glGetUniformfv(gl, glGetUniformLocation(gl, "_World2Object"), inverse);
    // Stored by column, so the translation stands at 12 to 14.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -4, -6, -8, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(inverse[i], expected[i], 1e-5f) << i;

    // Without rescaling the scale stays in the inverse.
    m_Device->SetNormalizationBackface(0, false);
    Draw(sub.GetChannels());
    glGetUniformfv(gl, glGetUniformLocation(gl, "_World2Object"), inverse);
    EXPECT_NEAR(inverse[0], 0.5f, 1e-6f);
    EXPECT_NEAR(inverse[12], -2.0f, 1e-5f);
}

TEST_F(GlslDrawTest, LinearFogSendsItsParametersToTheFogVariant)
{
    ShaderSourceSpy sources;
    SubProgram& sub = Make(kColorProgramText);
    PropertySheet sheet;
    sheet.SetVector(FastPropertyName("_Color"), 1, 1, 1, 1);
    Bind(sub, &sheet);
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.start = 10.0f;
    fog.end = 30.0f;
    fog.density = 0.5f;
    fog.color[2] = 1.0f;
    fog.color[3] = 1.0f;
    // Fog is switched on after the program was bound, so the draw has to pick the variant by the
    // current fog mode. The mode is also the index into the program's variants, with 0 for the one
    // without fog.
    m_Device->EnableFog(fog);
    Draw(sub.GetChannels());
    GlslGpuProgramGLES20* program = Glsl(sub);
    const GLuint variant = program->GetGLProgram(kFogLinear);
    ASSERT_NE(variant, 0u);
    float params[4] = {};
    glGetUniformfv(variant, glGetUniformLocation(variant, "_korva_FogParams"), params);
    EXPECT_FLOAT_EQ(params[0], 0.5f * 1.2011224f);
    EXPECT_FLOAT_EQ(params[1], 0.5f * 1.442695f);
    // Linear fog is a factor z * depth + w, with z = -1 / (end - start) = -1 / 20 and w = end /
    // (end - start) = 30 / 20. That gives 1 at depth 10 and 0 at depth 30.
    EXPECT_FLOAT_EQ(params[2], -0.05f);
    EXPECT_FLOAT_EQ(params[3], 1.5f);
    // The variant was built last, so this is its vertex text, with the fog variable added to the
    // source.
    EXPECT_NE(sources.Last(GL_VERTEX_SHADER).find("_korva_FogVar"), std::string::npos);

    // Once linked, neither program holds its shaders: they are detached and deleted, so the driver
    // frees their texts and compiled forms, and the programs draw on without them (below).
    EXPECT_EQ(AttachedShaderCount(program->GetGLProgram(0)), 0);
    EXPECT_EQ(AttachedShaderCount(variant), 0);
    // Two programs with two stages each; the count also proves that drawing did not compile a
    // stage twice.
    ASSERT_EQ(sources.Shaders().size(), 4u) << "each program's two stages";
    for (GLuint shader : sources.Shaders())
        EXPECT_EQ(glIsShader(shader), GL_FALSE) << shader;

    // At clip depth 0 linear fog from -1 to 1 leaves the factor (1 - 0) / 2 = 0.5: white mixed
    // half and half with blue.
    fog.start = -1.0f;
    fog.end = 1.0f;
    m_Device->EnableFog(fog);
    ClearTo(0, 0, 0, 1);
    Draw(sub.GetChannels());
    const Pixel mixed = ReadAt(0, 0);
    // Half of 255 falls between two byte values, so either 127 or 128 is accepted. Blue is full in
    // both the white and the fog colour, so the mix leaves it at exactly 255.
    EXPECT_NEAR(mixed[0], 127.5, 1.0);
    EXPECT_NEAR(mixed[1], 127.5, 1.0);
    EXPECT_EQ(mixed[2], 255);
}
