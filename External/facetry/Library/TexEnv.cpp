/*
 * Keeps the state of one texture property and reduces it to a TexEnvData for each draw. SetTexture
 * and SetTextureID choose the texture, the scale, offset and matrix setters edit a column-major
 * texture matrix, and PrepareData combines both with the texture's UV scale. While a texture is
 * bound, the object sits on that texture's user list, so it must leave the list before joining
 * another or being destroyed. The identity flag is a promise to the device: setters clear it
 * whenever the matrix may differ from identity.
 */
#include "External/facetry/Library/TexEnv.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "External/facetry/Library/FacetryGlobals.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool NearlyEqual(float value, float target)
{
    return std::fabs(value - target) <= 1e-6f;
}

// The effective id of the environment a default texture name stands for: an ordinary name in
// the global sheet, a built-in texture name in the device.
TextureID DefaultTextureID(FastPropertyName defaultName)
{
    if (defaultName.IsBuiltinTexEnv())
        return IsGfxDeviceCreated()
                   ? GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(defaultName.BuiltinIndex()).GetEffectiveTextureID()
                   : 0;
    // A built-in name of another kind stands for no texture.
    if (defaultName.IsBuiltin())
        return 0;
    const PropertySheet* global = GetGlobalProperties();
    const TexEnv* texEnv = global != nullptr ? global->GetTexEnv(defaultName) : nullptr;
    return texEnv != nullptr ? texEnv->GetEffectiveTextureID() : 0;
}
}

const char* GetTextureDimensionName(int dimension)
{
    // Indexed by the dimension's value, so the order must follow the enum, with kTexDimAny as the
    // last entry.
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : "unknown";
}

TexEnv::TexEnv() = default;

// The base is built fresh because userOf and userIndex describe the source's own list entry. Owner
// and "_ST" pointer stay null: both belong to the sheet that holds the source.
TexEnv::TexEnv(const TexEnv& other)
    : TextureUser(),
      m_CurrentDimension(other.m_CurrentDimension),
      m_DeclaredDimension(other.m_DeclaredDimension),
      m_TextureID(other.m_TextureID),
      m_EffectiveTextureID(other.m_EffectiveTextureID),
      m_MipBias(other.m_MipBias),
      m_MatrixName(other.m_MatrixName),
      m_IdentityMatrix(other.m_IdentityMatrix),
      m_TexGenMode(other.m_TexGenMode),
      m_DefaultTextureName(other.m_DefaultTextureName)
{
    std::copy(other.m_UVScale, other.m_UVScale + 2, m_UVScale);
    std::copy(other.m_Matrix, other.m_Matrix + 16, m_Matrix);
    std::copy(other.m_Scale, other.m_Scale + 2, m_Scale);
    std::copy(other.m_Offset, other.m_Offset + 2, m_Offset);
    if (other.userOf != nullptr)
        other.userOf->AddTexEnvUser(this);
}

TexEnv::TexEnv(const char* matrixName, const char* defaultTextureName, int dimension, int texGenMode)
    : m_CurrentDimension(dimension), m_DeclaredDimension(dimension), m_TexGenMode(texGenMode)
{
    m_DefaultTextureName.Init(defaultTextureName);
    if (matrixName != nullptr && matrixName[0] != '\0')
        m_MatrixName.Init(matrixName);
    // The value of a named matrix is known only at draw time, so it cannot be promised to be
    // identity.
    m_IdentityMatrix = !m_MatrixName.IsValid();
}

TexEnv::~TexEnv()
{
    LeaveUserList();
}

void TexEnv::LeaveUserList()
{
    if (userOf != nullptr)
        userOf->RemoveTexEnvUser(this, userIndex);
}

void TexEnv::MarkOwnerMaterialChanged()
{
    if (m_Owner != nullptr && m_Owner->GetOwnerMaterial() != nullptr && PropertySheet::s_MaterialChangedHook)
        PropertySheet::s_MaterialChangedHook(m_Owner->GetOwnerMaterial());
}

