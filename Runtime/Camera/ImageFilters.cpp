/*
 * Runs a camera's image filters as a chain in which each step reads the picture the step before it
 * wrote, and provides the full-screen quads used for copying. Prepare borrows two stage textures,
 * the after-opaque stage runs first, and the final stage gives the textures back.
 * PerformImageFiltersOfLoop decides for each stage whether the picture must first be grabbed from
 * the screen, then calls DoRender. While a stage runs, file-level variables hold its source and
 * destination, so blits made inside a filter's callback can find the depth surface to share.
 */
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kBuiltinHideFlags = 13;

// The copy material (an instance ID) and the one-time unsupported error.
int gCopyMaterial = 0;
bool gWarnedUnsupported = false;

// While a stage runs: its source and destination, so that the destination can borrow the
// source's depth surface when both are the same size.
RenderTexture* gStageSource = nullptr;
RenderTexture* gStageDestination = nullptr;
// True only while DoRender looks up a step's surfaces or runs its callback. Blits at other times
// bind the target's own depth.
bool gShareSourceDepth = false;

const FastPropertyName& MainTexName()
{
    static const FastPropertyName name("_MainTex");
    return name;
}

Material* GetCopyMaterial()
{
    // The ID is looked up on each call instead of keeping a pointer, so a material that has been
    // destroyed is simply made anew.
    if (Material* material = PPtr<Material>::FromInstanceID(gCopyMaterial).Get())
        return material;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
        shader = mapper->FindShader("Hidden/BlitCopy");
    if (shader == nullptr)
        shader = static_cast<Shader*>(GetBuiltinResources().GetResource(Shader::kClassID, "Internal-BlitCopy.shader"));
    if (shader == nullptr)
    {
        ErrorString("Graphics.Blit: the copy shader \"Hidden/BlitCopy\" is missing");
        return nullptr;
    }
    Material* material = Material::CreateMaterial(*shader, kBuiltinHideFlags);
    gCopyMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// A pool temporary of the current camera's pixel size; null (with a warning) when the pool refuses.
RenderTexture* GetImageFilterTemp(bool withDepth, bool hdr, bool linear, int antiAliasing)
{
    GfxDevice& device = GetGfxDevice();
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    // Without a current camera the whole window sets the size. The caller owns the result and has
    // to hand it to ReleaseToPool or keep it as a stage texture.
    const Rectf rect = camera != nullptr ? camera->GetPixelRect(true) : GetRenderManager().GetWindowRect();
    const RectInt size = RectfToRectInt(rect);
    RenderTexture* texture = GetRenderTexturePool().GetTempBuffer(
        size.width, size.height, withDepth ? 2 : 0, hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat(),
        0, linear && !hdr ? 2 : 1, antiAliasing);
    if (texture == nullptr)
    {
        // The filter would otherwise draw into the back buffer without a word.
        WarningString("Image filters: no temporary render texture could be had; the filter's output goes to the screen");
        return nullptr;
    }
    Texture::CorrectVerticalTexelSize(*texture, true);
    return texture;
}

void ReleaseToPool(RenderTexture* texture)
{
    if (texture != nullptr)
        GetRenderTexturePool().ReleaseTempBuffer(texture);
}

// The surfaces a target binds: its own, created when it has none; a stage destination of the
// stage source's size takes the source's depth while the chain chooses.
void GetTargetSurfaces(RenderTexture* target, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    color = RenderSurfaceHandle();
    depth = RenderSurfaceHandle();
    if (target == nullptr)
        return;
    // Creation has to come before the handles are read. A null target has returned above with both
    // handles invalid, which callers test with IsValid.
    if (!target->IsCreated())
        target->Create();
    color = target->GetColorSurfaceHandle();
    depth = target->GetDepthSurfaceHandle();
    // A 1280x720 destination shares the depth of a 1280x720 source, so a filter can test against
    // the depth already drawn. With any other size it keeps its own, since colour and depth are
    // bound together.
    if (gShareSourceDepth && target == gStageDestination && gStageSource != nullptr &&
        gStageSource->GetWidth() == target->GetWidth() && gStageSource->GetHeight() == target->GetHeight())
        depth = gStageSource->GetDepthSurfaceHandle();
}

bool ActiveTextureIsMultisampled()
{
    const RenderTexture* active = GetGfxDevice().GetActiveRenderTexture();
    return active != nullptr && active->GetAntiAliasing() > 1;
}

void SetBlitRenderTarget(RenderTexture* target, int flags)
{
    RenderSurfaceHandle color, depth;
    GetTargetSurfaces(target, color, depth);
    if (target != nullptr)
        RenderTexture::SetActiveBuffers(1, &color, depth, target, target->GetWidth(), target->GetHeight(), -1, flags);
    else
    {
        // On the screen the copy covers the current camera's viewport (the whole window without one).
        RenderTexture::SetActive(nullptr, -1, flags | 1);
        const Camera* camera = GetRenderManager().GetCurrentCamera();
        SetGLViewport(camera != nullptr ? camera->GetPixelRect() : GetRenderManager().GetWindowRect());
    }
    // Linear values are encoded on write only in linear colour space, and then only for the screen
    // or a target marked as sRGB. The setting stays on after the blit; DoRender switches it off at
    // the end of a stage.
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    GetGfxDevice().SetSRGBWrite(linear && (target == nullptr || target->GetSRGBReadWrite()));
}

void SetMainTexture(Material& material, Texture* source)
{
    // With a null source the material keeps whatever texture it already had.
    if (source != nullptr && material.HasProperty(MainTexName()))
        material.SetTexture(MainTexName(), source);
}

void DrawBlitQuad(bool flip)
{
    GfxDevice& device = GetGfxDevice();
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1, 1, 1, 1);
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& corner : corners)
    {
        // Flipping mirrors only the texture coordinate: the corner at y = 1 samples v = 0 and the
        // one at y = 0 samples v = 1. The quad itself stays in place.
        device.ImmediateTexCoordAll(corner[0], flip ? 1.0f - corner[1] : corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}
}

