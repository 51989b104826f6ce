#pragma once
// What the objects the terrain makes for itself (alphamaps, base map, detail atlas, tree materials)
// share.
#include "Runtime/Graphics/Texture2D.h"

// Objects the terrain makes for itself are neither shown nor saved.
constexpr int kTerrainHideFlags = 13;

// A texture made on the loading thread may still have no instance ID: it was never registered.
inline void DestroyTerrainTexture(Texture2D* texture)
{
    if (texture == nullptr)
        return;
    if (texture->GetInstanceID() != 0)
        DeleteObject(texture);
    else
        Object::DestroyAndFree(texture);
}
