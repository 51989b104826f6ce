#pragma once
// A texture the device renders into. Its surfaces (colour, resolved colour, depth) are made by
// Create after checks against the device's capabilities and released explicitly or when the
// object dies; while they exist, every setter of its shape refuses with its message. Also the
// engine-wide state: the on/off switch, the list of render textures, the active target.
#include "External/facetry/Library/FastPropertyName.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Graphics/Texture.h"

class TexEnv;

class RenderTexture : public Texture
{
    REGISTER_DERIVED_CLASS(RenderTexture, Texture, 84)
    DECLARE_OBJECT_SERIALIZE()

public:
    RenderTexture(MemLabelId label, ObjectCreationMode mode);
    ~RenderTexture() override;

    void AwakeFromLoad(int awakeMode) override;
    int GetExtraMemoryUsage() const override;

    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    bool Create();
    void Release();
    bool IsCreated() const { return m_ColorHandle.IsValid() || m_DepthHandle.IsValid(); }
    void DiscardContents() { DiscardContents(true, true); }
    void DiscardContents(bool color, bool depth);
    void MarkRestoreExpected();
    void ResolveAntiAliasedSurface();
    // Copies a rectangle of the current target into this texture.
    void GrabPixels(int x, int y, int width, int height);
    // Binds this texture to the global sheet's texture property of that name, dropping any matrix
    // property the name was bound to; the property's environment, or null without a global sheet.
    TexEnv* SetGlobalShaderProperty(FastPropertyName name);

    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetVolumeDepth(int depth);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool mipMap);
    void SetSRGBReadWrite(bool sRGB);
    void SetEnableRandomWrite(bool randomWrite);
    // Set for textures scripts make; the temporary pool sets it to a request's discard flag when
    // it lends a pooled texture again. Create marks the surfaces of such a texture.
    void SetCreatedFromScript(bool fromScript) { m_CreatedFromScript = fromScript; }
    bool GetCreatedFromScript() const { return m_CreatedFromScript; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetEnableRandomWrite() const { return m_RandomWrite; }
    RenderSurfaceHandle GetColorSurfaceHandle() const { return m_ColorHandle; }
    RenderSurfaceHandle GetResolvedColorSurfaceHandle() const { return m_ResolvedColorHandle; }
    RenderSurfaceHandle GetDepthSurfaceHandle() const { return m_DepthHandle; }
    // Whether the surface is this texture's colour (or depth) surface now: a released texture freed
    // the surfaces it had, and one created again has new ones, which may sit where the old ones
    // of the other kind were. The two kinds are records of different types.
    bool OwnsColorSurface(RenderSurfaceHandle surface) const { return surface == m_ColorHandle; }
    bool OwnsDepthSurface(RenderSurfaceHandle surface) const { return surface == m_DepthHandle; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }

    static bool IsEnabled();
    static void SetEnabled(bool enabled);
    static void ReleaseAll();
    static RenderTexture* GetActive();
    // A texture that can be rendered into now (created on demand), or null.
    static RenderTexture* CreateIfNeeded(RenderTexture* texture);
    // flags: 1 keep the viewport, 2 resolve the previous anti-aliased target, 4 and 8 device hints.
    static bool SetActive(RenderTexture* texture, int face = -1, int flags = 0);
    static bool SetActiveBuffers(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                                 RenderTexture* texture, int width, int height, int face, int flags);
    static bool SupportsStencil(const RenderTexture* texture);

private:
    void DestroySurfaces();
    void UpdateTexelSize();

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = 0;
    int m_DepthFormat = 2;
    int m_Dimension = kTexDim2D;
    bool m_MipMap = false;
    bool m_SRGB = false;
    bool m_RandomWrite = false;
    bool m_CreatedFromScript = false;
    bool m_PoolDepthFlag = false;
    TextureID m_SecondaryTexID = 0;
    RenderSurfaceHandle m_ColorHandle;
    RenderSurfaceHandle m_ResolvedColorHandle;
    RenderSurfaceHandle m_DepthHandle;
    ListNode<RenderTexture> m_RenderTexturesNode;
    bool m_DepthIsTexture = false;
};

// Bytes of a render texture's surfaces (colour, times six for a cube map or the depth for a
// volume, a third more with mipmaps, plus the depth buffer).
int EstimateRenderTextureSize(int width, int height, int volumeDepth, int colorFormat, int depthFormat, int dimension,
                              bool mipMap);
