/*
 * Defines the data that a procedural material saves, shares and hands to the worker, along with
 * the interface used by scripts, the system and the linking code. Inputs, texture references,
 * flags and loading behaviour are serialized, whereas package pointers, linked data, kit handles
 * and captured pixels exist only at run time and are rebuilt after loading. Input values and flags
 * are shared between threads under GetInputLock, and image sources cross to the worker as captured
 * copies.
 */
#pragma once
// A material whose textures a procedural package generates on the SubstanceSystem's worker:
// the package reference, the generated textures, the graph's inputs with their values, and the
// linked data and kit handle it shares with the materials linked together with it.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"

class SubstanceArchive;
class Mutex;

struct Hash128
{
    DECLARE_SERIALIZE_NO_PPTR(Hash128)
    uint8_t bytes[16] = {};
};

template <class TransferFunction>
void Hash128::Transfer(TransferFunction& transfer)
{
    // Each byte is stored as a field of its own under these names, so the strings are part of the
    // saved format.
    static const char* const kNames[16] = {"bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",
                                           "bytes[6]", "bytes[7]", "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                           "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(bytes[i], kNames[i]);
}

// A value handed between the material and the system: four floats and a texture instance ID.
struct SubstanceValue
{
    DECLARE_SERIALIZE(SubstanceValue)
    float scalar[4] = {0, 0, 0, 0};
    PPtr<Texture2D> texture;
};

template <class TransferFunction>
void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    transfer.Transfer(texture, "texture");
}

struct SubstanceEnumItem
{
    DECLARE_SERIALIZE_NO_PPTR(SubstanceEnumItem)
    int value = 0;
    // The string's length varies, so Transfer aligns after it before the next item begins.
    std::string text;
};

template <class TransferFunction>
void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(text, "text");
    transfer.Align();
}

struct SubstanceInput
{
    DECLARE_SERIALIZE(SubstanceInput)
    enum Flags : uint32_t
    {
        kNeverHint = 0x1,
        // Set by ApplyInputValue whenever a value is stored, even if it equals the old one.
        kChanged = 0x2,
        // Set and cleared per input by CacheProceduralProperty; it does not survive loading.
        kCached = 0x4,
        // The kit handle does not have this value yet. It is set on new and loaded inputs, when
        // the handle is released and when a clone gets its own textures.
        kMustPush = 0x8,
        // Without this bit ClampValue ignores minimum and maximum, though integer inputs are still
        // made whole.
        kHasRange = 0x10,
    };

    std::string name;
    std::string label;
    std::string group;
    // Two values matter to the material's code: 7 is an input limited to enumValues and 8 is an
    // image input, whose value is the texture instead of the floats.
    int type = 1;
    SubstanceValue value;
    // The kit's own type, which decides how many of the four floats are used and whether they are
    // whole numbers.
    int internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    // Not serialized, so it starts at 0 after loading, unlike internalIdentifier.
    uint32_t runtimeIdentifier = 0;
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0;
    // Order matters: scripts address entries by index, and the first entry replaces a value that
    // is not listed.
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kMustPush;
    std::set<uint32_t> alteredTexturesUID;

    // Clamps the value in place by the input's kind and range.
    void ClampValue(float value[4]) const;
};

template <class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Align();
    transfer.Transfer(label, "label");
    transfer.Align();
    transfer.Transfer(group, "group");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
    // A loaded input has no kit handle behind it, so the cached mark is dropped and a push is
    // forced. Saved flags 0x16 (changed, cached, range) become 0x1A (changed, must push, range).
    if constexpr (TransferFunction::IsReading())
        flags = (flags & ~uint32_t(kCached | kMustPush)) | kMustPush;
}

// The linked data and kit handle shared by the materials linked together.
struct LinkedSubstance
{
    const uint8_t* linkedData = nullptr;
    size_t linkedByteCount = 0;
    // When true, the last release frees linkedData with the kMemSubstance label, so owned data
    // must be allocated under that label.
    bool ownsLinkedData = true;
    ProceduralKit::Handle* handle = nullptr;
    int workingCacheLevel = 0;
    // The same 4 that the material's getters return while nothing is linked.
    int requestedCacheSize = 4;
    // Starts at 0 and not 1: each material adds its own reference through AttachLinkedSubstance,
    // and the release that brings it back to 0 deletes the record.
    std::atomic<int> referenceCount{0};  // linking on the worker, releases on the main thread
};

