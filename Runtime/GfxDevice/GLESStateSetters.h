#pragma once
// The GL state handling both OpenGL ES devices share: the render-state setters and state objects,
// texture-unit bookkeeping, sampler parameters and texture names. Each routine is a template over
// the device's entry-point table (the 2.0 and 1.x tables name their core entries alike, and every
// call goes through the table so a test can wrap it) and over its state mirror (any record with
// the fields used here). A setter calls GL only where the request differs from the mirror.
#include <algorithm>
#include <cstdint>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"

// A stencil state object with its functions and operations already in GL's terms.
struct DeviceStencilStateGL : DeviceStencilState
{
    GLenum stencilFuncFront = GL_ALWAYS;
    GLenum stencilFailOpFront = GL_KEEP;
    GLenum depthFailOpFront = GL_KEEP;
    GLenum depthPassOpFront = GL_KEEP;
    GLenum stencilFuncBack = GL_ALWAYS;
    GLenum stencilFailOpBack = GL_KEEP;
    GLenum depthFailOpBack = GL_KEEP;
    GLenum depthPassOpBack = GL_KEEP;
};

// The texture stages of a fixed-function pass; the pass owns the array.
struct TextureCombinersGL : TextureCombiners
{
    int count = 0;
    const TextureStage* stages = nullptr;
};

namespace GLESStateSetters
{
// The device's one object of a descriptor: made on first request (fill completes a new one),
// the same object for every later request.
template <typename Map, typename Fill>
typename Map::mapped_type* StateObjectFor(Map& objects, const typename Map::key_type& desc, Fill fill)
{
    auto [it, inserted] = objects.try_emplace(desc);
    if (inserted)
    {
        it->second.sourceState = desc;
        fill(it->second);
    }
    return &it->second;
}

// Translates the eight stencil fields through the device's tables (functionOf, operationOf).
template <typename FunctionOf, typename OperationOf>
void TranslateStencilState(DeviceStencilStateGL& object, const StencilState& state, FunctionOf functionOf,
                           OperationOf operationOf)
{
    object.stencilFuncFront = functionOf(state.stencilFuncFront);
    object.stencilFailOpFront = operationOf(state.stencilFailOpFront);
    object.depthFailOpFront = operationOf(state.stencilZFailOpFront);
    object.depthPassOpFront = operationOf(state.stencilPassOpFront);
    object.stencilFuncBack = functionOf(state.stencilFuncBack);
    object.stencilFailOpBack = operationOf(state.stencilFailOpBack);
    object.depthFailOpBack = operationOf(state.stencilZFailOpBack);
    object.depthPassOpBack = operationOf(state.stencilPassOpBack);
}

// The unit's bits in the masks of units whose coordinate generation reads vertex positions and
// normals follow its needs.
template <typename State>
void UpdateTexGenMasks(State& state, int unit)
{
    if (unit < 0 || unit >= 32)
        return;
    const uint32_t bit = 1u << unit;
    const auto& unitState = state.textures[unit];
    state.texGenPositionMask =
        unitState.needsPositions ? state.texGenPositionMask | bit : state.texGenPositionMask & ~bit;
    state.texGenNormalMask = unitState.needsNormals ? state.texGenNormalMask | bit : state.texGenNormalMask & ~bit;
}

// A new texture-combiner record of a pass's stages.
inline TextureCombinersGL* NewTextureCombiners(int count, const TextureStage* stages)
{
    TextureCombinersGL* combiners = new TextureCombinersGL();
    combiners->count = count;
    combiners->stages = stages;
    return combiners;
}

template <typename GL, typename State>
void SetViewport(GL& gl, State& state, int x, int y, int width, int height)
{
    const int rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, state.viewport);
    gl.glViewport(x, y, width, height);
}

template <typename GL, typename State>
void SetScissorRect(GL& gl, State& state, int x, int y, int width, int height)
{
    if (state.scissor != 1)
    {
        gl.glEnable(GL_SCISSOR_TEST);
        state.scissor = 1;
    }
    const int rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, state.scissorRect);
    gl.glScissor(x, y, width, height);
}

