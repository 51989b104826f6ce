// Facetry texts built into runtime shaders on the OpenGL ES 2.0 device: pass state, programs,
// UsePass and fallbacks, subshader selection, support and queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <map>
#include <memory>
#include <string>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/FacetryParser.h"
#include "External/facetry/Library/Program.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderParser.h"
#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/PPtr.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

using namespace Facetry;

namespace
{
// The text carries its own quotation marks, so it can be pasted straight into a SubProgram block.
// One source holds both stages, chosen by the VERTEX and FRAGMENT defines, which lets the tests
// use it for "vp" and "fp" alike.
const char* const kColorProgram = "\"!!GLES\n"
                                  "#ifdef VERTEX\n"
                                  "attribute vec4 _glesVertex;\n"
                                  "uniform mat4 glstate_matrix_mvp;\n"
                                  "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                  "#endif\n"
                                  "#ifdef FRAGMENT\n"
                                  "uniform lowp vec4 _Color;\n"
                                  "void main() { gl_FragColor = _Color; }\n"
                                  "#endif\n\"";

// A vertex program this device refuses: the pass that holds it cannot run.
const char* const kRefusedProgram = "Program \"vp\" { SubProgram \"gles \" { \"vs_2_0\" } }";

// Maps shader names to shaders for the resolver below. The pointers don't own anything: the
// fixture does, so TearDown has to empty this map before or along with its shaders.
std::map<std::string, IntShader*>& KnownShaders()
{
    static std::map<std::string, IntShader*> shaders;
    return shaders;
}

// Returns null for a name that no test has registered, which is how the cases with a missing
// UsePass source, fallback or dependency come about.
IntShader* ResolveKnownShader(const std::string& name, ShaderDependencies&, bool)
{
    auto found = KnownShaders().find(name);
    return found != KnownShaders().end() ? found->second : nullptr;
}

std::string& ConsoleText()
{
    static std::string text;
    return text;
}

// Text is appended, so a test has to clear the buffer first. A single message longer than 1023
// characters is cut off by vsnprintf and not written past the array.
void RecordConsole(int, const char* format, va_list args)
{
    char line[1024];
    vsnprintf(line, sizeof(line), format, args);
    ConsoleText() += line;
}
}

class ShaderBuildTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // Tests change single capabilities to steer which passes can run; the saved copy is put
        // back in TearDown so that the changes end with the test.
        m_SavedCaps = gGraphicsCaps;
        SetGfxDevice(m_Device.get());
        InitializeFacetryGlobals();
        IntShader::s_ResolveShaderDependency = &ResolveKnownShader;
    }
    void TearDown() override
    {
        IntShader::s_ResolveShaderDependency = nullptr;
        // The order mirrors SetUp: the name map goes first because it points at the shaders, then
        // the shaders, whose passes refer to device state objects, and after them the globals and
        // the device.
        KnownShaders().clear();
        m_Shaders.clear();
        CleanupFacetryGlobals();
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
        GLES20DeviceTest::TearDown();
    }

    // The runtime shader of the text, kept until the test ends; null when it failed.
    IntShader* Build(const std::string& text)
    {
        ParserShader* tree = nullptr;
        // Each build starts with an empty list, so HasError speaks about the latest build alone.
        m_Errors.clear();
        IntShader* shader = ParseShader(text.data(), text.size(), m_Dependencies, false, &tree, m_Errors, 8);
        // The parse tree is handed to the caller and is not needed once the runtime shader exists.
        // It is deleted on failure as well, where it may still be null.
        delete tree;
        if (shader != nullptr)
            m_Shaders.emplace_back(shader);
        return shader;
    }
    // A one-subshader shader named "T" whose subshader holds passes.
    IntShader* BuildPasses(const std::string& passes) { return Build("Shader \"T\" { SubShader { " + passes + " } }"); }
    ShaderPass& FirstPass(IntShader& shader) { return *shader.GetSubShader(0).GetPasses().at(0); }
    // Message, line and severity must all agree, so a warning with the right text doesn't pass for
    // an error.
    bool HasError(const std::string& message, int line, bool warning) const
    {
        for (const ShaderError& error : m_Errors)
        {
            if (error.message == message && error.line == line && error.warning == warning)
                return true;
        }
        return false;
    }

    GraphicsCaps m_SavedCaps;
    ShaderDependencies m_Dependencies;
    ShaderErrors m_Errors;
    // Owns the shaders built so far, all of them until the end: raw pointers returned by Build,
    // and those in the name map, stay valid while later shaders are built from them.
    std::vector<std::unique_ptr<IntShader>> m_Shaders;
};