// One image input: its source texture and the image, descriptor and 16-bit copy handed to the kit.
struct TextureInput
{
    PPtr<Texture2D> source;
    // The source's pixels copied on the main thread at the rebuild request (RGBA32), so that the
    // worker never reads a texture the main thread owns.
    std::shared_ptr<Image> sourcePixels;
    bool sourceUnreadable = false;
    // Set only together with sourceUnreadable, when the texture had no raw pixel data.
    bool sourceMissingData = false;
    // The unique_ptr makes the struct movable but not copyable, so a cloned material builds its
    // own slots instead of copying the source's.
    std::unique_ptr<Image> image = std::make_unique<Image>();
    ProceduralKit::ImageDescriptor descriptor;
    // A plain pointer that the struct does not free; the material's destructor releases it with
    // kMemSubstance.
    uint16_t* buffer = nullptr;
    std::vector<uint8_t> compressedPixels;
};

using SubstanceResults = std::map<ProceduralTexture*, SubstanceOutputRecord>;
struct SubstanceWorkItem;

class ProceduralMaterial : public Material
{
    REGISTER_DERIVED_CLASS(ProceduralMaterial, Material, 185)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The whole word is serialized, so these bit values are part of the saved format and must not
    // be renumbered.
    enum Flags : uint32_t
    {
        // Only meaningful in loaded data: reading moves it into m_LoadingBehavior and clears the
        // bit.
        kFlagLegacyGenerateAtLoad = 0x1,
        kFlagAnimated = 0x4,
        // The texture references still belong to the clone's source. RebuildClone clears this when
        // it runs on the first rebuild.
        kFlagFreshClone = 0x8,
        // The linked data was made for a fixed output size and random seed; changing either input
        // clears the bit and links again.
        kFlagConstSizeAndSeed = 0x20,
        // Set by RebuildClone for behaviour 0, where linking alone would not lead to new textures.
        kFlagRebuildAfterLink = 0x40,
        kFlagInstanceCopy = 0x80,
        // Set when there are no textures, or when the package or a texture cannot be resolved.
        kFlagBroken = 0x800,
        kFlagReadable = 0x1000,
    };

    ProceduralMaterial(MemLabelId label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    void AwakeFromLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;

    // The process-wide lock of every material's input values and flags.
    static Mutex& GetInputLock();

    // Scripting.
    bool HasProceduralProperty(const std::string& name);
    bool GetProceduralBoolean(const std::string& name);
    void SetProceduralBoolean(const std::string& name, bool value);
    float GetProceduralFloat(const std::string& name);
    void SetProceduralFloat(const std::string& name, float value);
    std::array<float, 4> GetProceduralVector(const std::string& name);
    void SetProceduralVector(const std::string& name, const float value[4]);
    int GetProceduralEnum(const std::string& name);
    void SetProceduralEnum(const std::string& name, int index);
    Texture2D* GetProceduralTexture(const std::string& name);
    void SetProceduralTexture(const std::string& name, Texture2D* texture);
    bool IsProceduralPropertyCached(const std::string& name);
    void CacheProceduralProperty(const std::string& name, bool cached);
    void ClearCache();
    int GetCacheSize() const;
    void SetCacheSize(int size);
    void RebuildTexturesImmediately();
    bool IsProcessing() const;
    bool IsLoadTimeGenerated() const { return (m_Flags & kFlagAnimated) != 0 || m_LoadingBehavior != 0; }
    // Stores 1 or 0, so a more specific behaviour such as 2, 3 or 4 is lost.
    void SetLoadTimeGenerated(bool generated) { m_LoadingBehavior = generated ? 1 : 0; }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int rate) { m_AnimationUpdateRate = rate; }
    bool IsReadable() const { return (m_Flags & kFlagReadable) != 0; }
    void SetReadable(bool readable) { m_Flags = readable ? (m_Flags | kFlagReadable) : (m_Flags & ~uint32_t(kFlagReadable)); }
    std::string GetPreset() const;
    bool SetPreset(const std::string& text);
    ProceduralTexture* GetGeneratedTexture(const std::string& name);
    // Filled by ResolveDependencies, and entries can be null when a texture could not be resolved.
    const std::vector<ProceduralTexture*>& GetGeneratedTextures() const { return m_GeneratedTextures; }

    // For the system, linking and computation.
    SubstanceInput* FindInput(const std::string& name);
    ProceduralKit::Handle* GetSubstanceHandle() const { return m_Substance != nullptr ? m_Substance->handle : nullptr; }
    LinkedSubstance* GetLinkedSubstance() const { return m_Substance; }
    void AttachLinkedSubstance(LinkedSubstance* substance);
    // SetInputValue is the way in for callers and goes through the system when there is one;
    // ApplyInputValue is the step that clamps and stores.
    void SetInputValue(const std::string& name, const float value[4]);
    void ApplyInputValue(const std::string& name, const SubstanceValue& value);
    void ReleaseSubstanceHandle();
    void ResolveDependencies(bool threaded);
    void RebuildTextures();
    void RebuildClone();
    void UpdateAnimation(float time);
    void SetWorkingCacheLevel(int level);
    int GetWorkingCacheLevel() const;
    int GetRequestedCacheSize() const;
    static ProceduralMaterial* Clone(ProceduralMaterial& source);
    static void ReloadAll(bool unload, bool reload);
    // Main thread: copies the pixels of the image inputs' source textures for the worker.
    void CaptureTextureInputs();

