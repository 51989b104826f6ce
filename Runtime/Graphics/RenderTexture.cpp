/*
 * Keeps a texture's settings apart from the device surfaces built from them: settings may be
 * loaded or set at will until creation turns them into surfaces, and after that most setters
 * refuse changes until the surfaces are released. Creation can happen on demand, when a texture is
 * made active or grabbed into. Activation funnels into one routine that resolves the outgoing
 * multisampled target, binds the new one and sets projection and viewport. A list of awakened
 * textures lets the whole engine drop its surfaces at once, and a device counter tracks the memory
 * they use.
 */
#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Math/SaturatingCast.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(RenderTexture, false)
IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

namespace
{
// A function-local static is built on first use, so no other global's construction order matters.
// Textures enter the list in AwakeFromLoad, and ReleaseAll walks it.
List<RenderTexture>& GetRenderTextures()
{
    static List<RenderTexture> list;
    return list;
}
// The switchable half of IsEnabled; the other half is the device capability.
bool gRenderTexturesEnabled = true;

// Indexed by colour format value, so the entries must stay in the order of the format enumeration.
// A format added without an entry here would silently get 0 bytes.
const int kColorBytes[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4};
const int kDepthBytes[3] = {0, 2, 4};

bool IsPowerOfTwoSize(int value)
{
    // The sign test must come before the cast: the lowest negative int would turn into 0x80000000,
    // which is a power of two as unsigned.
    return value > 0 && IsPowerOfTwo(uint32_t(value));
}

// What the OpenGL ES devices render into beyond what their capabilities record: cube faces when
// they have cube maps and render textures, mipmapped render textures (glGenerateMipmap), and no
// volumes (they have no volume textures).
bool CanRenderToCubemap()
{
    return gGraphicsCaps.hasCubeMaps && gGraphicsCaps.hasRenderToTexture;
}
bool CanRenderToVolume()
{
    return false;
}
bool HasMipmappedRenderTextures()
{
    return gGraphicsCaps.hasRenderToTexture;
}
// Whether a depth colour format renders straight into a texture on this device.
bool RendersDepthNatively(int colorFormat)
{
    // When this holds, Create gives the main texture ID to the depth surface and the size estimate
    // drops the colour bytes.
    return IsDepthRTFormat(colorFormat) && gGraphicsCaps.hasNativeDepthTexture;
}

int& RenderTextureMemory()
{
    // Returns a reference into the device's frame stats, so Create can add to the count and
    // DestroySurfaces can subtract from it.
    return GetGfxDevice().GetFrameStats().renderTextureBytes;
}
}

// Unknown formats count as 0 bytes rather than reading past the tables. Example: 256x256, 2D,
// colour format 0 (4 bytes), depth format 2 (4 bytes), mipmapped: colour is 262144 plus a third,
// 349525; depth adds 262144, giving 611669.
int EstimateRenderTextureSize(int width, int height, int volumeDepth, int colorFormat, int depthFormat, int dimension,
                              bool mipMap)
{
    int colorBytes = colorFormat >= 0 && colorFormat < kRTFormatCount ? kColorBytes[colorFormat] : 0;
    if (RendersDepthNatively(colorFormat))
        colorBytes = 0;
    // The 64-bit operand comes first so that the whole product is 64-bit: 16384 x 16384 at 16
    // bytes is already 4 GiB, beyond an int.
    int64_t color = int64_t(colorBytes) * width * height;
    if (dimension == kTexDimCUBE)
        color *= 6;
    else if (dimension == kTexDim3D)
        color *= volumeDepth;
    // The smaller levels add 1/4 + 1/16 + ... of the top level, which approaches one third.
    if (mipMap && HasMipmappedRenderTextures())
        color += color / 3;
    const int depthBytes = depthFormat >= 0 && depthFormat <= 2 ? kDepthBytes[depthFormat] : 0;
    // Depth is counted once, whatever the dimension: it is not multiplied by cube faces or volume
    // slices.
    return int(std::min<int64_t>(color + int64_t(width) * height * depthBytes, INT32_MAX));
}

