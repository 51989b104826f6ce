#pragma once
// The deferred-lighting (light pre-pass) loop of a camera: a base pass writes the normals of the
// opaque items into a screen-sized texture and marks every drawn pixel in the stencil buffer, the
// lighting stage accumulates the visible lights into a light buffer, and a final pass draws the
// items again lit by that buffer. Items whose shader has no deferred subshader go back to the
// forward loop.
#include <vector>

#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/Math/Vector4.h"

class Light;
class RenderTexture;

// Which layers carry a stencil bit so that lights excluding them can skip their objects.
struct LayerStencilTable
{
    static constexpr int kMaxStencilLayers = 4;
    UInt32 excludedLayers = 0;     // layers some light leaves out of its culling mask
    int stencilBit[kNumLayers];    // bit index (4, 3, 2, 1) of the first four excluded layers, else -1
    int excludedCount = 0;

    LayerStencilTable();
};

// From the culling masks of all lights (a mask of 0 counts as every layer). A fifth and later
// excluded layer gets no bit, so lights that exclude it still light it: warned once per set of layers.
LayerStencilTable BuildLayerStencilTable(const std::vector<UInt32>& cullingMasks);
LayerStencilTable BuildLayerStencilTableFromLights();

// The base pass's stencil value of one object: 128, plus 64 when neither lightmapped nor lit by
// probes, plus 32 beyond the shadow distance, plus the bit of its layer.
int DeferredStencilValue(bool lightmappedOrProbeLit, bool beyondShadowDistance, int layer,
                         const LayerStencilTable& table);

// Whether an object's bounds reach into the shadow distance, by its depth along the view.
bool IsWithinShadowDistance(float cameraDepth, const AABB& worldBounds, const Matrix4x4f& worldToCamera,
                            float shadowDistance);

// While not allowed (the deferred base and lighting passes), applying a shader pass leaves the
// stencil state as the loop set it.
void SetStencilAllowed(bool allowed);

// The item order of the deferred passes: queue, lightmap, static batch (descending), material,
// then near to far.
void SortDeferredItems(RenderItems& items);

class DeferredLightingLoop
{
public:
    explicit DeferredLightingLoop(CameraRenderLoop& loop);

    // Draws the items it can, sorting them in place, and appends the rest to leftovers. The out
    // parameters get the normals texture, the depth-normals texture and the main light's
    // screen-space shadow texture (each may be null); all are the loop's temporary textures.
    void Render(RenderItems& items, RenderItems& leftovers, RenderTexture*& outNormals,
                RenderTexture*& outDepthNormals, RenderTexture*& outMainShadow, bool linear);

    // The light buffer of the render in progress (null outside it).
    RenderTexture* GetLightBuffer() const { return m_LightBuffer; }
    void EndRender() { m_LightBuffer = nullptr; }

private:
    RenderTexture* RenderBasePass(RenderTexture& cameraTarget, const LayerStencilTable& table, RenderItems& leftovers,
                                  MinMaxAABB& receiverBounds);
    void RenderLeftoverDepth(RenderTexture& cameraTarget, RenderTexture& normals, const RenderItems& leftovers);
    void RenderFinalPass(RenderTexture* lightBuffer, bool hdr, bool linear);
    RenderTexture* RenderDepthNormals();

    CameraRenderLoop& m_Loop;
    const RenderItems* m_Items = nullptr;
    RenderTexture* m_LightBuffer = nullptr;
    BatchRenderer m_Batcher;
};
