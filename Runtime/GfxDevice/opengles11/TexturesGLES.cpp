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
#include "Runtime/GfxDevice/TextureUploadLevels.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Indexed by the low three bits of the operation byte, so the order is part of the combiner word
// encoding.
const GLenum kCombineModes[8] = {GL_REPLACE,     GL_MODULATE,    GL_ADD,      GL_ADD_SIGNED,
                                 GL_SUBTRACT,    GL_INTERPOLATE, GL_DOT3_RGB, GL_DOT3_RGBA};
// Indexed by the low two bits of an argument code: 0 is the previous stage, 1 the texture, 2 the
// constant and 3 the primary colour.
const GLenum kSources[4] = {GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR};

GLenum SourceOf(uint32_t code)
{
    return kSources[code & 3];
}

// Bit 2 selects alpha instead of colour and bit 3 the complement. Code 0x0D, for instance, has
// source 1 with both bits set, which gives one minus the texture's alpha.
GLenum ColorOperandOf(uint32_t code)
{
    const bool alpha = (code & 4) != 0, oneMinus = (code & 8) != 0;
    if (alpha)
        return oneMinus ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return oneMinus ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// The alpha combiner takes alpha operands only, so bit 2 is ignored and just the complement bit
// counts.
GLenum AlphaOperandOf(uint32_t code)
{
    return (code & 8) != 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
}

// The texture-environment names of the colour or the alpha combiner.
struct CombinerNames
{
    // Keeping the GL names in a table lets SendCombinerWord serve both combiners with the same
    // code.
    GLenum combine;
    GLenum sources[3];
    GLenum operands[3];
    GLenum scale;
    GLenum (*operandOf)(uint32_t code); // of the first two arguments; the third is always an alpha
};

const CombinerNames kColorCombiner = {GL_COMBINE_RGB,
                                      {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB},
                                      {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB},
                                      GL_RGB_SCALE,
                                      ColorOperandOf};
const CombinerNames kAlphaCombiner = {GL_COMBINE_ALPHA,
                                      {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA},
                                      {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA},
                                      GL_ALPHA_SCALE,
                                      AlphaOperandOf};

// One combiner word: scale in the top byte, then argument 0, the operation (bit 7: interpolate,
// its low nibble the third argument) and argument 1.
void SendCombinerWord(uint32_t word, uint32_t operation, const CombinerNames& names)
{
    // Word 0x01010103, for example, splits into scale 1, argument 0 = 1 (texture), operation 1
    // (modulate) and argument 1 = 3 (primary colour), so the texture is multiplied by the primary
    // colour.
    const uint32_t arg0 = (word >> 16) & 0xFF, arg1 = word & 0xFF;
    // With bit 7 set, the low bits describe the third argument and must not be used as an index
    // into the modes.
    gGLES.glTexEnvi(GL_TEXTURE_ENV, names.combine, (operation & 0x80) ? GL_INTERPOLATE : kCombineModes[operation & 7]);
    gGLES.glTexEnvi(GL_TEXTURE_ENV, names.sources[0], SourceOf(arg0));
    gGLES.glTexEnvi(GL_TEXTURE_ENV, names.operands[0], names.operandOf(arg0));
    gGLES.glTexEnvi(GL_TEXTURE_ENV, names.sources[1], SourceOf(arg1));
    gGLES.glTexEnvi(GL_TEXTURE_ENV, names.operands[1], names.operandOf(arg1));
    // GL_INTERPOLATE computes arg0 * arg2 + arg1 * (1 - arg2), so it alone needs a third argument.
    // Operation 0x81 blends by the alpha of the texture.
    if (operation & 0x80)
    {
        gGLES.glTexEnvi(GL_TEXTURE_ENV, names.sources[2], SourceOf(operation & 0xF));
        gGLES.glTexEnvi(GL_TEXTURE_ENV, names.operands[2], AlphaOperandOf(operation & 0xF));
    }
    // GL accepts only 1, 2 and 4 as a scale and raises an error for other values, so the top byte
    // has to hold one of these.
    gGLES.glTexEnvf(GL_TEXTURE_ENV, names.scale, float((word >> 24) & 0xFF));
}

// Three-operand forms: the operation byte has bit 7 and one of bits 5-6.
bool IsThreeOperand(uint32_t word)
{
    // Operation 0x81 is a plain interpolation and gives false, while 0xA1 also has bit 5 set and
    // gives true. CreateTextureCombiners refuses such words because SendCombinerWord has no
    // encoding for them.
    const uint32_t operation = (word >> 8) & 0xFF;
    return (operation & 0x80) != 0 && (operation & 0x60) != 0;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Texture binds, environment settings and texture matrices all apply to the active unit, so this
// comes before each of them. The cached number saves redundant GL calls.
void GfxDeviceGLES::ActivateTextureUnit(int unit)
{
    if (m_State.activeTextureUnit == unit)
        return;
    gGLES.glActiveTexture(GL_TEXTURE0 + unit);
    m_State.activeTextureUnit = unit;
}

void GfxDeviceGLES::UpdateTexGenMasks(int unit)
{
    GLESStateSetters::UpdateTexGenMasks(m_State, unit);
}

// Binds a texture to a unit and enables the unit. A texture without a GL name leaves the unit's
// current binding untouched.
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
    // The unit is made active even if the bind below turns out to be unnecessary, because the
    // upload methods go on to issue GL calls for the bound texture.
    ActivateTextureUnit(unit);
    TextureUnitState& state = m_State.textures[unit];
    // The enabled flag is part of the test because DisableUnitsFrom keeps texID. A unit that was
    // switched off must be enabled again even for the same texture.
    if (state.enabled && state.texID == *name)
        return;
    gGLES.glEnable(GL_TEXTURE_2D);
    gGLES.glBindTexture(GL_TEXTURE_2D, *name);
    state.enabled = true;
    state.texID = *name;
    // SetTextureCombiners compares this counter to notice that textures have changed since it last
    // ran.
    ++m_TextureBinds;
    UpdateTexGenMasks(unit);
    // Infinity means that the caller has no bias to set, as in SetTextureParams, so the present
    // value stays.
    if (gGraphicsCaps.hasMipLevelBias && bias != state.bias && bias != std::numeric_limits<float>::infinity())
    {
        gGLES.glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
        state.bias = bias;
    }
}

GLuint GfxDeviceGLES::GetOrCreateGLTextureName(TextureID texture)
{
    return GLESStateSetters::GetOrCreateGLTexture(gGLES, texture);
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, TextureDimension dim, int filter, int wrap, int anisoLevel,
                                     bool hasMipMap, int colorSpace)
{
    // Creates the name first, since SetTexture binds nothing for a texture that is missing from
    // the map.
    GetOrCreateGLTextureName(texture);
    SetTexture(0, 0, 0, texture, dim, std::numeric_limits<float>::infinity());
    GLESStateSetters::SetSamplerParams(gGLES, GL_TEXTURE_2D, filter, wrap, anisoLevel, hasMipMap);
}

// Only records the generation mode and matrix. Nothing is sent to GL until BeforeDrawCall, when
// the view and world matrices to combine with are at hand.
void GfxDeviceGLES::SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity,
                                        const float matrix[16])
{
    if (unit < 0 || unit >= kMaxTextureUnits)
        return;
    TextureUnitState& state = m_State.textures[unit];
    // The fixed-function device has vertex data fed in as texture coordinates: positions for the
    // object and eye-linear modes, normals for sphere maps. The texture matrix then does the rest.
    state.needsPositions = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    state.needsNormals = texGen == kTexGenSphereMap;
    state.texGen = texGen;
    // A null matrix is stored as the identity, so the stored copy is usable in either case.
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
    // A mode set on a disabled unit doesn't count, so no positions are requested for a texture
    // that is not drawn.
    return state.enabled && (state.texGen == kTexGenObject || state.texGen == kTexGenEyeLinear);
}

