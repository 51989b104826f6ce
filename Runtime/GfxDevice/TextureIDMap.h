#pragma once
// The process-wide map from texture identifiers to GL texture names; every texture bind,
// upload, render-surface attachment and deletion looks it up. Main thread only.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class TextureIDMap
{
public:
    // First-use setup (empty and deleted keys, 32 buckets); later calls do nothing.
    static void Initialize();

    // The GL name stored for the identifier, or null.
    static const unsigned* Find(TextureID texture);
    // An existing entry keeps its value; false then. The reserved identifiers -1 and -2 are
    // refused with an error.
    static bool Insert(TextureID texture, unsigned glName);
    // Stores the name, replacing an existing one.
    static void Update(TextureID texture, unsigned glName);
    static void Erase(TextureID texture);

    // The GL name, or 0 when the identifier has none.
    static unsigned QueryNativeTexture(TextureID texture)
    {
        const unsigned* name = Find(texture);
        return name ? *name : 0;
    }

    static constexpr TextureID kEmptyKey = -1;
    static constexpr TextureID kDeletedKey = -2;
};
