/*
 * Drives the fixed-function pipeline of OpenGL ES 1.1 through the gGLES table. Most setters
 * compare a request with the values cached in m_State or m_FogParams and call GL only on a
 * difference, so the cache has to match the context; InvalidateState brings both back to a known
 * start. Blend, depth, stencil and raster descriptions become device objects first and are applied
 * by the matching Set call. Immediate-mode calls collect vertices in m_Imm, which
 * DrawImmediateBatch draws from client memory. A GL context must be current before the device is
 * created, since the constructor already issues GL calls.
 */
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/ShaderState.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles11/VBOGLES.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Indexed by the compare function's enum value, so the order of the entries has to follow that
// enum. The first and the last slot both give GL_ALWAYS.
const GLenum kCompareFunctions[kFuncCount] = {GL_ALWAYS, GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                              GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Indexed by the stencil operation's enum value. Slots 3 and 6 share GL_INCR, and 4 and 7 share
// GL_DECR, so GL treats the members of each pair alike.
const GLenum kStencilOps[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE, GL_INCR,
                                             GL_DECR, GL_INVERT, GL_INCR,    GL_DECR};
// Blend factors as source and as destination; 0 marks a factor 1.1 cannot take there.
const GLenum kBlendSource[kBlendCount] = {GL_ZERO,      GL_ONE,          GL_DST_COLOR,           0,
                                          GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, 0, GL_DST_ALPHA,
                                          GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA};
const GLenum kBlendDestination[kBlendCount] = {GL_ZERO, GL_ONE, 0, GL_SRC_COLOR, 0, GL_SRC_ALPHA,
                                               GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, 0,
                                               GL_ONE_MINUS_SRC_ALPHA};

// Table lookup that accepts any int: a negative value or one at or past count yields the fallback
// and never reads outside the table.
template <typename T>
T Translate(const T* table, int count, int value, T fallback)
{
    return value >= 0 && value < count ? table[value] : fallback;
}

// Exact comparison, with no tolerance. A NaN component differs even from itself, so such a colour
// is sent to GL on each call.
bool ColorDiffers(const float a[4], const float b[4])
{
    return a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3];
}

void Copy4(float destination[4], const float source[4])
{
    std::copy(source, source + 4, destination);
}