RenderTexture::RenderTexture(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_RenderTexturesNode(this)
{
    // Reserved up front for the depth surface. Create uses it only when depth becomes a second
    // texture beside the colour one.
    m_SecondaryTexID = GetGfxDevice().CreateTextureID();
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

RenderTexture::~RenderTexture()
{
    // The surfaces go first, because the depth surface may be bound to the secondary texture ID
    // freed at the end.
    Release();
    m_RenderTexturesNode.RemoveFromList();
    GetGfxDevice().FreeTextureID(m_SecondaryTexID);
}

// Computed afresh from the current settings on each call. Create adds this value and
// DestroySurfaces subtracts it, so the settings it reads must not change while surfaces exist.
int RenderTexture::GetExtraMemoryUsage() const
{
    // Each sample counts; the product saturates like the estimate itself instead of wrapping.
    const int64_t bytes = int64_t(EstimateRenderTextureSize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat,
                                                            m_DepthFormat, m_Dimension, m_MipMap)) *
                          m_AntiAliasing;
    return SaturatingCast<int>(double(bytes));
}

// Brings loaded values into the ranges the rest of the class expects, then registers the texture.
// No surfaces are made here; that waits for Create.
void RenderTexture::AwakeFromLoad(int awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    // Squared before the wrap mode test below, so a 64x100 cube becomes 64x64 and may keep repeat
    // wrapping.
    if (m_Dimension == kTexDimCUBE)
        m_Height = m_Width;
    // Repeat wrapping is kept only when both sides are powers of two: 128x64 keeps it, 100x64
    // falls back to clamp.
    if ((!IsPowerOfTwoSize(m_Width) || !IsPowerOfTwoSize(m_Height)) && m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsPointFilteredRTFormat(m_ColorFormat) && !gGraphicsCaps.hasHalfFloatLinearFilter)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    // Awakening can happen more than once, so the node is unlinked before it is added again.
    m_RenderTexturesNode.RemoveFromList();
    GetRenderTextures().push_back(m_RenderTexturesNode);
    UpdateTexelSize();
}

void RenderTexture::ApplySettings()
{
    // Anisotropy is dropped for the colour texture too when depth is a second texture, since both
    // share one settings object.
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthIsTexture)
        m_TextureSettings.m_Aniso = 0;
    const int colorSpace = GetActiveTextureColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    if (m_DepthIsTexture)
        m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

// Must run after each change of size. A 256-pixel width gives a texel width of 1/256 = 0.00390625.
// With a zero side the division is skipped and the earlier texel size stays.
void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    NotifyUVScaleChanged();
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
}