bool GfxDeviceGLES::IsNormalRequiredForTexGen(int unit) const
{
    if (unit < 0 || unit >= kMaxTextureUnits)
        return false;
    const TextureUnitState& state = m_State.textures[unit];
    return state.enabled && state.texGen == kTexGenSphereMap;
}

// Returns null when this device can't express the stages, which lets the caller tell them from a
// usable set. A count of 0 is valid, even without a stage array.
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
        // Cube and 3D textures depend on device support, so one such stage without it rejects the
        // whole set.
        if ((dimension == kTexDimCUBE && !gGraphicsCaps.hasCubeMaps) ||
            (dimension == kTexDim3D && !gGraphicsCaps.has3DTexture))
            return nullptr;
    }
    return GLESStateSetters::NewTextureCombiners(count, stages);
}

void GfxDeviceGLES::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    // The cached pointer must not outlive the object. A later set allocated at the same address
    // would otherwise look as if it were already applied.
    if (combiners == m_AppliedCombiners)
        InvalidateCachedTextureState();
    delete combiners;
    combiners = nullptr;
}

// Switches off the given unit and those above it. Units that are already off cost no GL calls.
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
        // A disabled unit must no longer ask for positions or normals. For unit 2 this clears bit
        // 4 of each mask.
        m_State.texGenPositionMask &= ~(1u << unit);
        m_State.texGenNormalMask &= ~(1u << unit);
    }
}

