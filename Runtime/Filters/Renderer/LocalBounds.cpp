/*
 * Chooses between two sources for a game object's box: its first renderer while that one draws,
 * otherwise the mesh of its MeshFilter. The local and the world query share this choice through
 * DrawingRenderer and FilteredMesh and differ only in the space they convert to.
 */
#include "Runtime/Filters/Renderer/LocalBounds.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// The renderer that speaks for the object's bounds: its first, while it draws.
Renderer* DrawingRenderer(GameObject& gameObject)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    // A disabled renderer or an inactive object gives null, which sends both queries on to the
    // mesh.
    return renderer != nullptr && gameObject.IsActive() && renderer->GetEnabled() ? renderer : nullptr;
}

const Mesh* FilteredMesh(GameObject& gameObject)
{
    const MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    return filter != nullptr ? filter->GetSharedMesh().Get() : nullptr;
}
}

bool GetLocalAABBFromRendererOrMesh(GameObject& gameObject, AABB& box)
{
    if (Renderer* renderer = DrawingRenderer(gameObject))
    {
        // The local box and the world matrix read below are both cached in the renderer, so
        // pending changes are applied first.
        renderer->UpdateTransformInfoIfDirty();
        Matrix4x4f worldToLocal, rendererToLocal;
        gameObject.GetTransformPtr()->GetWorldToLocalMatrix(worldToLocal);
        // Goes from renderer space to world space and on to object space. The two steps cancel out
        // when the renderer uses the object's own local-to-world matrix.
        MultiplyMatrices3x4(worldToLocal, renderer->GetWorldMatrix(), rendererToLocal);
        box = TransformAABBByMatrix(renderer->GetLocalAABB(), rendererToLocal);
        return true;
    }
    if (const Mesh* mesh = FilteredMesh(gameObject))
    {
        // Mesh bounds are in the object's local space already and need no conversion.
        box = mesh->GetBounds();
        return true;
    }
    box = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    return false;
}

bool GetWorldAABBFromRendererOrMesh(GameObject& gameObject, AABB& box)
{
    if (Renderer* renderer = DrawingRenderer(gameObject))
    {
        box = renderer->GetWorldAABB();
        return true;
    }
    if (const Mesh* mesh = FilteredMesh(gameObject))
    {
        Matrix4x4f localToWorld;
        if (const Transform* transform = gameObject.GetTransformPtr())
            transform->CalculateLocalToWorldMatrix(localToWorld);
        else
            localToWorld.SetIdentity();
        // Without a transform the matrix is identity, so the mesh's local box is returned
        // unchanged.
        box = TransformAABBByMatrix(mesh->GetBounds(), localToWorld);
        return true;
    }
    // The box is written here too, so a caller that ignores the result does not read old values.
    box = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    return false;
}

bool CalculateWorldAABB(AABB& box, GameObject& gameObject)
{
    box = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    return GetWorldAABBFromRendererOrMesh(gameObject, box);
}
