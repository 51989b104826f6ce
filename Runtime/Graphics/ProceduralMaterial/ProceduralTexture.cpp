/*
 * Drives a procedural material's output texture through its stages on the device: one-pixel
 * placeholder, baked image from the asset, computed image. AwakeFromLoad picks the first stage,
 * UploadSubstanceTexture installs a computed result, and Unload takes any of them back to nothing.
 * The upload functions share m_TexID, the device-texture flag, the generation state and the record
 * of the last upload, which tells whether the next computed image differs in shape. The baked byte
 * array also serves GetPixels32, because a readable material's computed pixels are kept there. A
 * clone first shows a placeholder and takes over its source's places in the material at its first
 * computed upload.
 */
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(ProceduralTexture, false)
IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

ProceduralTexture::ProceduralTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode)
{
}

ProceduralTexture::~ProceduralTexture()
{
    // A texture that was never bound to its material looks it up by instance ID, so that
    // m_Material is filled in before the system is told of the removal. The class check guards the
    // static_cast, since the object found under that ID need not be a ProceduralMaterial.
    if (m_Material == nullptr)
    {
        Object* object = Object::IDToPointerLocked(m_SubstanceMaterial.GetInstanceID());
        if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), ProceduralMaterial::kClassID))
            m_Material = static_cast<ProceduralMaterial*>(object);
    }
    // The worker never takes the ID-map lock (texture inputs are copied on the main thread), so
    // waiting for it here while the deletion path holds that lock cannot deadlock.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveTexture(this);
    // The device texture goes last, after the system has been told to drop this texture.
    Unload();
}

// Derives the device format from the serialized setting: 0 gives PVRTC_RGBA4, anything else
// RGBA32. m_TextureFormat is not serialized, so this has to run after each load. Running it twice
// changes nothing, as a lightmap format of 3 becomes 4 and 4 stays 4.
void ProceduralTexture::TextureFormatFromFormat()
{
    m_TextureFormat = m_Format == 0 ? kTexFormatPVRTC_RGBA4 : kTexFormatRGBA32;
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
}

void ProceduralTexture::SetFormat(int format)
{
    // Only 0 and 1 are accepted; 2 or -1, for instance, becomes 0.
    m_Format = format > 1 || format < 0 ? 0 : format;
    TextureFormatFromFormat();
}

void ProceduralTexture::AwakeOnLoadingThread()
{
    TextureFormatFromFormat();
}

void ProceduralTexture::AwakeFromLoad(int awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    if ((awakeMode & 2) == 0)
        (void)m_SubstanceMaterial.Get();
    // Baked bytes replace nothing or a placeholder, but not an image that is already baked or
    // generated, so awaking again cannot put the asset's old picture over a computed one. Without
    // baked bytes a placeholder goes up, so that m_TexID has something to show.
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        if (m_GenerationState == kNothing || m_GenerationState == kPlaceholder)
            UploadBakedData();
    }
    else if (m_GenerationState == kNothing)
        UploadPlaceholder();
    TextureFormatFromFormat();
}

void ProceduralTexture::Unload()
{
    // With no device texture this returns early and leaves the generation state as it was. Calling
    // it repeatedly is therefore harmless, and the upload functions can call it first without
    // checking.
    if ((m_Flags & kFlagDeviceTexture) == 0)
        return;
    // Once the device is gone there is nothing to delete, but the flag and state are still reset
    // below.
    if (IsGfxDeviceCreated())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_Flags &= ~uint32_t(kFlagDeviceTexture);
    m_GenerationState = kNothing;
}

void ProceduralTexture::UploadToGfxDevice()
{
    // A baked width of 0 means there is no baked image to bring back.
    if (m_BakedParameters.width == 0)
        return;
    // UploadBakedData empties the byte array after use, so a later request has to read the object
    // from disk again.
    if (m_BakedData.empty())
        GetPersistentManager().ReloadFromDisk(this);
    else
        UploadBakedData();
}

