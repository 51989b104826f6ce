#pragma once
// What the render loops share when they draw one object: its world matrix, its lightmaps
// (textures, scale-and-offset and the lightmap keywords) and its scale and LOD cross-fade.
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class LightmapSettings;

void ApplyWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
// Binds the lightmaps of an index below the settings' count (never 254 or 255) and switches the
// lightmap keywords; false (with the "off" keywords) when the object has no lightmap.
bool SetupObjectLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& lightmapST, bool setMatrix);
// The keyword that turns on while a LOD cross-fade is drawn; looked up once per loop run.
int GetLODFadeKeyword();
// The device's inverse scale, the object-scale vector (0, 0, LOD fade, inverse scale) and the
// LOD-fade keyword, on exactly while the object is between two levels (fade not 0.999).
void SetObjectScaleAndLODFade(float invScale, float lodFade, int lodFadeKeyword);
