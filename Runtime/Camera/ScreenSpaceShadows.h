#pragma once
// The two shadow pieces of collecting directional shadows in screen space: the cascade data the
// collection shader reads, and the soft-shadow blur of the collected texture.
#include "Runtime/Camera/ShadowCulling.h"

class RenderTexture;

// Cascades 1 to 3's matrices (cascade 0's is the render loop's), the split distances and spheres.
void SetCascadedShadowParams(const Matrix4x4f matrices[kMaxShadowCascades], const float splitDistances[5],
                             const Vector4f splitSpheres[kMaxShadowCascades]);
// A new temporary texture with the collected shadows blurred, the collected one given back to the
// pool. Without either blur shader the collected texture comes back unblurred.
RenderTexture* BlurScreenShadowMap(RenderTexture* collected, float cameraFar, float softness, float softnessFade);
// The blur's resolution factor for a screen: (W / 640) x (H / 480), 1 below 1 and at most 2.
float ShadowBlurResolutionFactor(int screenWidth, int screenHeight);