void ProceduralTexture::UploadBakedData()
{
    Unload();
    const TextureParameters& baked = m_BakedParameters;
    // Baked bytes come from a file: they must hold what the parameters describe.
    const size_t needed = baked.width > 0 && baked.height > 0 && IsValidTextureFormat(baked.textureFormat)
                              ? CalculateMipChainSize(baked.width, baked.height, baked.textureFormat,
                                                      std::max(baked.mipLevels, 1))
                              : SIZE_MAX;
    // SIZE_MAX stands for parameters that describe no valid image, and only data that is too short
    // is reported as an error. For example, a 4 x 4 RGBA32 image with one level needs 64 bytes, so
    // 60 stored bytes are refused instead of letting the device read past the array.
    if (needed == SIZE_MAX || needed > m_BakedData.size() || !IsGfxDeviceCreated())
    {
        if (needed != SIZE_MAX && needed > m_BakedData.size())
            ErrorStringObject(FormatString("ProceduralTexture '%s' has baked data of %zu bytes, fewer than its size "
                                           "needs",
                                           GetName(), m_BakedData.size()),
                              GetInstanceID());
        m_BakedData.clear();
        return;
    }
    GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, m_BakedData.data(), int(m_BakedData.size()), baked.width,
                                   baked.height, baked.textureFormat, std::max(baked.mipLevels, 1), 1, 0,
                                   m_LightmapFormat, GetActiveTextureColorSpace());
    m_Flags |= kFlagDeviceTexture;
    m_GenerationState = kBaked;
    m_TextureSettings.Apply(m_TexID, kTexDim2D, baked.mipLevels != 1, GetActiveTextureColorSpace());
    m_LastUploadWidth = baked.width;
    m_LastUploadHeight = baked.height;
    m_LastUploadMipCount = baked.mipLevels;
    m_LastUploadFormat = baked.textureFormat;
    // clear() alone would keep the allocation, so shrink_to_fit asks for the memory back now that
    // the device has the image.
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

void ProceduralTexture::UploadPlaceholder()
{
    Unload();
    if (!IsGfxDeviceCreated())
        return;
    // ARGB32 puts alpha first, so these four bytes are one opaque blue pixel. The last-upload
    // fields are not touched, which keeps a texture that was never really uploaded at a reported
    // width of 0.
    const uint8_t texel[4] = {255, 0, 0, 255};
    GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, texel, 4, 1, 1, kTexFormatARGB32, 1, 1, 0, m_LightmapFormat, 0);
    m_Flags |= kFlagDeviceTexture;
    m_GenerationState = kPlaceholder;
    m_TextureSettings.Apply(m_TexID, kTexDim2D, false, 0);
}

// Puts the fields back to their initial values. A computed image has a width above 0, so the next
// UploadSubstanceTexture sees a difference and uploads as a whole.
void ProceduralTexture::ForgetLastUpload()
{
    m_LastUploadWidth = 0;
    m_LastUploadHeight = 0;
    m_LastUploadMipCount = 0;
    m_LastUploadFormat = 48;
}

void ProceduralTexture::UploadSubstanceTexture(SubstanceOutputRecord& result)
{
    if (result.buffer == nullptr)
        return;
    if (result.mipmapCount == 0)
        result.mipmapCount = uint8_t(CalculateMipLevelCount(result.width, result.height, 1));
    const int width = result.width;
    const int height = result.height;
    const int mipCount = result.mipmapCount;
    // A change in size, level count or format means the existing device texture cannot be reused,
    // so it is deleted and created anew. With the same shape the upload goes into the texture that
    // is there. A 256 x 256 result after a 128 x 128 one is whole; a second 256 x 256 one with
    // equal levels and format is not.
    const bool whole = width != m_LastUploadWidth || height != m_LastUploadHeight || mipCount != m_LastUploadMipCount ||
                       m_TextureFormat != m_LastUploadFormat;
    if (whole)
        Unload();
    const size_t dataSize = CalculateMipChainSize(width, height, m_TextureFormat, mipCount + 1);
    // The master texture limit is capped at mipCount - 1 so that at least one level remains: with
    // a limit of 2 and a single level, the value passed is 0.
    if (IsGfxDeviceCreated())
        GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, static_cast<const uint8_t*>(result.buffer),
                                       int(dataSize), width, height, m_TextureFormat, mipCount, whole ? 1 : 0,
                                       std::min(GetMasterTextureLimit(), mipCount - 1), m_LightmapFormat,
                                       GetActiveTextureColorSpace());
    m_Flags |= kFlagDeviceTexture;
    m_LastUploadWidth = width;
    m_LastUploadHeight = height;
    m_LastUploadMipCount = mipCount;
    m_LastUploadFormat = m_TextureFormat;
    // Readable materials keep the base level for GetPixels32, four bytes per pixel, so 256 x 256
    // keeps 262144 bytes. Compressed formats are left out because their bytes are not single
    // pixels.
    if (m_Material != nullptr && (m_Material->GetFlags() & ProceduralMaterial::kFlagReadable) != 0 &&
        (m_TextureFormat == kTexFormatRGBA32 || m_TextureFormat == kTexFormatARGB32))
    {
        const auto* pixels = static_cast<const uint8_t*>(result.buffer);
        m_BakedData.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
        m_BakedParameters.width = width;
        m_BakedParameters.height = height;
        m_BakedParameters.mipLevels = mipCount;
        m_BakedParameters.textureFormat = m_TextureFormat;
    }
    SetTexelSize(1.0f / float(std::max(width, 1)), 1.0f / float(std::max(height, 1)));
    // Only a clone carries this flag, and ReplacePropertyReferences clears it, so the takeover
    // happens at the first computed upload and not while the clone still shows its placeholder.
    if ((m_Flags & kFlagTakeOverReferences) != 0)
        ReplacePropertyReferences();
    m_TextureSettings.Apply(m_TexID, kTexDim2D, mipCount != 1, GetActiveTextureColorSpace());
    m_GenerationState = kGenerated;
}

