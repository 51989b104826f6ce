/*
 * Sets up the device and the global shader keywords for drawing one object: its world matrix, its
 * lightmap textures with their scale and offset, and its scale and LOD fade. The keyword set is
 * global, so the lightmap and fade functions set or clear their keywords on each call; otherwise
 * the state of the object drawn before would carry over. Texture handles come from
 * LightmapSettings as a flat array, three to a lightmap.
 */
#include "Runtime/Camera/LightmapKeywords.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
void BindLightmap(const char* name, TextureID texture)
{
    int index = -1;
    if (!GetBuiltinTexEnvParamIndex(name, index))
        return;
    // A lightmap entry may lack its indirect or third texture (handle 0); the built-in 2D texture
    // then takes the slot, so an earlier object's map does not stay bound there.
    if (texture == 0)
        texture = GetBuiltinTextureID(kTexDim2D);
    GetGfxDevice().GetBuiltinParamValues().GetWritableTexEnvParam(index).SetTexture(texture, kTexDim2D, nullptr, nullptr);
}
}

void ApplyWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix.GetPtr(), transformType);
}

bool SetupObjectLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& lightmapST, bool setMatrix)
{
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    const TextureID* textures = settings != nullptr ? settings->GetLightmapTextures() : nullptr;
    const int count = settings != nullptr ? settings->GetLightmapTextureCount() : 0;
    // 254 and 255 mean "no lightmap" whatever the list holds.
    if (lightmapIndex >= 0 && lightmapIndex < kLightmapIndexNoTexture && lightmapIndex < count &&
        textures[lightmapIndex * 3] != 0)
    {
        keywords.Enable(kKeywordLightmapOn);
        keywords.Disable(kKeywordLightmapOff);
        const bool directional = settings->GetLightmapsMode() == kDirectionalLightmapsMode;
        keywords.Enable(directional ? kKeywordDirLightmapOn : kKeywordDirLightmapOff);
        keywords.Disable(directional ? kKeywordDirLightmapOff : kKeywordDirLightmapOn);
        // With three handles to a lightmap, index 2 reads entries 6, 7 and 8.
        BindLightmap("korva_Lightmap", textures[lightmapIndex * 3]);
        BindLightmap("korva_LightmapInd", textures[lightmapIndex * 3 + 1]);
        BindLightmap("korva_LightmapThird", textures[lightmapIndex * 3 + 2]);
        SetBuiltinVector("korva_LightmapST", lightmapST);
        if (setMatrix)
        {
            Matrix4x4f matrix;
            matrix.SetIdentity();
            // Elements 0 and 5 scale and 12 and 13 translate, so the matrix does what the vector
            // describes: scale 0.5 with offset 0.25 takes coordinate 1 to 0.75.
            matrix[0] = lightmapST.x;
            matrix[5] = lightmapST.y;
            matrix[12] = lightmapST.z;
            matrix[13] = lightmapST.w;
            SetBuiltinMatrix("korva_LightmapMatrix", matrix);
        }
        return true;
    }
    keywords.Enable(kKeywordLightmapOff);
    keywords.Enable(kKeywordDirLightmapOff);
    keywords.Disable(kKeywordLightmapOn);
    keywords.Disable(kKeywordDirLightmapOn);
    return false;
}

int GetLODFadeKeyword()
{
    return ShaderKeyword::Create("ENABLE_LOD_FADE");
}

void SetObjectScaleAndLODFade(float invScale, float lodFade, int lodFadeKeyword)
{
    GfxDevice& device = GetGfxDevice();
    device.SetInverseScale(invScale);
    device.GetBuiltinParamValues().SetScale(Vector4f(0, 0, lodFade, invScale));
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // The comparison is exact, so a caller must pass this very literal to mean "no fade"; 1.0f
    // turns the keyword on.
    if (lodFade != 0.999f)
        keywords.Enable(lodFadeKeyword);
    else
        keywords.Disable(lodFadeKeyword);
}
