#pragma once
// A collider made from a Mesh: the convex hull of its vertices or its triangles themselves, cooked
// for the kit. Unscaled colliders share the mesh's own cooked copy; a scaled one cooks a private
// copy with the scale in its vertices and releases it with its shape.
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/BaseClasses/IntrusiveList.h"

#include "Runtime/Math/Vector2.h"

class Mesh;

class MeshCollider : public Collider
{
    REGISTER_DERIVED_CLASS(MeshCollider, Collider, 64)
    DECLARE_OBJECT_SERIALIZE()

public:
    MeshCollider(MemLabelId label, ObjectCreationMode mode);
    ~MeshCollider() override;
    static void InitializeClass();

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Stored always; builds when the mesh is not the one the shape was last built from.
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // Whether the shape uses the mesh's shared cooked data.
    bool UsesSharedMesh() const { return m_UsesSharedMesh; }

    void ReleaseShape() override;
    void RecreateShape() override;
    void TransformChanged(int changeMask) override;

protected:
    void CreateShape(Rigidbody* ignore) override;
    void UpdateShapeSize() override;
    bool GetShapePose(const Transform& body, kit::Pose& pose) override;
    void SyncGlobalPose() override;

private:
    static void MeshDeletedMessage(Object* receiver, int messageIndex, struct MessageData& data);
    // Builds the shape around cooked data; a private mesh is released when no shape comes of it.
    void CreateShapeFromKitMesh(Mesh& mesh, kit::KitConvexMesh* convex, kit::KitTriangleMesh* triangles, Rigidbody* ignore);
    bool IsActiveAndEnabled() const;

    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    bool m_UsesSharedMesh = false;
    PPtr<Mesh> m_Mesh;
    int m_LastBuiltMesh = 0;
    ListNode<Object> m_MeshUserNode;
};

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

// The texture coordinate at a ray hit on a mesh collider: the hit triangle's coordinates of the
// channel (1: the second set when the mesh has one) blended by the barycentric (u, v); (0, 0) for
// other colliders, null ones and meshes without coordinates.
Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& uv, const Vector3f& point, int faceIndex, int uvSet);