TEST_F(ShaderBuildTest, StencilFacesFollowTheCulledSide)
{
    // With front faces culled, the back faces are what gets drawn, so a comparison given without a
    // face goes to the back and the front keeps Always.
    IntShader* culledFront = BuildPasses("Pass { Stencil { Comp Equal } Cull Front }");
    ASSERT_NE(culledFront, nullptr);
    const StencilState& stencil = FirstPass(*culledFront).GetState().stencilState->sourceState;
    EXPECT_EQ(stencil.stencilFuncBack, kFuncEqual);
    EXPECT_EQ(stencil.stencilFuncFront, kFuncAlways);
    EXPECT_EQ(stencil.stencilEnable, 1);

    // No Cull is given, and the default culls back faces, so the same unqualified settings now go
    // to the front.
    IntShader* culledBack = BuildPasses("Pass { Stencil { Comp Equal Pass Replace } }");
    ASSERT_NE(culledBack, nullptr);
    const StencilState& back = FirstPass(*culledBack).GetState().stencilState->sourceState;
    EXPECT_EQ(back.stencilFuncFront, kFuncEqual);
    EXPECT_EQ(back.stencilPassOpFront, kStencilOpReplace);
    EXPECT_EQ(back.stencilFuncBack, kFuncAlways);

    // CompFront and PassBack name their face, so culling has no say in where they go.
    IntShader* perFace = BuildPasses("Pass { Stencil { Ref 2 ReadMask 300 CompFront Less PassBack Invert } }");
    ASSERT_NE(perFace, nullptr);
    const ShaderState& state = FirstPass(*perFace).GetState();
    EXPECT_EQ(state.stencilState->sourceState.stencilFuncFront, kFuncLess);
    EXPECT_EQ(state.stencilState->sourceState.stencilPassOpBack, kStencilOpInvert);
    // The mask is held in 8 bits: 300 - 256 = 44.
    EXPECT_EQ(state.stencilState->sourceState.readMask, 44);
    // The reference value is kept beside the device's state object and not in it, as is the alpha
    // reference in the next test.
    EXPECT_EQ(state.stencilRef.value, 2.0f);

    // A reference value alone changes nothing: the comparison still passes always and no operation
    // writes, so the stencil test stays off.
    IntShader* plain = BuildPasses("Pass { Stencil { Ref 1 } }");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(FirstPass(*plain).GetState().stencilState->sourceState.stencilEnable, 0);
}

TEST_F(ShaderBuildTest, RenderStateReachesTheDeviceStateObjects)
{
    IntShader* shader = BuildPasses("Pass { Offset 1, 2.7 Cull Off ZWrite Off ZTest Greater "
                                    "Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB AlphaTest Less 0.5 }");
    ASSERT_NE(shader, nullptr);
    const ShaderState& state = FirstPass(*shader).GetState();
    EXPECT_EQ(state.rasterState->sourceState.slopeScaledDepthBias, 1.0f);
    // The depth bias is a whole number here, so 2.7 is cut to 2 and not rounded to 3.
    EXPECT_EQ(state.rasterState->sourceState.depthBias, 2.0f);
    EXPECT_EQ(state.rasterState->sourceState.cullMode, kCullOff);
    EXPECT_EQ(state.depthState->sourceState.depthWrite, 0);
    EXPECT_EQ(state.depthState->sourceState.depthFunc, kFuncGreater);
    const BlendState& blend = state.blendState->sourceState;
    EXPECT_EQ(blend.srcBlend, kBlendSrcAlpha);
    // A Blend with two factors sets the alpha factors too, so the destination alpha follows the
    // colour's.
    EXPECT_EQ(blend.dstBlendAlpha, kBlendOneMinusSrcAlpha);
    // 14 = 8 + 4 + 2: the three colour channels are on, and the lowest bit, which is alpha, is
    // off.
    EXPECT_EQ(blend.renderTargetWriteMask, 14);
    EXPECT_EQ(blend.alphaTest, kFuncLess);
    EXPECT_EQ(state.alphaRef.value, 0.5f);
}

