/*
 * Turns a mesh into a kit shape and keeps it in step with the mesh, the flags and the transform.
 * Setters, loading and transform changes can lead to CreateShape, which drops the old shape, picks
 * shared or privately cooked data and passes it to CreateShapeFromKitMesh. m_UsesSharedMesh
 * records who owns the current shape's cooked data, so it may change only after the old shape is
 * released. m_MeshUserNode links the collider into the mesh's user list while it has a shape.
 */
#include "Runtime/Dynamics/MeshCollider.h"

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(MeshCollider, false)
IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

namespace
{
void ReleaseKitMesh(kit::KitConvexMesh* convex, kit::KitTriangleMesh* triangles)
{
    kit::KitSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return;
    if (convex != nullptr)
        sdk->releaseConvexMesh(*convex);
    if (triangles != nullptr)
        sdk->releaseTriangleMesh(*triangles);
}
}

MeshCollider::MeshCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode), m_MeshUserNode(this) {}

MeshCollider::~MeshCollider()
{
    // The base destructor would release the shape but not a private cooked mesh.
    MeshCollider::ReleaseShape();
}

void MeshCollider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &MeshDeletedMessage, 0);
}

void MeshCollider::MeshDeletedMessage(Object* receiver, int, MessageData&)
{
    static_cast<MeshCollider*>(receiver)->ReleaseShape();
}

bool MeshCollider::IsActiveAndEnabled() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() && m_Enabled;
}

void MeshCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_SmoothSphereCollisions = false;
    m_Convex = false;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || m_Mesh.GetInstanceID() != 0)
        return;
    if (const MeshFilter* filter = gameObject->QueryComponent<MeshFilter>())
    {
        const PPtr<Mesh> filterMesh = filter->GetSharedMesh();
        // m_Mesh holds ID 0 here, so this asks whether the filter has a mesh at all.
        if (filterMesh.GetInstanceID() != m_Mesh.GetInstanceID())
        {
            m_Mesh = filterMesh;
            if (IsActiveAndEnabled())
                CreateShape(nullptr);
        }
    }
}