// Maps 0..1 to 0..255 and cuts the fraction off: 0.5 gives 127.5 and so 127, and only 1.0 or more
// reaches 255.
uint8_t ColorByte(float value)
{
    // Written as a negated test so that a NaN lands here too and becomes 0; converting it to an
    // integer further down would be undefined.
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    return uint8_t(value * 255.0f);
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Orders two descriptions by their raw bytes, which is enough for finding equal ones but means
// nothing as a ranking. Padding counts as well, and 0.0 and -0.0 are different keys.
template <typename T>
bool GfxDeviceGLES::BytewiseLess<T>::operator()(const T& a, const T& b) const
{
    return std::memcmp(&a, &b, sizeof(T)) < 0;
}

GfxDevice* CreateGfxDeviceGLES()
{
    // The entries are the driver's dispatch stubs: one lookup serves every later context.
    if (gGLES.glClear == nullptr && !LoadGLES11Functions(gGLES))
        return nullptr;
    // Has to come before the constructor, which reads gGraphicsCaps for the number of texture
    // units and for vertex array object support.
    InitGLESCaps();
    return new GfxDeviceGLES();
}

// Takes the device's own memory from the kMemGfxDevice label; operator delete frees it under the
// same label, so the two have to change together.
void* GfxDeviceGLES::operator new(size_t size)
{
    return MallocWithLabel(size, alignof(GfxDeviceGLES), kMemGfxDevice, kAllocateOptionNone, "", __LINE__);
}

void GfxDeviceGLES::operator delete(void* p)
{
    FreeWithLabel(p, kMemGfxDevice);
}

GfxDeviceGLES::GfxDeviceGLES()
{
    m_Imm = new ImmediateModeGLES();
    // The index pattern for quads is the same for every batch, so it is built once here and reused
    // by DrawImmediateBatch.
    FillQuadIndices(m_Imm->quadIndices, kImmediateQuads);
    m_WorldMatrix.SetIdentity();
    m_ViewMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    ConsolePrintf("Creating OpenGLES1.x graphics device\n");
    CommonReset();
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    // With no object current, the first Set call that brings a real one can't be taken for a
    // repeat and skipped.
    m_CurrentBlendState = nullptr;
    m_CurrentDepthState = nullptr;
    m_CurrentStencilState = nullptr;
    m_CurrentRasterState = nullptr;
}

// The dynamic VBO was built with a reference to this device, so it is deleted here, while the
// device still exists.
GfxDeviceGLES::~GfxDeviceGLES()
{
    ReleaseSkyboxCube();
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    delete m_Imm;
    m_Imm = nullptr;
}

// Number of units the loops of this device go over. It is at least 1, even if the caps report 0,
// and at most kMaxTextureUnits, so it can index the per-unit arrays.
int GfxDeviceGLES::GetTextureUnitCount() const
{
    return std::clamp(gGraphicsCaps.maxTexImageUnits, 1, kMaxTextureUnits);
}

// State reset ------------------------------------------------------------------------------------

void GfxDeviceGLES::InvalidateState()
{
    // Mode and density get real values at the end of this method. Start, end and colour keep their
    // -1, so the next EnableFog finds them different from ordinary fog settings and sends them.
    m_FogParams.mode = kFogUnknown;
    std::fill(std::begin(m_FogParams.color), std::end(m_FogParams.color), -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    // The framebuffer object's name stays: the context that made it is still current, and a
    // forgotten name would leave one object behind per reset. Only a lost context forgets it.

    m_State = DeviceStateGLES();
    m_CurrentStencilRef = -1;
    for (int unit = 0; unit < GetTextureUnitCount(); ++unit)
    {
        // GL_TEXTURE_2D is enabled per texture unit, so each unit has to be selected before it can
        // be switched off.
        gGLES.glActiveTexture(GL_TEXTURE0 + unit);
        gGLES.glDisable(GL_TEXTURE_2D);
        m_State.textures[unit] = TextureUnitState();
    }
    gGLES.glActiveTexture(GL_TEXTURE0);
    m_State.texGenPositionMask = m_State.texGenNormalMask = 0;
    for (int light = 0; light < kMaxLights; ++light)
    {
        gGLES.glDisable(GL_LIGHT0 + light);
        m_State.lights[light] = LightState();
    }
    gGLES.glDisable(GL_LIGHTING);
    // Unit 0 was selected just above, but the cache records no unit at all, so it makes no claim
    // about the active one.
    m_State.activeTextureUnit = -1;
    gGLES.glHint(GL_FOG_HINT, GL_NICEST);
    gGLES.glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    ApplyFrontFace();
    // GetDynamicVBO builds a new one on demand. A pointer obtained from it before a reset is
    // dangling afterwards.
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    InvalidateCachedTextureState();
    m_WorldMatrix.SetIdentity();
    m_ViewMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    DisableAllVertexArrays();
    // Leaves GL and m_FogParams agreeing that fog is off with density 0, the same end state as
    // DisableFog, which then returns at once.
    gGLES.glFogf(GL_FOG_DENSITY, 0.0f);
    gGLES.glDisable(GL_FOG);
    m_FogParams.mode = kFogDisabled;
    m_FogParams.density = 0.0f;
}

// Rebuilds the GL side after a lost context. The framebuffer name is only forgotten, not deleted,
// because the object went away with its context.
void GfxDeviceGLES::ReleaseAllResources()
{
    m_Framebuffer = 0;
    RecreateAllVBOs();
    ReloadResources(7);
    // Runs last so that bindings and settings changed by the reloading above can't leave the cache
    // out of step with GL.
    InvalidateState();
}

void GfxDeviceGLES::PresentFrame()
{
    // The platform may leave the callback unset; presenting then does nothing here.
    const GfxDevicePlatform& platform = GetGfxDevicePlatform();
    if (platform.presentDisplayFrame)
        platform.presentDisplayFrame();
}

void GfxDeviceGLES::SetShaders(SubProgram* const programs[kShaderSlotCount], const PropertySheet* sheet)
{
    // Null programs, or null in both slots, is the ordinary way to ask for no shaders and passes
    // silently. Only a real vertex or fragment program is reported, and nothing is bound in either
    // case.
    if (programs != nullptr && (programs[kShaderSlotVertex] != nullptr || programs[kShaderSlotFragment] != nullptr))
        ErrorString("Shaders are not supported by OpenGLES!");
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const uint8_t* srcData, int srcSize, int faceDataSize,
                                      int size, int format, int mipCount, int uploadFlags, int colorSpace)
{
    ErrorString("Cube textures are not supported by OpenGLES!");
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const uint8_t* srcData, int srcSize, int width, int height,
                                    int depth, int format, int mipCount, int uploadFlags)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

// State objects ----------------------------------------------------------------------------------

DeviceBlendState* GfxDeviceGLES::CreateBlendState(const BlendState& state)
{
    // The description is the cache key. The callback stores the GL compare function in the object,
    // which SetBlendState later hands to glAlphaFunc without another table lookup.
    return GLESStateSetters::StateObjectFor(m_CachedBlendStates, state, [&](DeviceBlendStateGLES& object) {
        object.alphaFunc = Translate(kCompareFunctions, kFuncCount, state.alphaTest, GLenum(GL_ALWAYS));
    });
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const DepthState& state)
{
    return GLESStateSetters::StateObjectFor(m_CachedDepthStates, state, [&](DeviceDepthStateGLES& object) {
        object.depthFunc = Translate(kCompareFunctions, kFuncCount, state.depthFunc, GLenum(GL_ALWAYS));
    });
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const StencilState& state)
{
    // The two small functions supply this device's GL values to the shared translation; an unknown
    // function falls back to GL_ALWAYS and an unknown operation to GL_KEEP, which leaves the
    // stencil buffer alone.
    return GLESStateSetters::StateObjectFor(m_CachedStencilStates, state, [&](DeviceStencilStateGLES& object) {
        GLESStateSetters::TranslateStencilState(
            object, state,
            [](int function) { return Translate(kCompareFunctions, kFuncCount, function, GLenum(GL_ALWAYS)); },
            [](int operation) { return Translate(kStencilOps, kStencilOpCount, operation, GLenum(GL_KEEP)); });
    });
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const RasterState& state)
{
    // The callback is empty because a raster state needs no GL values translated ahead;
    // SetRasterState passes on the description itself.
    return GLESStateSetters::StateObjectFor(m_CachedRasterStates, state, [](DeviceRasterState&) {});
}

// False only while a colour target with a depth format is set. No target at all counts as allowed.
// SetBlendState then masks out all channels, and Clear drops its colour flag.
bool GfxDeviceGLES::ColorWritesAllowed() const
{
    return m_CurrentColor == nullptr || !IsDepthRTFormat(m_CurrentColor->format);
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // The reference value isn't part of the state object, so the same object with another alphaRef
    // still has to be applied.
    if (state == m_CurrentBlendState && alphaRef == m_State.alphaValue)
        return;
    m_CurrentBlendState = static_cast<const DeviceBlendStateGLES*>(state);
    // A null state is remembered but leaves GL as it is; the next real object differs from null
    // and is applied.
    if (state == nullptr)
        return;
    const BlendState& desc = state->sourceState;
    GLESStateSetters::SetColorMask(gGLES, m_State, ColorWritesAllowed() ? desc.renderTargetWriteMask : 0);

    const GLenum source = Translate(kBlendSource, kBlendCount, desc.srcBlend, GLenum(0));
    const GLenum destination = Translate(kBlendDestination, kBlendCount, desc.dstBlend, GLenum(0));
    auto disableBlending = [&] { GLESStateSetters::SetBlending(gGLES, m_State, false); };
    // GL_ZERO has the value 0, the same as the table's mark for an unusable factor. A 0 therefore
    // means "unsupported" only when the request was not kBlendZero itself.
    if (destination == 0 && desc.dstBlend != kBlendZero)
    {
        WarningString("Blend mode not supported by OpenGLES! Check destination factor");
        disableBlending();
    }
    else if (source == 0 && desc.srcBlend != kBlendZero)
    {
        WarningString("Blend mode not supported by OpenGLES! Check source factor");
        disableBlending();
    }
    else if (desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero && desc.srcBlendAlpha == kBlendOne &&
             desc.dstBlendAlpha == kBlendZero)
        disableBlending();
    else
    {
        const int srcAlpha = int(Translate(kBlendSource, kBlendCount, desc.srcBlendAlpha, GLenum(GL_ONE)));
        const int dstAlpha = int(Translate(kBlendDestination, kBlendCount, desc.dstBlendAlpha, GLenum(GL_ZERO)));
        // The cached factors start out unknown after a reset and survive a switch to disabled
        // blending, so turning blending on again with the same factors needs no glBlendFunc.
        if (int(source) != m_State.srcBlend || int(destination) != m_State.destBlend ||
            srcAlpha != m_State.srcBlendAlpha || dstAlpha != m_State.destBlendAlpha)
        {
            gGLES.glBlendFunc(source, destination);
            m_State.srcBlend = int(source);
            m_State.destBlend = int(destination);
            m_State.srcBlendAlpha = srcAlpha;
            m_State.destBlendAlpha = dstAlpha;
        }
        GLESStateSetters::SetBlending(gGLES, m_State, true);
    }

    int alphaTest = desc.alphaTest;
    // A Greater test this close to zero changes almost nothing and costs much on PowerVR.
    if (gGraphicsCaps.gles1IsPowerVR && alphaTest == kFuncGreater && alphaRef <= 0.01f)
        alphaTest = kFuncDisabled;
    // Compares the function after the PowerVR substitution. The reference is recorded even when
    // the test is off; otherwise the early return at the top would fail on each call with that
    // value.
    if (alphaTest != m_State.alphaFunc || alphaRef != m_State.alphaValue)
    {
        if (alphaTest == kFuncDisabled)
            gGLES.glDisable(GL_ALPHA_TEST);
        else
        {
            // Takes the GL function from the state object, while the cache below keeps the
            // engine's own enum value.
            gGLES.glAlphaFunc(m_CurrentBlendState->alphaFunc, alphaRef);
            gGLES.glEnable(GL_ALPHA_TEST);
        }
        m_State.alphaFunc = alphaTest;
        m_State.alphaValue = alphaRef;
    }
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_CurrentDepthState)
        return;
    m_CurrentDepthState = static_cast<const DeviceDepthStateGLES*>(state);
    if (state == nullptr)
        return;
    const DepthState& desc = state->sourceState;
    // kFuncDisabled goes along as a separate flag, because the translated function alone can't
    // tell it from an ordinary compare function.
    GLESStateSetters::ApplyDepthState(gGLES, m_State, desc.depthFunc, desc.depthFunc == kFuncDisabled,
                                      m_CurrentDepthState->depthFunc, desc.depthWrite);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // The reference value is set per call and not held by the object, so both must match for the
    // call to be skipped. InvalidateState sets the remembered one to -1 to break the match.
    if (state == m_CurrentStencilState && stencilRef == m_CurrentStencilRef)
        return;
    m_CurrentStencilState = static_cast<const DeviceStencilStateGLES*>(state);
    if (state == nullptr)
        return;
    GLESStateSetters::ApplyStencilState(gGLES, *m_CurrentStencilState, stencilRef);
    m_CurrentStencilRef = stencilRef;
}

// Has no comparison with the current object, unlike the other three: each non-null state goes on
// to ApplyRasterState together with the cache.
void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    m_CurrentRasterState = state;
    if (state == nullptr)
        return;
    GLESStateSetters::ApplyRasterState(gGLES, m_State, state->sourceState);
}

