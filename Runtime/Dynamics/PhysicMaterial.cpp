/*
 * Keeps friction and bounce in step in three places: the serialized fields, the kit material made
 * from them, and the scene's material 0 when this asset is the default. AwakeFromLoad creates or
 * refreshes the kit material from the fields; a setter writes the field, then the kit material if
 * there is one, then calls SyncIfDefault. That order matters because ApplyAsDefault copies the kit
 * material's description when there is one, not the fields. Without a scene the fields still
 * change, and a later AwakeFromLoad carries them over.
 */
#include "Runtime/Dynamics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(PhysicMaterial, false)
IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    // The kit material and m_Owner are not saved; AwakeFromLoad makes the kit side again from
    // these fields.
    Super::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", 2048);
    transfer.Transfer(m_StaticFriction, "staticFriction", 2048);
    transfer.Transfer(m_Bounciness, "bounciness", 2048);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2", 0x200000);
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

void PhysicMaterial::InitializeClass()
{
    RegisterFieldRename("PhysicMaterial", "bouncyness", "bounciness");
}

void PhysicMaterial::ReleaseAllKitMaterials()
{
    std::vector<Object*> materials;
    // The material objects stay alive without their kit side; AwakeFromLoad creates it again when
    // there is a scene.
    Object::FindObjectsOfType(kClassID, &materials, false);
    for (Object* object : materials)
        static_cast<PhysicMaterial*>(object)->ReleaseResources();
}

PhysicMaterial::~PhysicMaterial()
{
    ReleaseResources();
}

bool PhysicMaterial::ReleaseResources()
{
    if (m_KitMaterial != nullptr)
    {
        if (kit::KitScene* scene = GetDynamicsScene())
            scene->releaseMaterial(*m_KitMaterial);
        // Cleared even when the scene is already gone, so that no dangling pointer is kept and
        // AwakeFromLoad creates a new material instead of loading into the old one.
        m_KitMaterial = nullptr;
        m_MaterialIndex = -1;
    }
    return true;
}

void PhysicMaterial::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_DynamicFriction = 0.4f;
    m_StaticFriction = 0.4f;
    m_Bounciness = 0.0f;
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction2 = 0.0f;
    m_StaticFriction2 = 0.0f;
    m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
}

void PhysicMaterial::CheckConsistency()
{
    Super::CheckConsistency();
    // The setters refuse friction that is not finite; a file's takes the default it was read over
    // (the kit would use a NaN as no friction and an infinite one as a surface nothing slides on).
    for (auto [value, fallback] : {std::pair{&m_DynamicFriction, 0.4f}, std::pair{&m_StaticFriction, 0.4f},
                                   std::pair{&m_DynamicFriction2, 0.0f}, std::pair{&m_StaticFriction2, 0.0f}})
        if (!std::isfinite(*value))
            *value = fallback;
    // One bad component discards the whole direction; UpdateFrictionDirection takes the zero
    // vector as no anisotropy.
    if (!IsFinite(m_FrictionDirection2))
        m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
}

void PhysicMaterial::FillDescription(kit::KitMaterialDesc& desc) const
{
    desc.dynamicFriction = m_DynamicFriction;
    desc.staticFriction = m_StaticFriction;
    // The clamp applies to the description alone: a bounciness of 1.5 goes out as 1 while the
    // field keeps 1.5.
    desc.restitution = std::clamp(m_Bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = m_DynamicFriction2;
    desc.staticFrictionV = m_StaticFriction2;
    // The axis and the cleared flag are provisional: AwakeFromLoad calls UpdateFrictionDirection
    // after using this description, which sets both from m_FrictionDirection2.
    desc.dirOfAnisotropy = kit::Vec3{1.0f, 0.0f, 0.0f};
    desc.flags = 0;
    desc.frictionCombineMode = m_FrictionCombine;
    desc.restitutionCombineMode = m_BounceCombine;
}

void PhysicMaterial::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    kit::KitScene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    kit::KitMaterialDesc desc;
    FillDescription(desc);
    // An existing kit material is overwritten in place, so the pointer and m_MaterialIndex stay as
    // they are.
    if (m_KitMaterial == nullptr)
    {
        m_KitMaterial = scene->createMaterial(desc);
        m_MaterialIndex = m_KitMaterial != nullptr ? m_KitMaterial->index : -1;
    }
    else
        m_KitMaterial->loadFromDesc(desc);
    UpdateFrictionDirection();
    SyncIfDefault();
}

void PhysicMaterial::UpdateFrictionDirection()
{
    if (m_KitMaterial == nullptr)
        return;
    const float length = Magnitude(m_FrictionDirection2);
    // A vector this short gives no usable direction, and a zero one would divide by zero. (0, 0,
    // 2) becomes (0, 0, 1) with the flag set; (0.05, 0, 0) has length 0.05 and turns anisotropy
    // off.
    if (length < 0.1f)
    {
        m_KitMaterial->desc.dirOfAnisotropy = kit::Vec3{0.0f, 0.0f, 0.0f};
        m_KitMaterial->desc.flags &= ~unsigned(kit::kMaterialAnisotropic);
    }
    else
    {
        m_KitMaterial->desc.dirOfAnisotropy = ToKit(m_FrictionDirection2 / length);
        m_KitMaterial->desc.flags |= kit::kMaterialAnisotropic;
    }
}