void GfxDeviceGLES::SetTextureCombiners(TextureCombiners* combiners, const PropertySheet* sheet)
{
    // The early exit needs the same combiners, the same sheet and no texture bind in between. The
    // bind counter is what reveals a SetTexture call made from elsewhere.
    if (IsTextureStateReusable() && combiners == m_AppliedCombiners && sheet == m_AppliedSheet &&
        m_TextureBinds == m_TextureBindsWhenApplied)
        return;
    m_AppliedCombiners = combiners;
    m_AppliedSheet = sheet;
    const TextureCombinersGLES* stages = static_cast<const TextureCombinersGLES*>(combiners);
    const int count = stages != nullptr ? stages->count : 0;
    for (int unit = 0; unit < GetTextureUnitCount(); ++unit)
    {
        // DisableUnitsFrom covers all the remaining units in one call, hence the break. Null
        // combiners give a count of 0 and so switch off every unit.
        if (unit >= count)
        {
            DisableUnitsFrom(unit);
            break;
        }
        const TextureStage& stage = stages->stages[unit];
        // A stage without a TexEnv keeps the texture its unit already has, while its constant
        // colour and combiner words are still applied.
        if (TexEnv* texEnv = FindTexEnvForStage(stage, sheet))
        {
            TexEnvData data;
            texEnv->PrepareData(stage.textureName, sheet, data);
            ApplyTexEnvData(unit, unit, data);
        }
        // The constant colour is resolved through the sheet and isn't cached per unit, so it is
        // sent each time the stages are applied.
        if (stage.hasConstantColor)
        {
            float color[4];
            ResolveVectorValue(stage.constantColor, sheet, color);
            ActivateTextureUnit(unit);
            gGLES.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
        }
        ApplyCombinerWords(unit, stage.colorCombiner, stage.alphaCombiner);
    }
    // Leaves unit 0 active, whichever units the stages touched.
    ActivateTextureUnit(0);
    // Taken after the loop, because applying the stages can itself raise the counter. An earlier
    // snapshot would defeat the early exit on the next call.
    m_TextureBindsWhenApplied = m_TextureBinds;
}

// Sends just the words that differ from those last sent to this unit. GL keeps the environment per
// unit, so the cache is kept per unit too.
void GfxDeviceGLES::ApplyCombinerWords(int unit, uint32_t colorWord, uint32_t alphaWord)
{
    TextureUnitState& state = m_State.textures[unit];
    if (int(colorWord) != state.colorCombiner)
    {
        ActivateTextureUnit(unit);
        // The combiner settings take effect only in GL_COMBINE mode. The alpha branch doesn't set
        // the mode and relies on a colour word having been sent to the unit before.
        gGLES.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        SendCombinerWord(colorWord, (colorWord >> 8) & 0xFF, kColorCombiner);
        state.colorCombiner = int(colorWord);
    }
    if (int(alphaWord) != state.alphaCombiner)
    {
        ActivateTextureUnit(unit);
        uint32_t operation = (alphaWord >> 8) & 0xFF;
        // Dot3 has no alpha form.
        if ((operation & 7) == 6)
            operation = 0;
        SendCombinerWord(alphaWord, operation, kAlphaCombiner);
        // The cache holds the word as it was passed in, not the replaced operation, so the same
        // word compares equal next time.
        state.alphaCombiner = int(alphaWord);
    }
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    const unsigned* found = TextureIDMap::Find(texture);
    if (found == nullptr)
        return;
    // The GL name is read before the map entry is erased, because it can't be looked up by texture
    // afterwards.
    const GLuint name = *found;
    UnregisterExternalAllocation(TextureMemoryKey(texture));
    gGLES.glDeleteTextures(1, &name);
    for (int unit = 0; unit < kMaxTextureUnits; ++unit)
    {
        // GL may hand out a deleted name again. A stale texID would then make SetTexture believe
        // that the new texture is already bound. Raising the counter also keeps
        // SetTextureCombiners from taking its early exit.
        if (m_State.textures[unit].texID == name)
        {
            m_State.textures[unit] = TextureUnitState();
            ++m_TextureBinds;
        }
    }
    TextureIDMap::Erase(texture);
}

intptr_t GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    return TextureIDMap::QueryNativeTexture(texture);
}

// Loads the texture matrix of each enabled unit from the state that SetTextureTransform recorded.
// It has to run per draw, as the eye-linear and sphere modes depend on the current world and view
// matrices.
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
            // The load is skipped only if the wanted matrix is the identity and GL already holds
            // it. Other matrices are reloaded each time, since just the identity is tracked.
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
            // Clearing the flag in this and the following modes makes a later identity request
            // reload the matrix.
            state.glIdentity = false;
            gGLES.glMatrixMode(GL_TEXTURE);
            gGLES.glLoadIdentity();
            WarningString("TexGen cube modes are not supported by OpenGLES!");
            break;
        case kTexGenEyeLinear:
        {
            state.glIdentity = false;
            Matrix4x4f result;
            // The coordinates are object-space positions, so the world-view matrix takes them to
            // eye space first and the unit's own matrix is applied after it.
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
            // The length of the first column stands for the scale of the world-view matrix. A
            // scale of 2 gives s = 0.25, which cancels the scale and halves the range. A zero
            // column falls back to 0.5 instead of dividing by zero.
            const float s = length > 0.0f ? 0.5f / length : 0.5f;
            Matrix4x4f bias;
            bias.SetIdentity();
            bias[0] = s;
            bias[5] = s;
            // A 2D lookup has no use for the third coordinate, so its scale is set to zero.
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
    // Selects the model-view matrix again, so that later matrix calls don't overwrite a texture
    // matrix by accident.
    gGLES.glMatrixMode(GL_MODELVIEW);
    return true;
}
