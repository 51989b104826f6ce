/*
 * Carries out the engine's rendering calls with OpenGL ES 2.0, keeping in m_State a mirror of what
 * GL was last told so that repeated settings can be skipped. State descriptions are checked when
 * their objects are made and reach GL through the Set methods. A clear of depth or stencil alone
 * may wait in m_HeldClear, and MakeHeldClear must run before the target is changed, read or
 * discarded. InvalidateState starts the mirror over when GL may no longer match it, and
 * ReleaseAllResources does so after a lost context, once the old names are forgotten.
 */
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include <algorithm>
#include <limits>

#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/TextureUploadLevels.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

static_assert(sizeof(ImmediateVertexGLES20) == 124, "immediate vertices are streamed as 124-byte records");

namespace
{
// The first two entries share GL_NEVER, so a translated value cannot tell a disabled function from
// one that never passes. Code that needs the difference, as the alpha test does, must look at the
// engine's value first.
const GLenum kCompareFunctionGLES20[kFuncCount] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenum kStencilOpGLES20[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                                  GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
const GLenum kBlendModeGLES20[kBlendCount] = {GL_ZERO,
                                              GL_ONE,
                                              GL_DST_COLOR,
                                              GL_SRC_COLOR,
                                              GL_ONE_MINUS_DST_COLOR,
                                              GL_SRC_ALPHA,
                                              GL_ONE_MINUS_SRC_COLOR,
                                              GL_DST_ALPHA,
                                              GL_ONE_MINUS_DST_ALPHA,
                                              GL_SRC_ALPHA_SATURATE,
                                              GL_ONE_MINUS_SRC_ALPHA};
// The last two entries come from an extension; SetBlendState checks hasBlendMinMax before it
// passes them to GL.
const GLenum kBlendOpGLES20[kBlendOpCount] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT,
                                              GL_MAX_EXT};

bool InRange(int value, int count)
{
    return value >= 0 && value < count;
}

// Descriptors index the translation tables, so every value is checked once, when the state
// object is made.
bool IsValid(const BlendState& s)
{
    return InRange(s.srcBlend, kBlendCount) && InRange(s.dstBlend, kBlendCount) &&
           InRange(s.srcBlendAlpha, kBlendCount) && InRange(s.dstBlendAlpha, kBlendCount) &&
           InRange(s.blendOp, kBlendOpCount) && InRange(s.blendOpAlpha, kBlendOpCount) &&
           InRange(s.alphaTest, kFuncCount);
}

bool IsValid(const StencilState& s)
{
    return InRange(s.stencilFuncFront, kFuncCount) && InRange(s.stencilPassOpFront, kStencilOpCount) &&
           InRange(s.stencilFailOpFront, kStencilOpCount) && InRange(s.stencilZFailOpFront, kStencilOpCount) &&
           InRange(s.stencilFuncBack, kFuncCount) && InRange(s.stencilPassOpBack, kStencilOpCount) &&
           InRange(s.stencilFailOpBack, kStencilOpCount) && InRange(s.stencilZFailOpBack, kStencilOpCount);
}

const float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool IsMinMax(int blendOp)
{
    return blendOp == kBlendOpMin || blendOp == kBlendOpMax;
}
}

void* GfxDeviceGLES20::operator new(size_t size)
{
    // The label given here must be the one operator delete frees with.
    return MallocWithLabel(size, alignof(GfxDeviceGLES20), kMemGfxDevice, kAllocateOptionNone, "", __LINE__);
}

void GfxDeviceGLES20::operator delete(void* p)
{
    FreeWithLabel(p, kMemGfxDevice);
}

GfxDevice* CreateGfxDeviceGLES20()
{
    // Must come before the constructor, which calls InvalidateState and there reads the attribute
    // limit from the capabilities.
    InitGLES20Caps();
    return new GfxDeviceGLES20();
}

GfxDeviceGLES20::GfxDeviceGLES20() : m_Surfaces(*this)
{
    FillQuadIndices(m_Imm.quadIndices, kQuadIndexQuads);
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_FF.worldView.SetIdentity();
    ConsolePrintf("Creating OpenGLES2.0 graphics device\n");
    CommonReset();
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES20;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    m_CurrentBlendState = nullptr;
    m_CurrentDepthState = nullptr;
    m_CurrentStencilState = nullptr;
    m_CurrentRasterState = nullptr;
    m_CurrentStencilRef = -1;
    m_AuxFramebuffers[0] = m_AuxFramebuffers[1] = 0;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    ReleaseFixedFunctionPrograms();
    ReleaseSkyboxCube();
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    ResetImmediateMode();
    if (m_Imm.vertexBuffer != 0)
        gGL.glDeleteBuffers(1, &m_Imm.vertexBuffer);
}

// Render state objects ------------------------------------------------------------------------

DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const BlendState& state)
{
    if (!IsValid(state))
    {
        ErrorString("Blend state refused: a blend factor, operation or alpha-test function is out of range");
        return nullptr;
    }
    // Nothing is translated into the object: SetBlendState works from sourceState each time, since
    // its colour mask also depends on the target bound at that moment.
    return GLESStateSetters::StateObjectFor(m_CachedBlendStates, state, [](DeviceBlendState&) {});
}

DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const DepthState& state)
{
    if (!InRange(state.depthFunc, kFuncCount))
    {
        ErrorString("Depth state refused: the depth function is out of range");
        return nullptr;
    }
    // The GL function is stored in the object, so SetDepthState needs neither the table nor
    // another range check.
    return GLESStateSetters::StateObjectFor(m_CachedDepthStates, state, [&](DeviceDepthStateGLES20& object) {
        object.depthFunc = kCompareFunctionGLES20[state.depthFunc];
    });
}

DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const StencilState& state)
{
    if (!IsValid(state))
    {
        ErrorString("Stencil state refused: a stencil function or operation is out of range");
        return nullptr;
    }
    return GLESStateSetters::StateObjectFor(m_CachedStencilStates, state, [&](DeviceStencilStateGLES20& object) {
        GLESStateSetters::TranslateStencilState(
            object, state, [](int function) { return kCompareFunctionGLES20[function]; },
            [](int operation) { return kStencilOpGLES20[operation]; });
    });
}

DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const RasterState& state)
{
    if (!InRange(state.cullMode, kCullCount))
    {
        ErrorString("Raster state refused: the cull mode is out of range");
        return nullptr;
    }
    return GLESStateSetters::StateObjectFor(m_CachedRasterStates, state, [](DeviceRasterState&) {});
}

void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // The reference value belongs to the comparison because one state object may be set with
    // different alpha references.
    if (state == m_CurrentBlendState && alphaRef == m_State.alphaValue)
        return;
    m_CurrentBlendState = state;
    if (state == nullptr)
        return;
    const BlendState& desc = state->sourceState;
    const GraphicsCaps& caps = gGraphicsCaps;

    // With factors one and zero the sum is the source itself, for example 0.3 * 1 + 0.8 * 0 = 0.3,
    // so blending can be switched off.
    const bool blendingOff = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero &&
                             desc.srcBlendAlpha == kBlendOne && desc.dstBlendAlpha == kBlendZero;
    // A target without colour gets an empty mask. The same state object can thus need another mask
    // after a change of target, which is why SetRenderTargetsImpl calls ForgetBlendState.
    int mask = CurrentTargetHasColor() ? desc.renderTargetWriteMask : 0;
    // Only a partial mask together with blending is affected: if the platform reports the
    // framebuffer as protected, all channels are written.
    if (mask != 0 && mask != kColorWriteAll && !blendingOff && caps.hasColorMaskQuirk)
    {
        const GfxDevicePlatform& platform = GetGfxDevicePlatform();
        if (platform.isFramebufferProtected && platform.isFramebufferProtected(GetAuxFramebuffer(0)))
            mask = kColorWriteAll;
    }
    GLESStateSetters::SetColorMask(gGL, m_State, mask);

    if (blendingOff)
        GLESStateSetters::SetBlending(gGL, m_State, false);
    else
    {
        const int src = kBlendModeGLES20[desc.srcBlend], dst = kBlendModeGLES20[desc.dstBlend];
        const int srcAlpha = kBlendModeGLES20[desc.srcBlendAlpha], dstAlpha = kBlendModeGLES20[desc.dstBlendAlpha];
        // One GL call sets all four factors, so a difference in any of them sends them all.
        if (src != m_State.srcBlend || dst != m_State.destBlend || srcAlpha != m_State.srcBlendAlpha ||
            dstAlpha != m_State.destBlendAlpha)
        {
            gGL.glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
            m_State.srcBlend = src;
            m_State.destBlend = dst;
            m_State.srcBlendAlpha = srcAlpha;
            m_State.destBlendAlpha = dstAlpha;
        }
        const int op = kBlendOpGLES20[desc.blendOp], opAlpha = kBlendOpGLES20[desc.blendOpAlpha];
        if (op != m_State.blendOp || opAlpha != m_State.blendOpAlpha)
        {
            // Without min/max support the equation in force stays, and the mirror goes on naming
            // that one rather than the one asked for.
            const bool allowed = (!IsMinMax(desc.blendOp) || caps.hasBlendMinMax) &&
                                 (!IsMinMax(desc.blendOpAlpha) || caps.hasBlendMinMax);
            if (allowed)
            {
                gGL.glBlendEquationSeparate(op, opAlpha);
                m_State.blendOp = op;
                m_State.blendOpAlpha = opAlpha;
            }
        }
        GLESStateSetters::SetBlending(gGL, m_State, true);
    }

    int alphaFunc = desc.alphaTest;
    // The bound includes a reference of 0.01f, which widens to slightly less than 0.01. So
    // "greater than 0.01" turns the test off on such a driver, while "greater than 0.02" keeps it.
    if (caps.hasAlphaTestQuirk && alphaFunc == kFuncGreater && static_cast<double>(alphaRef) <= 0.01)
        alphaFunc = kFuncDisabled;
    if (caps.hasQCOMAlphaTest && (alphaFunc != m_State.alphaFunc || alphaRef != m_State.alphaValue))
    {
        // kFuncDisabled has to be caught before the table is used, where it would become GL_NEVER
        // and reject every fragment.
        if (alphaFunc != kFuncDisabled)
        {
            gGL.ext.glAlphaFuncQCOM(kCompareFunctionGLES20[alphaFunc], alphaRef);
            gGL.glEnable(GL_ALPHA_TEST_QCOM);
        }
        else
            gGL.glDisable(GL_ALPHA_TEST_QCOM);
    }
    // Recorded even without the extension, because the early return at the top compares against
    // alphaValue. The function kept is the one after the quirk was applied, not the one in the
    // description.
    m_State.alphaFunc = alphaFunc;
    m_State.alphaValue = alphaRef;
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    // Only the pointer is compared, so a state is not applied again while it stays current. A null
    // state is remembered without touching GL, and the next real state is then applied.
    if (state == m_CurrentDepthState)
        return;
    m_CurrentDepthState = static_cast<const DeviceDepthStateGLES20*>(state);
    if (state == nullptr)
        return;
    // Never and Disabled both translate to GL_NEVER: either turns the test off.
    const DeviceDepthStateGLES20& object = *m_CurrentDepthState;
    GLESStateSetters::ApplyDepthState(gGL, m_State, static_cast<int>(object.depthFunc), object.depthFunc == GL_NEVER,
                                      object.depthFunc, object.sourceState.depthWrite);
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // InvalidateState sets the remembered reference to -1, which makes this test fail for the same
    // state object and sends it to GL again.
    if (state == m_CurrentStencilState && stencilRef == m_CurrentStencilRef)
        return;
    m_CurrentStencilState = static_cast<const DeviceStencilStateGLES20*>(state);
    if (state == nullptr)
        return;
    GLESStateSetters::ApplyStencilState(gGL, *m_CurrentStencilState, stencilRef);
    m_CurrentStencilRef = stencilRef;
}