ImageFilters::~ImageFilters()
{
    ReleaseStageTextures();
}

bool ImageFilters::IsSupported()
{
    return RenderTexture::IsEnabled() && gGraphicsCaps.npotRT > 0;
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    std::vector<ImageFilter>& list = filter.afterOpaque ? m_OpaqueFilters : m_FinalFilters;
    auto indexOf = [](const Component* behaviour) {
        GameObject* gameObject = behaviour != nullptr ? behaviour->GetGameObjectPtr() : nullptr;
        return gameObject != nullptr ? gameObject->GetComponentIndex(behaviour) : -1;
    };
    // The search runs from the back and inserts behind the last filter whose index is not above k.
    // With indices 1, 4 and 6 in the list, a filter of index 5 lands between 4 and 6, and equal
    // indices keep the order in which they were added. When nothing matches, the filter goes to
    // the front. A behaviour without a game object counts as -1.
    const int k = indexOf(filter.behaviour);
    auto position = list.begin();
    for (auto it = list.end(); it != list.begin();)
    {
        --it;
        if (indexOf(it->behaviour) <= k)
        {
            position = it + 1;
            break;
        }
    }
    list.insert(position, filter);
}

void ImageFilters::RemoveImageFilter(const Component* behaviour, ImageFilterCallback callback)
{
    auto matches = [&](const ImageFilter& f) { return f.behaviour == behaviour && f.callback == callback; };
    // Both lists are searched because the caller does not say which stage the filter was in. Every
    // entry with this pair goes, while the same behaviour's other callbacks stay.
    m_OpaqueFilters.erase(std::remove_if(m_OpaqueFilters.begin(), m_OpaqueFilters.end(), matches), m_OpaqueFilters.end());
    m_FinalFilters.erase(std::remove_if(m_FinalFilters.begin(), m_FinalFilters.end(), matches), m_FinalFilters.end());
}