TEST_F(ShaderBuildTest, PropertyUsesAreCountedOncePerName)
{
    // _Color is used twice, by Color and by Diffuse, to show that the second use adds nothing to
    // the size or to the list of names.
    IntShader* shader = BuildPasses("Pass { Color [_Color] Material { Diffuse [_Color] Shininess [_Shininess] } "
                                    "SetTexture [_MainTex] { Matrix [_Rotation] ConstantColor (1, [_Fade], 0, 1) } }");
    ASSERT_NE(shader, nullptr);
    const ShaderPass& pass = FirstPass(*shader);
    // _Color 16 once, _Shininess 4, _MainTex 80, _Rotation 64, _Fade 4; the fog names are built-in.
    EXPECT_EQ(pass.GetDependencies().valueSize, 16 + 4 + 80 + 64 + 4);
    EXPECT_TRUE(pass.DependsOn(FastPropertyName("_Color")));
    // The built-in fog colour is no dependency of the pass, yet it does appear in the subshader's
    // list of names, which is checked next; the two collections answer different questions.
    EXPECT_FALSE(pass.DependsOn(FastPropertyName("korva_FogColor")));
    const std::vector<FastPropertyName>& names = shader->GetSubShader(0).GetPropertyNames();
    EXPECT_NE(std::find(names.begin(), names.end(), FastPropertyName("korva_FogColor")), names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), FastPropertyName("_Color")), 1);
    ASSERT_EQ(pass.GetTextureStages().size(), 1u);
    // A component of the constant colour may be a property reference: y carries the id of _Fade,
    // to be looked up later, while the other components are fixed numbers.
    EXPECT_EQ(pass.GetTextureStages()[0].constantColor.y.propertyId, FastPropertyName("_Fade").index);
    EXPECT_TRUE(pass.GetTextureStages()[0].hasConstantColor);
}

TEST_F(ShaderBuildTest, OneVariantIsKeptPerKeywordCombination)
{
    const std::string variant = std::string("SubProgram \"gles \" { Keywords { \"FOG_A\" } ") + kColorProgram + " }";
    const std::string other = std::string("SubProgram \"gles \" { Keywords { \"FOG_B\" } ") + kColorProgram + " }";
    // The vertex program lists FOG_A twice and FOG_B once. The repeated keyword set is dropped,
    // which leaves two variants there and one in the fragment program.
    IntShader* shader = BuildPasses("Pass { Program \"vp\" { " + variant + variant + other + " } Program \"fp\" { " +
                                    variant + " } }");
    ASSERT_NE(shader, nullptr) << (m_Errors.empty() ? "" : m_Errors.begin()->message);
    const ShaderState& state = FirstPass(*shader).GetState();
    // Slot 1 holds the "vp" program and slot 2 the "fp" program.
    ASSERT_NE(state.GetProgram(1), nullptr);
    EXPECT_EQ(state.GetProgram(1)->GetSubProgramCount(), 2);
    EXPECT_TRUE(state.GetProgram(1)->IsSupported());
    EXPECT_EQ(state.GetProgram(2)->GetSubProgramCount(), 1);
}