void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    m_CurrentRasterState = state;
    if (state == nullptr)
        return;
    GLESStateSetters::ApplyRasterState(gGL, m_State, state->sourceState);
}

void GfxDeviceGLES20::ApplyFrontFace()
{
    GLESStateSetters::ApplyFrontFace(gGL, m_State);
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable)
{
    // This flip and the one in SetNormalizationBackface are kept in separate mirror fields, so
    // ending one does not forget the other.
    GLESStateSetters::SetBackfaceFlip(gGL, m_State, m_State.userBackface, enable);
}

void GfxDeviceGLES20::SetNormalizationBackface(int mode, bool backface)
{
    m_State.normalization = mode;
    GLESStateSetters::SetBackfaceFlip(gGL, m_State, m_State.normalizationBackface, backface);
}

void GfxDeviceGLES20::UseGLProgram(GLuint program)
{
    // Programs must be switched through here: after a glUseProgram made elsewhere the mirror would
    // be stale, and a request for the program it still names would be skipped.
    if (static_cast<int>(program) == m_State.glProgram)
        return;
    gGL.glUseProgram(program);
    m_State.glProgram = static_cast<int>(program);
}

void GfxDeviceGLES20::DisableDepthTest()
{
    // GL_NEVER is also what SetDepthState takes as "test off", so the mirror keeps a single
    // meaning for it.
    m_State.depthFunc = GL_NEVER;
    gGL.glDisable(GL_DEPTH_TEST);
}