template <typename GL, typename State>
void DisableScissor(GL& gl, State& state)
{
    if (state.scissor != 0)
    {
        gl.glDisable(GL_SCISSOR_TEST);
        state.scissor = 0;
    }
}

// Clockwise front faces unless exactly one of the two backface flips is on.
template <typename GL, typename State>
void ApplyFrontFace(GL& gl, const State& state)
{
    gl.glFrontFace(state.normalizationBackface == state.userBackface ? GL_CW : GL_CCW);
}

// Sets one of the two flips (state.userBackface or state.normalizationBackface) and the front face
// with it.
template <typename GL, typename State>
void SetBackfaceFlip(GL& gl, State& state, bool& flip, bool value)
{
    if (flip == value)
        return;
    flip = value;
    ApplyFrontFace(gl, state);
}

template <typename GL, typename State>
void SetColorMask(GL& gl, State& state, int mask)
{
    if (mask == state.colorWriteMask)
        return;
    gl.glColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                   (mask & kColorWriteA) != 0);
    state.colorWriteMask = mask;
}

template <typename GL, typename State>
void SetBlending(GL& gl, State& state, bool enable)
{
    const int blending = enable ? 1 : 0;
    if (state.blending == blending)
        return;
    if (enable)
        gl.glEnable(GL_BLEND);
    else
        gl.glDisable(GL_BLEND);
    state.blending = blending;
}

// functionKey is what the mirror keeps of the depth function; testOff turns the test off.
template <typename GL, typename State>
void ApplyDepthState(GL& gl, State& state, int functionKey, bool testOff, GLenum function, int depthWrite)
{
    if (functionKey != state.depthFunc)
    {
        if (testOff)
            gl.glDisable(GL_DEPTH_TEST);
        else
        {
            gl.glDepthFunc(function);
            gl.glEnable(GL_DEPTH_TEST);
        }
        state.depthFunc = functionKey;
    }
    if (depthWrite != state.depthWrite)
    {
        gl.glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
        state.depthWrite = depthWrite;
    }
}

// Both faces when the table has the separate entries and the GPU two-sided stencil; otherwise the
// front face's settings serve both.
template <typename GL>
void ApplyStencilState(GL& gl, const DeviceStencilStateGL& object, int stencilRef)
{
    const StencilState& desc = object.sourceState;
    if (desc.stencilEnable)
        gl.glEnable(GL_STENCIL_TEST);
    else
        gl.glDisable(GL_STENCIL_TEST);
    bool bothFaces = false;
    if constexpr (requires { gl.glStencilFuncSeparate; })
    {
        if (gGraphicsCaps.hasTwoSidedStencil)
        {
            gl.glStencilFuncSeparate(GL_FRONT, object.stencilFuncFront, stencilRef, desc.readMask);
            gl.glStencilOpSeparate(GL_FRONT, object.stencilFailOpFront, object.depthFailOpFront,
                                   object.depthPassOpFront);
            gl.glStencilFuncSeparate(GL_BACK, object.stencilFuncBack, stencilRef, desc.readMask);
            gl.glStencilOpSeparate(GL_BACK, object.stencilFailOpBack, object.depthFailOpBack,
                                   object.depthPassOpBack);
            bothFaces = true;
        }
    }
    if (!bothFaces)
    {
        gl.glStencilFunc(object.stencilFuncFront, stencilRef, desc.readMask);
        gl.glStencilOp(object.stencilFailOpFront, object.depthFailOpFront, object.depthPassOpFront);
    }
    gl.glStencilMask(desc.writeMask);
}