TEST_F(ShaderBuildTest, NativeShadowVariantsNeedNativeShadowMaps)
{
    const std::string native = std::string("SubProgram \"gles \" { Keywords { \"SHADOWS_NATIVE\" } ") + kColorProgram + " }";
    const std::string plain = std::string("SubProgram \"gles \" { ") + kColorProgram + " }";
    // Has to be set before the build, because the variants are filtered while the shader is being
    // built and not when it is drawn.
    gGraphicsCaps.hasNativeShadowMap = false;
    IntShader* mixed = BuildPasses("Pass { Program \"vp\" { " + native + plain + " } }");
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(FirstPass(*mixed).GetState().GetProgram(1)->GetSubProgramCount(), 1);

    // With its one variant filtered out the program has nothing to run, so the pass fails, its
    // subshader goes with it, and no shader is returned.
    EXPECT_EQ(BuildPasses("Pass { Program \"vp\" { " + native + " } }"), nullptr);
    EXPECT_TRUE(HasError("No subshaders can run on this graphics card", -1, true));

    gGraphicsCaps.hasNativeShadowMap = true;
    IntShader* withMaps = BuildPasses("Pass { Program \"vp\" { " + native + plain + " } }");
    ASSERT_NE(withMaps, nullptr);
    // The two variants have different keyword sets, so with the capability present neither
    // replaces the other.
    EXPECT_EQ(FirstPass(*withMaps).GetState().GetProgram(1)->GetSubProgramCount(), 2);
}

TEST_F(ShaderBuildTest, ProgramsWithMoreTexturesThanUnitsCannotRun)
{
    std::string textures;
    // Declares nine textures in slots 0 to 8, one more than the first limit below allows.
    for (int i = 0; i < 9; ++i)
        textures += "SetTexture " + std::to_string(i) + " [_T" + std::to_string(i) + "] 2D ";
    const std::string text = "Pass { Program \"vp\" { SubProgram \"gles \" { " + textures + kColorProgram + " } } }";
    gGraphicsCaps.maxTexUnits = 8;
    EXPECT_EQ(BuildPasses(text), nullptr);
    // Nine units are exactly enough for nine textures: the limit itself is still allowed.
    gGraphicsCaps.maxTexUnits = 9;
    IntShader* shader = BuildPasses(text);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(FirstPass(*shader).GetState().GetProgram(1)->GetSubProgram(0)->GetParameters(0).GetTextureParams().size(),
              9u);
}

TEST_F(ShaderBuildTest, UsePassSharesThePassesOfThatName)
{
    // Pass names are stored in upper case, so "base" and "BASE" become the same name and one
    // UsePass picks up both.
    IntShader* source = Build("Shader \"S\" { SubShader { Pass { Name \"base\" } Pass { Name \"Other\" } "
                              "Pass { Name \"BASE\" ZWrite Off } } }");
    ASSERT_NE(source, nullptr);
    KnownShaders()["S"] = source;
    const std::vector<ShaderPass*>& sourcePasses = source->GetSubShader(0).GetPasses();

    IntShader* user = Build("Shader \"U\" { SubShader { Pass { } UsePass \"S/BASE\" } }");
    ASSERT_NE(user, nullptr);
    const IntSubShader& subShader = user->GetSubShader(0);
    // One pass of its own plus the two matching passes of the source, in the source's order and in
    // the place where UsePass stands.
    ASSERT_EQ(subShader.GetPasses().size(), 3u);
    EXPECT_EQ(subShader.GetPassCount(), 3);
    // Equal pointers show that the pass is shared and not copied; the count of 2 below is one
    // reference from each subshader, so either shader can be destroyed first.
    EXPECT_EQ(subShader.GetPasses()[1], sourcePasses[0]);
    EXPECT_EQ(subShader.GetPasses()[2], sourcePasses[2]);
    EXPECT_EQ(sourcePasses[0]->GetRefCount(), 2);

    struct Case
    {
        const char* usePass;
        const char* error; // null: none
    };
    // The name after the slash is compared as written with the upper-case names, so S/Base matches
    // nothing. A name that isn't found is dropped without an error, while a missing slash or an
    // empty shader part is reported.
    const Case dropped[] = {
        {"S/Base", nullptr},
        {"Missing/BASE", nullptr},
        {"/BASE", "UsePass: unable to separate shader/passname part in '/BASE'"},
        {"BASE", "UsePass: unable to separate shader/passname part in 'BASE'"},
    };
    for (const Case& c : dropped)
    {
        // The first subshader also holds a plain pass that could run, which shows that a failed
        // UsePass removes the whole subshader and not just its own entry.
        IntShader* shader = Build(std::string("Shader \"U\" { SubShader { UsePass \"") + c.usePass +
                                  "\" Pass { } } SubShader { Pass { Name \"kept\" } } }");
        ASSERT_NE(shader, nullptr) << c.usePass;
        ASSERT_EQ(shader->GetSubShaderCount(), 1) << c.usePass;
        EXPECT_EQ(shader->GetSubShader(0).GetPasses().at(0)->GetName(), "KEPT");
        if (c.error != nullptr)
        {
            EXPECT_TRUE(HasError(c.error, -1, false)) << c.usePass;
        }
    }
}