void GfxDeviceGLES20::Clear(int flags, const float color[4], float depth, int stencil)
{
    m_Surfaces.EnsureDisplayFramebuffer();
    // Only a clear asked of depth or stencil alone is held: a depth target's whole clear is made.
    const bool mayHold = MayHoldClear(flags);
    // Dropped only after mayHold was decided from the flags as asked. From here on flags names the
    // buffers that are really cleared, which the comparison with the held clear relies on.
    if (!CurrentTargetHasColor())
        flags &= ~kGfxClearColor;
    // A scissored clear leaves the rest as it was: only its rectangle holds. Before any scissor
    // call (at the start, after the state is invalidated) the mirror does not know: GL is asked,
    // and only an unscissored answer is kept, since the mirror would not know an enabled
    // scissor's rectangle.
    const auto learnScissor = [this] {
        if (m_State.scissor < 0 && gGL.glIsEnabled(GL_SCISSOR_TEST) == GL_FALSE)
            m_State.scissor = 0;
    };
    if (mayHold)
        learnScissor();
    if (m_HeldClear.held)
    {
        // This clear makes the held one needless when it clears the same buffers wholly over at
        // least its rectangle (a stencil clear is masked).
        const HeldClear& held = m_HeldClear;
        // An unscissored clear covers any held rectangle. A scissored one counts only when its
        // rectangle is identical, so a larger rectangle around the held one still lets the held
        // clear be made first.
        const bool covers = m_State.scissor == 0 ||
                            (held.scissor == 1 && m_State.scissor == 1 &&
                             std::equal(held.scissorRect, held.scissorRect + 4, m_State.scissorRect));
        // A held depth clear is dropped when depth and colour are cleared now. A held clear of
        // depth and stencil is made first if only depth is cleared now, since its stencil part
        // would be lost. Stencil also needs all eight low mask bits, or some old bits would
        // survive.
        if ((flags & held.flags) == held.flags && covers &&
            (!(held.flags & kGfxClearStencil) || (CurrentStencilWriteMask() & 0xFF) == 0xFF))
            m_HeldClear.held = false;
        else
            MakeHeldClear();
    }
    // A negative scissor value here means that GL has a scissor whose rectangle the mirror does
    // not know, so the clear goes to GL at once.
    if (mayHold && m_State.scissor >= 0)
    {
        m_HeldClear.held = true;
        m_HeldClear.flags = flags;
        m_HeldClear.depth = depth;
        m_HeldClear.stencil = stencil;
        // The mask is stored with the clear because another stencil state may be current by the
        // time the clear is made. Without a stencil part it is 0 here and in MakeHeldClear, so the
        // two match and the GL mask is left alone.
        m_HeldClear.stencilWriteMask = (flags & kGfxClearStencil) ? CurrentStencilWriteMask() : 0;
        m_HeldClear.scissor = m_State.scissor;
        std::copy(m_State.scissorRect, m_State.scissorRect + 4, m_HeldClear.scissorRect);
    }
    else
        GLESStateSetters::ClearBuffers(gGL, m_State, m_CurrentBlendState, m_CurrentDepthState, flags, color, depth,
                                       stencil);
    if (flags & kGfxClearDepth)
    {
        learnScissor();
        // Set whether the clear was made or is held. A clear to 1.0 inside a known scissor counts,
        // but only for the rectangle stored below; a clear to 0.5, or one under an unknown
        // scissor, does not.
        m_DepthHoldsClear = depth >= 1.0f && m_State.scissor >= 0;
        m_DepthHoldsWholeClear = m_State.scissor == 0;
        std::copy(m_State.scissorRect, m_State.scissorRect + 4, m_DepthClearRect);
        m_ClearedDepthSurface = m_Surfaces.GetActiveDepthSurface();
    }
}

bool GfxDeviceGLES20::MayHoldClear(int flags)
{
    // At least one of depth and stencil must be asked for, and colour must not be: a held clear
    // stores no colour.
    return (flags & kGfxClearColor) == 0 && (flags & (kGfxClearDepth | kGfxClearStencil)) != 0;
}

int GfxDeviceGLES20::CurrentStencilWriteMask() const
{
    if (m_CurrentStencilState != nullptr)
        return m_CurrentStencilState->sourceState.writeMask;
    // Without a stencil state since the mirror started over, GL keeps its own.
    GLint mask = 0;
    // Asks GL directly, which can be slow, so it is reached only while no stencil state is set.
    gGL.glGetIntegerv(GL_STENCIL_WRITEMASK, &mask);
    return mask;
}

void GfxDeviceGLES20::MakeHeldClear()
{
    if (!m_HeldClear.held)
        return;
    // Copied and released before GL is touched, so a call that came back here from the steps below
    // would return at once instead of clearing twice.
    const HeldClear held = m_HeldClear;
    m_HeldClear.held = false;
    // The clear must use the scissor of the time it was asked for. The present one is saved here
    // and put back at the end, so callers see no change.
    const int scissor = m_State.scissor;
    int scissorRect[4];
    std::copy(m_State.scissorRect, m_State.scissorRect + 4, scissorRect);
    if (held.scissor == 0)
        DisableScissor();
    else
        SetScissorRect(held.scissorRect[0], held.scissorRect[1], held.scissorRect[2], held.scissorRect[3]);
    const int stencilMask = (held.flags & kGfxClearStencil) ? CurrentStencilWriteMask() : 0;
    if (stencilMask != held.stencilWriteMask)
        gGL.glStencilMask(held.stencilWriteMask);
    // Taken before the clear, which is handed m_CurrentDepthState itself and may change it; the
    // state is set again from this copy.
    const DeviceDepthStateGLES20* depthState = m_CurrentDepthState;
    static const float kNoColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLESStateSetters::ClearBuffers(gGL, m_State, m_CurrentBlendState, m_CurrentDepthState, held.flags, kNoColor,
                                   held.depth, held.stencil);
    if (stencilMask != held.stencilWriteMask)
        gGL.glStencilMask(stencilMask);
    // The clear wrote depth whatever the state's mask: the state applies again in full.
    SetDepthState(depthState);
    if (scissor == 0)
        DisableScissor();
    else if (scissor == 1)
        SetScissorRect(scissorRect[0], scissorRect[1], scissorRect[2], scissorRect[3]);
}