template <typename GL, typename State>
void ApplyRasterState(GL& gl, State& state, const RasterState& desc)
{
    if (desc.cullMode != state.culling)
    {
        if (desc.cullMode == kCullBack || desc.cullMode == kCullFront)
        {
            gl.glCullFace(desc.cullMode == kCullBack ? GL_BACK : GL_FRONT);
            gl.glEnable(GL_CULL_FACE);
        }
        else
            gl.glDisable(GL_CULL_FACE);
        state.culling = desc.cullMode;
    }
    const float factor = desc.slopeScaledDepthBias, units = desc.depthBias;
    if (factor != state.offsetFactor || units != state.offsetUnits)
    {
        gl.glPolygonOffset(factor, units);
        if (factor == 0.0f && units == 0.0f)
            gl.glDisable(GL_POLYGON_OFFSET_FILL);
        else
            gl.glEnable(GL_POLYGON_OFFSET_FILL);
        state.offsetFactor = factor;
        state.offsetUnits = units;
    }
}

// Clears the buffers flags names. A colour clear writes all channels and a depth clear writes
// depth, so the state objects that set those masks are forgotten and apply fully when next set.
template <typename GL, typename State, typename BlendObject, typename DepthObject>
void ClearBuffers(GL& gl, State& state, const BlendObject*& currentBlend, const DepthObject*& currentDepth, int flags,
                  const float color[4], float depth, int stencil)
{
    GLbitfield buffers = 0;
    if (flags & kGfxClearColor)
    {
        if (state.colorWriteMask != kColorWriteAll)
        {
            SetColorMask(gl, state, kColorWriteAll);
            currentBlend = nullptr;
        }
        gl.glClearColor(color[0], color[1], color[2], color[3]);
        buffers |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        gl.glDepthMask(GL_TRUE);
        state.depthWrite = 1;
        currentDepth = nullptr;
        gl.glClearDepthf(depth);
        buffers |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        gl.glClearStencil(stencil);
        buffers |= GL_STENCIL_BUFFER_BIT;
    }
    gl.glClear(buffers);
}

// Wrap, filtering and anisotropy of the texture bound to target.
template <typename GL>
void SetSamplerParams(GL& gl, GLenum target, int filter, int wrap, int anisoLevel, bool hasMipMap)
{
    // GL refuses a level below 1, which the user limits or a stored level may give.
    if (gGraphicsCaps.hasAnisoFilter)
        gl.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::max(1, std::min(anisoLevel, gGraphicsCaps.maxAnisoLevel)));
    const GLint glWrap = wrap == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, glWrap);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, glWrap);
    if (filter == 2 && !hasMipMap)
        filter = 1;
    const GLint magnify = filter == 0 ? GL_NEAREST : GL_LINEAR;
    GLint minify = magnify;
    if (hasMipMap)
        minify = filter == 0 ? GL_NEAREST_MIPMAP_NEAREST
                             : (filter == 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnify);
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minify);
}

// One filter for magnifying and minifying, no mipmaps and no wrap: the sampling of render targets.
template <typename GL>
void SetClampedSampling(GL& gl, GLenum target, GLint filter)
{
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The GL texture of the identifier, made when it has none yet.
template <typename GL>
GLuint GetOrCreateGLTexture(GL& gl, TextureID texture)
{
    if (const unsigned* name = TextureIDMap::Find(texture))
        return *name;
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    TextureIDMap::Insert(texture, name);
    return name;
}

// The render-texture format of the bound framebuffer, from its channel bits.
template <typename GL>
int RenderFormatFromChannelBits(GL& gl)
{
    GLint red = 0, green = 0, blue = 0, alpha = 0;
    gl.glGetIntegerv(GL_RED_BITS, &red);
    gl.glGetIntegerv(GL_GREEN_BITS, &green);
    gl.glGetIntegerv(GL_BLUE_BITS, &blue);
    gl.glGetIntegerv(GL_ALPHA_BITS, &alpha);
    if (red == 4 && green == 4 && blue == 4 && alpha == 4)
        return kRTFormatARGB4444;
    if (red == 5 && green == 6 && blue == 5 && alpha == 0)
        return kRTFormatRGB565;
    if (red == 5 && green == 5 && blue == 5 && alpha == 1)
        return kRTFormatARGB1555;
    return kRTFormatARGB32;
}
}
