#pragma once
// The stored part of a terrain's ground texturing: splat prototypes (a ground texture, its normal
// map, tile size and offset), the alphamap textures that weigh them, and the alphamap and base-map
// resolutions. Painting and the base map are the terrain renderer's business.
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"

class Texture2D;

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15, 15);
    Vector2f tileOffset = Vector2f(0, 0);

    DECLARE_SERIALIZE(SplatPrototype)
};

struct SplatDatabase
{
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;

    DECLARE_SERIALIZE(SplatDatabase)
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
