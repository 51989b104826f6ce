#pragma once
// The base of every texture class: the device texture ID, the sampler settings and how they
// reach the device, the texel size and UV scale that shaders read, the shader texture
// environments that bind the texture, and the engine-wide texture settings (master texture
// limit, anisotropic filtering mode and limits).
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Memory/DynamicArray.h"

class Texture;

// What a texture keeps up to date in a shader texture environment (TexEnv derives from it):
// the texture whose user list holds the environment, its index there, and the mip bias and UV
// scale the texture hands on when they change.
class TextureUser
{
public:
    Texture* userOf = nullptr;
    int userIndex = -1;

    virtual void SetMipBias(float bias) = 0;
    virtual void SetUVScale(float x, float y) = 0;

protected:
    ~TextureUser() = default;
};

class Texture : public NamedObject
{
    REGISTER_DERIVED_CLASS(Texture, NamedObject, 27)

public:
    Texture(MemLabelId label, ObjectCreationMode mode);
    ~Texture() override;

    bool ReleaseResources() override;
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void ResetToDefaults() override;
    bool IgnoreInDependencyScan() override { return true; }

    // The device dimension kind (TextureDimension).
    virtual int GetDimension() const = 0;
    // Copies the pixels, scaled to the view's size, into the view.
    virtual bool ExtractImage(ImageReference& image, int imageIndex = 0) const = 0;
    virtual TextureID GetTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    virtual void ApplySettings();
    // Deletes the device texture (a texture whose pixels live only there keeps it unless forced).
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    // The ID materials bind (a 2D texture may draw elsewhere through an alternate ID).
    TextureID GetUnscaledTextureID() const { return m_TexID; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }

    void SetFilterMode(int mode);
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    void SetAnisoLevel(int level);
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    void SetMipMapBias(float bias);
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    void SetLightmapFormat(int format);
    int GetLightmapFormat() const { return m_LightmapFormat; }
    void SetStoredColorSpace(int colorSpace);
    void SetStoredColorSpaceNoApply(int colorSpace) { m_ColorSpace = colorSpace; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    // The colour space sent to the device: the stored one in linear rendering, else 0.
    int GetActiveTextureColorSpace() const;

    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    void SetUVScale(float x, float y)
    {
        m_UVScaleX = x;
        m_UVScaleY = y;
    }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    intptr_t GetNativeTexturePtr();

    // The shader texture environments that bind this texture. Adding stores this texture and
    // the list index in the user; removing moves the last user into the freed slot.
    void AddTexEnvUser(TextureUser* user);
    void RemoveTexEnvUser(TextureUser* user, int index);
    const DynamicArray<TextureUser*>& GetTexEnvUsers() const { return m_TexEnvUsers; }
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();

    // Engine-wide settings.
    static int GetMasterTextureLimit();
    // A changed limit with reload re-uploads every loaded texture.
    static void SetMasterTextureLimit(int limit, bool reload);
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll);
    // The procedural materials' reload, run after both of the above have gone over the textures
    // (unload, load); filled by the procedural classes, which sit above the textures.
    using ProceduralReloadFunction = void (*)(bool unload, bool load);
    static void SetProceduralReloadHook(ProceduralReloadFunction hook);
    static ProceduralReloadFunction GetProceduralReloadHook();
    // Mode 0: anisotropy 1; 1: each texture's own level up to the maximum; 2: raised to at
    // least the forced minimum. Re-applies every texture's settings.
    static void ApplyAnisoLimit(int mode, bool force);
    static void SetAnisoLimit(int mode) { ApplyAnisoLimit(mode, false); }
    static int GetAnisoLimit();
    // -1 stands for the default (9 and 16).
    static void SetGlobalAnisoLimits(int forcedMinimum, int maximum);

    // Makes the vertical texel size positive (or negative) unless render textures share the
    // back buffer's orientation.
    static void CorrectVerticalTexelSize(Texture& texture, bool positive);

protected:
    GLTextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    int m_LightmapFormat = 0;
    int m_ColorSpace = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;

private:
    DynamicArray<TextureUser*> m_TexEnvUsers;
};
