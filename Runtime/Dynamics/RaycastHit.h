#pragma once
// The hit record of every scene query, laid out like the managed RaycastHit so that lists of hits
// are block-copied into managed arrays; the collider word holds the native collider until the
// copy replaces it by its wrapper.
#include <cstddef>

#include "Runtime/Math/Vector3.h"
#include "Runtime/BaseClasses/BaseTypes.h"

class Collider;

struct NativeRaycastHit
{
    Vector3f point;
    Vector3f normal;
    UInt32 faceIndex = 0;
    float distance = 0.0f;
    float uv[2] = {0.0f, 0.0f};
    Collider* collider = nullptr;
};

static_assert(sizeof(NativeRaycastHit) == 48 && offsetof(NativeRaycastHit, collider) == 40, "RaycastHit layout");
