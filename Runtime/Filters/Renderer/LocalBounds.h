#pragma once
// The box a game object shows, from its renderer or else its mesh: in its own local space the
// default size of colliders added to it, in world space what scripts read as a renderer's bounds.
#include "Runtime/GfxDevice/AABB.h"

class GameObject;

// An active, enabled renderer's bounds brought into the object's space, else the MeshFilter
// mesh's bounds; false (and a zero box) without either.
bool GetLocalAABBFromRendererOrMesh(GameObject& gameObject, AABB& box);
// The same choice in world space: the renderer's world bounds, else the mesh's bounds through the
// object's local-to-world matrix; false (and a zero box) without either.
bool GetWorldAABBFromRendererOrMesh(GameObject& gameObject, AABB& box);
// GetWorldAABBFromRendererOrMesh into a box zeroed first.
bool CalculateWorldAABB(AABB& box, GameObject& gameObject);