void GfxDeviceGLES::Clear(int flags, const float color[4], float depth, int stencil)
{
    // Comes first, since glClear acts on whichever framebuffer is bound at that moment.
    EnsureDefaultFramebuffer();
    if (!ColorWritesAllowed())
        flags &= ~kGfxClearColor;
    // glClear obeys the colour and depth write masks, so the helper is given the current blend and
    // depth states along with the cache.
    GLESStateSetters::ClearBuffers(gGLES, m_State, m_CurrentBlendState, m_CurrentDepthState, flags, color, depth,
                                   stencil);
}

void GfxDeviceGLES::SetViewport(int x, int y, int width, int height)
{
    GLESStateSetters::SetViewport(gGLES, m_State, x, y, width, height);
}

// Answers from the cache without asking GL; values must have room for four ints.
void GfxDeviceGLES::GetViewport(int* values) const
{
    std::copy(m_State.viewport, m_State.viewport + 4, values);
}

void GfxDeviceGLES::SetScissorRect(int x, int y, int width, int height)
{
    GLESStateSetters::SetScissorRect(gGLES, m_State, x, y, width, height);
}

void GfxDeviceGLES::DisableScissor()
{
    GLESStateSetters::DisableScissor(gGLES, m_State);
}

void GfxDeviceGLES::GetScissorRect(int values[4]) const
{
    std::copy(m_State.scissorRect, m_State.scissorRect + 4, values);
}

