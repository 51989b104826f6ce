#pragma once
// A light's shadow map for one camera: sized from the light's screen coverage and the quality
// settings, kept within a share of the free video memory, drawn from the light (a cube map of
// distances for a point light, one perspective depth map for a spot light, one to four
// orthographic cascades in one texture for a directional light) and returned with the matrices
// that map world positions into it. Also the global shadow keywords receivers draw with.
#include "Runtime/Camera/ShadowCulling.h"

class Light;
class RenderTexture;

// Shadow maps need render-to-texture and to cube maps, shader level 20, depth textures and
// non-power-of-two render textures.
bool DeviceSupportsShadows();
// The device can filter soft shadows, and the quality level allows them at a distance above 0.
bool SoftShadowsEnabled();

// Split distances and fractions for count cascades between near and far.
void CalculateCascadeSplits(float nearDistance, float farDistance, int count, float distances[5], float fractions[5]);

// The size and format a light's map asks for before the memory budget; the height is half the
// width for two cascades.
struct ShadowMapSize
{
    int width = 0;
    int height = 0;
    int format = 0;     // render-texture format
    bool cube = false;
};
// False when the light gets no map (a point light on a device that cannot render to cube maps).
bool CalculateShadowMapSize(int lightType, int resolutionShift, int cascadeCount, float viewportWidth,
                            float viewportHeight, const Rectf& lightScreenRect, ShadowMapSize& size);
// Halves the map while its estimated size reaches 30% of the free video memory; false when it
// ends below 5 pixels.
bool FitShadowMapToMemoryBudget(ShadowMapSize& size);

// The shadow map of the light for the camera of cullData (whose cascade fields it fills), or null
// for no shadows; outMatrices receives the world-to-shadow-texture matrix of each cascade. The
// caller gives the texture back to the pool.
RenderTexture* RenderShadowMap(ShadowCullData& cullData, const MinMaxAABB& receiverBounds, bool skipLightmapped,
                               const Light& light, Matrix4x4f outMatrices[kMaxShadowCascades]);
// Draws the casters of one cascade with their shadow-caster passes, sorted by material, mesh and depth.
void RenderShadowCasters(int cascadeIndex, const ShadowCasters& casters, const ShadowCasterParts& parts,
                         const ShadowCullData& cullData);

void SetShadowKeywords(int lightType, int shadowType, bool screenShadows, bool softAllowed);
void SetNoShadowKeywords();