// Builds the surfaces from the current settings and returns false, with an error logged, if the
// device can't support them. While render textures are disabled it returns false silently and
// leaves existing surfaces alone; otherwise old surfaces are destroyed first, so a failure leaves
// none behind.
bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    DestroySurfaces();
    GfxDevice& device = GetGfxDevice();
    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDimCUBE &&
        (!IsPowerOfTwoSize(m_Width) || !IsPowerOfTwoSize(m_Height) || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          GetInstanceID());
        return false;
    }
    // Halve until the device accepts the size. A device that refuses for another reason would
    // never accept: the loop stops once the size cannot shrink further.
    while (!device.IsRenderTargetConfigValid(m_Width, m_Height))
    {
        // Only power-of-two sizes are shrunk, as they halve exactly; others fail at once.
        if (!IsPowerOfTwoSize(m_Width) || !IsPowerOfTwoSize(m_Height))
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        // Halving never goes below 4, so a device limit of 3 or less could never be met.
        if (gGraphicsCaps.maxRenderTextureSize <= 3)
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
            return false;
        }
        // Both sides halve together to keep the shape: 4096x1024 on a device that takes 2048
        // becomes 2048x512. Near the floor the shape can change, as a side of 4 stays at 4.
        const int width = std::max(m_Width / 2, 4), height = std::max(m_Height / 2, 4);
        if (width == m_Width && height == m_Height)
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        // The reduced size replaces the requested one for good; the memory count, texel size and
        // viewport all follow it.
        m_Width = width;
        m_Height = height;
    }
    // The range tests come first because the format is then used as an array index.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount || !gGraphicsCaps.supportsRenderTextureFormat[m_ColorFormat])
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    if ((!IsPowerOfTwoSize(m_Width) || !IsPowerOfTwoSize(m_Height)) && gGraphicsCaps.npotRT == 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!CanRenderToCubemap() || IsDepthRTFormat(m_ColorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDim3D && !CanRenderToVolume())
    {
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", GetInstanceID());
        return false;
    }
    // Multisampling applies to 2D targets only; for other dimensions, or without device support,
    // the requested count is ignored and one sample is used.
    const int samples =
        m_Dimension == kTexDim2D && gGraphicsCaps.hasMultiSample ? std::clamp(m_AntiAliasing, 1, 8) : 1;
    // A mipmap request that can't be met is not an error: the surface is simply created without
    // the flag, for example when it has several samples.
    const bool mipMap = m_MipMap && HasMipmappedRenderTextures() && IsPowerOfTwoSize(m_Width) &&
                        IsPowerOfTwoSize(m_Height) && samples == 1;
    // Without automatic resolve, the multisampled surface can't itself be the sampled texture, so
    // a second, single-sample surface receives the resolved image.
    const bool resolveSeparately = samples > 1 && !gGraphicsCaps.hasMultiSampleAutoResolve;

    // Decides which surface owns the main texture ID; 0 leaves a surface without a texture. With 4
    // samples and no automatic resolve, the resolve surface gets it and the other two stay 0. With
    // one sample, a depth format and native depth textures, colour gets the main ID and depth the
    // secondary one.
    TextureID colorTexture = 0, resolveTexture = 0, depthTexture = 0;
    m_DepthIsTexture = false;
    if (RendersDepthNatively(m_ColorFormat))
        depthTexture = m_TexID;
    else
    {
        if (resolveSeparately)
            resolveTexture = m_TexID;
        else
            colorTexture = m_TexID;
        if (m_Dimension == kTexDim2D && m_DepthFormat != 0 && samples == 1 && gGraphicsCaps.hasNativeDepthTexture)
        {
            depthTexture = m_SecondaryTexID;
            m_DepthIsTexture = true;
        }
    }
    int colorFlags = 0;
    if (mipMap)
        colorFlags |= 2;
    if (m_SRGB)
        colorFlags |= 4;
    if (m_RandomWrite)
        colorFlags |= 16;
    // With one sample there is no separate resolve surface, so this is true only when the main ID
    // went to the depth surface.
    if (colorTexture == 0 && samples == 1)
        colorFlags |= 64;
    const TextureDimension dimension = TextureDimension(m_Dimension);
    m_ColorHandle = device.CreateRenderColorSurface(colorTexture, m_Width, m_Height, samples, m_VolumeDepth, dimension,
                                                    m_ColorFormat, colorFlags);
    if (resolveSeparately)
        m_ResolvedColorHandle = device.CreateRenderColorSurface(resolveTexture, m_Width, m_Height, 1, m_VolumeDepth,
                                                                dimension, m_ColorFormat, colorFlags);
    const int depthFlags = (m_ColorFormat == kRTFormatShadowMap ? 8 : 0) | (m_PoolDepthFlag ? 32 : 0);
    m_DepthHandle = device.CreateRenderDepthSurface(depthTexture, m_Width, m_Height, samples, dimension, m_DepthFormat,
                                                    depthFlags);
    // One valid surface is enough, so colour-only and depth-only targets succeed.
    if (!m_ColorHandle.IsValid() && !m_DepthHandle.IsValid())
    {
        DestroySurfaces();
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        return false;
    }
    // Counted only once creation has succeeded, and after any halving, so that DestroySurfaces
    // later subtracts the same amount.
    RenderTextureMemory() += GetExtraMemoryUsage();
    if (m_CreatedFromScript)
    {
        if (m_ColorHandle.IsValid())
            device.SetSurfaceFlags(m_ColorHandle, 2, ~3);
        if (m_DepthHandle.IsValid())
            device.SetSurfaceFlags(m_DepthHandle, 2, ~3);
    }
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    // Has to follow the choice of m_DepthIsTexture above, which tells it whether the secondary
    // texture needs the settings as well.
    ApplySettings();
    UpdateTexelSize();
    return true;
}

