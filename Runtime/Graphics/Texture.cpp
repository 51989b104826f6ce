/*
 * Holds what the texture classes share: the device ID's lifetime, the setters that push sampler
 * settings to the device, the list of shader environments bound to a texture, and the settings
 * that span all textures. A setter stores its value and calls the virtual ApplySettings, which
 * sends the settings and then hands the mip bias to the bound environments. The engine-wide
 * functions keep their state in file-level variables and walk the loaded textures through
 * ForEachTexture. Where the procedural hook is called, it runs after that walk.
 */
#include "Runtime/Graphics/Texture.h"

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorSpace.h"

IMPLEMENT_CLASS(Texture, true)

namespace
{
int gMasterTextureLimit = 0;
Texture::ProceduralReloadFunction gProceduralReload = nullptr;
int gAnisoMode = 1;
int gForcedMinimumAniso = 9;
int gMaximumAniso = 16;

// Resolves each instance ID again: a texture may go away while others unload or upload.
template <class Function>
void ForEachTexture(bool sorted, Function function)
{
    std::vector<int> instanceIDs;
    Object::FindAllDerivedObjectIDs(Texture::kClassID, &instanceIDs, sorted);
    for (int instanceID : instanceIDs)
    {
        if (Texture* texture = dynamic_cast<Texture*>(Object::IDToPointer(instanceID)))
            function(*texture);
    }
}
}

Texture::Texture(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_TexID = GetGfxDevice().CreateTextureID();
}

Texture::~Texture()
{
    // The qualified name fixes the call to this class's version, since the derived parts are gone
    // by now. A derived class may have released already; the zeroed ID and the emptied list make a
    // second run harmless.
    Texture::ReleaseResources();
}

bool Texture::ReleaseResources()
{
    if (m_TexID != 0)
    {
        GetGfxDevice().FreeTextureID(m_TexID);
        m_TexID = 0;
    }
    // An environment may outlive the texture, so each is told that it is no longer bound. With
    // index -1, a later RemoveTexEnvUser for it returns at once.
    for (TextureUser* user : m_TexEnvUsers)
    {
        user->userOf = nullptr;
        user->userIndex = -1;
    }
    m_TexEnvUsers.clear();
    return true;
}

void Texture::ResetToDefaults()
{
    NamedObject::ResetToDefaults();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int Texture::GetActiveTextureColorSpace() const
{
    return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace());
    NotifyMipBiasChanged();
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetLightmapFormat(int format)
{
    if (m_LightmapFormat == format)
        return;
    m_LightmapFormat = format;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

intptr_t Texture::GetNativeTexturePtr()
{
    return GetGfxDevice().GetNativeTexturePointer(m_TexID);
}

void Texture::AddTexEnvUser(TextureUser* user)
{
    user->userOf = this;
    user->userIndex = int(m_TexEnvUsers.size());
    // Doubles the requested room, starting from one: 0, 1, 2, 4, 8. Adding many users therefore
    // seldom moves the list.
    if (m_TexEnvUsers.size() == m_TexEnvUsers.capacity())
        m_TexEnvUsers.reserve(std::max<size_t>(m_TexEnvUsers.capacity() * 2, 1));
    m_TexEnvUsers.push_back(user);
}

void Texture::RemoveTexEnvUser(TextureUser* user, int index)
{
    if (index < 0 || size_t(index) >= m_TexEnvUsers.size() || m_TexEnvUsers[index] != user)
        return;
    TextureUser* last = m_TexEnvUsers.back();
    m_TexEnvUsers[index] = last;
    // The moved user must learn its new slot: removing A from A, B, C puts C at index 0. When the
    // user is itself the last one, this writes to the same object, which is why its own index is
    // reset to -1 afterwards.
    last->userIndex = index;
    m_TexEnvUsers.pop_back();
    user->userOf = nullptr;
    user->userIndex = -1;
}

void Texture::NotifyMipBiasChanged()
{
    for (TextureUser* user : m_TexEnvUsers)
        user->SetMipBias(m_TextureSettings.m_MipBias);
}

void Texture::NotifyUVScaleChanged()
{
    for (TextureUser* user : m_TexEnvUsers)
        user->SetUVScale(m_UVScaleX, m_UVScaleY);
}

int Texture::GetMasterTextureLimit()
{
    return gMasterTextureLimit;
}

void Texture::SetMasterTextureLimit(int limit, bool reload)
{
    if (limit == gMasterTextureLimit)
        return;
    gMasterTextureLimit = limit;
    // Without reload, the new limit reaches a texture at its next upload.
    if (!reload)
        return;
    ForEachTexture(false, [](Texture& texture) {
        texture.UnloadFromGfxDevice(false);
        texture.UploadToGfxDevice();
    });
    if (gProceduralReload != nullptr)
        gProceduralReload(true, true);
}

void Texture::SetProceduralReloadHook(ProceduralReloadFunction hook)
{
    gProceduralReload = hook;
}

Texture::ProceduralReloadFunction Texture::GetProceduralReloadHook()
{
    return gProceduralReload;
}

void Texture::ReloadAll(bool unload, bool load, bool forceUnloadAll)
{
    ForEachTexture(true, [&](Texture& texture) {
        if (unload)
            texture.UnloadFromGfxDevice(forceUnloadAll);
        if (load)
            texture.UploadToGfxDevice();
    });
    if (gProceduralReload != nullptr)
        gProceduralReload(unload, load);
}

void Texture::ApplyAnisoLimit(int mode, bool force)
{
    // The force flag serves SetGlobalAnisoLimits, where the limits change but the mode does not.
    if (mode == gAnisoMode && !force)
        return;
    gAnisoMode = mode;
    if (mode == 2)
        SetUserAnisoLimits(gForcedMinimumAniso, gMaximumAniso);
    else if (mode == 0)
        SetUserAnisoLimits(1, 1);
    else
        SetUserAnisoLimits(1, gMaximumAniso);
    // Runs after the device limits are set, so that the settings are sent again under the new
    // ones.
    ForEachTexture(false, [](Texture& texture) { texture.ApplySettings(); });
}

int Texture::GetAnisoLimit()
{
    return gAnisoMode;
}

void Texture::SetGlobalAnisoLimits(int forcedMinimum, int maximum)
{
    if (forcedMinimum == -1)
        forcedMinimum = 9;
    if (maximum == -1)
        maximum = 16;
    // Compared after -1 has been replaced, so passing -1 twice while 9 and 16 are in force changes
    // nothing.
    if (forcedMinimum == gForcedMinimumAniso && maximum == gMaximumAniso)
        return;
    gForcedMinimumAniso = forcedMinimum;
    gMaximumAniso = maximum;
    ApplyAnisoLimit(gAnisoMode, true);
}

void Texture::CorrectVerticalTexelSize(Texture& texture, bool positive)
{
    if (GetGfxDevice().UsesOpenGLTextureCoords())
        return;
    // Going through the absolute value makes repeated calls agree: -0.01 with positive set becomes
    // 0.01 and stays there.
    const float magnitude = texture.m_TexelSizeY < 0.0f ? -texture.m_TexelSizeY : texture.m_TexelSizeY;
    texture.m_TexelSizeY = positive ? magnitude : -magnitude;
}
