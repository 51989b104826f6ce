// Texture units, texture combiners and the emulated coordinate generation of the OpenGL ES 1.x
// device.
#include <algorithm>
#include <cmath>
#include <limits>

#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/ShaderState.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const GLenum kCombineModes[8] = {GL_REPLACE,     GL_MODULATE,    GL_ADD,      GL_ADD_SIGNED,
                                 GL_SUBTRACT,    GL_INTERPOLATE, GL_DOT3_RGB, GL_DOT3_RGBA};
const GLenum kSources[4] = {GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR};

GLenum SourceOf(uint32_t code)
{
    return kSources[code & 3];
}

GLenum ColorOperandOf(uint32_t code)
{
    const bool alpha = (code & 4) != 0, oneMinus = (code & 8) != 0;
    if (alpha)
        return oneMinus ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return oneMinus ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

GLenum AlphaOperandOf(uint32_t code)
{
    return (code & 8) != 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
}

// Three-operand forms: the operation byte has bit 7 and one of bits 5-6.
bool IsThreeOperand(uint32_t word)
{
    const uint32_t operation = (word >> 8) & 0xFF;
    return (operation & 0x80) != 0 && (operation & 0x60) != 0;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void* TextureMemoryKey(TextureID texture)
{
    return reinterpret_cast<void*>(uintptr_t(0xC0000000u | static_cast<uint32_t>(texture)));
}
}

void GfxDeviceGLES::ActivateTextureUnit(int unit)
{
    if (m_State.activeTextureUnit == unit)
        return;
    gGLES.glActiveTexture(GL_TEXTURE0 + unit);
    m_State.activeTextureUnit = unit;
}

void GfxDeviceGLES::UpdateTexGenMasks(int unit)
{
    const uint32_t bit = 1u << unit;
    const TextureUnitState& state = m_State.textures[unit];
    m_State.texGenPositionMask =
        state.needsPositions ? m_State.texGenPositionMask | bit : m_State.texGenPositionMask & ~bit;
    m_State.texGenNormalMask = state.needsNormals ? m_State.texGenNormalMask | bit : m_State.texGenNormalMask & ~bit;
}

void GfxDeviceGLES::SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dim,
                               float bias)
{
    if (unit < 0 || unit >= GetTextureUnitCount())
    {
        ErrorString(FormatString("Texture unit %d is out of range", unit));
        return;
    }
    const unsigned* name = TextureIDMap::Find(texture);
    if (name == nullptr)
        return;
    ActivateTextureUnit(unit);
    TextureUnitState& state = m_State.textures[unit];
    if (state.enabled && state.texID == *name)
        return;
    gGLES.glEnable(GL_TEXTURE_2D);
    gGLES.glBindTexture(GL_TEXTURE_2D, *name);
    state.enabled = true;
    state.texID = *name;
    UpdateTexGenMasks(unit);
    if (gGraphicsCaps.hasMipLevelBias && bias != state.bias && bias != std::numeric_limits<float>::infinity())
    {
        gGLES.glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
        state.bias = bias;
    }
}

GLuint GfxDeviceGLES::GetOrCreateGLTextureName(TextureID texture)
{
    if (const unsigned* name = TextureIDMap::Find(texture))
        return *name;
    GLuint name = 0;
    gGLES.glGenTextures(1, &name);
    TextureIDMap::Insert(texture, name);
    return name;
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, TextureDimension dim, int filter, int wrap, int anisoLevel,
                                     bool hasMipMap, int colorSpace)
{
    GetOrCreateGLTextureName(texture);
    SetTexture(0, 0, 0, texture, dim, std::numeric_limits<float>::infinity());
    if (gGraphicsCaps.hasAnisoFilter)
        gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                              std::min(anisoLevel, gGraphicsCaps.maxAnisoLevel));
    const GLint glWrap = wrap == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap);
    gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap);
    if (filter == 2 && !hasMipMap)
        filter = 1;
    const GLint magnify = filter == 0 ? GL_NEAREST : GL_LINEAR;
    GLint minify = magnify;
    if (hasMipMap)
        minify = filter == 0 ? GL_NEAREST_MIPMAP_NEAREST
                             : (filter == 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
}

void GfxDeviceGLES::SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity,
                                        const float matrix[16])
{
    if (unit < 0 || unit >= kMaxTextureUnits)
        return;
    TextureUnitState& state = m_State.textures[unit];
    state.needsPositions = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    state.needsNormals = texGen == kTexGenSphereMap;
    state.texGen = texGen;
    if (identity || matrix == nullptr)
        std::copy(std::begin(kIdentity), std::end(kIdentity), state.matrix);
    else
        std::copy(matrix, matrix + 16, state.matrix);
    state.identityMatrix = identity;
    UpdateTexGenMasks(unit);
}

