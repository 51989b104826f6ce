#pragma once
// The lighting stage of deferred lighting: every visible light of the camera drawn into one
// light buffer with "Hidden/Internal-PrePassLighting", as its sphere or as a screen quad, under a
// stencil test that keeps it to the objects it may light. A shadowed light gets its shadow map
// first; the main directional light's is collected into screen space with
// "Hidden/Internal-PrePassCollectShadows", and the forward loop reuses that for the leftovers.
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Math/Vector4.h"

class CameraRenderLoop;
class RenderTexture;
struct ActiveLight;
struct LayerStencilTable;
class Light;

// One stencil pass of a light: the reference and read mask of an equal test.
struct DeferredLightStencilPass
{
    int reference = 0;
    int readMask = 0;
};

// The passes a light draws with: one for realtime lights (128) and for auto-lightmapped ones
// without dual lightmaps (192), two for lightmapped lights otherwise (192, then 128 on the
// lightmapped objects within the shadow distance). Layers the light leaves out that have a
// stencil bit are added to every read mask. Returns the pass count.
int DeferredLightStencilPasses(int lightmappingMode, bool dualLightmaps, UInt32 cullingMask,
                               const LayerStencilTable& table, DeferredLightStencilPass passes[2]);

// The lightmapping mode that decides a light's stencil passes: 2 for area lights, else its
// lightmapping setting when it is actually lightmapped, else 0.
int DeferredLightmappingMode(const Light& light);

// Whether a point or spot light is drawn as its sphere (the camera is well outside it) rather
// than as a screen quad.
bool DeferredLightDrawsSphere(float lightViewDepth, float range, float cameraNear);

// Draws the lights into outLightBuffer (a 16 by 16 texture of "no light" when no light drew one)
// and returns through outMainShadow the main light's collected shadows, a temporary texture of
// the loop. fadeValues are the shadow fade vectors for strength 1.
void RenderDeferredLighting(CameraRenderLoop& loop, RenderTexture& cameraTarget, RenderTexture& normals,
                            RenderTexture*& outLightBuffer, const Vector4f& fadeValues, const LayerStencilTable& table,
                            const MinMaxAABB& receiverBounds, RenderTexture*& outMainShadow);