// Scale is multiplied by the UV scale, offset is written as it stands: UV scale 0.5, scale 2 and
// offset 0.25 on x give 1 in the first element and 0.25 in the third.
void TexEnv::WriteSTVector()
{
    if (m_STVector == nullptr)
        return;
    m_STVector[0] = m_UVScale[0] * m_Scale[0];
    m_STVector[1] = m_UVScale[1] * m_Scale[1];
    m_STVector[2] = m_Offset[0];
    m_STVector[3] = m_Offset[1];
}

void TexEnv::SetTexture(TextureID id, int dimension, Texture* texture, float* stVector)
{
    m_STVector = stVector;
    m_TextureID = id;
    // m_TextureID keeps the id that was asked for, even 0, while the effective id is the one drawn
    // and may come from the default name.
    m_EffectiveTextureID = id;
    if (id == 0 && m_DefaultTextureName.IsValid())
        m_EffectiveTextureID = DefaultTextureID(m_DefaultTextureName);
    m_CurrentDimension = dimension;
    m_UVScale[0] = m_UVScale[1] = 1.0f;
    m_MipBias = 0.0f;
    if (texture == nullptr)
        return;
    m_UVScale[0] = texture->GetUVScaleX();
    m_UVScale[1] = texture->GetUVScaleY();
    m_MipBias = texture->GetMipMapBias();
    // Binding the same texture again keeps the existing entry, so it is not listed twice. For a
    // new one the old entry goes first, since userOf and userIndex can describe just one.
    if (userOf != texture)
    {
        LeaveUserList();
        texture->AddTexEnvUser(this);
    }
    const int textureDimension = texture->GetDimension();
    // A mismatch is reported, but the texture stays bound.
    if (m_DeclaredDimension != kTexDimAny && m_DeclaredDimension != textureDimension)
        ErrorString(FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                                 GetTextureDimensionName(textureDimension),
                                 GetTextureDimensionName(m_DeclaredDimension)));
}

// Changes the effective id and leaves m_TextureID and the current dimension alone. The "_ST" link
// is dropped, so later UV-scale changes no longer write to that vector.
void TexEnv::SetTextureID(TextureID id, float uvScaleX, float uvScaleY)
{
    m_EffectiveTextureID = id;
    m_MipBias = 0.0f;
    LeaveUserList();
    m_UVScale[0] = uvScaleX;
    m_UVScale[1] = uvScaleY;
    m_STVector = nullptr;
}

void TexEnv::SetMipBias(float bias)
{
    m_MipBias = bias;
    MarkOwnerMaterialChanged();
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScale[0] = x;
    m_UVScale[1] = y;
    WriteSTVector();
    MarkOwnerMaterialChanged();
}

// Values within 1e-6 of 1 are snapped to exactly 1. The identity flag is not raised here, because
// the offset or other matrix elements may still be set.
void TexEnv::SetScale(float x, float y)
{
    if (NearlyEqual(x, 1.0f) && NearlyEqual(y, 1.0f))
    {
        m_Scale[0] = m_Scale[1] = 1.0f;
        m_Matrix[0] = m_Matrix[5] = 1.0f;
        return;
    }
    m_Scale[0] = x;
    m_Scale[1] = y;
    m_Matrix[0] = x;
    m_Matrix[5] = y;
    m_IdentityMatrix = false;
}

void TexEnv::SetOffset(float x, float y)
{
    if (NearlyEqual(x, 0.0f) && NearlyEqual(y, 0.0f))
    {
        m_Offset[0] = m_Offset[1] = 0.0f;
        m_Matrix[12] = m_Matrix[13] = 0.0f;
        return;
    }
    m_Offset[0] = x;
    m_Offset[1] = y;
    // Elements 12 and 13 are the translation in column-major order; 0 and 5 are the x and y scale.
    m_Matrix[12] = x;
    m_Matrix[13] = y;
    m_IdentityMatrix = false;
}

void TexEnv::SetScaleOffsetComponent(int index, float value)
{
    if (index < 0 || index > 3)
        return;
    m_IdentityMatrix = false;
    if (index < 2)
        m_Scale[index] = value;
    else
        m_Offset[index - 2] = value;
    // All four elements are rewritten, which also brings back scale and offset after SetMatrix
    // replaced them. Index 3 with 0.5, for example, sets m_Offset[1] and through it element 13.
    m_Matrix[0] = m_Scale[0];
    m_Matrix[5] = m_Scale[1];
    m_Matrix[12] = m_Offset[0];
    m_Matrix[13] = m_Offset[1];
}