TEST_F(ShaderBuildTest, FallbacksAppendTheirSubshadersAndNameThemselvesNot)
{
    IntShader* fallback = Build("Shader \"F\" { SubShader { LOD 50 Pass { Name \"fb\" } } }");
    ASSERT_NE(fallback, nullptr);
    KnownShaders()["F"] = fallback;

    // The fallback's subshaders come after the shader's own, so index 1 is the one with LOD 50,
    // and its pass is shared with the fallback shader.
    IntShader* shader = Build("Shader \"T\" { SubShader { Pass { } } Fallback \"F\" }");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetSubShaderCount(), 2);
    EXPECT_EQ(shader->GetSubShader(1).GetLOD(), 50);
    EXPECT_EQ(shader->GetSubShader(1).GetPasses().at(0), fallback->GetSubShader(0).GetPasses().at(0));

    // Naming itself as fallback costs the shader only that fallback: a warning is added, the name
    // is cleared, and the build succeeds.
    IntShader* self = Build("Shader \"T\" { SubShader { Pass { } } Fallback \"T\" }");
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(HasError("can't fallback to the same shader name 'T'", 0, true));
    EXPECT_EQ(self->GetFallbackName(), "");

    ConsoleText().clear();
    // The hook is in place just for this one build and is removed straight after, so that output
    // from other builds stays out of the recorded text.
    SetConsoleHook(&RecordConsole);
    IntShader* missing = Build("Shader \"T\" { SubShader { Pass { } } Fallback \"Nope\" Dependency \"Base\" = \"Gone\" }");
    SetConsoleHook(nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetSubShaderCount(), 1);
    EXPECT_NE(ConsoleText().find("Shader 'T': fallback shader 'Nope' not found\n"), std::string::npos);
    EXPECT_NE(ConsoleText().find("Shader 'T': dependency 'Base' shader 'Gone' not found\n"), std::string::npos);
    // The name of a dependency is kept even though no shader of that name was found, so it can
    // still be asked for.
    ASSERT_NE(missing->GetDependencyShaderName("Base"), nullptr);
    EXPECT_EQ(*missing->GetDependencyShaderName("Base"), "Gone");

    // Nothing runs: the warning, unless the text said Fallback Off.
    EXPECT_EQ(Build(std::string("Shader \"T\" { SubShader { Pass { ") + kRefusedProgram + " } } }"), nullptr);
    EXPECT_TRUE(HasError("No subshaders can run on this graphics card", -1, true));
    // Fallback Off declares that having nothing to run is intended, so the result is still null
    // but no warning is added.
    EXPECT_EQ(Build(std::string("Shader \"T\" { SubShader { Pass { ") + kRefusedProgram + " } } Fallback Off }"),
              nullptr);
    // The streamed text is evaluated only when the check fails, and then the list is not empty, so
    // begin() is not read on an empty list.
    EXPECT_TRUE(m_Errors.empty()) << m_Errors.begin()->message << " " << m_Errors.begin()->line;
}

