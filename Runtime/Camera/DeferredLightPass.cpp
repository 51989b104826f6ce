/*
 * Draws the visible lights of a camera into a light buffer that has the camera target's size and
 * shares its depth surface. RenderDeferredLighting fills one LightPassContext and calls
 * RenderLight per light, the main light last. RenderLight creates the buffer when first needed,
 * gets a shadow texture from RenderLightShadows, then draws a sphere or a screen quad for each
 * stencil pass. Drawing shadows changes target and matrices, so the light buffer is bound again
 * afterwards. The buffer and the main light's shadow go out to the caller; other shadow textures
 * return to the pool.
 */
#include "Runtime/Camera/DeferredLightPass.h"

#include <cmath>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/PropertySheet.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/DeferredRenderLoop.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Camera/ScreenSpaceShadows.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Made on first use and kept; it follows the shader the name finds now (a reloaded shader
// replaces the one it was made with).
Material* NamedShaderMaterial(const char* shaderName, int& materialID)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    // The caller keeps an instance ID, not a pointer, so a material destroyed in the meantime is
    // found missing and made again.
    if (Material* material = PPtr<Material>::FromInstanceID(materialID).Get())
    {
        if (material->GetShader() != shader)
            material->SetShader(shader);
        return material;
    }
    Material* material = Material::CreateMaterial(*shader, 13);
    // An ID of 0 after a failed creation makes the next call try again.
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Material* LightingMaterial()
{
    static int materialID = 0;
    Material* material = NamedShaderMaterial("Hidden/Internal-PrePassLighting", materialID);
    // The lookup runs on every deferred render, so the flag keeps a missing shader from logging an
    // error each time.
    static bool warned = false;
    if (material == nullptr && !warned)
    {
        ErrorString("Deferred lighting: the shader \"Hidden/Internal-PrePassLighting\" is missing; no light is drawn");
        warned = true;
    }
    return material;
}

// Stays silent when the shader is missing, because CollectMainLightShadows can go on with the
// plain shadow map.
Material* CollectMaterial()
{
    static int materialID = 0;
    return NamedShaderMaterial("Hidden/Internal-PrePassCollectShadows", materialID);
}

bool IsEmptyBox(const MinMaxAABB& box)
{
    // Written as a negated test so that a NaN bound also counts as empty. A flat box, with minimum
    // equal to maximum on an axis, is not empty.
    return !(box.m_Min.x <= box.m_Max.x && box.m_Min.y <= box.m_Max.y && box.m_Min.z <= box.m_Max.z);
}

// Does nothing while there is no global property sheet.
void SetGlobalVector(const char* name, const Vector4f& value)
{
    if (PropertySheet* globals = GetGlobalProperties())
        globals->SetVector(FastPropertyName(name), value.x, value.y, value.z, value.w);
}

// Pairs the light buffer's colour with the depth surface of the camera target: the lights are
// stencil-tested against what was marked there while the objects were drawn.
void BindLightBuffer(RenderTexture& lightBuffer, RenderTexture& cameraTarget, int width, int height)
{
    RenderSurfaceHandle color = lightBuffer.GetColorSurfaceHandle();
    RenderTexture::SetActiveBuffers(1, &color, cameraTarget.GetDepthSurfaceHandle(), &lightBuffer, width, height, -1, 0);
}

// The camera-space point of a viewport position (0..1) at the given distance along the view.
Vector3f ViewportPointInCameraSpace(const Camera& camera, float x, float y, float distance)
{
    Matrix4x4f clipToCamera;
    // A projection without an inverse falls back to identity instead of leaving the matrix unset.
    if (!InvertMatrix4x4Full(camera.GetProjectionMatrix(), clipToCamera))
        clipToCamera.SetIdentity();
    // Viewport 0..1 becomes clip -1..1, so 0.5 is the centre; clip z of 1 lies on the far plane.
    const Vector3f onFar = clipToCamera.MultiplyPoint3(Vector3f(x * 2.0f - 1.0f, y * 2.0f - 1.0f, 1.0f));
    // Guards the division below when the point has practically no depth.
    if (std::fabs(onFar.z) < 1e-9f)
        return onFar;
    // Scales along the ray from the camera until z is -distance. With onFar (50, 0, -100) and a
    // distance of 10 the factor is 0.1 and the result (5, 0, -10).
    return onFar * (distance / -onFar.z);
}