bool GfxDeviceGLES::IsPositionRequiredForTexGen(int unit) const
{
    if (unit < 0 || unit >= kMaxTextureUnits)
        return false;
    const TextureUnitState& state = m_State.textures[unit];
    return state.enabled && (state.texGen == kTexGenObject || state.texGen == kTexGenEyeLinear);
}

bool GfxDeviceGLES::IsNormalRequiredForTexGen(int unit) const
{
    if (unit < 0 || unit >= kMaxTextureUnits)
        return false;
    const TextureUnitState& state = m_State.textures[unit];
    return state.enabled && state.texGen == kTexGenSphereMap;
}

TextureCombiners* GfxDeviceGLES::CreateTextureCombiners(int count, const TextureStage* stages,
                                                       const PropertySheet* sheet, bool primaryColorVaries,
                                                       bool separateSpecular)
{
    if (count < 0 || count > GetTextureUnitCount() || (count > 0 && stages == nullptr))
        return nullptr;
    for (int stage = 0; stage < count; ++stage)
    {
        if (IsThreeOperand(stages[stage].colorCombiner))
            return nullptr;
        int dimension = kTexDim2D, texGen = kTexGenDisabled;
        GetStageTexEnvInfo(stages[stage], sheet, &dimension, &texGen);
        if ((dimension == kTexDimCUBE && !gGraphicsCaps.hasCubeMaps) ||
            (dimension == kTexDim3D && !gGraphicsCaps.has3DTexture))
            return nullptr;
    }
    TextureCombinersGLES* combiners = new TextureCombinersGLES();
    combiners->count = count;
    combiners->stages = stages;
    return combiners;
}

void GfxDeviceGLES::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    if (combiners == m_AppliedCombiners)
        InvalidateCachedTextureState();
    delete combiners;
    combiners = nullptr;
}

void GfxDeviceGLES::DisableUnitsFrom(int first)
{
    for (int unit = first; unit < GetTextureUnitCount(); ++unit)
    {
        TextureUnitState& state = m_State.textures[unit];
        if (!state.enabled)
            continue;
        ActivateTextureUnit(unit);
        gGLES.glDisable(GL_TEXTURE_2D);
        state.enabled = false;
        m_State.texGenPositionMask &= ~(1u << unit);
        m_State.texGenNormalMask &= ~(1u << unit);
    }
}

void GfxDeviceGLES::SetTextureCombiners(TextureCombiners* combiners, const PropertySheet* sheet)
{
    if (m_TextureStateReusable && combiners == m_AppliedCombiners && sheet == m_AppliedSheet)
        return;
    m_AppliedCombiners = combiners;
    m_AppliedSheet = sheet;
    const TextureCombinersGLES* stages = static_cast<const TextureCombinersGLES*>(combiners);
    const int count = stages != nullptr ? stages->count : 0;
    for (int unit = 0; unit < GetTextureUnitCount(); ++unit)
    {
        if (unit >= count)
        {
            DisableUnitsFrom(unit);
            break;
        }
        const TextureStage& stage = stages->stages[unit];
        if (TexEnv* texEnv = FindTexEnvForStage(stage, sheet))
        {
            TexEnvData data;
            texEnv->PrepareData(stage.textureName, sheet, data);
            ApplyTexEnvData(unit, unit, data);
        }
        if (stage.hasConstantColor)
        {
            float color[4];
            ResolveVectorValue(stage.constantColor, sheet, color);
            ActivateTextureUnit(unit);
            gGLES.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
        }
        ApplyCombinerWords(unit, stage.colorCombiner, stage.alphaCombiner);
    }
    ActivateTextureUnit(0);
}

