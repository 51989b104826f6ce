#pragma once
// A terrain's ground texturing: splat prototypes (a ground texture, its normal map, tile size and
// offset), the alphamap textures that weigh them (four splats per RGBA texture) and the base map,
// one texture mixing every splat by its weights for the terrain far away.
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"

class TerrainData;
class Texture2D;

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15, 15);
    Vector2f tileOffset = Vector2f(0, 0);

    DECLARE_SERIALIZE(SplatPrototype)
};

class SplatDatabase
{
public:
    explicit SplatDatabase(TerrainData& owner) : m_Owner(owner) {}
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    // One alphamap texture per four splats: missing ones are made (the first full weight for
    // splat 0), surplus ones destroyed; then the base map is recomputed.
    void SetSplatPrototypes(const std::vector<SplatPrototype>& splats);
    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    int GetAlphamapLayers() const { return int(m_Splats.size()); }

    // Null with an error for an index outside the list.
    Texture2D* GetAlphamapTexture(int index) const;
    int GetAlphamapTextureCount() const { return int(m_AlphaTextures.size()); }
    Texture2D* GetBasemap() const { return m_BaseMap; }

    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    // Clamped to 16..2048; every alphamap is refilled (painted weights are lost).
    void SetAlphamapResolution(int resolution);
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetBaseMapResolution(int resolution);

    // Weights of the region, [row][column][layer] with the layer fastest. False with an error,
    // nothing read or written, for a region outside the alphamaps.
    bool GetAlphamaps(int x, int y, int width, int height, float* out) const;
    bool SetAlphamaps(int x, int y, int width, int height, const float* in);

    // Without the loading-thread bit (2): recreates missing alphamaps, marks the base map dirty.
    void AwakeFromLoad(int awakeMode);
    // awake false on the loading thread: the base map stays unregistered until UploadBasemap.
    void RecalculateBasemap(bool awake);
    bool RecalculateBasemapIfDirty();
    void SetBasemapDirty(bool dirty) { m_BaseMapDirty = dirty; }
    bool IsBasemapDirty() const { return m_BaseMapDirty; }
    void UploadBasemap();

    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;

    DECLARE_SERIALIZE(SplatDatabase)

private:
    Texture2D* CreateAlphamapTexture(const ColorRGBAf& fill);
    bool RegionInside(int x, int y, int width, int height) const;
    // R × R × n weight bytes; R may adopt texture 0's width.
    std::vector<UInt8> CollectWeights(int& resolution) const;

    TerrainData& m_Owner;
    Texture2D* m_BaseMap = nullptr;
    bool m_BaseMapDirty = true;
};

template <class TransferFunction>
void SplatPrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(normalMap, "normalMap");
    transfer.Transfer(tileSize, "tileSize", 0x200000);
    transfer.Transfer(tileOffset, "tileOffset", 0x200000);
}

template <class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
}
