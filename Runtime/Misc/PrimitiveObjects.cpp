/*
 * Builds one game object from a table row: the type picks the name, collider class and built-in
 * mesh, the components are created together, and then the mesh, the collider's size and the
 * material are filled in. The mesh has to be assigned before the collider step, because the box
 * and mesh colliders are reset against it.
 */
#include "Runtime/Misc/PrimitiveObjects.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Shaders/Material.h"

GameObject* CreatePrimitive(int type)
{
    struct Kind
    {
        const char* name;
        const char* collider;
        const char* mesh;
    };
    // Indexed by the PrimitiveType value, so the rows must keep the enum's order: 3 gives the
    // "Cube" row with its BoxCollider.
    static const Kind kKinds[] = {
        {"Sphere", "SphereCollider", "New-Sphere.fbx"},   {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
        {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
        {"Plane", "MeshCollider", "New-Plane.fbx"},       {"Quad", "MeshCollider", "Quad.fbx"},
    };
    if (type < 0 || type >= int(sizeof(kKinds) / sizeof(kKinds[0])))
        return nullptr;
    const Kind& kind = kKinds[type];
    GameObject& gameObject = CreateGameObject(kind.name, {"MeshFilter", kind.collider, "MeshRenderer"});
    Mesh* mesh = static_cast<Mesh*>(GetBuiltinResources().GetResource(Mesh::kClassID, kind.mesh));
    if (MeshFilter* filter = gameObject.QueryComponent<MeshFilter>())
        filter->SetSharedMesh(mesh);
    // Both rows use a capsule collider, which gets a fixed height of 2 instead of a reset; a
    // sphere's collider stays as it was created.
    if (type == kPrimitiveTypeCapsule || type == kPrimitiveTypeCylinder)
    {
        if (CapsuleCollider* capsule = gameObject.QueryComponent<CapsuleCollider>())
            capsule->SetHeight(2.0f);
    }
    else if (type != kPrimitiveTypeSphere)
    {
        // Reset again now that there is a mesh: the collider fits itself to it.
        if (Collider* collider = gameObject.QueryComponent<Collider>())
            ResetAndAwake(*collider);
    }
    if (Renderer* renderer = gameObject.QueryComponent<Renderer>())
        renderer->SetMaterial(Material::GetDefaultDiffuseMaterial(), 0);
    return &gameObject;
}
