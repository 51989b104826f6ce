/*
 * Holds the state that ties one package output to its device texture and to the material that uses
 * it. A 64-bit identifier carries both the output's fixed UID in the package and the UID it got in
 * the current link, so the linking code can rename outputs without losing the original. The size
 * queries answer from the last upload, not from the baked parameters. Serialization covers the
 * output's settings and baked image, while the format, flags, generation state and upload record
 * are rebuilt at run time.
 */
#pragma once
// One generated texture of a procedural material: which output of the package it shows, an
// optional baked image from the asset, and the computed image on the device.
#include <atomic>
#include <cstdint>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/PPtr.h"

class ProceduralMaterial;

// Describes the image in m_BakedData. A width of 0 means that there is none, which is what
// ProceduralTexture tests before it looks at the other fields.
struct TextureParameters
{
    DECLARE_SERIALIZE_NO_PPTR(TextureParameters)
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = 48;
};

template <class TransferFunction>
void TextureParameters::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(width, "width");
    transfer.Transfer(height, "height");
    transfer.Transfer(mipLevels, "mipLevels");
    transfer.Transfer(textureFormat, "textureFormat");
}

// The kit's output record, as the work items keep it.
using SubstanceOutputRecord = ProceduralKit::OutputRecord;

class ProceduralTexture : public Texture
{
    REGISTER_DERIVED_CLASS(ProceduralTexture, Texture, 186)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The kit's outputs are at most 4096 pixels a side.
    static constexpr int kMaxOutputSide = 4096;

    enum Flags : uint32_t
    {
        kFlagAltered = 0x1,
        // Set while m_TexID counts as uploaded; Unload does nothing without it.
        kFlagDeviceTexture = 0x2,
        kFlagTakeOverReferences = 0x4,
    };
    // Says what the device texture currently shows. Unload goes back to kNothing, and
    // AwakeFromLoad replaces only kNothing and kPlaceholder with baked data, so the later states
    // win.
    enum GenerationState : int
    {
        kNothing = 0,
        kPlaceholder = 1,
        kBaked = 3,
        kGenerated = 4,
    };

    ProceduralTexture(MemLabelId label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    void AwakeFromLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;
    bool IgnoreInDependencyScan() override { return false; }

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int = 0) const override { return false; }
    // Stays 0 while only a placeholder has been uploaded, since UploadPlaceholder does not record
    // its size.
    int GetDataWidth() const override { return m_LastUploadWidth; }
    int GetDataHeight() const override { return m_LastUploadHeight; }
    bool HasMipMap() const override { return m_LastUploadMipCount != 1; }
    int CountMipmaps() const override { return m_LastUploadMipCount; }
    void UnloadFromGfxDevice(bool) override { Unload(); }
    void UploadToGfxDevice() override;

    // Main thread: a computed output; fills in a mip count of 0.
    void UploadSubstanceTexture(SubstanceOutputRecord& result);
    void Unload();
    void UploadBakedData();
    void UploadPlaceholder();
    void ForgetLastUpload();
    static ProceduralTexture* Clone(ProceduralTexture& source, ProceduralMaterial& material);
    void ReplacePropertyReferences();
    // Copies the kept RGBA pixels into the destination of blockWidth x blockHeight colours, as
    // much as fits; false with a warning unless the output is RAW and the material readable.
    bool GetPixels32(int x, int y, int blockWidth, int blockHeight, ColorRGBA32* destination) const;

    // The high half is the UID in the package and the low half the one in the linked data. With
    // 0x0000000A00000007 the package UID is 10 and the runtime UID 7; setting 9 gives
    // 0x0000000A00000009 and leaves the 10 alone.
    void SetRuntimeUID(uint32_t uid) { m_SubstanceTextureUID = (m_SubstanceTextureUID & 0xFFFFFFFF00000000ull) | uid; }
    uint32_t GetRuntimeUID() const { return uint32_t(m_SubstanceTextureUID); }
    uint32_t GetPackageUID() const { return uint32_t(m_SubstanceTextureUID >> 32); }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint32_t GetSelectionUID() const { return m_SelectionUID; }
    void SetSelectionUID(uint32_t uid) { m_SelectionUID = uid; }
    // The first material wins: a later call with another one has no effect.
    void SetMaterialIfNone(ProceduralMaterial* material)
    {
        if (m_Material == nullptr)
            m_Material = material;
    }
    ProceduralMaterial* GetMaterial() const { return m_Material; }
    PPtr<ProceduralMaterial> GetMaterialPPtr() const { return m_SubstanceMaterial; }
    void SetMaterialPPtr(PPtr<ProceduralMaterial> material) { m_SubstanceMaterial = material; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int source) { m_AlphaSource = source; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format);
    int GetTextureFormat() const { return m_TextureFormat; }
    bool IsAltered() const { return (m_Flags & kFlagAltered) != 0; }
    void SetAltered(bool altered) { m_Flags = altered ? (m_Flags | kFlagAltered) : (m_Flags & ~uint32_t(kFlagAltered)); }
    uint32_t GetFlags() const { return m_Flags; }
    int GetGenerationState() const { return m_GenerationState; }
    bool HasBeenGenerated() const { return m_GenerationState == kGenerated; }
    int GetLastUploadWidth() const { return m_LastUploadWidth; }
    // Empty again after UploadBakedData; filled by loading or by a computed upload of a readable
    // material.
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }

private:
    void TextureFormatFromFormat();

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    // Plain pointer used at run time beside the serialized reference above. It is not serialized
    // and starts null, so code that uses it must check.
    ProceduralMaterial* m_Material = nullptr;
    uint64_t m_SubstanceTextureUID = 0;
    // The UID the output had just before ShuffleOutputs gave it a new one; PackSubstances selects
    // outputs by it.
    uint32_t m_SelectionUID = 0;
    int m_Type = 0;
    // Type of the sibling texture whose first channel supplies this texture's alpha. With 0, no
    // sibling is searched for.
    int m_AlphaSource = 0;
    uint32_t m_Flags = 0;
    int m_GenerationState = kNothing;
    int m_Format = 0;
    // Follows from m_Format through TextureFormatFromFormat, or is copied by Clone.
    int m_TextureFormat = 0;
    // Written by the main thread's upload, read by the worker's computation (0: never uploaded).
    std::atomic<int> m_LastUploadWidth{0};
    int m_LastUploadHeight = 0;
    int m_LastUploadMipCount = 0;
    // Together with the three fields above it decides whether a computed image needs a whole new
    // device texture.
    int m_LastUploadFormat = 48;
    // Has two uses: the asset's baked image until it is uploaded, and later the base level of a
    // computed image that GetPixels32 reads.
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    // Set by Clone to the source's texture ID, which ReplacePropertyReferences looks for in the
    // material's properties.
    TextureID m_SourceTextureID = 0;
};

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    // A pass that only remaps object references needs the material pointer above and none of the
    // plain data here.
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
        transfer.Transfer(m_Type, "Type");
        transfer.Transfer(m_AlphaSource, "AlphaSource");
        transfer.Transfer(m_Format, "Format");
        // A file can hold any number, so 7, for example, becomes 0 as in SetFormat. Otherwise
        // TextureFormatFromFormat would treat it as RGBA32.
        if (m_Format > 1 || m_Format < 0)
            m_Format = 0;
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.Transfer(m_BakedData, "m_BakedData");
        // The byte array can end at any offset, so the stream is padded before the integers that
        // follow.
        transfer.Align();
        transfer.Transfer(m_BakedParameters, "m_BakedParameters");
        transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    }
}
