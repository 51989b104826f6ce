#pragma once
// The box a game object shows in its own local space, from its renderer or else its mesh: the
// default size of colliders added to it.
#include "Runtime/GfxDevice/AABB.h"

class GameObject;

// An active, enabled renderer's bounds brought into the object's space, else the MeshFilter
// mesh's bounds; false (and a zero box) without either.
bool GetLocalAABBFromRendererOrMesh(GameObject& gameObject, AABB& box);