bool PhysicMaterial::IsDefaultMaterial() const
{
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    return manager != nullptr && manager->GetDefaultMaterialReference().GetInstanceID() == GetInstanceID();
}

void PhysicMaterial::SyncIfDefault()
{
    if (IsDefaultMaterial())
        ApplyAsDefault();
}

void PhysicMaterial::ApplyAsDefault()
{
    kit::KitScene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    // The kit material's description is preferred because it also holds what was written straight
    // into it, such as the normalized friction direction and its flag.
    if (m_KitMaterial != nullptr)
        scene->getMaterialFromIndex(0)->loadFromDesc(m_KitMaterial->desc);
    else
    {
        kit::KitMaterialDesc desc;
        FillDescription(desc);
        scene->getMaterialFromIndex(0)->loadFromDesc(desc);
    }
}

// Every setter reaches the scene default when this is the default material: friction changes
// included, so the default never falls behind the asset.
void PhysicMaterial::SetDynamicFriction(float value)
{
    // A refused value leaves the field, the kit material and the scene default untouched.
    if (RefusedNonFinite({value}, "PhysicMaterial.dynamicFriction", GetInstanceID(), false))
        return;
    m_DynamicFriction = value;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setDynamicFriction(value);
    SyncIfDefault();
}

void PhysicMaterial::SetStaticFriction(float value)
{
    if (RefusedNonFinite({value}, "PhysicMaterial.staticFriction", GetInstanceID(), false))
        return;
    m_StaticFriction = value;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setStaticFriction(value);
    SyncIfDefault();
}

void PhysicMaterial::SetBounciness(float value)
{
    m_Bounciness = value;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setRestitution(value);
    SyncIfDefault();
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction)
{
    if (RefusedNonFinite({direction.x, direction.y, direction.z}, "PhysicMaterial.frictionDirection2", GetInstanceID(), false))
        return;
    m_FrictionDirection2 = direction;
    // Normalizes as loading does: the field keeps the given length while the kit gets a unit
    // vector, or zero for a short one.
    UpdateFrictionDirection();
    SyncIfDefault();
}

void PhysicMaterial::SetDynamicFriction2(float value)
{
    if (RefusedNonFinite({value}, "PhysicMaterial.dynamicFriction2", GetInstanceID(), false))
        return;
    m_DynamicFriction2 = value;
    // Written straight into the description, from which the sync below copies it to the scene
    // default.
    if (m_KitMaterial != nullptr)
        m_KitMaterial->desc.dynamicFrictionV = value;
    SyncIfDefault();
}

void PhysicMaterial::SetStaticFriction2(float value)
{
    if (RefusedNonFinite({value}, "PhysicMaterial.staticFriction2", GetInstanceID(), false))
        return;
    m_StaticFriction2 = value;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->desc.staticFrictionV = value;
    SyncIfDefault();
}

void PhysicMaterial::SetFrictionCombine(int mode)
{
    m_FrictionCombine = mode;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->desc.frictionCombineMode = mode;
    SyncIfDefault();
}

void PhysicMaterial::SetBounceCombine(int mode)
{
    m_BounceCombine = mode;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->desc.restitutionCombineMode = mode;
    SyncIfDefault();
}

PhysicMaterial* PhysicMaterial::GetInstantiatedMaterial(PhysicMaterial* material, int ownerInstanceID)
{
    // An owner that passes its own copy gets it back. Owner 12 passing "Ice" receives "Ice
    // (Instance)", and passing that again returns it, while owner 13 passing it gets a further
    // copy named "Ice (Instance) (Instance)". The source material is not changed.
    if (material != nullptr && material->m_Owner == ownerInstanceID)
        return material;
    PhysicMaterial* copy = static_cast<PhysicMaterial*>(Object::CreateInstanceOfClass(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Supplies all the values when material is null: friction 0.4 and no bounce.
    copy->ResetToDefaults();
    if (material == nullptr)
        copy->SetName("Default (Instance)");
    else
    {
        copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
        copy->m_FrictionCombine = material->m_FrictionCombine;
        copy->m_BounceCombine = material->m_BounceCombine;
        copy->m_DynamicFriction = material->m_DynamicFriction;
        copy->m_StaticFriction = material->m_StaticFriction;
        copy->m_Bounciness = material->m_Bounciness;
        copy->m_DynamicFriction2 = material->m_DynamicFriction2;
        copy->m_StaticFriction2 = material->m_StaticFriction2;
        copy->m_FrictionDirection2 = material->m_FrictionDirection2;
    }
    copy->m_Owner = ownerInstanceID;
    // Comes last because it builds the kit material from the fields, which must be copied by now.
    copy->AwakeFromLoad(0);
    return copy;
}