// Mode 1 rescales normals, mode 2 normalises them, and other modes do neither. Rescaling is the
// cheaper choice but is right only for a uniform scale with unit-length input normals.
void GfxDeviceGLES::SetNormalizationBackface(int mode, bool backface)
{
    if (mode != m_State.normalization)
    {
        if (mode == 1)
        {
            gGLES.glDisable(GL_NORMALIZE);
            gGLES.glEnable(GL_RESCALE_NORMAL);
        }
        else
        {
            if (mode == 2)
                gGLES.glEnable(GL_NORMALIZE);
            else
                gGLES.glDisable(GL_NORMALIZE);
            gGLES.glDisable(GL_RESCALE_NORMAL);
        }
        m_State.normalization = mode;
    }
    // Outside the mode test because the backface flag can change while the mode stays. This flag
    // and the one of SetUserBackfaceMode are cached apart.
    GLESStateSetters::SetBackfaceFlip(gGLES, m_State, m_State.normalizationBackface, backface);
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enable)
{
    GLESStateSetters::SetBackfaceFlip(gGLES, m_State, m_State.userBackface, enable);
}

void GfxDeviceGLES::ApplyFrontFace()
{
    GLESStateSetters::ApplyFrontFace(gGLES, m_State);
}

// Matrices, lighting, material, fog ----------------------------------------------------------------