void GfxDeviceGLES::ApplyCombinerWords(int unit, uint32_t colorWord, uint32_t alphaWord)
{
    TextureUnitState& state = m_State.textures[unit];
    if (int(colorWord) != state.colorCombiner)
    {
        ActivateTextureUnit(unit);
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        const uint32_t operation = (colorWord >> 8) & 0xFF;
        const uint32_t arg0 = (colorWord >> 16) & 0xFF, arg1 = colorWord & 0xFF;
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB,
                        (operation & 0x80) ? GL_INTERPOLATE : kCombineModes[operation & 7]);
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, SourceOf(arg0));
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, ColorOperandOf(arg0));
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, SourceOf(arg1));
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, ColorOperandOf(arg1));
        if (operation & 0x80)
        {
            gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, SourceOf(operation & 0xF));
            gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, AlphaOperandOf(operation & 0xF));
        }
        gGLES.glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, float((colorWord >> 24) & 0xFF));
        state.colorCombiner = int(colorWord);
    }
    if (int(alphaWord) != state.alphaCombiner)
    {
        ActivateTextureUnit(unit);
        uint32_t operation = (alphaWord >> 8) & 0xFF;
        // Dot3 has no alpha form.
        if ((operation & 7) == 6)
            operation = 0;
        const uint32_t arg0 = (alphaWord >> 16) & 0xFF, arg1 = alphaWord & 0xFF;
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA,
                        (operation & 0x80) ? GL_INTERPOLATE : kCombineModes[operation & 7]);
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, SourceOf(arg0));
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, AlphaOperandOf(arg0));
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, SourceOf(arg1));
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, AlphaOperandOf(arg1));
        if (operation & 0x80)
        {
            gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_ALPHA, SourceOf(operation & 0xF));
            gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA, AlphaOperandOf(operation & 0xF));
        }
        gGLES.glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, float((alphaWord >> 24) & 0xFF));
        state.alphaCombiner = int(alphaWord);
    }
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    const unsigned* found = TextureIDMap::Find(texture);
    if (found == nullptr)
        return;
    const GLuint name = *found;
    UnregisterExternalAllocation(TextureMemoryKey(texture));
    gGLES.glDeleteTextures(1, &name);
    for (int unit = 0; unit < kMaxTextureUnits; ++unit)
    {
        if (m_State.textures[unit].texID == name)
            m_State.textures[unit] = TextureUnitState();
    }
    TextureIDMap::Erase(texture);
}

intptr_t GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    return TextureIDMap::QueryNativeTexture(texture);
}

bool GfxDeviceGLES::BeforeDrawCall(bool immediateMode)
{
    Matrix4x4f worldView;
    MultiplyMatrices4x4(&m_ViewMatrix, &m_WorldMatrix, &worldView);
    for (int unit = 0; unit < GetTextureUnitCount(); ++unit)
    {
        TextureUnitState& state = m_State.textures[unit];
        if (!state.enabled)
            continue;
        ActivateTextureUnit(unit);
        Matrix4x4f unitMatrix;
        std::copy(state.matrix, state.matrix + 16, unitMatrix.GetPtr());
        switch (state.texGen)
        {
        case kTexGenDisabled:
        case kTexGenObject:
            if (!(state.identityMatrix && state.glIdentity))
            {
                gGLES.glMatrixMode(GL_TEXTURE);
                if (state.identityMatrix)
                    gGLES.glLoadIdentity();
                else
                    gGLES.glLoadMatrixf(state.matrix);
            }
            state.glIdentity = state.identityMatrix;
            break;
        case kTexGenCubeReflect:
        case kTexGenCubeNormal:
            state.glIdentity = false;
            gGLES.glMatrixMode(GL_TEXTURE);
            gGLES.glLoadIdentity();
            WarningString("TexGen cube modes are not supported by OpenGLES!");
            break;
        case kTexGenEyeLinear:
        {
            state.glIdentity = false;
            Matrix4x4f result;
            MultiplyMatrices4x4(&unitMatrix, &worldView, &result);
            gGLES.glMatrixMode(GL_TEXTURE);
            gGLES.glLoadMatrixf(result.GetPtr());
            break;
        }
        case kTexGenSphereMap:
        {
            state.glIdentity = false;
            // Normals fed as coordinates map to 0.5 + 0.5 * the normalised eye-space normal.
            const float length = std::sqrt(worldView[0] * worldView[0] + worldView[1] * worldView[1] +
                                           worldView[2] * worldView[2]);
            const float s = length > 0.0f ? 0.5f / length : 0.5f;
            Matrix4x4f bias;
            bias.SetIdentity();
            bias[0] = s;
            bias[5] = s;
            bias[10] = 0.0f;
            bias[12] = 0.5f;
            bias[13] = 0.5f;
            Matrix4x4f scaled, result;
            MultiplyMatrices4x4(&bias, &worldView, &scaled);
            MultiplyMatrices4x4(&unitMatrix, &scaled, &result);
            gGLES.glMatrixMode(GL_TEXTURE);
            gGLES.glLoadMatrixf(result.GetPtr());
            break;
        }
        default:
            break;
        }
    }
    gGLES.glMatrixMode(GL_MODELVIEW);
    return true;
}
