#pragma once
// What the forward loop draws shadows with: a light's shadow map (or, where the device collects
// directional shadows in screen space, the receivers' shadow term drawn into a screen-sized
// texture) and the built-in parameters that let a receiving pass sample it.
#include <vector>

#include "Runtime/Camera/ShadowCulling.h"

class Camera;
class Light;
class RenderTexture;
struct RenderItem;

// The receivers of a forward render that a screen-space collection draws.
struct ShadowCollectorReceivers
{
    const std::vector<RenderItem>* items = nullptr;
    const std::vector<int>* receivers = nullptr;   // indices into items
    const Matrix4x4f* worldToCamera = nullptr;
};

// The light's shadow texture from the pool (null when nothing was drawn) and its shadow matrix.
RenderTexture* RenderLightShadow(const ShadowCollectorReceivers& receivers, ShadowCullData& cullData, const Light& light,
                                 Matrix4x4f& outShadowMatrix, const MinMaxAABB& receiverBounds, bool softShadows,
                                 bool dualLightmaps);
// Points the receiving passes at the shadow texture: its matrix, fade values and texel offsets.
void BindShadowTexture(const Camera& camera, const Light& light, RenderTexture* shadowTexture,
                       const Matrix4x4f& shadowMatrix, bool fadeOff);
// Draws the receivers' shadow-collector passes into a screen-sized texture (blurred for soft
// shadows) and gives the shadow map back to the pool.
RenderTexture* CollectScreenShadows(const ShadowCollectorReceivers& receivers, RenderTexture* shadowMap,
                                    const Light& light, const Matrix4x4f cascadeMatrices[kMaxShadowCascades],
                                    const ShadowCullData& cascades, bool softShadows, bool dualLightmaps);

// The sort key of a shadow caster or of a receiver in a collection: mesh key, transform type and
// depth of its centre (a NaN depth sorts as the nearest).
UInt32 ShadowCollectorKey(UInt32 meshSortKey, int transformType, const Matrix4x4f& worldToClip, const Vector3f& centre);