// What the lights of one render share. It lives on the stack of RenderDeferredLighting and owns
// nothing through its pointers.
struct LightPassContext
{
    CameraRenderLoop* loop = nullptr;
    RenderTexture* cameraTarget = nullptr;
    // Null until the first light with a visible screen area creates it; later lights draw into the
    // same one.
    RenderTexture* lightBuffer = nullptr;
    int width = 0;
    int height = 0;
    // The quality level's shadow setting; 0 switches shadow maps off for every light of the
    // render.
    int shadowsSetting = 0;
    bool dualLightmaps = false;
    bool hdr = false;
    bool softShadows = false;
    Vector4f fade;
    const LayerStencilTable* table = nullptr;
    // The box of the shadow receivers, slightly enlarged. An empty one means no light draws
    // shadows.
    MinMaxAABB receiverBounds;
    Material* lighting = nullptr;
};

// Turns the cascaded map of a directional light into one screen-sized shadow texture, so that the
// lighting pass need not choose cascades. The caller owns exactly one texture afterwards: the same
// map when the material or the screen texture is unavailable, otherwise the collected one, with
// the map already back in the pool.
RenderTexture* CollectMainLightShadows(LightPassContext& context, const Light& light, RenderTexture* shadowMap,
                                       const Matrix4x4f cascades[kMaxShadowCascades], const ShadowCullData& cullData)
{
    Material* collect = CollectMaterial();
    Camera& camera = context.loop->GetCamera();
    RenderTexturePool& pool = GetRenderTexturePool();
    if (collect == nullptr)
        return shadowMap;
    SetBuiltinMatrix("_World2Shadow", cascades[0]);
    SetCascadedShadowParams(cascades, cullData.splitDistances, cullData.splitSpheres);
    SetShadowKeywords(kLightDirectional, light.GetShadows(), false, false);
    RenderTexture* collected = pool.GetTempBuffer(context.width, context.height, kDepthFormatNone, kRTFormatARGB32, 0, 1, 1);
    if (collected == nullptr)
        return shadowMap;
    RenderTexture::SetActive(collected);
    GfxDevice& device = GetGfxDevice();
    const float clearColor[4] = {1, 0, 1, 0};
    device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
    {
        // Puts the camera's matrices back at the end of this block, after the quad has been drawn
        // with an orthographic one.
        DeviceMVPMatricesState savedMatrices;
        LoadOrthoMatrix(-1.0f, 100.0f);
        static const FastPropertyName shadowMapName("_ShadowMapTexture");
        collect->SetTexture(shadowMapName, shadowMap);
        // If the pass cannot be set, the quad is skipped and the texture keeps its clear colour.
        if (collect->SetPass(0) != nullptr)
        {
            const float farClip = camera.GetFar();
            device.ImmediateBegin(kPrimitiveQuads);
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& corner : corners)
            {
                // The ray to the far plane, which the depth texture's linear depth scales.
                const Vector3f ray = ViewportPointInCameraSpace(camera, corner[0], corner[1], farClip);
                // The normal carries the corner's ray, and interpolation gives each pixel its own.
                // A pixel at linear depth 0.25 lies a quarter of the way along it.
                device.ImmediateNormal(ray.x, ray.y, ray.z);
                device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
                device.ImmediateVertex(corner[0], corner[1], 0.1f);
            }
            device.ImmediateEnd();
        }
    }
    // Only now may the map go back: the quad above was still reading it.
    pool.ReleaseTempBuffer(shadowMap);
    // Replaces the keywords of the collect pass, since the lighting pass will read the collected
    // texture instead of the cascades.
    SetShadowKeywords(kLightDirectional, light.GetShadows(), true, true);
    // Blurs for soft shadows only, and only where soft shadows are enabled. The blur's result
    // takes the place of the collected texture.
    if (light.GetShadows() == 2 && context.softShadows)
    {
        const ShadowSettings& settings = light.GetShadowSettings();
        collected = BlurScreenShadowMap(collected, camera.GetFar(), settings.m_Softness, settings.m_SoftnessFade);
    }
    return collected;
}