    // Computation on the worker.
    bool Compute(SubstanceWorkItem& item);
    void ApplyInputs(int pass, bool& something, std::set<uint32_t>& altered);
    void ApplyOutputs(int pass, bool& something, std::set<uint32_t>& altered, const std::set<uint32_t>& loaded);
    void ApplyTextureInput(unsigned inputIndex, const ProceduralKit::ImageDescriptor& request);

    // The on-device cache of loading behaviour 4.
    std::string GetCacheEntryPath() const;
    bool TryLoadFromCache(std::set<uint32_t>& loaded);
    void SaveToCache(const SubstanceResults& results, const std::set<uint32_t>& loaded);
    bool LoadCachedOutput(std::string& path, SubstanceResults& results, const std::string& entryPath, ProceduralTexture& texture);
    bool SaveCachedOutput(std::string& path, const std::string& entryPath, ProceduralTexture& texture,
                          const SubstanceOutputRecord& record);
    // The entry folder name: the hash bytes as two hex digits each, "-" between them.
    static std::string CacheEntryName(const Hash128& hash);

    uint32_t GetFlags() const { return m_Flags; }
    // Replaces every bit, so combine with GetFlags to change just one.
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void MarkBroken() { m_Flags |= kFlagBroken; }
    bool IsBroken() const { return (m_Flags & kFlagBroken) != 0; }
    int GetStamp() const { return m_Stamp; }
    SubstanceArchive* GetPackage() const { return m_Package; }
    // The package is being destroyed: a later link finds none and marks the material broken; a
    // kit handle it has already keeps working, as its linked data is the kit's own copy.
    void ForgetPackage()
    {
        m_Package = nullptr;
        m_SubstancePackage = PPtr<SubstanceArchive>();
    }
    void SetPackagePPtr(PPtr<SubstanceArchive> package) { m_SubstancePackage = package; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    // Gives direct access to the references; after changing them, run ResolveDependencies so that
    // m_GeneratedTextures matches again.
    std::vector<PPtr<ProceduralTexture>>& GetTexturePPtrs() { return m_Textures; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const std::vector<SubstanceInput>& GetInputs() const { return m_Inputs; }
    std::vector<TextureInput>& GetTextureInputs() { return m_TextureInputs; }
    Hash128& GetHash() { return m_Hash; }
    const Hash128& GetHash() const { return m_Hash; }

private:
    PPtr<SubstanceArchive> m_SubstancePackage;
    // Looked up from m_SubstancePackage and not owned. ForgetPackage clears both, so that neither
    // outlives the archive.
    SubstanceArchive* m_Package = nullptr;
    // Shared and counted; null until linking attaches it and again after ReleaseSubstanceHandle.
    LinkedSubstance* m_Substance = nullptr;
    std::string m_PrototypeName;
    int m_Width = 9;
    int m_Height = 9;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_GeneratedTextures;
    std::vector<SubstanceInput> m_Inputs;
    Hash128 m_Hash;
    // One slot per image input, in the order those inputs have in m_Inputs.
    std::vector<TextureInput> m_TextureInputs;
    // Milliseconds between animation updates; 0 or less turns them off.
    int m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0;
    uint32_t m_Flags = 0;
    // 0 does not generate at load, 3 makes RebuildTextures do nothing and needs no package, and 4
    // uses the on-device cache.
    int m_LoadingBehavior = 1;
    int m_Stamp = 0;
};

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping pass only has to visit object references, so plain numbers and strings are
    // skipped, while textures, package and inputs are visited in every pass.
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
    }
    transfer.Transfer(m_Textures, "m_Textures");
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_Flags, "m_Flags");
        if constexpr (TransferFunction::IsReading())
        {
            // Has to run before m_LoadingBehavior is transferred, so that a stored behaviour
            // replaces the one derived from the old bit. Flags of 0x5 give behaviour 1 and leave
            // 0x4.
            m_LoadingBehavior = int(m_Flags & kFlagLegacyGenerateAtLoad);
            m_Flags &= ~uint32_t(kFlagLegacyGenerateAtLoad);
        }
        transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    }
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_PrototypeName, "m_PrototypeName");
        transfer.Align();
        // An empty prototype name falls back to the material's own name. This also happens when
        // writing, so the saved field then holds that name.
        if (m_PrototypeName.empty())
            m_PrototypeName = GetName();
        transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
        transfer.Transfer(m_Hash, "m_Hash");
    }
}