void GfxDeviceGLES::SetWorldMatrix(const float matrix[16])
{
    std::copy(matrix, matrix + 16, m_WorldMatrix.GetPtr());
    Matrix4x4f worldView;
    MultiplyMatrices4x4(&m_ViewMatrix, &m_WorldMatrix, &worldView);
    gGLES.glLoadMatrixf(worldView.GetPtr());
}

void GfxDeviceGLES::SetViewMatrix(const float matrix[16])
{
    gGLES.glMatrixMode(GL_MODELVIEW);
    gGLES.glLoadMatrixf(matrix);
    // GL now holds the view alone, which equals an identity world. A world matrix set earlier is
    // gone, so callers set the view first and the world after it.
    m_WorldMatrix.SetIdentity();
    std::copy(matrix, matrix + 16, m_ViewMatrix.GetPtr());
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    gGLES.glMatrixMode(GL_PROJECTION);
    gGLES.glLoadMatrixf(matrix.GetPtr());
    // SetWorldMatrix loads without choosing a mode; without this line its matrix would replace the
    // projection.
    gGLES.glMatrixMode(GL_MODELVIEW);
}

void GfxDeviceGLES::GetMatrix(float outMatrix[16])
{
    // Read back from GL, so the result is the combined view and world matrix, not either one
    // alone.
    gGLES.glGetFloatv(GL_MODELVIEW_MATRIX, outMatrix);
}

void GfxDeviceGLES::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    const int lighting = on ? 1 : 0;
    if (lighting != m_State.lighting)
    {
        if (on)
            gGLES.glEnable(GL_LIGHTING);
        else
            gGLES.glDisable(GL_LIGHTING);
        m_State.lighting = lighting;
    }
    if (colorMaterial != m_State.colorMaterial)
    {
        if (colorMaterial == 0)
        {
            gGLES.glDisable(GL_COLOR_MATERIAL);
            // GL changed them while it tracked the colour.
            std::fill(std::begin(m_State.matAmbient), std::end(m_State.matAmbient), -1.0f);
            std::fill(std::begin(m_State.matDiffuse), std::end(m_State.matDiffuse), -1.0f);
        }
        else
        {
            // GL ES 1.1 can track the vertex colour only into ambient and diffuse together. Other
            // non-zero modes are warned about and then get that same tracking.
            if (colorMaterial != 2)
                WarningString("Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!");
            gGLES.glEnable(GL_COLOR_MATERIAL);
        }
        m_State.colorMaterial = colorMaterial;
    }
}

void GfxDeviceGLES::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                const float emissive[4], float shininess)
{
    // Sends ambient, specular and emissive with alpha 1. Diffuse is handled on its own below
    // because GL takes the alpha of a lit vertex from the diffuse material.
    auto sendOpaque = [](float cache[4], const float value[4], GLenum name) {
        if (!ColorDiffers(cache, value))
            return;
        cache[0] = value[0];
        cache[1] = value[1];
        cache[2] = value[2];
        cache[3] = 1.0f;
        gGLES.glMaterialfv(GL_FRONT_AND_BACK, name, cache);
    };
    sendOpaque(m_State.matAmbient, ambient, GL_AMBIENT);
    if (ColorDiffers(m_State.matDiffuse, diffuse))
    {
        Copy4(m_State.matDiffuse, diffuse);
        gGLES.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_State.matDiffuse);
    }
    sendOpaque(m_State.matSpecular, specular, GL_SPECULAR);
    sendOpaque(m_State.matEmissive, emissive, GL_EMISSION);
    // A NaN (a script's float) is sent as 0, like a negative value; clamping would keep it.
    if (!(shininess > 0.0f))
        shininess = 0.0f;
    if (shininess != m_State.matShininess)
    {
        m_State.matShininess = shininess;
        // Scales 0..1 to GL's exponent range of 0..128: 0.5 gives 64, and 2.0 is cut to 1 and
        // gives 128, the largest value GL accepts.
        gGLES.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128.0f * std::min(shininess, 1.0f));
    }
    // Colour tracking overwrites these in GL; the next SetMaterial sends them again.
    if (m_State.colorMaterial == 0 || m_State.colorMaterial == 2)
    {
        std::fill(std::begin(m_State.matAmbient), std::end(m_State.matAmbient), -1.0f);
        std::fill(std::begin(m_State.matDiffuse), std::end(m_State.matDiffuse), -1.0f);
    }
    else if (m_State.colorMaterial == 1)
        std::fill(std::begin(m_State.matEmissive), std::end(m_State.matEmissive), -1.0f);
}

