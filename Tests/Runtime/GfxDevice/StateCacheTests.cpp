/*
 * Checks that the device sends GL state calls when a state changes and stays silent when it is set
 * again. The tests create state objects from descriptors, record GL calls while setting them, and
 * compare the calls, in order, with an expected list. The device remembers what it sent, so each
 * step depends on the steps before it in the same test. InvalidateState drops that memory, and
 * clearing the recorder separates the calls of one step from those of the next.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

using Calls = std::vector<std::string>;
// The name becomes text and the arguments become one list, so an expected call is written like the
// real one and compared as a string.
#define GLCALL(name, ...) GLCallRecorder::Format(#name, {__VA_ARGS__})

namespace
{
// Sets the factors alone. Operation, write mask and alpha test keep the descriptor's defaults,
// which reach GL as GL_FUNC_ADD and a full colour mask in the tests below.
BlendState AlphaBlend()
{
    BlendState state;
    state.srcBlend = state.srcBlendAlpha = kBlendSrcAlpha;
    state.dstBlend = state.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    return state;
}

// Mesa has no QCOM alpha test; the recorder sees the calls that reach this stand-in.
void GL_APIENTRY AlphaFuncQCOMStandIn(GLenum, GLclampf) {}
}

class StateCacheTest : public GLES20DeviceTest
{
};

TEST_F(StateCacheTest, EqualDescriptorsShareOneStateObject)
{
    BlendState blend = AlphaBlend();
    DeviceBlendState* first = m_Device->CreateBlendState(blend);
    EXPECT_EQ(m_Device->CreateBlendState(blend), first);
    // One changed field must lead to another object. A lookup that skipped this field would hand
    // back a state with the wrong alpha-to-mask.
    blend.alphaToMask = 1;
    EXPECT_NE(m_Device->CreateBlendState(blend), first) << "alpha-to-mask is part of the descriptor";

    DepthState depth;
    EXPECT_EQ(m_Device->CreateDepthState(depth), m_Device->CreateDepthState(depth));
    StencilState stencil;
    EXPECT_EQ(m_Device->CreateStencilState(stencil), m_Device->CreateStencilState(stencil));
    RasterState raster;
    EXPECT_EQ(m_Device->CreateRasterState(raster), m_Device->CreateRasterState(raster));
}

TEST_F(StateCacheTest, DescriptorsOutsideTheTablesAreRefused)
{
    TestLogCapture log;
    BlendState blend;
    // The count is one past the last valid factor, so it tests the upper bound; the -3 below tests
    // the lower one.
    blend.srcBlend = kBlendCount;
    EXPECT_EQ(m_Device->CreateBlendState(blend), nullptr);
    DepthState depth;
    depth.depthFunc = -3;
    EXPECT_EQ(m_Device->CreateDepthState(depth), nullptr);
    StencilState stencil;
    stencil.stencilZFailOpBack = kStencilOpCount;
    EXPECT_EQ(m_Device->CreateStencilState(stencil), nullptr);
    RasterState raster;
    raster.cullMode = 7;
    EXPECT_EQ(m_Device->CreateRasterState(raster), nullptr);
    // Four refused descriptors, one error for each.
    EXPECT_EQ(log.ErrorCount(), 4);
}

TEST_F(StateCacheTest, BlendStateReachesGLOnceAndOnlyWhenItChanges)
{
    // Created before the recorder starts, so that the list below holds nothing but the calls of
    // SetBlendState.
    DeviceBlendState* alphaBlend = m_Device->CreateBlendState(AlphaBlend());
    GLCallRecorder gl;
    m_Device->SetBlendState(alphaBlend, 0.0f);
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glColorMask, 1, 1, 1, 1),
                                    GLCALL(glBlendFuncSeparate, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
                                           GL_ONE_MINUS_SRC_ALPHA),
                                    GLCALL(glBlendEquationSeparate, GL_FUNC_ADD, GL_FUNC_ADD),
                                    GLCALL(glEnable, GL_BLEND)}));

    gl.Clear();
    m_Device->SetBlendState(alphaBlend, 0.0f);
    m_Device->SetBlendState(alphaBlend, 0.5f); // a new reference without the QCOM alpha test
    m_Device->SetBlendState(alphaBlend, 0.5f);
    EXPECT_TRUE(gl.GetCalls().empty()) << testing::PrintToString(gl.Describe());

    // Another object with the same factors but a red-only mask changes only the mask.
    BlendState redOnly = AlphaBlend();
    redOnly.renderTargetWriteMask = kColorWriteR;
    // This is a different object, so comparing pointers is not enough to stay silent: factors,
    // equation and enable must be compared with what GL already has.
    m_Device->SetBlendState(m_Device->CreateBlendState(redOnly), 0.5f);
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glColorMask, 1, 0, 0, 0)}));

    // After InvalidateState everything applies again.
    m_Device->InvalidateState();
    // Drops whatever InvalidateState sent itself, such as the front face, before counting.
    gl.Clear();
    m_Device->SetBlendState(alphaBlend, 0.5f);
    EXPECT_EQ(gl.Count("glBlendFuncSeparate"), 1);
    EXPECT_EQ(gl.Count("glEnable"), 1);
}

TEST_F(StateCacheTest, OneZeroFactorsDisableBlendingWhateverTheOperation)
{
    // Turns blending on first, so that turning it off below is a change that must reach GL.
    m_Device->SetBlendState(m_Device->CreateBlendState(AlphaBlend()), 0.0f);
    BlendState opaque;
    // With factors one and zero, subtraction gives src * 1 - dst * 0 = src, which is the same as
    // no blending.
    opaque.blendOp = opaque.blendOpAlpha = kBlendOpSub;
    GLCallRecorder gl;
    m_Device->SetBlendState(m_Device->CreateBlendState(opaque), 0.0f);
    // Factors and equation are not sent along with the disable.
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glDisable, GL_BLEND)}));
}

TEST_F(StateCacheTest, MinMaxOperationNeedsTheExtension)
{
    BlendState additive = AlphaBlend();
    additive.blendOp = kBlendOpAdd;
    BlendState maximum = AlphaBlend();
    maximum.blendOp = maximum.blendOpAlpha = kBlendOpMax;
    m_Device->SetBlendState(m_Device->CreateBlendState(additive), 0.0f);

    // The capability is changed while the device is running, so it has to be looked up after this
    // point and not remembered from device creation.
    gGraphicsCaps.hasBlendMinMax = false;
    GLCallRecorder gl;
    m_Device->SetBlendState(m_Device->CreateBlendState(maximum), 0.0f);
    EXPECT_EQ(gl.Count("glBlendEquationSeparate"), 0) << "the previous equation stays";

    gGraphicsCaps.hasBlendMinMax = true;
    // The maximum state was the last one set, and setting the same object again would send
    // nothing. Going through the additive state makes the next call a real change.
    m_Device->SetBlendState(m_Device->CreateBlendState(additive), 0.0f);
    gl.Clear();
    m_Device->SetBlendState(m_Device->CreateBlendState(maximum), 0.0f);
    // Both states share their factors and mask, so the equation is the one thing left to send.
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glBlendEquationSeparate, GL_MAX_EXT, GL_MAX_EXT)}));
}

TEST_F(StateCacheTest, AlphaTestQuirkDropsNearZeroGreaterTests)
{
    gGraphicsCaps.hasAlphaTestQuirk = true;
    gGraphicsCaps.hasQCOMAlphaTest = true;
    // The device calls the extension through this pointer, so it needs a target before a state
    // with an alpha test is set.
    gGL.ext.glAlphaFuncQCOM = AlphaFuncQCOMStandIn;
    BlendState alphaTested = AlphaBlend();
    alphaTested.alphaTest = kFuncGreater;
    DeviceBlendState* state = m_Device->CreateBlendState(alphaTested);

    GLCallRecorder gl;
    // With the quirk, a greater test against 0.005 is dropped while 0.02 below is kept, so the
    // limit lies between the two.
    m_Device->SetBlendState(state, 0.005f);
    EXPECT_EQ(gl.Find("glDisable").size(), 1u) << "treated as no alpha test";
    // As the single glDisable is for the alpha test, blending was not switched off with it.
    EXPECT_EQ(gl.Find("glDisable")[0].args[0], GL_ALPHA_TEST_QCOM);
    EXPECT_EQ(gl.Count("glAlphaFuncQCOM"), 0);

    gl.Clear();
    m_Device->SetBlendState(state, 0.02f);
    // The object is the same but the reference is new, so the alpha test is sent and the blend
    // factors are not repeated.
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glAlphaFuncQCOM, GL_GREATER, 0.02), GLCALL(glEnable, GL_ALPHA_TEST_QCOM)}));
}

TEST_F(StateCacheTest, DepthStateAndClearInteraction)
{
    DepthState never;
    never.depthFunc = kFuncNever;
    never.depthWrite = 1;
    DepthState lessNoWrite;
    lessNoWrite.depthFunc = kFuncLess;
    lessNoWrite.depthWrite = 0;
    DeviceDepthState* neverState = m_Device->CreateDepthState(never);
    DeviceDepthState* lessState = m_Device->CreateDepthState(lessNoWrite);

    GLCallRecorder gl;
    m_Device->SetDepthState(neverState);
    // kFuncNever switches the depth test off instead of sending a comparison function; the write
    // mask is still sent.
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glDisable, GL_DEPTH_TEST), GLCALL(glDepthMask, 1)}));
    gl.Clear();
    m_Device->SetDepthState(lessState);
    m_Device->SetDepthState(lessState);
    // The second SetDepthState with the same object adds nothing to the list.
    EXPECT_EQ(gl.Describe(),
              (Calls{GLCALL(glDepthFunc, GL_LESS), GLCALL(glEnable, GL_DEPTH_TEST), GLCALL(glDepthMask, 0)}));

    // Clearing depth writes the depth mask and forgets the depth object (a clear of colour and
    // depth: one of depth alone is held until a draw may use the depth).
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
    // Removes the calls of the clear itself, among them its own depth mask.
    gl.Clear();
    m_Device->SetDepthState(lessState);
    // The clear left the mask at 1, so 0 must be sent again. Function and enable were not touched
    // by it and stay cached; without forgetting the object, the mask would wrongly stay on.
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glDepthMask, 0)}));
}

TEST_F(StateCacheTest, StencilStateUsesBothFacesAndTheReference)
{
    // The expected list uses the calls with separate faces, so the test has no meaning without
    // this capability.
    ASSERT_TRUE(gGraphicsCaps.hasTwoSidedStencil);
    StencilState stencil;
    stencil.stencilEnable = 1;
    // The two masks differ so that a mix-up shows: the read mask belongs in glStencilFuncSeparate,
    // the write mask in glStencilMask.
    stencil.readMask = 0x0F;
    stencil.writeMask = 0xF0;
    stencil.stencilFuncFront = kFuncEqual;
    stencil.stencilPassOpFront = kStencilOpReplace;
    stencil.stencilFuncBack = kFuncNotEqual;
    stencil.stencilFailOpBack = kStencilOpIncrWrap;
    DeviceStencilState* state = m_Device->CreateStencilState(stencil);

    GLCallRecorder gl;
    m_Device->SetStencilState(state, 3);
    // glStencilOpSeparate takes stencil fail, depth fail, then pass. The front pass operation
    // therefore comes last and the back fail operation first, with GL_KEEP for those left at their
    // defaults.
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glEnable, GL_STENCIL_TEST),
                                    GLCALL(glStencilFuncSeparate, GL_FRONT, GL_EQUAL, 3, 0x0F),
                                    GLCALL(glStencilOpSeparate, GL_FRONT, GL_KEEP, GL_KEEP, GL_REPLACE),
                                    GLCALL(glStencilFuncSeparate, GL_BACK, GL_NOTEQUAL, 3, 0x0F),
                                    GLCALL(glStencilOpSeparate, GL_BACK, GL_INCR_WRAP, GL_KEEP, GL_KEEP),
                                    GLCALL(glStencilMask, 0xF0)}));
    gl.Clear();
    m_Device->SetStencilState(state, 3);
    EXPECT_TRUE(gl.GetCalls().empty());
    m_Device->SetStencilState(state, 4);
    // One call for each face, since the reference is an argument of the stencil function.
    EXPECT_EQ(gl.Count("glStencilFuncSeparate"), 2) << "a new reference applies again";
}

TEST_F(StateCacheTest, RasterStateComparesValues)
{
    RasterState cullBack;
    cullBack.cullMode = kCullBack;
    cullBack.depthBias = 2.0f;
    cullBack.slopeScaledDepthBias = 1.0f;
    RasterState cullOff = cullBack;
    cullOff.cullMode = kCullOff;
    cullOff.depthBias = cullOff.slopeScaledDepthBias = 0.0f;

    GLCallRecorder gl;
    m_Device->SetRasterState(m_Device->CreateRasterState(cullBack));
    // glPolygonOffset takes the slope factor first and the constant bias second, so a bias of 2
    // and a slope of 1 become (1, 2).
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glCullFace, GL_BACK), GLCALL(glEnable, GL_CULL_FACE),
                                    GLCALL(glPolygonOffset, 1, 2), GLCALL(glEnable, GL_POLYGON_OFFSET_FILL)}));
    gl.Clear();
    m_Device->SetRasterState(m_Device->CreateRasterState(cullBack));
    EXPECT_TRUE(gl.GetCalls().empty());
    m_Device->SetRasterState(m_Device->CreateRasterState(cullOff));
    // No glCullFace here, because the face does not matter once culling is off. The zero offset is
    // sent before its enable is dropped.
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glDisable, GL_CULL_FACE), GLCALL(glPolygonOffset, 0, 0),
                                    GLCALL(glDisable, GL_POLYGON_OFFSET_FILL)}));
}

// The pairs in the comments are (normalization, user). Equal flags give GL_CW and different flags
// give GL_CCW, so two flips cancel out.
TEST_F(StateCacheTest, FrontFaceFollowsBothBackfaceFlags)
{
    GLCallRecorder gl;
    m_Device->SetNormalizationBackface(0, true);   // (true, false)
    m_Device->SetUserBackfaceMode(true);           // (true, true)
    m_Device->SetUserBackfaceMode(true);           // unchanged
    // The first argument differs from the earlier call, but the flag is the same, so no call
    // follows.
    m_Device->SetNormalizationBackface(2, true);   // unchanged
    m_Device->SetNormalizationBackface(0, false);  // (false, true)
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glFrontFace, GL_CCW), GLCALL(glFrontFace, GL_CW),
                                    GLCALL(glFrontFace, GL_CCW)}));
    gl.Clear();
    m_Device->InvalidateState();
    EXPECT_EQ(gl.Count("glFrontFace"), 1);
    // InvalidateState sends the winding at once, and it sends GL_CW although GL_CCW was the last
    // one in use.
    EXPECT_EQ(gl.Find("glFrontFace")[0].args[0], GL_CW);
}

TEST_F(StateCacheTest, ClearSetsWhatItNeedsAndClearsThePixels)
{
    ClearTo(0, 0, 0, 1); // the first clear also learns the display framebuffer
    // Makes the next clear send its whole state again, whatever the first one left cached.
    m_Device->InvalidateState();
    GLCallRecorder gl;
    ClearTo(1, 0, 0, 1);
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glColorMask, 1, 1, 1, 1), GLCALL(glClearColor, 1, 0, 0, 1),
                                    GLCALL(glDepthMask, 1), GLCALL(glClearDepthf, 1), GLCALL(glClearStencil, 0),
                                    GLCALL(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT),
                                    // The mirror does not know the scissor: whether the depth holds its clear.
                                    GLCALL(glIsEnabled, GL_SCISSOR_TEST)}));
    EXPECT_EQ(ReadPixel(10, 10), (Pixel{255, 0, 0, 255}));
}

TEST_F(StateCacheTest, ScissorAndProgramAreCached)
{
    m_Device->InvalidateState();
    GLCallRecorder gl;
    m_Device->DisableScissor();
    m_Device->DisableScissor();
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glDisable, GL_SCISSOR_TEST)}));

    gl.Clear();
    m_Device->SetScissorRect(0, 0, 8, 8);
    m_Device->SetScissorRect(0, 0, 16, 16);
    // The enable is sent once, while each new rectangle is sent.
    EXPECT_EQ(gl.Describe(), (Calls{GLCALL(glEnable, GL_SCISSOR_TEST), GLCALL(glScissor, 0, 0, 8, 8),
                                    GLCALL(glScissor, 0, 0, 16, 16)}));
    EXPECT_TRUE(m_Device->IsScissorEnabled());
    // The scissor limits this clear to the 16 x 16 corner; the pixel read at (4, 4) lies inside
    // it.
    ClearTo(0, 1, 0, 1);
    m_Device->DisableScissor();
    EXPECT_EQ(ReadPixel(4, 4), (Pixel{0, 255, 0, 255}));

    gl.Clear();
    m_Device->UseGLProgram(m_Program);
    m_Device->UseGLProgram(m_Program);
    EXPECT_EQ(gl.Count("glUseProgram"), 1) << "the cache was invalidated before";
}
