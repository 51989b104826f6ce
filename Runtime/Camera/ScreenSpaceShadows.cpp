/*
 * Prepares what screen-space directional shadows need: the cascade values as built-in shader
 * parameters, and a blurred copy of the collected shadow texture. The blur picks a material,
 * scales its sample offsets to the window and texture size, then draws one full quad into a
 * temporary texture. The two blur materials are created once and kept for later calls. Texture
 * ownership passes through BlurScreenShadowMap: the caller goes on with whichever texture it
 * returns.
 */
#include "Runtime/Camera/ScreenSpaceShadows.h"

#include <algorithm>

#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr float kBlurPattern[8][2] = {{-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},
                                      {0.599230f, -0.881100f},  {-0.288248f, -0.855525f}, {0.038728f, 0.890072f},
                                      {0.954100f, -0.130284f},  {-0.455428f, 0.317178f}};

// Made on first use and kept; a shader not found yet is looked up again next time.
Material* BlurMaterial(const char* shaderName, Material*& material)
{
    if (material != nullptr)
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    material = Material::CreateMaterial(*shader, 13);
    return material;
}
}

void SetCascadedShadowParams(const Matrix4x4f matrices[kMaxShadowCascades], const float splitDistances[5],
                             const Vector4f splitSpheres[kMaxShadowCascades])
{
    SetBuiltinMatrix("_World2Shadow1", matrices[1]);
    SetBuiltinMatrix("_World2Shadow2", matrices[2]);
    SetBuiltinMatrix("_World2Shadow3", matrices[3]);
    // Five distances bound four ranges: with 0.3, 10, 25, 50, 100, cascade 1 starts at 10 here and
    // ends at 25 in the next vector.
    SetBuiltinVector("_LightSplitsNear", Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    SetBuiltinVector("_LightSplitsFar", Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    SetBuiltinVector("korva_ShadowSplitSpheres0", splitSpheres[0]);
    SetBuiltinVector("korva_ShadowSplitSpheres1", splitSpheres[1]);
    SetBuiltinVector("korva_ShadowSplitSpheres2", splitSpheres[2]);
    SetBuiltinVector("korva_ShadowSplitSpheres3", splitSpheres[3]);
    // Component i belongs to cascade i. The w values are copied as given; nothing is squared here.
    SetBuiltinVector("korva_ShadowSplitSqRadii",
                     Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
}

float ShadowBlurResolutionFactor(int screenWidth, int screenHeight)
{
    // 800 x 600 gives 1.25 * 1.25 = 1.5625; 1280 x 960 gives 4, which is cut to 2.
    const float factor = float(screenWidth) * 0.0015625f * float(screenHeight) * 0.0020833334f;
    return factor >= 1.0f ? std::min(factor, 2.0f) : 1.0f;
}

RenderTexture* BlurScreenShadowMap(RenderTexture* collected, float cameraFar, float softness, float softnessFade)
{
    static Material* plainBlur = nullptr;
    static Material* rotatedBlur = nullptr;
    // Both values are divided by the far distance, which must not be 0: far 100 and a fade of 1
    // give 0.002 and 0.04.
    if (PropertySheet* globals = GetGlobalProperties())
        globals->SetVector(FastPropertyName("korva_ShadowBlurParams"), 0.2f / cameraFar, 4.0f * softnessFade / cameraFar, 0, 0);

    Material* rotated = BlurMaterial("Hidden/Shadow-ScreenBlurRotated", rotatedBlur);
    Material* plain = BlurMaterial("Hidden/Shadow-ScreenBlur", plainBlur);
    Material* material = plain;
    // The rotated blur wins when the hardware supports it, and then works with a radius a fifth
    // smaller.
    if (rotated != nullptr && rotated->GetShader() != nullptr && rotated->GetShader()->IsSupported())
    {
        material = rotated;
        softness *= 0.8f;
    }
    // Without a blur shader the unblurred shadows still draw.
    if (material == nullptr)
        return collected;

    collected->GetSettings().m_FilterMode = kTexFilterNearest;
    collected->ApplySettings();
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* blurred = pool.GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0, 1, 1);
    if (blurred == nullptr)
        return collected;
    RenderTexture::SetActive(blurred);
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);

    const Rectf window = GetRenderManager().GetWindowRect();
    // The radius is in texels, and the divisions below turn it into texture coordinates. Softness
    // 4 in a 1280 x 720 window has factor 3, cut to 2, so the radius is 8 and sx is 0.00625 for a
    // texture 1280 wide.
    const float radius = softness * ShadowBlurResolutionFactor(int(window.width), int(window.height));
    const float sx = radius / float(collected->GetWidth());
    const float sy = radius / float(collected->GetHeight());
    {
        // The block limits the life of the saved matrices, so the orthographic one set below
        // serves this draw alone.
        DeviceMVPMatricesState savedMatrices;
        const float clearColor[4] = {1, 0, 1, 0};
        device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
        LoadOrthoMatrix(-1.0f, 100.0f);
        static const char* const kOffsetNames[8] = {"_BlurOffsets0", "_BlurOffsets1", "_BlurOffsets2", "_BlurOffsets3",
                                                    "_BlurOffsets4", "_BlurOffsets5", "_BlurOffsets6", "_BlurOffsets7"};
        // The offsets and the texture have to be set before SetPass applies the material.
        PropertySheet* sheet = material->GetPropertiesBuilt();
        for (int i = 0; i < 8; ++i)
            sheet->SetVector(FastPropertyName(kOffsetNames[i]), kBlurPattern[i][0] * sx, kBlurPattern[i][1] * sy, 0.0f, 0.0f);
        material->SetTexture(FastPropertyName("_MainTex"), collected);
        if (material->SetPass(0) != nullptr)
        {
            device.ImmediateBegin(kPrimitiveQuads);
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& corner : corners)
            {
                device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
                device.ImmediateVertex(corner[0], corner[1], 0.0f);
            }
            device.ImmediateEnd();
        }
    }
    // Given back only now, because the draw above still reads it. The early returns skip this,
    // since they hand the same texture back to the caller.
    pool.ReleaseTempBuffer(collected);
    device.SetWireframe(wireframe);
    return blurred;
}