void GfxDeviceGLES::SetColor(const float color[4])
{
    if (!ColorDiffers(m_State.color, color))
        return;
    gGLES.glColor4f(color[0], color[1], color[2], color[3]);
    Copy4(m_State.color, color);
    // Immediate-mode vertices carry their own colour bytes, so the new colour is copied there as
    // well.
    for (int channel = 0; channel < 4; ++channel)
        m_Imm->current.color[channel] = ColorByte(color[channel]);
}

void GfxDeviceGLES::SetAmbient(const float color[4])
{
    if (!ColorDiffers(m_State.ambient, color))
        return;
    gGLES.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
    Copy4(m_State.ambient, color);
}

void GfxDeviceGLES::DisableLights(int firstLight)
{
    const float black[4] = {0, 0, 0, 0};
    // Stays within both the driver's count and the cache array. With 8 lights and firstLight 2,
    // lights 2 to 7 are turned off; a negative firstLight starts at 0.
    const int end = std::min(gGraphicsCaps.maxLights, kMaxLights);
    for (int light = std::max(firstLight, 0); light < end; ++light)
    {
        if (m_State.lights[light].enabled == 0)
            continue;
        gGLES.glLightfv(GL_LIGHT0 + light, GL_DIFFUSE, black);
        gGLES.glDisable(GL_LIGHT0 + light);
        m_State.lights[light].enabled = 0;
    }
}

void GfxDeviceGLES::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= kMaxLights)
    {
        ErrorString(FormatString("Light %d is out of range", light));
        return;
    }
    LightState& cache = m_State.lights[light];
    const GLenum name = GL_LIGHT0 + light;
    if (cache.enabled != 1)
    {
        gGLES.glEnable(name);
        cache.enabled = 1;
    }
    float position[4];
    Copy4(position, data.position);
    // A w of 0 marks a directional light, any other value a position. The copy is changed because
    // the caller's data is const.
    if (position[3] == 0.0f)
    {
        // GL takes the direction towards the light.
        position[0] = -position[0];
        position[1] = -position[1];
        position[2] = -position[2];
    }
    // GL transforms position and spot direction by the modelview matrix in force at this call, so
    // they are sent each time and not compared with the cache.
    gGLES.glLightfv(name, GL_POSITION, position);
    if (data.spotAngle != -1.0f)
        gGLES.glLightfv(name, GL_SPOT_DIRECTION, data.spotDirection);
    const float black[4] = {0, 0, 0, 0};
    gGLES.glLightfv(name, GL_DIFFUSE, data.color);
    gGLES.glLightfv(name, GL_SPECULAR, data.color);
    // Lights add no ambient term of their own; ambient light comes from the light model colour set
    // by SetAmbient.
    gGLES.glLightfv(name, GL_AMBIENT, black);
    if (data.quadAtten != cache.quadAtten)
    {
        // With constant 1, the light falls off as 1 / (1 + quadAtten * d * d): at quadAtten 0.25
        // and distance 2, half is left.
        gGLES.glLightf(name, GL_CONSTANT_ATTENUATION, 1.0f);
        gGLES.glLightf(name, GL_QUADRATIC_ATTENUATION, data.quadAtten);
        cache.quadAtten = data.quadAtten;
    }
    if (data.spotAngle != cache.spotAngle)
    {
        // An angle of -1 means "not a spot", and a cutoff of 180 is GL's value for shining in all
        // directions.
        if (data.spotAngle == -1.0f)
            gGLES.glLightf(name, GL_SPOT_CUTOFF, 180.0f);
        else
        {
            // GL measures the cutoff from the axis, so the full cone angle is halved. A 60 degree
            // cone gives cutoff 30 and exponent 12; a wider one gets a lower exponent and so a
            // softer falloff.
            gGLES.glLightf(name, GL_SPOT_CUTOFF, data.spotAngle * 0.5f);
            gGLES.glLightf(name, GL_SPOT_EXPONENT, 18.0f - data.spotAngle * 0.1f);
        }
        cache.spotAngle = data.spotAngle;
    }
}

void GfxDeviceGLES::EnableFog(const GfxFogParams& fog)
{
    if (fog.mode != m_FogParams.mode)
    {
        // Any mode other than the two exponential ones becomes linear. The enum is passed to
        // glFogx as it is, without fixed-point scaling.
        const GLfixed mode = fog.mode == kFogExp ? GL_EXP : (fog.mode == kFogExp2 ? GL_EXP2 : GL_LINEAR);
        gGLES.glFogx(GL_FOG_MODE, mode);
        gGLES.glEnable(GL_FOG);
        m_FogParams.mode = fog.mode;
    }
    if (fog.start != m_FogParams.start)
    {
        gGLES.glFogf(GL_FOG_START, fog.start);
        m_FogParams.start = fog.start;
    }
    if (fog.end != m_FogParams.end)
    {
        gGLES.glFogf(GL_FOG_END, fog.end);
        m_FogParams.end = fog.end;
    }
    if (fog.density != m_FogParams.density)
    {
        gGLES.glFogf(GL_FOG_DENSITY, fog.density);
        m_FogParams.density = fog.density;
    }
    if (ColorDiffers(m_FogParams.color, fog.color))
    {
        gGLES.glFogfv(GL_FOG_COLOR, fog.color);
        Copy4(m_FogParams.color, fog.color);
    }
}

