/*
 * Checks how a Program picks among its keyword variants, and how the ES2 device derives built-in
 * shader values from matrices and lights. The variant tests use no device fixture: they fill a
 * Program with SubPrograms that wrap a stub device program and query it directly. The transform
 * tests run on the GLES20DeviceTest fixture, feed m_Device through its setters and read the
 * results back through a reference to its BuiltinShaderParamValues. That reference is taken once,
 * before the setters run, so it shows each update as soon as the device makes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "External/facetry/Library/Program.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// A device program that is always usable, for variant choice alone.
class AcceptedProgram : public GpuProgram
{
};

// Returns a new heap SubProgram with a device program of its own. The tests pass it to a Program
// and then release only the Program, so a variant should not be added to two of them.
SubProgram* Variant()
{
    SubProgram* sub = new SubProgram();
    sub->SetGpuProgram(new AcceptedProgram());
    return sub;
}

ShaderKeywordSet Keywords(std::initializer_list<int> indices)
{
    ShaderKeywordSet set;
    for (int index : indices)
        set.Enable(index);
    return set;
}
}

TEST(ProgramVariants, TheBestScoringVariantWins)
{
    // Keyword 40 lies beyond the first 32 bits, so matching it exercises a part of the set that 20
    // and 21 leave empty.
    constexpr int A = 20, B = 21, C = 40;
    const ShaderKeywordSet enabled = Keywords({A, B});
    Program* program = new Program(4);
    SubProgram* onlyA = Variant();
    SubProgram* withC = Variant();
    program->AddSubProgram(withC, Keywords({A, C})); // scores 1 - 16 = -15
    program->AddSubProgram(onlyA, Keywords({A}));    // scores 1
    // withC was added first, so a choice by insertion order instead of by score would fail here.
    EXPECT_EQ(program->GetMatchingSubProgram(enabled), onlyA);
    SubProgram* both = Variant();
    program->AddSubProgram(both, Keywords({A, B}));  // scores 2
    EXPECT_EQ(program->GetMatchingSubProgram(enabled), both);
    // With only C enabled the scores are 1 - 16 = -15 for withC, -16 for onlyA and -32 for both.
    // The best score wins even when it is negative; there is no threshold at 0.
    EXPECT_EQ(program->GetMatchingSubProgram(Keywords({C})), withC) << "keyword 40 lives in the high word";
    EXPECT_TRUE(program->IsSupported());

    // One variant without a device program makes the whole Program unsupported, and the count
    // stays at the three usable ones.
    SubProgram* refused = new SubProgram(); // no device program
    program->AddSubProgram(refused, Keywords({}));
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ(program->GetSubProgramCount(), 3);
    program->Release();
}

TEST(ProgramVariants, EqualScoresKeepTheFirstAndShadowVariantsAreNoted)
{
    Program* program = new Program(2);
    SubProgram* first = Variant();
    program->AddSubProgram(first, Keywords({}));
    program->AddSubProgram(Variant(), Keywords({}));
    // Keyword 3 is in neither set, so both variants tie at 0 and the later one must not replace
    // the earlier.
    EXPECT_EQ(program->GetMatchingSubProgram(Keywords({3})), first);
    EXPECT_FALSE(program->HasShadowVariants());
    program->AddSubProgram(Variant(), Keywords({ShaderKeyword::Create("SHADOWS_CUBE")}));
    // The flag is read again only after GetChannelSources has run over the enlarged set of
    // variants.
    program->GetChannelSources();
    EXPECT_TRUE(program->HasShadowVariants());
    program->Release();
}

TEST(ProgramVariants, TexGenChannelsBindOneCoordinatePerTextureUpToEight)
{
    Program* program = new Program(1);
    SubProgram* variant = Variant();
    // Ten textures are two more than the eight coordinate inputs, so units 8 and 9 must not spill
    // into the inputs that follow.
    for (int i = 0; i < 10; ++i)
        variant->GetParameters(0).AddTextureParam(i, i, ("_Tex" + std::to_string(i)).c_str(), 2, nullptr);
    program->AddSubProgram(variant, Keywords({}));
    ChannelAssigns channels;
    program->AddTexGenChannels(channels, nullptr);
    for (int input = 0; input < kVertexInputCount; ++input)
    {
        const bool texCoord = input >= kVertexInputTexCoord0 && input < kVertexInputTexCoord0 + 8;
        // Bit n of the target map stands for vertex input n.
        EXPECT_EQ((channels.GetTargetMap() >> input) & 1u, texCoord ? 1u : 0u) << input;
        if (texCoord)
        {
            // The eight targets share one source channel, whichever texture unit they serve.
            EXPECT_EQ(channels.GetSourceForTarget(input), int(kShaderChannelTexCoord0)) << input;
        }
    }
    program->Release();
}

class DeviceTransformTest : public GLES20DeviceTest
{
};

TEST_F(DeviceTransformTest, ViewProjectionFollowsBothMatrices)
{
    const BuiltinShaderParamValues& values = m_Device->GetBuiltinParamValues();
    Matrix4x4f projection, view, next;
    projection.SetOrtho(-2, 2, -2, 2, 1, 3);
    view.SetTranslate(Vector3f(1, 2, 3));
    m_Device->SetProjectionMatrix(projection);
    m_Device->SetViewMatrix(view.GetPtr());
    // ortho x scale 0.5: the view's x translation 1 becomes 0.5 in the product.
    EXPECT_FLOAT_EQ(values.GetMatrixParam(kShaderMatViewProj)[12], 0.5f);
    // Half width 4 gives an x scale of 2 / 8 = 0.25, times the translation 1. The view is not set
    // again, so SetProjectionMatrix alone has to rebuild the product.
    next.SetOrtho(-4, 4, -4, 4, 1, 3);
    m_Device->SetProjectionMatrix(next);
    EXPECT_FLOAT_EQ(values.GetMatrixParam(kShaderMatViewProj)[12], 0.25f) << "a new projection updates VP at once";
    const float* world = m_Device->GetWorldMatrix();
    EXPECT_EQ(world[0], 1.0f);
    EXPECT_EQ(world[12], 0.0f) << "setting the view resets the world";
    float worldView[16];
    // Index 13 is the y translation of a column-major matrix. The world is the identity here, so
    // the world-view matrix returns the view's 2.
    m_Device->GetMatrix(worldView);
    EXPECT_FLOAT_EQ(worldView[13], 2.0f);
}

TEST_F(DeviceTransformTest, LightsAreKeptInViewSpace)
{
    const BuiltinShaderParamValues& values = m_Device->GetBuiltinParamValues();
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -10));
    m_Device->SetViewMatrix(view.GetPtr());

    GfxVertexLight spot;
    spot.type = kLightSpot;
    spot.position[0] = 1;
    spot.spotDirection[2] = 1;
    spot.spotAngle = 90.0f;
    spot.range = 3.0f;
    spot.quadAtten = 0.25f;
    m_Device->SetLight(1, spot);
    // cos 45 deg = 0.70710678, cos 22.5 deg = 0.92387953: 1 / (0.92387953 - 0.70710678) = 4.6131.
    const Vector4f& atten = values.GetVectorParam(kShaderVecLight0Atten + 1);
    EXPECT_NEAR(atten.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(atten.y, 4.6131f, 1e-4f);
    // z carries quadAtten unchanged and w the range squared, 3 * 3 = 9.
    EXPECT_FLOAT_EQ(atten.z, 0.25f);
    EXPECT_FLOAT_EQ(atten.w, 9.0f);
    // The view moves the position from (1, 0, 0) to (1, 0, -10), while the direction is only
    // negated: a translation does not act on directions, hence w = 0.
    EXPECT_EQ(values.GetVectorParam(kShaderVecLight0Position + 1), Vector4f(1, 0, -10, 1));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLight0SpotDirection + 1), Vector4f(-0.0f, -0.0f, -1, 0));

    GfxVertexLight sun;
    sun.position[1] = 1;
    m_Device->SetLight(0, sun);
    // The direction (0, 1, 0) is stored negated, with w = 0 where the spot light above has 1.
    EXPECT_EQ(values.GetVectorParam(kShaderVecLight0Position), Vector4f(-0.0f, -1, -0.0f, 0));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLight0Atten), Vector4f(-1, 1, 0, 0));
    // The snapshot takes in every built-in vector, because a write for light 4 would land in
    // whatever follows the four light slots.
    std::vector<Vector4f> before;
    for (int i = 0; i < kShaderVecCount; ++i)
        before.push_back(values.GetVectorParam(i));
    GfxVertexLight beyond = spot;
    beyond.color[0] = 0.5f;
    m_Device->SetLight(4, beyond); // beyond the four lights: ignored
    for (int i = 0; i < kShaderVecCount; ++i)
        EXPECT_EQ(values.GetVectorParam(i), before[i]) << "built-in vector " << i;

    // Light 0 lies below the argument and keeps its values. Slot 1 falls back to the direction (0,
    // 0, 1), not to a zero vector.
    m_Device->DisableLights(1);
    EXPECT_EQ(values.GetVectorParam(kShaderVecLight0Position + 1), Vector4f(0, 0, 1, 0));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLight0Diffuse + 1), Vector4f());
    EXPECT_EQ(values.GetVectorParam(kShaderVecLight0Position), Vector4f(-0.0f, -1, -0.0f, 0)) << "light 0 stays";
}