void ImageFilters::Prepare(bool forceIntoTexture, bool hdr, int antiAliasing)
{
    if (!HasFilters() && !forceIntoTexture)
        return;
    if (!IsSupported())
    {
        if (!gWarnedUnsupported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        gWarnedUnsupported = true;
        return;
    }
    // Textures a previous render did not give back go now.
    ReleaseStageTextures();
    m_Linear = GetActiveColorSpace() == kLinearColorSpace;
    m_AntiAliasing = antiAliasing;
    m_OpaqueStageTexture = GetImageFilterTemp(true, hdr, m_Linear, antiAliasing);
    // One after-opaque filter that turns the picture into LDR is enough to make the final stage's
    // texture LDR, as that texture receives the result of those filters.
    bool finalHDR = hdr;
    for (const ImageFilter& filter : m_OpaqueFilters)
        finalHDR = finalHDR && !filter.transformsToLDR;
    m_FinalStageTexture = GetImageFilterTemp(false, finalHDR, m_Linear, antiAliasing);
}

RenderTexture* ImageFilters::GetStageSource(bool opaqueStageInTexture, bool finalFlag) const
{
    // The answer has to agree with the destination DoRender picks for the after-opaque stage. With
    // one filter in each stage and nothing copied, that stage writes the final texture and the
    // final stage reads it. If the picture was grabbed from the screen instead, finalFlag is true
    // and the opaque texture is read. Without after-opaque filters it is the opaque texture in all
    // cases.
    const bool useFinal = !m_OpaqueFilters.empty() && (!m_FinalFilters.empty() || opaqueStageInTexture) &&
                          (opaqueStageInTexture || !finalFlag);
    return useFinal ? m_FinalStageTexture : m_OpaqueStageTexture;
}

void ImageFilters::DoRender(RenderTexture* finalTarget, bool opaqueStageInTexture, bool afterOpaque, bool sourceCopied,
                            bool hdr)
{
    if (!IsSupported())
        return;
    GfxDevice& device = GetGfxDevice();
    m_CurrentTarget = device.GetActiveRenderTexture();
    RenderTexture* source;
    RenderTexture* destination;
    if (afterOpaque)
    {
        source = m_OpaqueStageTexture;
        // The result stays in a texture when final filters will read it or when the camera goes on
        // rendering into one. A copied picture goes back to finalTarget, because the final stage
        // grabs it again from there.
        destination = (!m_FinalFilters.empty() && !sourceCopied) || opaqueStageInTexture ? m_FinalStageTexture : finalTarget;
    }
    else
    {
        source = GetStageSource(opaqueStageInTexture, sourceCopied);
        destination = finalTarget;
    }
    gStageSource = source;
    gStageDestination = destination;

    // The list is copied so that a callback may add or remove filters without disturbing this
    // loop. Such a change takes effect at the next stage run.
    const std::vector<ImageFilter> filters = afterOpaque ? m_OpaqueFilters : m_FinalFilters;
    const int n = int(filters.size());
    bool stageHDR = hdr;
    // The steps swap two buffers. With three filters, source S and destination D, the path is S to
    // A, A to S, S to D, so one pool temporary A is enough for a longer chain too, unless a change
    // to LDR intervenes.
    RenderTexture* scratch = nullptr;
    RenderTexture* src = source;
    // The two buffers the last step leaves: the scratch it did not use and its source.
    RenderTexture* lastScratch = nullptr;
    RenderTexture* lastSource = nullptr;
    for (int i = 0; i < n; ++i)
    {
        const ImageFilter& filter = filters[i];
        RenderTexture* target;
        if (i == n - 1)
        {
            target = destination;
            lastScratch = scratch;
            lastSource = src;
        }
        else
        {
            // The switch comes before the filter runs, because this filter's own output is the
            // first LDR picture. The last step has no such case, as it writes to the destination
            // whatever its format.
            if (filter.transformsToLDR && stageHDR)
            {
                SwitchToLDRTemp(scratch);
                stageHDR = false;
            }
            if (scratch == nullptr)
                scratch = GetImageFilterTemp(false, stageHDR, m_Linear, 1);
            target = scratch;
        }
        RenderSurfaceHandle color, depth;
        // Sharing is on for this lookup so that it finds the same depth surface that the
        // callback's blit will bind.
        gShareSourceDepth = true;
        GetTargetSurfaces(target, color, depth);
        gShareSourceDepth = false;
        if (color.IsValid())
            device.DiscardContents(color);
        if (depth.IsValid())
        {
            // The source's depth is still needed, so it is marked to be kept. This also covers a
            // middle step that writes back into the source texture. Other depth surfaces, like the
            // colour above, hold nothing this step needs.
            if (gStageSource != nullptr && depth == gStageSource->GetDepthSurfaceHandle())
                device.MarkSurfaceRestoreExpected(depth);
            else
                device.DiscardContents(depth);
        }
        if (filter.behaviour != nullptr && filter.callback != nullptr)
        {
            gShareSourceDepth = true;
            filter.callback(*filter.behaviour, src, target);
            gShareSourceDepth = false;
        }
        if (filter.transformsToLDR && hdr && !stageHDR && i != n - 1)
        {
            // The HDR input goes back as soon as it has been turned into LDR.
            ReleaseTemp(src);
            // With no scratch left, the next step that needs one takes a fresh temporary, now LDR.
            // With two filters of which the first converts, S is returned after step one and the
            // path is S to A, A to D.
            scratch = nullptr;
        }
        else
        {
            // The buffer just read becomes free for the next step to write, while the one just
            // written becomes its input.
            scratch = src;
            if (scratch != nullptr)
                Texture::CorrectVerticalTexelSize(*scratch, true);
        }
        src = target;
    }
    // No filter ran in this case, yet the camera's picture is in a texture and still has to reach
    // its target.
    if (!afterOpaque && opaqueStageInTexture && m_FinalFilters.empty())
    {
        BlitCopy(source, finalTarget);
        m_CurrentTarget = finalTarget;
    }
    else if (n > 0)
        m_CurrentTarget = destination;

    // Stage textures are left out here because ReleaseStageTextures returns them; releasing them
    // twice would give the pool the same buffer two times. The second test below guards against
    // the same when both pointers are equal.
    if (lastScratch != nullptr && !IsStageTexture(lastScratch))
        ReleaseToPool(lastScratch);
    if (lastSource != nullptr && lastSource != lastScratch && !IsStageTexture(lastSource))
        ReleaseToPool(lastSource);
    gStageSource = gStageDestination = nullptr;

    // After the opaque stage the textures must stay, since the final stage may still read them.
    if (!afterOpaque)
        ReleaseStageTextures();
    device.SetSRGBWrite(false);
}

void ImageFilters::ReleaseStageTextures()
{
    // The current target must not go on naming a texture that the pool may lend to someone else.
    if (m_CurrentTarget != nullptr && m_CurrentTarget == m_FinalStageTexture)
        m_CurrentTarget = nullptr;
    ReleaseToPool(m_OpaqueStageTexture);
    ReleaseToPool(m_FinalStageTexture);
    m_OpaqueStageTexture = nullptr;
    m_FinalStageTexture = nullptr;
}

void ImageFilters::SwitchToLDRTemp(RenderTexture*& scratch)
{
    if (scratch == nullptr)
        return;
    // The members are updated along with scratch, so a replaced stage texture is still recognised
    // by IsStageTexture and returned once. After the release the old pointer is only compared, not
    // followed. A null scratch needs nothing, as DoRender then asks for an LDR temporary itself.
    RenderTexture* replacement = GetImageFilterTemp(false, false, m_Linear, 1);
    ReleaseToPool(scratch);
    if (scratch == m_OpaqueStageTexture)
        m_OpaqueStageTexture = replacement;
    if (scratch == m_FinalStageTexture)
        m_FinalStageTexture = replacement;
    scratch = replacement;
}

void ImageFilters::ReleaseTemp(RenderTexture*& texture)
{
    if (texture == nullptr)
        return;
    ReleaseToPool(texture);
    // Clearing the matching member keeps ReleaseStageTextures from returning this texture a second
    // time.
    if (texture == m_OpaqueStageTexture)
        m_OpaqueStageTexture = nullptr;
    if (texture == m_FinalStageTexture)
        m_FinalStageTexture = nullptr;
    texture = nullptr;
}

void ImageFilters::Blit(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget)
{
    // Asked before the target changes, because binding the destination replaces the active
    // texture. A multisampled one forces the binding even when setTarget is false.
    const bool multisampled = ActiveTextureIsMultisampled();
    if (multisampled || setTarget)
        SetBlitRenderTarget(destination, multisampled ? 2 : 0);
    SetMainTexture(material, source);
    const bool flip = source != nullptr && source->GetTexelSizeY() < 0.0f;
    DeviceMVPMatricesState saved;
    // The quad lies at depth 0.1, inside this range of -1 to 100, and its corners run from 0 to 1.
    LoadOrthoMatrix(-1.0f, 100.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    GetGfxDevice().SetWorldMatrix(identity.GetPtr());
    const int passCount = material.GetPassCount();
    // A material with two passes accepts -1, 0 and 1; a value such as 2 or -2 draws nothing and
    // logs an error. A pass that SetPass refuses is skipped silently.
    if (pass == -1)
    {
        for (int i = 0; i < passCount; ++i)
            if (material.SetPass(i, 0) != nullptr)
                DrawBlitQuad(flip);
    }
    else if (pass >= 0 && pass < passCount)
    {
        if (material.SetPass(pass, 0) != nullptr)
            DrawBlitQuad(flip);
    }
    else
        ErrorString("Invalid pass number for Graphics.Blit");
}

void ImageFilters::BlitCopy(Texture* source, RenderTexture* destination)
{
    if (Material* material = GetCopyMaterial())
        Blit(source, destination, *material, -1, true);
}

void ImageFilters::BlitCopyIntoBoundTarget(Texture* source)
{
    if (Material* material = GetCopyMaterial())
        Blit(source, nullptr, *material, -1, false);
}

void ImageFilters::BlitMultiTap(Texture* source, RenderTexture* destination, Material& material, const Vector2f* offsets,
                                int count)
{
    SetBlitRenderTarget(destination, ActiveTextureIsMultisampled() ? 2 : 0);
    Vector2f texel(0.0f, 0.0f);
    bool flip = false;
    if (source != nullptr)
    {
        SetMainTexture(material, source);
        // Offsets are counted in source texels, so an offset of 2 on a 256 wide source moves the
        // tap by 2 / 256 = 0.0078. Without a source the scale stays 0 and the taps all fall on the
        // same point.
        texel = Vector2f(1.0f / float(source->GetGLWidth()), 1.0f / float(source->GetGLHeight()));
        flip = source->GetTexelSizeY() < 0.0f;
    }
    // Taps beyond the device's texture units would address units it does not have.
    count = std::min(count, gGraphicsCaps.maxTexUnits);
    GfxDevice& device = GetGfxDevice();
    DeviceMVPMatricesState saved;
    LoadOrthoMatrix(-1.0f, 100.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity.GetPtr());
    static const FastPropertyName blurOffsets("_BlurOffsets");
    const int passCount = material.GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        // Only the first offset goes to the shader this way; the others travel in the texture
        // coordinates. It has to be set before SetPass, which applies the material's values.
        if (count > 0)
            material.SetColor(blurOffsets, ColorRGBAf(offsets[0].x, offsets[0].y, 0.0f, flip ? 1.0f : 0.0f));
        if (material.SetPass(pass, 0) == nullptr)
            continue;
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const auto& corner : corners)
        {
            const float u = corner[0];
            // When flipped, the corner and the offset are both mirrored, so a tap keeps its
            // direction within the picture. At y = 1 with an offset of 1 on a 256 high source, v
            // is 1 + 1/256 upright and 0 - 1/256 flipped.
            const float v = flip ? 1.0f - corner[1] : corner[1];
            for (int i = 0; i < count; ++i)
                device.ImmediateTexCoord(i, u + offsets[i].x * texel.x, v + (flip ? -offsets[i].y : offsets[i].y) * texel.y, 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
}

bool RendersOpaqueStageIntoTexture(const Camera& camera)
{
    // This test comes first, so the pre-pass path answers true even with antialiasing on and no
    // filters at all.
    if (camera.GetRenderingPath() == Camera::kRenderPathPrePass)
        return true;
    if (gGraphicsCaps.hasMultiSample && GetQualityAntiAliasing() > 1)
        return false;
    return camera.GetRenderLoopConst().GetImageFilters().HasAfterOpaqueFilters();
}

void PerformImageFiltersOfLoop(CameraRenderLoop& loop, RenderTexture* targetTexture, bool afterOpaque)
{
    Camera& camera = loop.GetCamera();
    ImageFilters& filters = loop.GetImageFilters();
    const bool opaqueStageInTexture = RendersOpaqueStageIntoTexture(camera);
    if (!filters.HasFilters() && !opaqueStageInTexture)
        return;
    bool sourceCopied = false;
    // Only a camera that draws straight to the screen can need the grab; one with a target texture
    // or target buffers does not get here.
    if (filters.HasFilters() && !opaqueStageInTexture && camera.GetTargetTexture() == nullptr && !camera.HasTargetBuffers())
    {
        // With multisampling the picture is on the screen and has to be fetched. Otherwise it is
        // fetched only for a camera that clears with neither skybox nor solid colour, as what was
        // on the screen before is part of its picture.
        if (gGraphicsCaps.hasMultiSample && GetQualityAntiAliasing() >= 2)
            sourceCopied = true;
        else
            sourceCopied = camera.GetClearFlags() != Camera::kClearSkybox && camera.GetClearFlags() != Camera::kClearSolidColor;
    }
    if (sourceCopied)
    {
        // This has to be the texture DoRender will read for the same stage, so the flag is true
        // here just as sourceCopied is there. It is null when Prepare could not get one, and the
        // grab is then left out.
        RenderTexture* stage = afterOpaque ? filters.GetOpaqueStageTexture() : filters.GetStageSource(opaqueStageInTexture, true);
        if (stage != nullptr)
        {
            if (RenderTexture* current = GetGfxDevice().GetActiveRenderTexture())
                current->MarkRestoreExpected();
            const RectInt rect = RectfToRectInt(camera.GetPixelRect());
            stage->GrabPixels(rect.x, rect.y, rect.width, rect.height);
            Texture::CorrectVerticalTexelSize(*stage, true);
        }
    }
    filters.DoRender(targetTexture, opaqueStageInTexture, afterOpaque, sourceCopied, camera.GetUsesHDR());
    // What the camera draws after this stage has to land in the texture that the final stage
    // reads. After a grab the camera keeps its target, since the final stage will grab from it
    // again.
    if (afterOpaque && !sourceCopied)
        camera.SetCurrentTargetTexture(filters.GetStageSource(opaqueStageInTexture, false));
}
