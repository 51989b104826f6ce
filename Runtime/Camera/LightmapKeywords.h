#pragma once
// What the render loops share when they draw one object: its world matrix and its lightmaps
// (textures, scale-and-offset and the lightmap keywords).
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class LightmapSettings;

void ApplyWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
// Binds the lightmaps of an index below the settings' count (never 254 or 255) and switches the
// lightmap keywords; false (with the "off" keywords) when the object has no lightmap.
bool SetupObjectLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& lightmapST, bool setMatrix);