// Makes a texture for another material that shows the same package output. Baked data is not
// copied, so AwakeFromLoad gives the clone a placeholder until its own result arrives. The
// source's texture ID is remembered because the material's properties still refer to it.
ProceduralTexture* ProceduralTexture::Clone(ProceduralTexture& source, ProceduralMaterial& material)
{
    auto* copy = static_cast<ProceduralTexture*>(
        Object::CreateInstanceOfClass(kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (copy == nullptr)
        return nullptr;
    copy->ResetToDefaults();
    copy->AwakeFromLoad(4);
    copy->m_SubstanceMaterial = PPtr<ProceduralMaterial>(&material);
    copy->m_Material = &material;
    copy->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    copy->m_Type = source.m_Type;
    copy->m_AlphaSource = source.m_AlphaSource;
    copy->m_Format = source.m_Format;
    copy->m_TextureFormat = source.m_TextureFormat;
    copy->m_SourceTextureID = source.GetTextureID();
    copy->SetName(source.GetName());
    copy->m_Flags |= kFlagTakeOverReferences;
    copy->SetLightmapFormat(source.GetLightmapFormat());
    return copy;
}

void ProceduralTexture::ReplacePropertyReferences()
{
    if (m_Material != nullptr)
    {
        if (m_Material->GetProperties() == nullptr)
            m_Material->BuildProperties();
        if (PropertySheet* sheet = m_Material->GetProperties())
        {
            // Matching names are gathered first and assigned afterwards, so that SetTexture cannot
            // alter the map while it is being walked.
            std::vector<FastPropertyName> names;
            for (const auto& [name, entry] : sheet->GetTexEnvsMap())
                if (entry.texEnv != nullptr && entry.texEnv->GetTextureID() == m_SourceTextureID)
                    names.push_back(name);
            for (FastPropertyName name : names)
                m_Material->SetTexture(name, this);
        }
    }
    // Cleared even when there was no material or property sheet, so the search is not repeated at
    // each upload.
    m_Flags &= ~uint32_t(kFlagTakeOverReferences);
}

bool ProceduralTexture::GetPixels32(int, int, int blockWidth, int blockHeight, ColorRGBA32* destination) const
{
    const char* materialName = m_Material != nullptr ? m_Material->GetName() : "";
    if (m_Format != 1)
    {
        WarningStringObject(FormatString("Substance %s should be set to RAW in order to use GetPixels32 on its texture "
                                         "outputs.",
                                         materialName),
                            GetInstanceID());
        return false;
    }
    if (m_Material == nullptr || (m_Material->GetFlags() & ProceduralMaterial::kFlagReadable) == 0)
    {
        WarningStringObject(FormatString("The isReadable property of Substance %s should be set to true in order to "
                                         "use GetPixels32 on its texture outputs.",
                                         materialName),
                            GetInstanceID());
        return false;
    }
    // The kept pixels may be missing even for a readable RAW material, for instance before its
    // first computed upload, and then the call fails without a warning. The size check keeps the
    // blit from reading past the array.
    const int format = m_BakedParameters.textureFormat;
    if (m_BakedData.empty() || (format != kTexFormatRGBA32 && format != kTexFormatARGB32) || destination == nullptr)
        return false;
    const int width = m_BakedParameters.width;
    const int height = m_BakedParameters.height;
    if (width <= 0 || height <= 0 || m_BakedData.size() < size_t(width) * size_t(height) * 4)
        return false;
    // The whole kept image goes to the array, clipped to the block the array holds.
    const int columns = std::max(blockWidth, 1);
    const int rows = std::max(blockHeight, 1);
    ImageReference target(kTexFormatRGBA32, columns, rows, columns * 4, reinterpret_cast<uint8_t*>(destination));
    ImageReference source(format, width, height, width * 4, const_cast<uint8_t*>(m_BakedData.data()));
    BlitImage(target, source, 0);
    return true;
}