void GfxDeviceGLES::DisableFog()
{
    // Since the cached density becomes 0 below, the next EnableFog with a non-zero density sends
    // it again.
    if (m_FogParams.mode == kFogDisabled)
        return;
    gGLES.glFogf(GL_FOG_DENSITY, 0.0f);
    gGLES.glDisable(GL_FOG);
    m_FogParams.mode = kFogDisabled;
    m_FogParams.density = 0.0f;
}

// Immediate mode -----------------------------------------------------------------------------------

void GfxDeviceGLES::ImmediateBegin(GfxPrimitiveType type)
{
    m_Imm->mode = type;
    m_Imm->vertices.clear();
}

void GfxDeviceGLES::ImmediateVertex(float x, float y, float z)
{
    std::vector<ImmediateVertexGLES>& vertices = m_Imm->vertices;
    const size_t count = vertices.size();
    // Splits only between whole primitives: a multiple of 3 for triangles, and of 4 for quads,
    // which also suits lines and strips. With a limit of 1000, triangles would split at 1002. The
    // test runs before the new vertex is added, so a full batch is drawn only when more follows.
    if (count >= size_t(kImmediateBatchVertices) &&
        count % (m_Imm->mode == kPrimitiveTriangles ? 3 : 4) == 0)
    {
        // A strip goes on from its last two vertices, so no triangle is lost at the split.
        ImmediateVertexGLES carried[2];
        const bool strip = m_Imm->mode == kPrimitiveTriangleStrip;
        if (strip)
        {
            // Copied out before the clear below, which ends the life of the stored vertices.
            carried[0] = vertices[count - 2];
            carried[1] = vertices[count - 1];
        }
        DrawImmediateBatch();
        vertices.clear();
        if (strip)
        {
            // An odd number of triangles drawn flips the winding: keep it by repeating one.
            if ((count - 2) % 2 != 0)
                vertices.push_back(carried[1]);
            vertices.push_back(carried[0]);
            vertices.push_back(carried[1]);
        }
    }
    m_Imm->current.vertex[0] = x;
    m_Imm->current.vertex[1] = y;
    m_Imm->current.vertex[2] = z;
    // Stores a copy of all current attributes, so colour, normal and texture coordinates must be
    // set before the vertex they belong to.
    vertices.push_back(m_Imm->current);
}

void GfxDeviceGLES::ImmediateNormal(float x, float y, float z)
{
    m_Imm->current.normal[0] = x;
    m_Imm->current.normal[1] = y;
    m_Imm->current.normal[2] = z;
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    m_Imm->current.color[0] = ColorByte(r);
    m_Imm->current.color[1] = ColorByte(g);
    m_Imm->current.color[2] = ColorByte(b);
    m_Imm->current.color[3] = ColorByte(a);
}

// Sets the same coordinates for all units. z is dropped, as the vertex keeps two components per
// unit.
void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float z)
{
    for (auto& coordinates : m_Imm->current.texCoords)
    {
        coordinates[0] = x;
        coordinates[1] = y;
    }
}

void GfxDeviceGLES::ImmediateTexCoord(int unit, float x, float y, float z)
{
    // The unit indexes a fixed array, so a bad one is reported and leaves the coordinates
    // unchanged.
    if (unit < 0 || unit >= kMaxTextureUnits)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    m_Imm->current.texCoords[unit][0] = x;
    m_Imm->current.texCoords[unit][1] = y;
}

// Draws what the splits in ImmediateVertex left over; with no vertices collected nothing is drawn.
void GfxDeviceGLES::ImmediateEnd()
{
    DrawImmediateBatch();
    m_Imm->vertices.clear();
}

