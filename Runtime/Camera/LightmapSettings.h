#pragma once
// The scene's lightmaps (manager slot 20): the textures renderers index by their lightmap index,
// how they were baked, the scene's light probes, and the device handles of the textures ready
// for binding. LightProbeGroup marks where probes were placed; it carries nothing at run time.
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Scene/Behaviour.h"

class Texture2D;

struct LightmapData
{
    PPtr<Object> m_Lightmap;          // Texture2D
    PPtr<Object> m_IndirectLightmap;  // Texture2D
    PPtr<Object> m_ThirdLightmap;     // never stored

    static const char* GetTypeString() { return "LightmapData"; }
    static constexpr bool kMightContainPPtr = true;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

enum LightmapsMode
{
    kSingleLightmapsMode = 0,
    kDualLightmapsMode = 1,
    kDirectionalLightmapsMode = 2,
};

class LightmapSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(LightmapSettings, LevelGameManager, 157)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Indices 254 and 255 mean "no lightmap": at most 254 lightmaps.
    static constexpr int kMaxLightmaps = 254;

    LightmapSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    // A list beyond the limit keeps its first 254 entries, with an error.
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    bool UseDualLightmapsInForward() const { return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward; }
    int GetLightProbesID() const { return m_LightProbes.GetInstanceID(); }
    void SetLightProbesID(int probes) { m_LightProbes = PPtr<Object>::FromInstanceID(probes); }

    // Three device texture handles per lightmap entry (0 for a missing texture).
    const TextureID* GetLightmapTextures() const { return m_TextureHandles.data(); }
    int GetLightmapTextureCount() const { return int(m_TextureHandles.size() / 3); }

private:
    void Rebuild();

    PPtr<Object> m_LightProbes;  // LightProbes
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = kDualLightmapsMode;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
    std::vector<TextureID> m_TextureHandles;
};

LightmapSettings* GetLightmapSettingsIfExists();

class LightProbeGroup : public Behaviour
{
    REGISTER_DERIVED_CLASS(LightProbeGroup, Behaviour, 220)
    DECLARE_OBJECT_SERIALIZE()

public:
    LightProbeGroup(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
};

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

template <class TransferFunction>
void LightProbeGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