// The light's shadow texture (a map, or the collected screen shadows of a directional light),
// null when it draws unshadowed.
RenderTexture* RenderLightShadows(LightPassContext& context, const Light& light)
{
    CameraRenderLoop& loop = *context.loop;
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    SetShadowKeywords(light.GetType(), light.GetShadows(), false, true);
    device.SetViewMatrix(loop.GetWorldToCameraMatrix().GetPtr());
    // Clears the stencil test left by the previous light, which would otherwise also apply to
    // drawing the shadow casters.
    device.SetStencilState(device.CreateStencilState(StencilState()), 0);
    // The light buffer is left here and bound again below, and the light already drawn into it has
    // to survive the change of target.
    device.MarkCurrentTargetRestoreExpected();
    // A copy for this light: its cascade splits go on to CollectMainLightShadows, while the loop's
    // own data stays unchanged for the next light.
    ShadowCullData cullData = loop.GetShadowCullData();
    Matrix4x4f matrices[kMaxShadowCascades];
    RenderTexture* shadow = RenderShadowMap(cullData, context.receiverBounds, !context.dualLightmaps, light, matrices);
    if (shadow == nullptr)
    {
        SetNoShadowKeywords();
        return nullptr;
    }
    const float strength = light.GetShadowSettings().m_Strength;
    // The value is the light left in full shadow: a strength of 0.8 gives 0.2. It is set before
    // collecting; RenderLight sets the vector again, with the fade, for each lighting pass.
    SetBuiltinVector("_LightShadowData", Vector4f(1.0f - strength, 0, 0, 0));
    if (light.GetType() == kLightDirectional)
        shadow = CollectMainLightShadows(context, light, shadow, matrices, cullData);
    else if (light.GetType() == kLightSpot)
        SetBuiltinMatrix("_World2Shadow", matrices[0]);
    else
    {
        const Vector3f position = light.GetWorldPosition();
        // The inverse range turns a distance into a 0..1 fraction: at range 10, w is 0.1 and a
        // point 5 units away gives 0.5.
        SetBuiltinVector("_LightPositionRange", Vector4f(position.x, position.y, position.z, 1.0f / light.GetRange()));
    }
    // Read after the branch above, because collecting may have replaced the map by a texture of
    // another size.
    const float w = float(shadow->GetWidth());
    const float h = float(shadow->GetHeight());
    // The four offsets are the corners of one texel around the sample point. For a 1024 wide
    // texture half a texel is about 0.00049.
    SetBuiltinVector("_ShadowOffsets0", Vector4f(-0.5f / w, -0.5f / h, 0, 0));
    SetBuiltinVector("_ShadowOffsets1", Vector4f(0.5f / w, -0.5f / h, 0, 0));
    SetBuiltinVector("_ShadowOffsets2", Vector4f(-0.5f / w, 0.5f / h, 0, 0));
    SetBuiltinVector("_ShadowOffsets3", Vector4f(0.5f / w, 0.5f / h, 0, 0));
    static const FastPropertyName shadowMapName("_ShadowMapTexture");
    context.lighting->SetTexture(shadowMapName, shadow);

    // Shadow drawing has changed the target, the viewport, the matrices and the culling side.
    // RenderLight goes on drawing right after this, so each of them is put back here.
    BindLightBuffer(*context.lightBuffer, *context.cameraTarget, context.width, context.height);
    SetGLViewport(Rectf(0, 0, float(context.width), float(context.height)));
    device.SetProjectionMatrix(camera.GetProjectionMatrix());
    device.SetViewMatrix(camera.GetWorldToCameraMatrix().GetPtr());
    SetCameraClipPlanes();
    device.SetNormalizationBackface(0, false);
    return shadow;
}