void GfxDeviceGLES20::InvalidateState()
{
    // Whatever touches GL next may read the depth.
    MakeHeldClear();
    m_FogParams.mode = kFogUnknown;
    std::fill(std::begin(m_FogParams.color), std::end(m_FogParams.color), -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    // The GL state mirror starts over; the state objects stay current, the stencil reference
    // does not, so the next SetStencilState applies.
    m_State = DeviceState();
    // No longer the reference last sent, so SetStencilState does not return early for the state
    // that is still current.
    m_CurrentStencilRef = -1;
    m_DepthHoldsClear = false;
    // Has to follow the reset of the mirror, so that GL's front face is set from the fresh values
    // and agrees with them.
    ApplyFrontFace();
    ResetImmediateMode();
    // GL may have left any attribute array enabled.
    const int attribCount = std::min(gGraphicsCaps.maxVertexAttribs, 32);
    for (int index = 0; index < attribCount; ++index)
        gGL.glDisableVertexAttribArray(index);
}

// Viewport and scissor --------------------------------------------------------------------------

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    GLESStateSetters::SetViewport(gGL, m_State, x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int* values) const
{
    std::copy(m_State.viewport, m_State.viewport + 4, values);
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    GLESStateSetters::SetScissorRect(gGL, m_State, x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor()
{
    GLESStateSetters::DisableScissor(gGL, m_State);
}

void GfxDeviceGLES20::GetScissorRect(int values[4]) const
{
    std::copy(m_State.scissorRect, m_State.scissorRect + 4, values);
}

// Textures ----------------------------------------------------------------------------------------

void GfxDeviceGLES20::SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dim,
                                 float bias)
{
    // Bounded by both the GPU's limit and the mirror's, since unit indexes m_State.textures below.
    if (!InRange(unit, std::min(gGraphicsCaps.maxTexImageUnits, kMaxTextureUnits)))
    {
        ErrorString(FormatString("Texture unit %d is out of range", unit));
        return;
    }
    // A texture without a GL name is ignored silently, and the unit keeps what it had.
    // SetTextureParams therefore creates the name before it binds.
    const unsigned* name = TextureIDMap::Find(texture);
    if (name == nullptr)
        return;
    TextureUnitState& unitState = m_State.textures[unit];
    // A matching record counts only for a unit in use. If SetTextureCombiners lowered the count to
    // 1, unit 1 is bound again even when its record already holds this name.
    if (unit < m_State.textureUnitsInUse && unitState.texID == *name)
        return;
    if (m_State.activeTextureUnit != unit)
    {
        gGL.glActiveTexture(GL_TEXTURE0 + unit);
        m_State.activeTextureUnit = unit;
    }
    if (dim == kTexDimCUBE)
        gGL.glBindTexture(GL_TEXTURE_CUBE_MAP, *name);
    else if (dim == kTexDim2D)
        gGL.glBindTexture(GL_TEXTURE_2D, *name);
    // The count runs up to the highest unit bound: with one unit in use, binding unit 3 makes it
    // 4.
    if (unit >= m_State.textureUnitsInUse)
        m_State.textureUnitsInUse = unit + 1;
    unitState.texID = *name;
    unitState.dimension = dim;
    if (unitState.texGen == -1)
        unitState.texGen = kTexGenDisabled;
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES20::BindTextureForEditing(TextureID texture, TextureDimension dim)
{
    // Goes through SetTexture so that unit 0's record follows the edit; a draw that wants another
    // texture there then sees the difference and binds it.
    SetTexture(2, 0, 0, texture, dim, std::numeric_limits<float>::infinity());
    // SetTexture leaves the active unit alone when unit 0 holds the texture already (a draw may
    // have left another unit active): the edit would reach that unit's texture.
    if (m_State.activeTextureUnit != 0)
    {
        gGL.glActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
}

void GfxDeviceGLES20::SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity,
                                          const float matrix[16])
{
    if (!InRange(unit, kMaxTextureUnits))
        return;
    TextureUnitState& unitState = m_State.textures[unit];
    unitState.needsPositions = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    unitState.needsNormals =
        texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
    unitState.texGen = texGen;
    // The matrix argument is read only when identity is false, so callers may leave it unset
    // otherwise.
    if (identity)
        std::copy(std::begin(kIdentityMatrix), std::end(kIdentityMatrix), unitState.matrix);
    else
        std::copy(matrix, matrix + 16, unitState.matrix);
    unitState.identityMatrix = identity;
    const float* m = unitState.matrix;
    // These four elements form the matrix's last row. While it is 0, 0, 0, 1 the fourth coordinate
    // of a point stays 1 and no division is needed; m[11] = 1, for example, makes the result
    // depend on the third coordinate and marks the unit as projected.
    unitState.projected =
        dim == kTexDim2D && !identity && (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f);
    UpdateTexGenMasks(unit);
}

// Returns null without a message when the stages do not fit. With 8 attributes, 4 stages pass (4 +
// 3 = 7) and 5 are refused (5 + 3 = 8). The caller owns the result and gives it back through
// DeleteTextureCombiners.
TextureCombiners* GfxDeviceGLES20::CreateTextureCombiners(int count, const TextureStage* stages,
                                                         const PropertySheet* sheet, bool primaryColorVaries,
                                                         bool separateSpecular)
{
    // Position, colour and normal take three attributes; each stage needs its coordinates.
    if (count < 0 || count + 3 >= gGraphicsCaps.maxVertexAttribs)
        return nullptr;
    return GLESStateSetters::NewTextureCombiners(count, stages);
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    // Takes the pointer by reference to clear the caller's copy as well, so a second call deletes
    // null, which does nothing.
    delete combiners;
    combiners = nullptr;
}

void GfxDeviceGLES20::SetTextureCombiners(TextureCombiners* combiners, const PropertySheet* sheet)
{
    const TextureCombinersGLES20* stages = static_cast<const TextureCombinersGLES20*>(combiners);
    const int maxUnits = std::min(gGraphicsCaps.maxTexImageUnits, kMaxTextureUnits);
    const int count = stages != nullptr ? std::min(stages->count, maxUnits) : 0;
    // Set before the stages are applied. Units from count upwards no longer count as in use, so
    // SetTexture will not trust their old records. Null combiners give 0 and release all units.
    m_State.textureUnitsInUse = count;
    for (int unit = 0; unit < count; ++unit)
    {
        const TextureStage& stage = stages->stages[unit];
        // A stage without a texture environment binds nothing, but its colour and combiners are
        // still recorded below.
        if (TexEnv* texEnv = FindTexEnvForStage(stage, sheet))
        {
            TexEnvData data;
            texEnv->PrepareData(stage.textureName, sheet, data);
            ApplyTexEnvData(unit, unit, data);
        }
        TextureUnitState& unitState = m_State.textures[unit];
        ResolveVectorValue(stage.constantColor, sheet, unitState.envColor);
        unitState.colorCombiner = int(stage.colorCombiner);
        unitState.alphaCombiner = int(stage.alphaCombiner);
    }
    // The mask queries look at all bits without regard to the count, so units that fell out of use
    // must be cleared here. Going from three stages to one clears bits 1 and 2.
    for (int unit = count; unit < maxUnits; ++unit)
    {
        m_State.texGenPositionMask &= ~(1u << unit);
        m_State.texGenNormalMask &= ~(1u << unit);
    }
    // The draw uses a program generated for these stages.
    m_BoundGLSL = nullptr;
    // Applying a stage may leave a higher unit active; unit 0 is made active again, and the mirror
    // is changed with it.
    if (m_State.activeTextureUnit != 0)
    {
        gGL.glActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen(int unit) const
{
    // Texture coordinate generation belongs to the generated programs, so a bound GLSL program
    // makes the answer false whatever the unit's setting.
    if (unit < 0 || unit >= m_State.textureUnitsInUse || IsGLSLProgramBound())
        return false;
    const int texGen = m_State.textures[unit].texGen;
    return texGen == kTexGenObject || texGen == kTexGenEyeLinear;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen(int unit) const
{
    if (unit < 0 || unit >= m_State.textureUnitsInUse || IsGLSLProgramBound())
        return false;
    const int texGen = m_State.textures[unit].texGen;
    return texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
}

void GfxDeviceGLES20::UpdateTexGenMasks(int unit)
{
    GLESStateSetters::UpdateTexGenMasks(m_State, unit);
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGenAny() const
{
    // Answers for all units at once from the mask, which must therefore be updated wherever a
    // unit's generation mode changes.
    return m_State.texGenPositionMask != 0 && !IsGLSLProgramBound();
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGenAny() const
{
    return m_State.texGenNormalMask != 0 && !IsGLSLProgramBound();
}

GLuint GfxDeviceGLES20::GetOrCreateGLTexture(TextureID texture)
{
    return GLESStateSetters::GetOrCreateGLTexture(gGL, texture);
}

intptr_t GfxDeviceGLES20::RegisterNativeTexture(intptr_t nativeTexture) const
{
    if (nativeTexture <= 0 || nativeTexture > intptr_t(UINT32_MAX))
        return 0;
    // GL knows a name as a texture only after it has been bound once; a name that was merely
    // generated gives 0 here.
    return gGL.glIsTexture(GLuint(nativeTexture)) ? nativeTexture : 0;
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, TextureDimension dim, int filter, int wrap, int anisoLevel,
                                       bool hasMipMap, int colorSpace)
{
    // Makes sure that a GL name exists: without one SetTexture would return early, and the
    // parameters would go to whatever unit 0 holds.
    GetOrCreateGLTexture(texture);
    BindTextureForEditing(texture, dim);
    const GLenum target = dim == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    GLESStateSetters::SetSamplerParams(gGL, target, filter, wrap, anisoLevel, hasMipMap);
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    const unsigned* found = TextureIDMap::Find(texture);
    if (found == nullptr)
        return;
    // Copied out because the map entry is erased at the end, while the name is still needed for
    // the units.
    GLuint name = *found;
    UnregisterExternalAllocation(ExternalTextureKey(texture));
    // While ReleaseAllResources reloads, the name belongs to the lost context and could be a live
    // texture in the new one, so only the records are dropped.
    if (!m_ForgetTextureNames)
        gGL.glDeleteTextures(1, &name);
    // GL may hand the same name out again. A unit still recording it would make SetTexture skip
    // the bind for the new texture, so each matching record is reset along with its mask bits.
    for (int unit = 0; unit < std::min(gGraphicsCaps.maxTexImageUnits, kMaxTextureUnits); ++unit)
    {
        if (m_State.textures[unit].texID == name)
        {
            m_State.textures[unit] = TextureUnitState();
            UpdateTexGenMasks(unit);
        }
    }
    TextureIDMap::Erase(texture);
}

intptr_t GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture)
{
    return TextureIDMap::QueryNativeTexture(texture);
}

// GPU memory is recorded under its name with the two top bits set; buffers live in a key
// range of their own, apart from texture identifiers.
void* GfxDeviceGLES20::ExternalTextureKey(TextureID texture)
{
    return TextureMemoryKey(texture);
}

void* GfxDeviceGLES20::ExternalBufferKey(GLuint buffer)
{
    // With 64-bit pointers, buffer 5 becomes 0x1C0000005. Bit 32 is what sets the range for
    // buffers apart.
    return reinterpret_cast<void*>((uintptr_t(1) << 32) | 0xC0000000u | buffer);
}

// Render surfaces ---------------------------------------------------------------------------------

GLuint GfxDeviceGLES20::GetAuxFramebuffer(int index)
{
    // Made on first use, and 0 when rendering to textures is not supported. The index is not
    // checked: the constructor prepares 0 and 1.
    if (m_AuxFramebuffers[index] == 0 && gGraphicsCaps.hasRenderToTexture)
        gGL.glGenFramebuffers(1, &m_AuxFramebuffers[index]);
    return m_AuxFramebuffers[index];
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                              int depth, TextureDimension dim, int format,
                                                              int createFlags)
{
    return RenderSurfaceHandle(
        m_Surfaces.CreateColorSurface(textureID, 0, width, height, dim, createFlags, format, samples));
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
                                                              TextureDimension dim, int depthFormat, int createFlags)
{
    return RenderSurfaceHandle(m_Surfaces.CreateDepthSurface(textureID, 0, width, height, createFlags, depthFormat, samples));
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (!surface.IsValid())
        return;
    // Destroying the bound target binds the display.
    MakeHeldClear();
    m_Surfaces.DestroySurface(static_cast<RenderSurfaceGLES20*>(surface.object));
    // Clearing the caller's handle makes a second destroy return at the validity test.
    surface.object = nullptr;
    InvalidateState();
}

void GfxDeviceGLES20::SetRenderTargetsImpl(int count, const RenderSurfaceHandle* colorSurfaces,
                                           RenderSurfaceHandle depthSurface, int mipLevel)
{
    RenderColorSurfaceGLES20* colors[RenderSurfacesGLES20::kMaxColorTargets] = {};
    // Checked before the loop because colors has a fixed size. A refused call leaves the bound
    // targets as they were, and slots past count stay null.
    if (count < 0 || count > RenderSurfacesGLES20::kMaxColorTargets || (count > 0 && colorSurfaces == nullptr))
    {
        ErrorString(FormatString("Cannot bind %d colour render targets (at most %d)", count,
                                 RenderSurfacesGLES20::kMaxColorTargets));
        return;
    }
    for (int i = 0; i < count; ++i)
        colors[i] = static_cast<RenderColorSurfaceGLES20*>(colorSurfaces[i].object);
    RenderDepthSurfaceGLES20* depth = static_cast<RenderDepthSurfaceGLES20*>(depthSurface.object);
    // The held clear is the bound target's.
    if (!m_Surfaces.IsBound(count, colors, depth, mipLevel))
        MakeHeldClear();
    // A clear may stay held across this call only when the same targets are bound again; otherwise
    // it has been made by now, while its own target was still bound.
    if (m_Surfaces.SetRenderTargets(count, colors, depth, mipLevel))
        ForgetBlendState();
    // Dropped even when the targets did not change, so at worst a later user misses that the depth
    // is still clear.
    m_DepthHoldsClear = false;
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    MakeHeldClear();
    // Copies from the source, so a clear still held for it had to reach GL first.
    m_Surfaces.Resolve(static_cast<RenderSurfaceGLES20*>(source.object),
                       static_cast<RenderSurfaceGLES20*>(destination.object));
    m_DepthHoldsClear = false;
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle surface)
{
    MakeHeldClear();
    // A clear held past this point would be made after the discard and write into contents already
    // given up.
    m_Surfaces.Discard(static_cast<RenderSurfaceGLES20*>(surface.object));
    m_DepthHoldsClear = false;
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int index)
{
    return RenderSurfaceHandle(m_Surfaces.GetActiveColorSurface());
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface()
{
    return RenderSurfaceHandle(m_Surfaces.GetActiveDepthSurface());
}

void GfxDeviceGLES20::GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height)
{
    // Leaves width and height untouched for an invalid surface, so callers must give them values
    // beforehand.
    if (!surface.IsValid())
        return;
    const RenderSurfaceGLES20* object = static_cast<const RenderSurfaceGLES20*>(surface.object);
    *width = object->width;
    *height = object->height;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                            int width, int height)
{
    MakeHeldClear();
    m_DepthHoldsClear = false;
    m_Surfaces.Grab(static_cast<RenderColorSurfaceGLES20*>(color.object),
                    static_cast<RenderDepthSurfaceGLES20*>(depth.object), x, y, width, height);
}

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const int format = m_Surfaces.GetCurrentRenderFormat();
    // The range test comes first because the format indexes the support table; an unknown or
    // unsupported format gives ARGB32.
    return InRange(format, kRTFormatCount) && gGraphicsCaps.supportsRenderTextureFormat[format] ? format
                                                                                                : kRTFormatARGB32;
}

int GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    return gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGBHalf] ? kRTFormatARGBHalf : GetDefaultRTFormat();
}

// Frames -------------------------------------------------------------------------------------------

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    if (gGraphicsCaps.isTileBasedGPU)
    {
        // A tile-based GPU then never loads the old framebuffer contents.
        static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // The held clear belongs to the target bound until now, so it is made before the display
        // is bound.
        MakeHeldClear();
        m_Surfaces.BindDisplayFramebuffer();
        Clear(kGfxClearAll, kBlack, 1.0f, 0);
    }
}

void GfxDeviceGLES20::EndFrame()
{
    m_InsideFrame = false;
}

void GfxDeviceGLES20::PresentFrame()
{
    // What the display's depth holds after presenting is not relied on, so the next frame has to
    // clear it again to have it known as clear.
    m_DepthHoldsClear = false;
    const GfxDevicePlatform& platform = GetGfxDevicePlatform();
    if (platform.presentDisplayFrame)
        platform.presentDisplayFrame();
}

void GfxDeviceGLES20::FinishRendering()
{
    gGL.glFinish();
}

void GfxDeviceGLES20::QueryFramebufferDepthFormat()
{
    GLint depthBits = 0;
    gGL.glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // Every size other than 0 and 16 is reported as 24-bit, 32 bits included.
    m_FramebufferDepthFormat = depthBits == 0 ? kDepthFormatNone : depthBits == 16 ? kDepthFormat16 : kDepthFormat24;
}

bool GfxDeviceGLES20::CaptureScreenshot(int x, int y, int width, int height, uint8_t* out, size_t outSize)
{
    // Negative sizes are refused before the casts, where they would turn into huge numbers. Each
    // pixel takes 4 bytes, so 1920 x 1080 needs 8294400.
    if (out == nullptr || width < 0 || height < 0 || outSize < size_t(width) * size_t(height) * 4)
    {
        ErrorString(FormatString("Screenshot of %d x %d pixels does not fit the %zu-byte destination", width, height,
                                 outSize));
        return false;
    }
    // A held clear can stay held, since it has no colour part. GL returns the rows from the bottom
    // up, and four-byte pixels need no padding at the default pack alignment.
    gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    return true;
}

// Lost context -------------------------------------------------------------------------------------

VBO* GfxDeviceGLES20::CreateVBO()
{
    GLES2VBO* vbo = new GLES2VBO(*this);
    LinkVBO(*vbo);
    return vbo;
}

DynamicVBO* GfxDeviceGLES20::GetDynamicVBO()
{
    // One object is made on the first call and shared by all callers. The device owns it and
    // deletes it in the destructor.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = new DynamicGLES2VBO(*this);
    return m_DynamicVBO;
}

void GfxDeviceGLES20::SetVertexAttribEnabled(int location, bool enabled)
{
    // The location must be 0 to 31, or the shift is undefined. Location 3 gives bit 8.
    const uint32_t bit = 1u << location;
    if (enabled == ((m_State.enabledVertexAttribs & bit) != 0))
        return;
    if (enabled)
        gGL.glEnableVertexAttribArray(location);
    else
        gGL.glDisableVertexAttribArray(location);
    // Toggling is enough, because this point is reached only when the bit differs from what was
    // asked.
    m_State.enabledVertexAttribs ^= bit;
}

void GfxDeviceGLES20::ReleaseAllResources()
{
    ++m_ContextGeneration;
    RecreateAllVBOs();
    // The textures' names belong to the lost context too: their reload forgets them.
    m_ForgetTextureNames = true;
    // DeleteTexture reads the flag set around this call, so it must be cleared again afterwards or
    // later deletions would leak their GL textures.
    ReloadResources(7);
    m_ForgetTextureNames = false;
    m_Surfaces.ReleaseFramebufferCache();
    // The names belong to the lost context: forget them without deleting, or the deletion would
    // hit whatever the new context gave the same name.
    m_AuxFramebuffers[0] = m_AuxFramebuffers[1] = 0;
    ForgetImmediateBuffers();
    ReleaseFixedFunctionPrograms(true);
    // The lost context's buffers went with it.
    m_HeldClear.held = false;
    // Comes last, so the mirror starts over only after the steps above have made their own GL
    // calls.
    InvalidateState();
}