TEST_F(ShaderBuildTest, DeclaredPropertiesBecomeTheDefaults)
{
    // _MainTex is declared twice, with different dimensions and texture generation settings, to
    // show which declaration counts.
    IntShader* shader = Build("Shader \"T\" { Properties { _Color (\"c\", Color) = (1, 0.5, 0, 1) "
                              "_Cutoff (\"a\", Range (0, 1)) = 0.25 _MainTex (\"t\", 2D) = \"white\" { TexGen EyeLinear } "
                              "_MainTex (\"t2\", Cube) = \"black\" } SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr);
    const PropertySheet& sheet = *shader->GetProperties();
    ASSERT_NE(sheet.GetVector(FastPropertyName("_Color")), nullptr);
    EXPECT_EQ(sheet.GetVector(FastPropertyName("_Color"))[1], 0.5f);
    EXPECT_TRUE(sheet.IsColorProperty(FastPropertyName("_Color")));
    ASSERT_NE(sheet.GetFloat(FastPropertyName("_Cutoff")), nullptr);
    EXPECT_EQ(*sheet.GetFloat(FastPropertyName("_Cutoff")), 0.25f);
    const TexEnv* texEnv = sheet.GetTexEnv(FastPropertyName("_MainTex"));
    ASSERT_NE(texEnv, nullptr);
    EXPECT_EQ(texEnv->GetDeclaredDimension(), 4); // the second declaration
    // The EyeLinear setting belonged to the first declaration and must not leak into the
    // environment that replaced it.
    EXPECT_EQ(texEnv->GetTexGen(), 0);
    EXPECT_EQ(texEnv->GetOwner(), nullptr);
    // A texture property brings its scale and offset vector along, though the text sets neither.
    EXPECT_NE(sheet.GetVector(FastPropertyName("_MainTex_ST")), nullptr);
}

TEST_F(ShaderBuildTest, SubshadersAreSelectedByLODAndPath)
{
    IntShader* lods = Build("Shader \"T\" { SubShader { LOD 300 Pass { } } SubShader { LOD 200 Pass { } } "
                            "SubShader { LOD 100 Pass { } } }");
    ASSERT_NE(lods, nullptr);
    // Subshaders are tried in order and the first whose LOD is within the limit wins: 300 is above
    // 250, 200 is not, so index 1 is active.
    lods->SetMaximumLOD(250);
    EXPECT_EQ(lods->GetActiveSubShaderIndex(), 1);
    // None of the three fits a limit of 50; the first one is used all the same, so there is still
    // an active subshader.
    lods->SetMaximumLOD(50);
    EXPECT_EQ(lods->GetActiveSubShaderIndex(), 0);
    lods->SetMaximumLOD(-1);
    EXPECT_EQ(lods->GetActiveSubShaderIndex(), 0);

    IntShader* paths = Build("Shader \"T\" { SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } } } "
                             "SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } }");
    ASSERT_NE(paths, nullptr);
    paths->SelectSubShaders();
    EXPECT_EQ(paths->GetPathSubShader(0), 0);
    // Path 2 stays empty although the second subshader has a ForwardBase pass: a rendering path is
    // not filled from there when the first subshader serves the vertex-lit path.
    EXPECT_EQ(paths->GetPathSubShader(2), -1);

    IntShader* always = Build("Shader \"T\" { SubShader { Pass { } Pass { } } }");
    ASSERT_NE(always, nullptr);
    always->SelectSubShaders();
    // Passes without a LightMode tag serve both the vertex-lit and the forward path, which fills
    // entries 0 and 2 and leaves entry 1 at -1.
    EXPECT_EQ(always->GetSubShader(0).GetPathFlags(), kPathVertexLit | kPathForward);
    EXPECT_EQ(always->GetPathSubShader(0), 0);
    EXPECT_EQ(always->GetPathSubShader(1), -1);
    EXPECT_EQ(always->GetPathSubShader(2), 0);
}

TEST_F(ShaderBuildTest, UnsupportedPassesShapeTheirSubshader)
{
    IntShader* shadow = BuildPasses(std::string("Pass { } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } ") +
                                    kRefusedProgram + " }");
    ASSERT_NE(shadow, nullptr) << (m_Errors.empty() ? "" : m_Errors.begin()->message);
    // The refused shadow pass stays in the list but isn't counted, so the list size (2) and the
    // pass count (1) differ; code that walks the list must not take one for the other.
    EXPECT_EQ(shadow->GetSubShader(0).GetPasses().size(), 2u);
    EXPECT_EQ(shadow->GetSubShader(0).GetPassCount(), 1);
    shadow->SelectSubShaders();
    // A shadow caster that cannot run is not offered as one.
    EXPECT_EQ(shadow->GetSubShader(0).GetShadowCasterPass(), nullptr);

    const std::string forward = std::string("SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } ") +
                                kRefusedProgram + " } Pass { } } SubShader { Pass { Name \"kept\" } }";
    // With fixed function present, a refused forward pass takes its whole subshader along,
    // including the plain pass that could run, and the next subshader moves up to index 0.
    gGraphicsCaps.hasFixedFunction = true;
    IntShader* removed = Build("Shader \"T\" { " + forward + " }");
    ASSERT_NE(removed, nullptr);
    ASSERT_EQ(removed->GetSubShaderCount(), 1);
    EXPECT_EQ(removed->GetSubShader(0).GetPasses().at(0)->GetName(), "KEPT");

    // Without fixed function the pass alone goes; shadow passes that remain keep the subshader.
    gGraphicsCaps.hasFixedFunction = false;
    // Both stages are given because a pass without programs would need the fixed function that was
    // just switched off.
    const std::string program = std::string("Program \"vp\" { SubProgram \"gles \" { ") + kColorProgram +
                                " } } Program \"fp\" { SubProgram \"gles \" { " + kColorProgram + " } }";
    IntShader* shadowOnly = BuildPasses("Pass { Tags { \"LightMode\" = \"ShadowCaster\" } " + program +
                                        " } Pass { Tags { \"LightMode\" = \"ForwardBase\" } " + kRefusedProgram + " }");
    ASSERT_NE(shadowOnly, nullptr);
    EXPECT_EQ(shadowOnly->GetSubShader(0).GetPasses().size(), 1u);
    // The refused forward pass was the only other one, so what is left casts shadows and draws
    // nothing else.
    EXPECT_TRUE(shadowOnly->GetSubShader(0).HasOnlyShadowPasses());
}

TEST_F(ShaderBuildTest, QueuesComeFromTheActiveSubshader)
{
    struct Case
    {
        const char* tag;
        int shaderQueue;
        bool reported;
    };
    // The tag is a base queue plus an offset: "transparent-10" is 3000 - 10 = 2990 and "Overlay 5"
    // is 4000 + 5. An unknown name falls back to 2000, the Geometry queue, and is logged.
    const Case cases[] = {
        {"Transparent+1", 3001, false}, {"transparent-10", 2990, false}, {"Overlay 5", 4005, false},
        {"Background", 1000, false},    {"AlphaTest", 2450, false},      {"Last", 2000, true},
    };
    for (const Case& c : cases)
    {
        IntShader* shader = Build(std::string("Shader \"T\" { SubShader { Tags { \"Queue\" = \"") + c.tag +
                                  "\" } Pass { } } }");
        ASSERT_NE(shader, nullptr) << c.tag;
        // The capture has to exist before the selection, because that is the step in which an
        // undefined queue is reported.
        TestLogCapture log;
        shader->SelectSubShaders();
        EXPECT_EQ(shader->GetQueue(), c.shaderQueue) << c.tag;
        EXPECT_EQ(shader->GetSubShaderQueue(0), c.shaderQueue) << c.tag;
        EXPECT_EQ(log.Contains(std::string("Undefined Queue: '") + c.tag + "'"), c.reported) << c.tag;
    }
}

TEST(RenderQueueTests, NamesAndOffsets)
{
    struct Case
    {
        const char* text;
        bool parses;
        int queue;
    };
    // A known name is required, in any case, with an optional offset right behind it: a bare
    // number, a trailing letter, a sign without digits or spaces around the sign make it fail.
    // Offsets too large for an int end at INT_MAX or INT_MIN and do not wrap round.
    const Case cases[] = {
        {"Geometry", true, 2000},         {"GEOMETRY+1", true, 2001},     {"transparent-10", true, 2990},
        {"Overlay 5", true, 4005},        {"Background  +  2", false, 0}, {"2500", false, 0},
        {"GeometryX", false, 0},          {"", false, 0},                 {"Geometry+", false, 0},
        {"Geometry+99999999999", true, INT_MAX}, {"Background-99999999999", true, INT_MIN},
    };
    for (const Case& c : cases)
    {
        int queue = 0;
        EXPECT_EQ(ParseRenderQueue(c.text, &queue), c.parses) << c.text;
        // The number is compared only after a successful parse; what the output holds after a
        // failure is left open.
        if (c.parses)
        {
            EXPECT_EQ(queue, c.queue) << c.text;
        }
    }
}