// Draws one light and returns its shadow texture only for the main light, which the caller then
// has to hand on. For other lights, or without a shadow, the result is null.
RenderTexture* RenderLight(LightPassContext& context, const ActiveLight& active, bool isMainLight)
{
    const Light& light = *active.light;
    CameraRenderLoop& loop = *context.loop;
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();

    // Stays 0, which means no shadow map, when the light is beyond the shadow distance, no
    // receiver is in view or the light casts none.
    int shadowType = 0;
    if (active.insideShadowDistance && !IsEmptyBox(context.receiverBounds) && light.GetShadows() != 0)
        shadowType = light.GetShadows() == 2 && !context.softShadows ? 1 : light.GetShadows();
    const Rectf& rect = light.GetScreenRect();
    // Leaves before the buffer is created, so a render whose lights all cover no screen area pays
    // for no full-size buffer.
    if (rect.width <= 0.00001f || rect.height <= 0.00001f)
        return nullptr;

    if (context.lightBuffer == nullptr)
    {
        const int format = context.hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
        RenderTexture* buffer = GetRenderTexturePool().GetTempBuffer(context.width, context.height, kDepthFormatNone, format, 0, 1, 1);
        if (buffer == nullptr)
            return nullptr;
        buffer->GetSettings().m_FilterMode = kTexFilterNearest;
        buffer->ApplySettings();
        // The texture must exist on the device before BindLightBuffer asks for its colour surface.
        if (!buffer->IsCreated())
            buffer->Create();
        context.lightBuffer = buffer;
        BindLightBuffer(*buffer, *context.cameraTarget, context.width, context.height);
        // HDR starts from black, the other format from white. The small stand-by buffer in
        // RenderDeferredLighting uses the same values, so unlit pixels read alike in both.
        const float clear = context.hdr ? 0.0f : 1.0f;
        const float clearColor[4] = {clear, clear, clear, clear};
        device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
    }

    light.SetLightKeyword();
    const ColorRGBAf color = light.GetFinalColor();
    // Doubled on its way to the shader: a channel of 0.5 arrives as 1.0.
    const Vector4f lightColor(color.r * 2.0f, color.g * 2.0f, color.b * 2.0f, color.a * 2.0f);

    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    Matrix4x4f lightMatrix = worldToLight;
    if (light.GetType() == kLightSpot)
    {
        // Built as translate * perspective * scale * worldToLight, so a point passes through them
        // from right to left. For a 90 degree cone the cotangent is 1: the light-space point (1,
        // 0, 2) gets x = -1.5, y = -1 and w = -2, which divides to the cookie position (0.75,
        // 0.5). Points on the light's axis land on 0.5, 0.5.
        Matrix4x4f texture, perspective, scale;
        texture.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        // Cleared in full because only four elements are set below. The last one must be 0, so
        // that w is exactly -z.
        for (int i = 0; i < 16; ++i)
            perspective[i] = 0.0f;
        perspective.Get(0, 0) = perspective.Get(1, 1) = light.GetCotanHalfSpotAngle();
        perspective.Get(2, 2) = -1.0f;   // near 0, far = range
        perspective.Get(3, 2) = -1.0f;
        scale.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        texture.MultiplyInPlace(perspective);
        texture.MultiplyInPlace(scale);
        texture.MultiplyInPlace(worldToLight);
        lightMatrix = texture;
    }
    else if (light.GetType() == kLightDirectional && light.HasCookie())
    {
        Matrix4x4f texture, scale;
        texture.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        // One cookie size spans a texture width of 1: at size 10, a point 5 units to the side
        // lands at 0.5 + 0.5 = 1.0. The z scale of 0 drops the depth, as the light is parallel.
        const float size = 1.0f / light.GetCookieSize();
        scale.SetScale(Vector3f(size, size, 0.0f));
        texture.MultiplyInPlace(scale);
        texture.MultiplyInPlace(worldToLight);
        lightMatrix = texture;
    }
    SetBuiltinMatrix("_LightMatrix0", lightMatrix);

    static const FastPropertyName lightTextureName("_LightTexture0");
    static const FastPropertyName attenuationName("_LightTextureB0");
    Material& material = *context.lighting;
    Texture* cookie = PPtr<Texture>::FromInstanceID(light.GetCookieID()).Get();
    if (cookie == nullptr && light.GetType() == kLightSpot)
    {
        // Remembers the default spot cookie by ID; the render settings are asked again when that
        // ID no longer finds a texture.
        static int spotCookieID = 0;
        Texture* spot = PPtr<Texture>::FromInstanceID(spotCookieID).Get();
        if (spot == nullptr)
            if (RenderSettings* settings = GetRenderSettingsIfExists())
                if ((spot = settings->GetSpotCookie()) != nullptr)
                    spotCookieID = spot->GetInstanceID();
        cookie = spot;
    }
    if (cookie != nullptr)
        material.SetTexture(lightTextureName, cookie);
    material.SetTexture(attenuationName, GetAttenuationTexture());
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    // The inverse squared range lets the shader work from the squared distance without a root:
    // range 10 gives 0.01.
    SetGlobalVector("_LightPos", Vector4f(position.x, position.y, position.z, 1.0f / (range * range)));
    const Vector3f forward = light.GetForwardAxis();
    SetGlobalVector("_LightDir", Vector4f(forward.x, forward.y, forward.z, 0.0f));
    SetGlobalVector("_LightColor", lightColor);

    RenderTexture* shadow = nullptr;
    // Called after the light's own matrix and textures are set, but before the stencil state,
    // which shadow drawing resets.
    if (shadowType != 0 && context.shadowsSetting != 0)
        shadow = RenderLightShadows(context, light);
    else
        SetNoShadowKeywords();

    DeferredLightStencilPass passes[2];
    const int passCount = DeferredLightStencilPasses(DeferredLightmappingMode(light), context.dualLightmaps,
                                                     light.GetCullingMask(), *context.table, passes);
    const float strength = light.GetShadowSettings().m_Strength;
    const Vector4f& fade = context.fade;
    const int lightmapping = DeferredLightmappingMode(light);
    for (int k = 0; k < passCount; ++k)
    {
        // The last two fade values go to one place per pass. The first pass, and any pass of a
        // light that is not lightmapped, gets them in _LightShadowData, where they fade the
        // shadow. The second pass of a lightmapped light gets them in korva_LightmapFade, and its
        // shadow fade is zeroed.
        if (k == 0 || lightmapping == 0)
        {
            SetBuiltinVector("korva_LightmapFade", Vector4f(fade.x, fade.y, 0, 0));
            SetBuiltinVector("_LightShadowData", Vector4f(1.0f - strength, fade.y, fade.z, fade.w));
        }
        else
        {
            SetBuiltinVector("korva_LightmapFade", fade);
            SetBuiltinVector("_LightShadowData", Vector4f(1.0f - strength, fade.y, 0, 0));
        }
        // The bias belongs to the lighting material's binding: the cookie texture's own setting
        // (saved with it, read by scripts, used by forward lights) stays as it is.
        if (material.HasProperty(lightTextureName) && material.GetTexture(lightTextureName) != nullptr)
            if (PropertySheet* sheet = material.GetPropertiesBuilt())
                if (TexEnv* environment = sheet->GetTexEnv(lightTextureName))
                    environment->SetMipBias(-8.0f);
        // An HDR camera uses the second pass of the lighting shader if it has one; otherwise the
        // first pass serves both.
        const int pass = material.GetPassCount() >= 2 && context.hdr ? 1 : 0;
        StencilState stencil;
        stencil.stencilEnable = 1;
        stencil.readMask = UInt8(passes[k].readMask);
        stencil.writeMask = 255;
        // A pixel is lit when its stencil value and the reference agree in the bits of the read
        // mask. Both faces get the same test, so sphere and quad behave alike.
        stencil.stencilFuncFront = stencil.stencilFuncBack = kFuncEqual;
        device.SetStencilState(device.CreateStencilState(stencil), passes[k].reference);
        // A pass that cannot be set is skipped, and the next stencil pass still gets its turn.
        if (material.SetPass(pass) == nullptr)
            continue;
        if (light.GetType() != kLightDirectional && DeferredLightDrawsSphere(active.viewDepth, range, camera.GetNear()))
        {
            // The shape's centre is given in world space, so the world matrix has to be identity.
            Matrix4x4f identity;
            identity.SetIdentity();
            device.SetWorldMatrix(identity.GetPtr());
            DrawImmediateShape(device, position.x, position.y, position.z, range, kImmediateShapeDodecahedron);
            continue;
        }
        // Restored at the end of each turn of the loop, so that whatever is drawn next finds the
        // camera's matrices again.
        DeviceMVPMatricesState savedMatrices;
        LoadOrthoMatrix(-1.0f, camera.GetFar());
        // Slightly beyond the near plane, so rounding cannot put the rays' end points in front of
        // it.
        const float nearPlane = camera.GetNear() * 1.001f;
        // The lighting passes cull front faces (a sphere keeps its far half): the quad faces away.
        const float corners[4][2] = {{rect.x, rect.y}, {rect.x + rect.width, rect.y},
                                     {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}};
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
        {
            // The quad covers just the light's screen rectangle, and each corner carries its
            // camera-space ray in the normal, as in the collect pass but ending at the near plane.
            const Vector3f ray = ViewportPointInCameraSpace(camera, corner[0], corner[1], nearPlane);
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        }
        device.ImmediateEnd();
    }
    // Released only after the last stencil pass has read it. The main light's texture is kept,
    // because it is returned.
    if (shadow != nullptr && !isMainLight)
    {
        GetRenderTexturePool().ReleaseTempBuffer(shadow);
        shadow = nullptr;
    }
    return shadow;
}
}

