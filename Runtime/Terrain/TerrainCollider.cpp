/*
 * Gives a terrain its physics: one height field shape made from the terrain data's heightmap and,
 * if enabled, a capsule for each tree whose prefab has a capsule collider. CreateShape always
 * tears down first, then builds the field, links this collider to the heightmap and adds the
 * trees. ReleaseShape undoes the shape, the trees and the link, and runs on rebuilds, on a terrain
 * change message and at destruction. Tree capsules sit in actors of their own, tracked through
 * m_TreeShapes. The field follows the Transform's position but never its rotation.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitHeightField.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(TerrainCollider, false)
IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

namespace
{
constexpr float kMinimumSize = 1e-5f;
// Triangles of this material are holes.
constexpr unsigned kHoleMaterial = 1;
}

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Keeps the fields below on an aligned offset whatever the base class wrote; reading and
    // writing share this order.
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

TerrainCollider::~TerrainCollider()
{
    // Must happen here: once the base destructor runs, this class's override can no longer be
    // reached, and the trees and the heightmap link would be left behind.
    TerrainCollider::ReleaseShape();
}

void TerrainCollider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTerrainChanged, &TerrainChangedMessage, kIntMessageParameter);
}

void TerrainCollider::TerrainChangedMessage(Object* receiver, int, MessageData& data)
{
    // Other change values leave the shape standing. After this one the collider has no shape until
    // CreateShape runs again.
    if (data.GetInt() == 256)
        static_cast<TerrainCollider*>(receiver)->ReleaseShape();
}

// Setting the same data is a no-op and does not rebuild the shape. Null is accepted: CreateShape
// then releases the old shape and stops.
void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData)
{
    if (terrainData.GetInstanceID() == m_TerrainData.GetInstanceID())
        return;
    // The game object stops hearing the old data, whose going would otherwise release the shape
    // made on the new one, unless another of its terrain colliders still stands on it.
    TerrainData* old = m_TerrainData.Get();
    GameObject* owner = GetGameObjectPtr();
    if (old != nullptr && owner != nullptr)
    {
        bool stillUsed = false;
        for (int i = 0; i < owner->GetComponentCount() && !stillUsed; ++i)
        {
            const Component& component = owner->GetComponentAtIndex(i);
            // Compares this class's other components on the same game object by instance ID; one
            // match is enough to keep the object registered as a user.
            stillUsed = &component != this && component.GetClassID() == kClassID &&
                        static_cast<const TerrainCollider&>(component).m_TerrainData.GetInstanceID() == old->GetInstanceID();
        }
        if (!stillUsed)
            old->RemoveUser(owner);
    }
    // Assigned before CreateShape, which builds from this member. The old heightmap is still
    // unlinked correctly because ReleaseShape goes by m_LinkedHeightmap.
    m_TerrainData = terrainData;
    CreateShape(nullptr);
}

void TerrainCollider::SetMaterial(PPtr<PhysicMaterial> material)
{
    Collider::SetMaterial(material);
    // The tree capsules took the collider's material when built: a ball hitting a tree must
    // bounce by the material the script set, not by the one it replaced.
    for (kit::KitShape* shape : m_TreeShapes)
        shape->setMaterial(uint16_t(GetMaterialIndex()));
}

void TerrainCollider::ReleaseShape()
{
    Collider::ReleaseShape();
    ReleaseTrees();
    // The link is set only once a shape was made and the collider added, so it tells whether there
    // is anything to remove and makes repeated releases harmless.
    if (m_LinkedHeightmap != nullptr)
        m_LinkedHeightmap->RemoveCollider(*this);
    m_LinkedHeightmap = nullptr;
}

void TerrainCollider::ReleaseTrees()
{
    // Every capsule was given its own actor, so the whole actor goes, not just the shape.
    for (kit::KitShape* shape : m_TreeShapes)
        shape->getActor().getScene().releaseActor(shape->getActor());
    m_TreeShapes.clear();
}

void TerrainCollider::CreateShape(Rigidbody* ignore)
{
    ReleaseShape();
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Heightmap& heightmap = terrainData->GetHeightmap();
    // The height field is held by the heightmap and made on first demand, so colliders on the same
    // data share it. If it still cannot be made, the collider is left without a shape.
    if (heightmap.GetKitHeightField() == nullptr)
        heightmap.CreateHeightField();
    if (heightmap.GetKitHeightField() == nullptr)
        return;
    const Vector3f size = heightmap.GetSize();
    m_InverseSize = Vector3f(1.0f / size.x, 1.0f / size.y, 1.0f / size.z);

    const Vector3f& scale = heightmap.GetScale();
    const PhysicMaterial* material = heightmap.GetDefaultPhysicMaterial().Get();
    kit::KitShapeDesc desc;
    desc.type = kit::kShapeHeightField;
    desc.heightField = heightmap.GetKitHeightField();
    // Maps stored height samples to world units: a sample of kMaxHeight stands at scale.y, half of
    // it at half that height.
    desc.heightScale = scale.y / Heightmap::kMaxHeight;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    // Passes on only the index bits above the low seven: index 300 gives 2, as 300 = 2 * 128 + 44.
    // No material gives 0.
    desc.materialIndexHighBits = material != nullptr ? unsigned(material->GetMaterialIndex()) >> 7 : 0u;
    desc.holeMaterial = kHoleMaterial;
    desc.meshFlags = kit::kMeshSmoothSphereCollisions;
    FinishCreateShape(desc, true, ignore);
    // Without a shape nothing is linked and no trees are built, so ReleaseShape has nothing extra
    // to undo.
    if (GetShape() == nullptr)
        return;
    heightmap.AddCollider(*this);
    m_LinkedHeightmap = &heightmap;
    terrainData->AddUser(&GetGameObject());
    if (m_CreateTreeColliders)
        CreateTreeColliders(heightmap);
}

// Expects CreateShape to have checked the terrain data and the game object, which are used here
// without a test. Trees with a bad index or odd geometry are skipped one by one, but a failed
// creation removes all the capsules; the height field stays in either case.
void TerrainCollider::CreateTreeColliders(const Heightmap& heightmap)
{
    kit::KitScene* scene = GetDynamicsScene();
    TerrainData& terrainData = *m_TerrainData;
    if (scene == nullptr)
        return;
    const std::vector<TreePrototype>& prototypes = terrainData.GetTreePrototypes();
    const Vector3f size = heightmap.GetSize();
    const Vector3f origin = GetGameObject().GetTransformPtr()->GetPosition();
    kit::KitShapeDesc capsuleDesc;
    capsuleDesc.type = kit::kShapeCapsule;
    capsuleDesc.materialIndex = uint16_t(GetMaterialIndex());
    capsuleDesc.userData = this;
    kit::KitActorDesc actorDesc;
    actorDesc.group = unsigned(ReportGroupForMask(GetGameObject().GetSupportedMessages()));
    for (const TreeInstance& tree : terrainData.GetTreeInstances())
    {
        if (tree.index < 0 || size_t(tree.index) >= prototypes.size())
        {
            ErrorStringObject("Prototype for tree missing.", GetInstanceID());
            continue;
        }
        // Tree positions are fractions of the terrain size: x = 0.25 on a terrain 2000 wide is 500
        // units from the Transform's position. Its rotation plays no part.
        const Vector3f position = origin + Vector3f(tree.position.x * size.x, tree.position.y * size.y, tree.position.z * size.z);
        GameObject* prefab = prototypes[size_t(tree.index)].prefab.Get();
        const CapsuleCollider* capsule = prefab != nullptr ? prefab->QueryComponent<CapsuleCollider>() : nullptr;
        if (capsule == nullptr)
            continue;
        const float width = std::fabs(tree.widthScale) * capsule->GetRadius();
        capsuleDesc.radius = std::max(kMinimumSize, width);
        // The kit's height excludes the two round ends. A capsule 4 high with radius 0.5 at scale
        // 1 gives 4 - 2 * 0.5 = 3; one only 0.5 high would give -0.5 and is raised to the minimum,
        // nearly a sphere.
        capsuleDesc.height = std::max(kMinimumSize, std::max(kMinimumSize, std::fabs(tree.heightScale * capsule->GetHeight())) - 2.0f * width);
        // The prefab's layer, not the terrain's, decides the group; the mask keeps it within 0 to
        // 31.
        capsuleDesc.group = prefab->GetLayer() & 31u;
        const Vector3f& centre = capsule->GetCenter();
        // The radius takes the absolute width scale, the centre offset the signed one.
        actorDesc.globalPose = MakeKitPose(
            position + Vector3f(centre.x * tree.widthScale, centre.y * tree.heightScale, centre.z * tree.widthScale), Quaternionf());
        // Loaded or scripted trees may hold anything; the kit takes only finite geometry.
        if (!kit::IsFinite(actorDesc.globalPose) || !std::isfinite(capsuleDesc.radius) || !std::isfinite(capsuleDesc.height))
        {
            ErrorStringObject("A tree of the terrain has no finite position or size; it gets no collider.", GetInstanceID());
            continue;
        }
        kit::KitActor* actor = scene->createActor(actorDesc);
        kit::KitShape* shape = actor != nullptr ? actor->createShape(capsuleDesc) : nullptr;
        if (shape == nullptr)
        {
            // This actor is not yet in m_TreeShapes, so ReleaseTrees would miss it and it has to
            // be released by hand.
            if (actor != nullptr)
                scene->releaseActor(*actor);
            ErrorStringObject("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?", GetInstanceID());
            ReleaseTrees();
            return;
        }
        m_TreeShapes.push_back(shape);
    }
}

bool TerrainCollider::GetShapePose(const Transform& body, kit::Pose& pose)
{
    // The height field never turns: the Transform's position only.
    pose = RelativeKitPose(body.GetPosition(), body.GetRotation(), GetGameObject().GetTransformPtr()->GetPosition(), body.GetRotation());
    // The pose is written either way; false tells the caller that it holds an infinity or NaN and
    // cannot be used.
    return kit::IsFinite(pose);
}

// Places the field at the Transform's position with an identity rotation, so a turned game object
// leaves the ground upright.
void TerrainCollider::SyncGlobalPose()
{
    if (GetShape() != nullptr)
        GetShape()->setGlobalPose(MakeKitPose(GetGameObject().GetTransformPtr()->GetPosition(), Quaternionf()));
}

void TerrainCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    // Runs after the base class so that the unrotated pose is the last one set. The mask is not
    // examined here: any change sets the position again.
    if (GetShape() != nullptr)
        SyncGlobalPose();
}