// m_Scale and m_Offset are not derived from the new matrix, so their getters still give the
// earlier values.
void TexEnv::SetMatrix(const float matrix[16])
{
    m_MatrixName = FastPropertyName();
    std::copy(matrix, matrix + 16, m_Matrix);
    m_IdentityMatrix = false;
}

// After construction this is the one place that raises the identity flag again, which it can do
// because matrix, name, scale and offset are all reset together.
void TexEnv::ClearMatrix()
{
    m_MatrixName = FastPropertyName();
    std::copy(kIdentity, kIdentity + 16, m_Matrix);
    m_IdentityMatrix = true;
    m_Scale[0] = m_Scale[1] = 1.0f;
    m_Offset[0] = m_Offset[1] = 0.0f;
}

void TexEnv::SetBuiltinTexture(Texture* texture, float* output, int builtinVectorIndex)
{
    // With no texture there are no texel sizes: output and the device's vector keep their previous
    // contents.
    if (texture == nullptr)
    {
        SetTexture(0, kTexDimNone, nullptr, nullptr);
        return;
    }
    SetTexture(texture->GetUnscaledTextureID(), texture->GetDimension(), texture, nullptr);
    const float texel[4] = {texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetGLWidth()),
                            float(texture->GetGLHeight())};
    if (output != nullptr)
        std::copy(texel, texel + 4, output);
    if (builtinVectorIndex != -1 && IsGfxDeviceCreated())
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(builtinVectorIndex, Vector4f(texel));
}

void TexEnv::PrepareData(FastPropertyName name, const PropertySheet* sheet, TexEnvData& data)
{
    data = TexEnvData{};
    if (m_EffectiveTextureID == 0)
    {
        // Stored in the object, so later draws skip this step until another texture is set.
        m_EffectiveTextureID = GetDefaultTextureForDimension(m_DeclaredDimension);
        if (m_CurrentDimension == kTexDimNone || m_CurrentDimension == kTexDimAny)
            m_CurrentDimension = kTexDim2D;
    }
    data.textureID = m_EffectiveTextureID;
    data.name = name;
    data.mipBias = m_MipBias;
    const float* matrix = ResolveMatrixValue(m_Matrix, m_MatrixName, sheet);
    std::copy(matrix, matrix + 16, data.matrix);
    bool identity = m_IdentityMatrix && !m_MatrixName.IsValid();
    if (m_UVScale[0] != 1.0f || m_UVScale[1] != 1.0f)
    {
        // Scales the first two rows, so the UV scale applies after the texture matrix and covers
        // the offset too. Scale 2, offset 0.25 and UV scale 0.5 give 1 in element 0 and 0.125 in
        // element 12.
        for (int column = 0; column < 4; ++column)
        {
            data.matrix[column * 4 + 0] *= m_UVScale[0];
            data.matrix[column * 4 + 1] *= m_UVScale[1];
        }
        identity = false;
    }
    // A 2D texture (2) with sphere-map generation (1) and an identity matrix packs to 0x112.
    data.flags = (uint32_t(m_CurrentDimension) & 0xF) | ((uint32_t(m_TexGenMode) & 0xF) << 4) | (identity ? 0x100u : 0u);
}

void ApplyTexEnvData(int unit, int samplerUnit, const TexEnvData& data)
{
    GfxDevice& device = GetGfxDevice();
    device.SetTexture(2, unit, samplerUnit, data.textureID, data.GetDimension(), data.mipBias);
    if (unit < 8)
        device.SetTextureTransform(unit, data.GetDimension(), data.GetTexGen(), data.IsIdentityMatrix(), data.matrix);
}

bool IsTexEnvDimensionSupported(const TexEnvData& data, int dimension)
{
    if (dimension == kTexDimCUBE)
        return gGraphicsCaps.hasCubeMaps;
    if (dimension == kTexDim3D)
        return gGraphicsCaps.has3DTexture;
    return true;
}