// Area lights count as mode 2 whatever their settings say. Other lights use their bake mode only
// when they really were lightmapped, and otherwise 0.
int DeferredLightmappingMode(const Light& light)
{
    if (light.GetType() == kLightArea)
        return 2;
    return light.GetActuallyLightmapped() ? light.GetLightmappingForBake() : 0;
}

// Writes one or two stencil tests and returns how many; the array needs room for two. The layers a
// light leaves out are tested as extra mask bits that must be 0 in the pixel.
int DeferredLightStencilPasses(int lightmappingMode, bool dualLightmaps, UInt32 cullingMask,
                               const LayerStencilTable& table, DeferredLightStencilPass passes[2])
{
    int layerBits = 0;
    // Layers without a stencil bit of their own (a negative entry) cannot be left out here. If an
    // excluded layer has bit 2, layerBits is 4 and the mode 0 mask 132: a pixel of 132 fails
    // against the reference 128, one of 128 passes.
    for (int layer = 0; layer < kNumLayers; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && table.stencilBit[layer] >= 0)
            layerBits |= 1 << table.stencilBit[layer];
    if (lightmappingMode == 0)
    {
        // Asks for bit 128 alone, so pixels with and without bit 64 are both lit in one pass.
        passes[0] = {128, 128 | layerBits};
        return 1;
    }
    if (lightmappingMode == 1 && !dualLightmaps)
    {
        // Needs bits 128 and 64 together: a pixel of 192 passes, one of 128 does not.
        passes[0] = {192, 192 | layerBits};
        return 1;
    }
    // The two tests exclude each other by bit 64, so no pixel is lit twice. The second also wants
    // bit 32 clear: 128 passes, while 160 fails.
    passes[0] = {192, 192 | layerBits};
    passes[1] = {128, 224 | layerBits};
    return 2;
}

