#include "Runtime/Filters/Renderer/LocalBounds.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Scene/Transform.h"

bool GetLocalAABBFromRendererOrMesh(GameObject& gameObject, AABB& box)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    if (renderer != nullptr && gameObject.IsActive() && renderer->GetEnabled())
    {
        renderer->UpdateTransformInfoIfDirty();
        Matrix4x4f worldToLocal, rendererToLocal;
        gameObject.GetTransformPtr()->GetWorldToLocalMatrix(worldToLocal);
        MultiplyMatrices3x4(worldToLocal, renderer->GetWorldMatrix(), rendererToLocal);
        box = TransformAABBByMatrix(renderer->GetLocalAABB(), rendererToLocal);
        return true;
    }
    if (const MeshFilter* filter = gameObject.QueryComponent<MeshFilter>())
        if (const Mesh* mesh = filter->GetSharedMesh())
        {
            box = mesh->GetBounds();
            return true;
        }
    box = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    return false;
}
