#pragma once
// The materials a terrain renderer draws with: one pass material per four splats for the ground
// near the camera (each blending its splats by its alphamap texture) and one base-map material
// for the ground far away. The shaders come from the template material when there is one, else
// from the built-in terrain shaders.
#include "Runtime/Serialize/PPtr.h"

class Material;
class Shader;
class TerrainData;

class SplatMaterials
{
public:
    static constexpr int kMaxPasses = 32;

    explicit SplatMaterials(PPtr<TerrainData> terrainData);
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    // Forgets the shaders and the template and destroys every material made.
    void Release();
    // The pass materials, passCount of them, made or refreshed for the template (or none).
    Material** GetSplatMaterials(Material* templateMaterial, int& passCount);
    Material* GetBaseMapMaterial(Material* templateMaterial);

private:
    void EnsureShaders(Material* templateMaterial);
    void SetSplatTextures(Material& material, int channel, int splat, bool withNormal);

    PPtr<TerrainData> m_TerrainData;
    Shader* m_BaseMapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Material* m_PassMaterials[kMaxPasses] = {};
    Material* m_BaseMapMaterial = nullptr;
    Material* m_Template = nullptr;
};