// True when the light's shape lies wholly beyond the near plane, which would otherwise cut it
// open. At range 10 and near 0.3 the limit is about 17.62: a light at depth 20 is drawn as a
// sphere, one at 15 as a screen quad.
bool DeferredLightDrawsSphere(float lightViewDepth, float range, float cameraNear)
{
    return lightViewDepth > range * 1.7321f + cameraNear * 1.001f;
}

// The caller receives the light buffer and has to give it back. The main shadow is handed out for
// reading, while the loop it is registered with releases it. The light buffer can still be null if
// the pool lends none.
void RenderDeferredLighting(CameraRenderLoop& loop, RenderTexture& cameraTarget, RenderTexture& normals,
                            RenderTexture*& outLightBuffer, const Vector4f& fadeValues, const LayerStencilTable& table,
                            const MinMaxAABB& receiverBounds, RenderTexture*& outMainShadow)
{
    outLightBuffer = nullptr;
    outMainShadow = nullptr;
    GfxDevice& device = GetGfxDevice();
    Camera& camera = loop.GetCamera();
    LightPassContext context;
    context.loop = &loop;
    context.cameraTarget = &cameraTarget;
    const QualitySetting* quality = GetCurrentQualitySetting();
    // Without a quality setting there are no shadow maps.
    context.shadowsSetting = quality != nullptr ? quality->shadows : 0;
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    context.dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    context.hdr = camera.GetUsesHDR();
    context.softShadows = SoftShadowsEnabled();
    context.fade = fadeValues;
    context.table = &table;
    context.receiverBounds = receiverBounds;
    // An empty box is left alone, since growing it could make it look filled: an axis from 0.005
    // to -0.005 would become -0.005 to 0.005.
    if (!IsEmptyBox(receiverBounds))
    {
        context.receiverBounds.m_Min = receiverBounds.m_Min - Vector3f(0.01f, 0.01f, 0.01f);
        context.receiverBounds.m_Max = receiverBounds.m_Max + Vector3f(0.01f, 0.01f, 0.01f);
    }
    context.width = cameraTarget.GetWidth();
    context.height = cameraTarget.GetHeight();

    PropertySheet* globals = GetGlobalProperties();
    static const FastPropertyName depthName("_CameraDepthTexture");
    static const FastPropertyName normalsName("_CameraNormalsTexture");
    if (globals != nullptr)
    {
        if (gGraphicsCaps.hasNativeDepthTexture)
            globals->SetTextureFromID(depthName, cameraTarget.GetSecondaryTextureID(), normals.GetWidth(),
                                      normals.GetHeight(), cameraTarget.GetTexelSizeX(), cameraTarget.GetTexelSizeY(),
                                      cameraTarget.GetUVScaleX(), cameraTarget.GetUVScaleY());
        globals->SetTexture(normalsName, &normals);
    }

    // Lights are drawn as filled shapes even for a wireframe camera; the mode is put back at the
    // end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetNormalizationBackface(0, false);
    const DeviceStencilState* noStencil = device.CreateStencilState(StencilState());
    {
        DeviceMVPMatricesState savedMatrices;
        Matrix4x4f identity;
        identity.SetIdentity();
        // Lights are given in world space, so no object's matrix may remain set.
        device.SetWorldMatrix(identity.GetPtr());

        LightManager& lights = GetLightManager();
        // The list and the main light are read only after this wait, when the search for lights is
        // finished.
        lights.WaitForActiveLights();
        context.lighting = LightingMaterial();
        const Light* mainLight = lights.GetMainLight();
        const ActiveLight* mainActive = nullptr;
        // Without the lighting material no light is drawn, and the small buffer below stands in.
        if (context.lighting != nullptr)
        {
            for (const ActiveLight& active : lights.GetActiveLights())
            {
                if (!active.visible)
                    continue;
                if (active.light == mainLight)
                {
                    // Set aside for last: by then the other lights have returned their shadow
                    // textures to the pool, while this one stays borrowed after the lighting.
                    mainActive = &active;
                    continue;
                }
                RenderLight(context, active, false);
            }
            if (mainActive != nullptr)
            {
                if (RenderTexture* shadow = RenderLight(context, *mainActive, true))
                {
                    loop.RegisterTemporaryTexture(shadow);
                    outMainShadow = shadow;
                }
            }
        }

        // The last light's keywords, fade and stencil test would otherwise carry over into
        // whatever is drawn after the lighting.
        SetNoShadowKeywords();
        if (context.dualLightmaps)
            SetBuiltinVector("korva_LightmapFade", fadeValues);
        else
            SetBuiltinVector("korva_LightmapFade", Vector4f(fadeValues.x, fadeValues.y, 1, 1));
        device.SetStencilState(noStencil, 0);

        // No light has created a buffer, yet later drawing still expects a texture. As it holds a
        // single colour, 16 by 16 pixels do as well as a full-size one.
        if (context.lightBuffer == nullptr)
        {
            RenderTexture* buffer = GetRenderTexturePool().GetTempBuffer(16, 16, kDepthFormatNone, kRTFormatARGB32, 0, 1, 1);
            if (buffer != nullptr)
            {
                RenderTexture::SetActive(buffer);
                const float clear = context.hdr ? 0.0f : 1.0f;
                const float clearColor[4] = {clear, clear, clear, clear};
                device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
            }
            context.lightBuffer = buffer;
        }
    }
    device.SetWireframe(wireframe);
    outLightBuffer = context.lightBuffer;
}