void MeshCollider::AwakeFromLoad(int awakeMode)
{
    // Loading writes the fields directly, past the setters, so the live shape is compared with
    // them. A rebuild applies both flags and may leave no shape, which is why the second test asks
    // for one again.
    if (GetShape() != nullptr && m_Convex != (GetShape()->getType() == kit::kShapeConvex))
        CreateShape(nullptr);
    if (GetShape() != nullptr && m_SmoothSphereCollisions != ((GetShape()->getMeshFlags() & kit::kMeshSmoothSphereCollisions) != 0))
        CreateShape(nullptr);
    // Builds when the loaded mesh differs from the last one built; on a first load m_LastBuiltMesh
    // is 0, so an assigned mesh counts as new.
    SetSharedMesh(m_Mesh);
    Super::AwakeFromLoad(awakeMode);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Stored even when it is the mesh last built: an assignment made while the collider could not
    // build (disabled) must not be undone by assigning the built mesh back.
    m_Mesh = mesh;
    if (mesh.GetInstanceID() != m_LastBuiltMesh && IsActiveAndEnabled())
        CreateShape(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    if (GetShape() != nullptr)
        CreateShape(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (GetShape() != nullptr)
        CreateShape(nullptr);
}

void MeshCollider::CreateShape(Rigidbody* ignore)
{
    // Has to come before m_UsesSharedMesh is set below: ReleaseShape reads it to decide whether
    // the old cooked mesh is this collider's to free. Setting it first could leak a private mesh
    // or free a shared one.
    if (GetShape() != nullptr)
        ReleaseShape();
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
    {
        m_LastBuiltMesh = 0;
        return;
    }
    // Recorded before the checks and the cooking, so a mesh that is empty or fails to cook is not
    // tried again when SetSharedMesh gets it once more; TransformChanged still retries while there
    // is no shape.
    m_LastBuiltMesh = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return;
    Matrix4x4f scale;
    const int scaleType = GetGameObject().GetTransformPtr()->CalculateWorldScaleMatrix(scale);
    kit::KitConvexMesh* convex = nullptr;
    kit::KitTriangleMesh* triangles = nullptr;
    // The shared copy has no scale in it and is used only while it is not marked stale; otherwise
    // this collider cooks its own from the mesh and the scale matrix.
    if (scaleType == kNoScaleTransform && !mesh->GetCollisionMeshData().IsStale())
    {
        m_UsesSharedMesh = true;
        if (m_Convex)
            convex = mesh->GetSharedConvexCollisionMesh();
        else
            triangles = mesh->GetSharedTriangleCollisionMesh();
    }
    else
    {
        m_UsesSharedMesh = false;
        if (m_Convex)
            convex = CreateConvexCollisionMesh(*mesh, scale, scaleType);
        else
            triangles = CreateTriangleCollisionMesh(*mesh, scale, scaleType);
    }
    if (convex == nullptr && triangles == nullptr)
        return;
    CreateShapeFromKitMesh(*mesh, convex, triangles, ignore);
}

void MeshCollider::CreateShapeFromKitMesh(Mesh& mesh, kit::KitConvexMesh* convex, kit::KitTriangleMesh* triangles, Rigidbody* ignore)
{
    // From RecreateShape the node is still linked, so it is taken out before joining this mesh's
    // list.
    m_MeshUserNode.RemoveFromList();
    mesh.GetUsers().push_back(m_MeshUserNode);
    kit::KitShapeDesc desc;
    desc.type = convex != nullptr ? kit::kShapeConvex : kit::kShapeTriangleMesh;
    desc.convexMesh = convex;
    desc.triangleMesh = triangles;
    desc.meshFlags = m_SmoothSphereCollisions ? unsigned(kit::kMeshSmoothSphereCollisions) : 0u;
    FinishCreateShape(desc, true, ignore);
    // Without a shape the link is undone, and private cooked data is freed here, since
    // ReleaseShape finds it through the shape.
    if (GetShape() != nullptr)
        return;
    m_MeshUserNode.RemoveFromList();
    if (!m_UsesSharedMesh)
        ReleaseKitMesh(convex, triangles);
}

void MeshCollider::ReleaseShape()
{
    m_MeshUserNode.RemoveFromList();
    kit::KitShape* shape = GetShape();
    if (shape == nullptr)
        return;
    // Read from the shape first: the collider keeps no copy of these pointers, and the shape is
    // gone after the base call. A private mesh is freed last, once this shape no longer uses it.
    kit::KitConvexMesh* convex = shape->getConvexMesh();
    kit::KitTriangleMesh* triangles = shape->getTriangleMesh();
    Collider::ReleaseShape();
    if (!m_UsesSharedMesh)
        ReleaseKitMesh(convex, triangles);
}

void MeshCollider::RecreateShape()
{
    kit::KitShape* shape = GetShape();
    Mesh* mesh = m_Mesh;
    if (shape == nullptr)
        return;
    kit::KitConvexMesh* convex = shape->getConvexMesh();
    kit::KitTriangleMesh* triangles = shape->getTriangleMesh();
    // The cooked mesh stays alive while the shape goes: the new shape takes it over.
    Collider::ReleaseShape();
    if (mesh == nullptr)
    {
        m_MeshUserNode.RemoveFromList();
        if (!m_UsesSharedMesh)
            ReleaseKitMesh(convex, triangles);
        return;
    }
    // m_UsesSharedMesh still describes the data passed on. Nothing is cooked again, but the new
    // shape picks up the current smooth collision flag.
    CreateShapeFromKitMesh(*mesh, convex, triangles, nullptr);
}

void MeshCollider::UpdateShapeSize()
{
    CreateShape(nullptr);
}

void MeshCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    if (GetShape() == nullptr)
    {
        if (IsActiveAndEnabled())
            CreateShape(nullptr);
        return;
    }
    if (Rigidbody* body = GetAttachedRigidbody())
    {
        kit::Pose pose;
        if (GetShapePose(*body->GetGameObject().GetTransformPtr(), pose))
            GetShape()->setLocalPose(pose);
        // A shape on a child object can move relative to its body, which shifts the mass; on the
        // body's own object only a change of scale counts.
        if (body->GetGameObjectPtr() != GetGameObjectPtr() || (changeMask & kScaleChanged))
            NotifyMassDistributionChanged();
    }
    else
        SyncGlobalPose();
    if (changeMask & kScaleChanged)
        UpdateShapeSize();
}

bool MeshCollider::GetShapePose(const Transform& body, kit::Pose& pose)
{
    if (&body == GetGameObject().GetTransformPtr())
    {
        pose = kit::Pose{};
        return true;
    }
    return GetShapePoseWithCenter(body, Vector3f(0.0f, 0.0f, 0.0f), pose);
}

void MeshCollider::SyncGlobalPose()
{
    SyncGlobalPoseWithCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& uv, const Vector3f&, int faceIndex, int uvSet)
{
    const Vector2f none(0.0f, 0.0f);
    if (collider == nullptr || collider->GetClassID() != MeshCollider::kClassID)
        return none;
    const Mesh* mesh = static_cast<const MeshCollider*>(collider)->GetSharedMesh();
    UInt32 corners[3];
    if (mesh == nullptr || !mesh->HasVertexData() || !mesh->GetTriangle(faceIndex, corners))
        return none;
    const uint32_t channels = mesh->GetAvailableChannels();
    int channel = -1;
    // Set 1 falls back to the first set when the mesh lacks a second; every other uvSet value
    // reads the first.
    if (uvSet == 1 && (channels & (1u << kShaderChannelTexCoord1)))
        channel = kShaderChannelTexCoord1;
    else if (channels & (1u << kShaderChannelTexCoord0))
        channel = kShaderChannelTexCoord0;
    if (channel < 0)
        return none;
    const StrideIterator<Vector2f> coords = mesh->GetVertexData().MakeStrideIterator<Vector2f>(channel);
    if (coords.IsNull())
        return none;
    // An index past the vertex count would read outside the coordinates, so one bad corner gives
    // (0, 0).
    for (UInt32 corner : corners)
        if (corner >= UInt32(mesh->GetVertexCount()))
            return none;
    // The weights sum to 1: uv (0.25, 0.5) leaves 0.25 for corner 0, with 0.25 for corner 1 and
    // 0.5 for corner 2.
    const float w = 1.0f - uv.x - uv.y;
    return coords[int(corners[0])] * w + coords[int(corners[1])] * uv.x + coords[int(corners[2])] * uv.y;
}
