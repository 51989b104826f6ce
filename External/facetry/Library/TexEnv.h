#pragma once
// The run-time state of one texture property: the bound texture (id and dimension), its UV
// scale and mip bias, the property's scale, offset and texture matrix, the coordinate
// generation mode and the default texture used when nothing is bound. At draw time it is
// reduced to a TexEnvData, which the device turns into a binding and a texture transform.
#include <cstdint>

#include "External/facetry/Library/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"

class PropertySheet;

enum TexGenMode
{
    kTexGenDisabled = 0,
    kTexGenSphereMap,
    kTexGenObject,
    kTexGenEyeLinear,
    kTexGenCubeReflect,
    kTexGenCubeNormal,
    kTexGenCount
};

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "unknown" outside 0 to 5.
const char* GetTextureDimensionName(int dimension);

// The record handed to the device for one texture unit.
struct TexEnvData
{
    TextureID textureID;
    FastPropertyName name;
    float mipBias;
    uint32_t flags; // bits 0-3 dimension, 4-7 generation mode, bit 8 identity matrix
    float matrix[16];

    TextureDimension GetDimension() const { return TextureDimension(flags & 0xF); }
    TexGenMode GetTexGen() const { return TexGenMode((flags >> 4) & 0xF); }
    bool IsIdentityMatrix() const { return (flags & 0x100) != 0; }
};

// On the user list of the texture it shows (userOf, userIndex), which hands it mip-bias and
// UV-scale changes.
class TexEnv : public TextureUser
{
public:
    TexEnv();
    // Copies everything but the owner, the "_ST" link and the texture's user list entry; a
    // source on a texture's user list puts the copy on that list too.
    TexEnv(const TexEnv& other);
    // A declared texture property: the matrix name may be empty (constant matrix).
    TexEnv(const char* matrixName, const char* defaultTextureName, int dimension, int texGenMode);
    virtual ~TexEnv();
    TexEnv& operator=(const TexEnv&) = delete;

    // Binds a texture (or a bare id when texture is null). stVector is the "_ST" companion,
    // rewritten by later scale and UV-scale changes.
    void SetTexture(TextureID id, int dimension, Texture* texture, float* stVector);
    // Draws with a bare device texture: leaves any texture's user list.
    void SetTextureID(TextureID id, float uvScaleX, float uvScaleY);
    // Called by the bound texture when its mip bias or UV scale changed.
    void SetMipBias(float bias) override;
    void SetUVScale(float x, float y) override;
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    // index 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetScaleOffsetComponent(int index, float value);
    void SetMatrix(const float matrix[16]);
    void ClearMatrix();
    // The texture matrix becomes the value of a matrix property.
    void SetMatrixName(FastPropertyName name)
    {
        m_MatrixName = name;
        m_IdentityMatrix = false;
    }
    void SetTexGen(int mode) { m_TexGenMode = mode; }
    // Installs a built-in texture; the texel vector (texel size, device size) goes to output when
    // given and to the device's built-in vector of that index unless it is -1.
    void SetBuiltinTexture(Texture* texture, float* output, int builtinVectorIndex);

    // Clears and fills data for one draw; an environment with nothing to show takes the
    // built-in default texture of its declared dimension (cached).
    void PrepareData(FastPropertyName name, const PropertySheet* sheet, TexEnvData& data);

    Texture* GetUserOf() const { return userOf; }
    void SetOwner(PropertySheet* owner) { m_Owner = owner; }
    PropertySheet* GetOwner() const { return m_Owner; }
    void SetSTVector(float* vector) { m_STVector = vector; }
    float* GetSTVector() const { return m_STVector; }

    int GetCurrentDimension() const { return m_CurrentDimension; }
    void SetCurrentDimension(int dimension) { m_CurrentDimension = dimension; }
    int GetDeclaredDimension() const { return m_DeclaredDimension; }
    void SetDeclaredDimension(int dimension) { m_DeclaredDimension = dimension; }
    TextureID GetTextureID() const { return m_TextureID; }
    TextureID GetEffectiveTextureID() const { return m_EffectiveTextureID; }
    float GetUVScaleX() const { return m_UVScale[0]; }
    float GetUVScaleY() const { return m_UVScale[1]; }
    float GetMipBias() const { return m_MipBias; }
    const float* GetMatrix() const { return m_Matrix; }
    FastPropertyName GetMatrixName() const { return m_MatrixName; }
    float GetScaleX() const { return m_Scale[0]; }
    float GetScaleY() const { return m_Scale[1]; }
    float GetOffsetX() const { return m_Offset[0]; }
    float GetOffsetY() const { return m_Offset[1]; }
    bool IsIdentityMatrix() const { return m_IdentityMatrix; }
    int GetTexGen() const { return m_TexGenMode; }
    FastPropertyName GetDefaultTextureName() const { return m_DefaultTextureName; }
    void SetDefaultTextureName(FastPropertyName name) { m_DefaultTextureName = name; }

private:
    void LeaveUserList();
    void WriteSTVector();
    void MarkOwnerMaterialChanged();

    int m_CurrentDimension = kTexDimNone;
    int m_DeclaredDimension = kTexDimAny;
    TextureID m_TextureID = 0;
    TextureID m_EffectiveTextureID = 0;
    PropertySheet* m_Owner = nullptr;
    float* m_STVector = nullptr;
    float m_UVScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
    float m_Matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    FastPropertyName m_MatrixName;
    float m_Scale[2] = {1.0f, 1.0f};
    float m_Offset[2] = {0.0f, 0.0f};
    bool m_IdentityMatrix = true;
    int m_TexGenMode = kTexGenDisabled;
    FastPropertyName m_DefaultTextureName;
};

// Binds the data on the unit for the fragment stage; units 0 to 7 also get the transform.
void ApplyTexEnvData(int unit, int samplerUnit, const TexEnvData& data);
// Cube maps need hasCubeMaps, 3D textures has3DTexture; other dimensions always work.
bool IsTexEnvDimensionSupported(const TexEnvData& data, int dimension);