void RenderTexture::DestroySurfaces()
{
    // A resolve surface left by a failed creation is still destroyed, even though it was never
    // added to the memory count.
    if (!IsCreated() && !m_ResolvedColorHandle.IsValid())
        return;
    GfxDevice& device = GetGfxDevice();
    // The subtraction must come before the handles are destroyed, while IsCreated still tells that
    // this texture was counted.
    if (IsCreated())
        RenderTextureMemory() -= GetExtraMemoryUsage();
    if (m_ColorHandle.IsValid())
        device.DestroyRenderSurface(m_ColorHandle);
    if (m_ResolvedColorHandle.IsValid())
        device.DestroyRenderSurface(m_ResolvedColorHandle);
    if (m_DepthHandle.IsValid())
        device.DestroyRenderSurface(m_DepthHandle);
}

// Frees the surfaces but keeps the settings and the place in the list, so the texture can be
// created again later.
void RenderTexture::Release()
{
    GfxDevice& device = GetGfxDevice();
    // The device must not keep pointing at a texture whose surfaces are going away, so it is
    // deactivated first, with an error because callers are expected to do that themselves.
    if (device.GetActiveRenderTexture() == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        device.SetActiveRenderTexture(nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (!IsCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    if (color && m_ColorHandle.IsValid())
        device.DiscardContents(m_ColorHandle);
    // The resolved copy counts as colour, so discarding colour drops both images.
    if (color && m_ResolvedColorHandle.IsValid())
        device.DiscardContents(m_ResolvedColorHandle);
    if (depth && m_DepthHandle.IsValid())
        device.DiscardContents(m_DepthHandle);
}

void RenderTexture::MarkRestoreExpected()
{
    GfxDevice& device = GetGfxDevice();
    device.MarkSurfaceRestoreExpected(m_ColorHandle);
    device.MarkSurfaceRestoreExpected(m_DepthHandle);
    device.MarkSurfaceRestoreExpected(m_ResolvedColorHandle);
}

// Does nothing unless Create made a separate resolve surface. SetActiveBuffers calls it when a
// multisampled target is being left.
void RenderTexture::ResolveAntiAliasedSurface()
{
    if (m_ResolvedColorHandle.IsValid())
        GetGfxDevice().ResolveColorSurface(m_ColorHandle, m_ResolvedColorHandle);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    // The result is not checked here: after a failed creation the target handle is invalid and the
    // next test returns.
    if (!IsCreated())
        Create();
    const RenderSurfaceHandle target = m_AntiAliasing > 1 ? m_ResolvedColorHandle : m_ColorHandle;
    if (!target.IsValid())
        return;
    // Cutting off the part left of the screen shortens the copy by the same amount: x = -10 with
    // width 100 becomes x = 0 with width 90. The y axis works alike.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    // A rectangle wholly left of or below the screen leaves nothing to copy (GL refuses a
    // negative size).
    if (width <= 0 || height <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(target, m_DepthHandle, x, y, width, height);
    device.GetFrameStats().counters.renderTargetChanges++;
}

TexEnv* RenderTexture::SetGlobalShaderProperty(FastPropertyName name)
{
    PropertySheet* globals = GetGlobalProperties();
    if (globals == nullptr)
        return nullptr;
    // The texture is set first so that the lookup below finds its entry. Clearing the matrix
    // removes any transform left from an earlier use of the name. Null is returned when there are
    // no global properties or no entry.
    globals->SetTexture(name, this);
    TexEnv* environment = globals->GetTexEnv(name);
    if (environment != nullptr)
        environment->ClearMatrix();
    return environment;
}

// Setters ------------------------------------------------------------------------------------------

void RenderTexture::SetWidth(int width)
{
    // Size is frozen while surfaces exist; otherwise the memory subtracted on destruction would
    // differ from what was added. Unlike some setters below, this one reports an error even when
    // the value is unchanged.
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    if (IsCreated())
    {
        ErrorStringObject("Setting depth of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    if (IsCreated())
    {
        ErrorStringObject("Changing format of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    // The default is replaced by the device's actual format at once, so the stored value can index
    // the format tables.
    if (format == kRTFormatDefault)
        format = GetGfxDevice().GetDefaultRTFormat();
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    // Compared before the creation test, so setting the current value again on a created texture
    // is accepted quietly.
    if (dimension == m_Dimension)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting dimension of already created render texture is not supported!", GetInstanceID());
        return;
    }
    m_Dimension = dimension;
}

void RenderTexture::SetVolumeDepth(int depth)
{
    if (depth == m_VolumeDepth)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting volume depth of already created render texture is not supported!", GetInstanceID());
        return;
    }
    m_VolumeDepth = depth;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples == m_AntiAliasing)
        return;
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (IsCreated())
    {
        ErrorStringObject("Setting anti-aliasing of already created render texture is not supported!", GetInstanceID());
        return;
    }
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    // The request is reduced to what is possible before the comparison, so asking for mipmaps on a
    // volume that has none is a quiet no-op. The result depends on the dimension, which should
    // therefore be set first.
    mipMap = mipMap && HasMipmappedRenderTextures() && m_Dimension != kTexDim3D;
    if (mipMap == m_MipMap)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting mipmap mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_MipMap = mipMap;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (IsCreated())
    {
        ErrorStringObject("Changing srgb mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    // Takes effect only in linear colour space and not for the default HDR format. It reads the
    // current colour format, so that has to be set before this.
    m_SRGB = sRGB && GetActiveColorSpace() == kLinearColorSpace &&
             m_ColorFormat != GetGfxDevice().GetDefaultHDRRTFormat();
}

void RenderTexture::SetEnableRandomWrite(bool randomWrite)
{
    if (randomWrite == m_RandomWrite)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Can't change random write mode of already created render texture!", GetInstanceID());
        return;
    }
    m_RandomWrite = randomWrite;
}

// Engine-wide state --------------------------------------------------------------------------------

bool RenderTexture::IsEnabled()
{
    return gGraphicsCaps.hasRenderToTexture && gRenderTexturesEnabled;
}

void RenderTexture::SetEnabled(bool enabled)
{
    if (!enabled)
    {
        // Deactivating first keeps Release from finding an active texture and logging an error.
        SetActive(nullptr, -1, 0);
        ReleaseAll();
    }
    gRenderTexturesEnabled = enabled;
}

void RenderTexture::ReleaseAll()
{
    SetActive(nullptr, -1, 0);
    List<RenderTexture>& list = GetRenderTextures();
    // Release leaves the node in the list, so walking on to the next one is valid.
    for (ListNode<RenderTexture>* node = list.first(); node != list.end(); node = node->GetNext())
        node->GetData()->Release();
}

RenderTexture* RenderTexture::GetActive()
{
    return GetGfxDevice().GetActiveRenderTexture();
}

// Returns a texture that is ready to render into, or null if there is none, render textures are
// disabled, or creation failed.
RenderTexture* RenderTexture::CreateIfNeeded(RenderTexture* texture)
{
    if (texture == nullptr || !IsEnabled())
        return nullptr;
    if (!texture->IsCreated())
        texture->Create();
    return texture->IsCreated() ? texture : nullptr;
}

bool RenderTexture::SetActive(RenderTexture* texture, int face, int flags)
{
    // A texture that can't be created becomes null here, so rendering goes to the back buffer
    // instead.
    texture = CreateIfNeeded(texture);
    if (texture != nullptr)
    {
        const RenderSurfaceHandle color = texture->m_ColorHandle;
        return SetActiveBuffers(1, &color, texture->m_DepthHandle, texture, texture->m_Width, texture->m_Height, face,
                                flags);
    }
    const RenderSurfaceHandle none;
    return SetActiveBuffers(1, &none, RenderSurfaceHandle(), nullptr, 0, 0, face, flags);
}

// Returns false when the first colour surface and the depth surface were already bound, true
// otherwise. Flag 1 leaves the viewport alone; flag 2 forces a resolve of the previous target.
bool RenderTexture::SetActiveBuffers(int count, const RenderSurfaceHandle* colorSurfaces,
                                     RenderSurfaceHandle depthSurface, RenderTexture* texture, int width, int height,
                                     int face, int flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle colors[4];
    // The array holds four surfaces. At least one entry is read even for a count of 0, so the
    // caller must supply one.
    count = std::clamp(count, 1, 4);
    for (int i = 0; i < count; ++i)
        colors[i] = IsEnabled() ? colorSurfaces[i] : RenderSurfaceHandle();
    if (!IsEnabled())
        depthSurface = RenderSurfaceHandle();

    // The previous targets are read, and resolved if needed, before SetRenderTargets replaces
    // them.
    const RenderSurfaceHandle previousColor = device.GetActiveRenderColorSurface(0);
    RenderTexture* previous = device.GetActiveRenderTexture();
    if ((previousColor != colors[0] || (flags & 2)) && previous != nullptr && previous->m_AntiAliasing >= 2)
        previous->ResolveAntiAliasedSurface();
    const RenderSurfaceHandle previousDepth = device.GetActiveRenderDepthSurface();
    // Flag 2 becomes 8 and the two bits above it move to the bottom: flags 6 gives 8 | 1 = 9. The
    // call is made even when the surfaces are the same, so a new cube face still reaches the
    // device.
    device.SetRenderTargets(count, colors, depthSurface, face, ((flags & 2) ? 8 : 0) | ((flags >> 2) & 3));
    // The validity test keeps the back buffer from taking this shortcut, so its viewport and
    // projection are set each time.
    if (previousColor == colors[0] && previousDepth == depthSurface && colors[0].IsValid())
        return false;
    device.SetActiveRenderTexture(texture);
    // A depth-only target has no colour surface but is not the back buffer, so both handles are
    // tested.
    const bool backBuffer = !colors[0].IsValid() && !depthSurface.IsValid();
    // Render textures that do not share the back buffer's orientation draw flipped.
    device.SetInvertProjectionMatrix(!backBuffer && !device.UsesOpenGLTextureCoords());
    if ((flags & 1) == 0)
    {
        if (!backBuffer)
            device.SetViewport(0, 0, width, height);
        else
            device.SetViewport(0, 0, device.GetFrameStats().screenWidth, device.GetFrameStats().screenHeight);
    }
    return true;
}

bool RenderTexture::SupportsStencil(const RenderTexture* texture)
{
    // Null stands for the back buffer, whose depth format comes from the device. Only formats
    // above 1 carry stencil, so the 2-byte depth format does not.
    const int depthFormat = texture != nullptr ? texture->m_DepthFormat : GetGfxDevice().GetFramebufferDepthFormat();
    return gGraphicsCaps.hasStencil && depthFormat > 1;
}

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The pass that remaps object references stops at the base class, and none of the values below
    // take part in it.
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
        transfer.Transfer(m_DepthFormat, "m_DepthFormat");
        transfer.Transfer(m_ColorFormat, "m_ColorFormat");
        transfer.Transfer(m_MipMap, "m_MipMap");
        transfer.Transfer(m_SRGB, "m_SRGB");
        // Pads after the flags so that the settings start on an aligned offset. Moving or removing
        // this changes the serialized layout.
        transfer.Align();
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    }
}