void GfxDeviceGLES::DrawImmediateBatch()
{
    const std::vector<ImmediateVertexGLES>& vertices = m_Imm->vertices;
    int count = int(vertices.size());
    // Quads draw whole quads only: a partial one would index vertices never collected.
    if (m_Imm->mode == kPrimitiveQuads)
        count -= count % 4;
    if (count <= 0)
        return;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(vertices.data());
    const GLsizei stride = sizeof(ImmediateVertexGLES);
    // With a buffer bound, GL would read the pointers below as offsets into it instead of as
    // client memory addresses.
    gGLES.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGLES.glEnableClientState(GL_VERTEX_ARRAY);
    gGLES.glVertexPointer(3, GL_FLOAT, stride, base);
    gGLES.glEnableClientState(GL_NORMAL_ARRAY);
    // The byte offsets repeat the layout of ImmediateVertexGLES: 12 bytes of position, 12 of
    // normal, 4 of colour, then 8 for each texture unit. Unit 1 thus starts at 36. A change to the
    // struct has to be made here too.
    gGLES.glNormalPointer(GL_FLOAT, stride, base + 12);
    gGLES.glEnableClientState(GL_COLOR_ARRAY);
    gGLES.glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + 24);
    for (int unit = 0; unit < GetTextureUnitCount(); ++unit)
    {
        gGLES.glClientActiveTexture(GL_TEXTURE0 + unit);
        gGLES.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gGLES.glTexCoordPointer(2, GL_FLOAT, stride, base + 28 + 8 * unit);
    }
    BeforeDrawCall(true);
    int primitives = 0;
    switch (m_Imm->mode)
    {
    case kPrimitiveTriangles:
        gGLES.glDrawArrays(GL_TRIANGLES, 0, count);
        primitives = count / 3;
        break;
    case kPrimitiveTriangleStrip:
        gGLES.glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        // Each vertex after the first two adds a triangle, so 6 vertices make 4; the max keeps a
        // strip of one vertex from counting as -1.
        primitives = std::max(count - 2, 0);
        break;
    case kPrimitiveQuads:
        // Two triangles per quad: 8 vertices are 2 quads, which take 12 indices and count as 4
        // primitives.
        gGLES.glDrawElements(GL_TRIANGLES, 3 * (count / 2), GL_UNSIGNED_SHORT, m_Imm->quadIndices);
        primitives = count / 2;
        break;
    case kPrimitiveLines:
        gGLES.glDrawArrays(GL_LINES, 0, count);
        primitives = count / 2;
        break;
    default:
        // An unknown mode draws nothing and isn't counted, but the arrays enabled above still have
        // to be turned off.
        DisableAllVertexArrays();
        return;
    }
    m_Stats.AddDrawCall(primitives, count);
    // The pointers refer to m_Imm's vertices, which are soon cleared or overwritten, so no array
    // may stay enabled for a later draw.
    DisableAllVertexArrays();
}

void GfxDeviceGLES::DisableAllVertexArrays()
{
    // Client array state belongs to the bound vertex array object. Object 0 is bound first so that
    // the calls below change the default state and not that of some mesh.
    if (gGraphicsCaps.gles1HasVertexArrayObject && gGLES.glBindVertexArrayOES)
        gGLES.glBindVertexArrayOES(0);
    gGLES.glDisableClientState(GL_VERTEX_ARRAY);
    gGLES.glDisableClientState(GL_COLOR_ARRAY);
    gGLES.glDisableClientState(GL_NORMAL_ARRAY);
    for (int unit = 0; unit < GetTextureUnitCount(); ++unit)
    {
        // The texture coordinate array is a switch per client unit, chosen by
        // glClientActiveTexture and not by glActiveTexture.
        gGLES.glClientActiveTexture(GL_TEXTURE0 + unit);
        gGLES.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    m_State.enabledArrays = 0;
}

// Vertex buffers ----------------------------------------------------------------------------------

VBO* GfxDeviceGLES::CreateVBO()
{
    GLESVBO* vbo = new GLESVBO(*this);
    LinkVBO(*vbo);
    return vbo;
}

// Created on first use and owned by the device. InvalidateState deletes it, so callers ask again
// instead of keeping the pointer.
DynamicVBO* GfxDeviceGLES::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = new DynamicGLESVBO(*this);
    return m_DynamicVBO;
}

// Read-back ------------------------------------------------------------------------------------------

bool GfxDeviceGLES::CaptureScreenshot(int x, int y, int width, int height, uint8_t* out, size_t outSize)
{
    // Negative sizes are refused before the casts, which would turn them into huge values. Four
    // bytes go to each pixel, so 100 x 50 needs 20000 bytes.
    if (out == nullptr || width < 0 || height < 0 || size_t(width) * size_t(height) * 4 > outSize)
    {
        ErrorString(FormatString("Screenshot of %d x %d pixels does not fit %zu bytes", width, height, outSize));
        return false;
    }
    // Rows must follow each other without padding, as the size test above assumes; an alignment of
    // 8 would pad the rows of an odd width.
    gGLES.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gGLES.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    return true;
}
