#pragma once
// A physic material asset: frictions, bounciness, combine modes and the second friction
// direction. Each owns one kit material of the dynamics scene, kept in step with its fields;
// colliders refer to it by the kit material's index.
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace kit
{
struct KitMaterial;
struct KitMaterialDesc;
}

class PhysicMaterial : public NamedObject
{
    REGISTER_DERIVED_CLASS(PhysicMaterial, NamedObject, 134)
    DECLARE_OBJECT_SERIALIZE()

public:
    PhysicMaterial(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~PhysicMaterial() override;
    static void InitializeClass();
    // Class cleanup: the scenes go away with their kit materials.
    static void ReleaseAllKitMaterials();

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    // Friction and its direction that are not finite take their defaults.
    void CheckConsistency() override;
    bool ReleaseResources() override;

    float GetDynamicFriction() const { return m_DynamicFriction; }
    void SetDynamicFriction(float value);
    float GetStaticFriction() const { return m_StaticFriction; }
    void SetStaticFriction(float value);
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float value);
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction);
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    void SetDynamicFriction2(float value);
    float GetStaticFriction2() const { return m_StaticFriction2; }
    void SetStaticFriction2(float value);
    int GetFrictionCombine() const { return m_FrictionCombine; }
    void SetFrictionCombine(int mode);
    int GetBounceCombine() const { return m_BounceCombine; }
    void SetBounceCombine(int mode);
    // -1 until the kit material exists.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    kit::KitMaterial* GetKitMaterial() const { return m_KitMaterial; }

    // Loads this material's values into the scene's default material (index 0).
    void ApplyAsDefault();
    // A material owned by the owner (instance ID): a new "Default (Instance)" for null, the
    // material itself when the owner already owns it, else a copy named "<name> (Instance)".
    static PhysicMaterial* GetInstantiatedMaterial(PhysicMaterial* material, int ownerInstanceID);

private:
    void FillDescription(kit::KitMaterialDesc& desc) const;
    void UpdateFrictionDirection();
    void SyncIfDefault();
    bool IsDefaultMaterial() const;

    Vector3f m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
    int m_FrictionCombine = 0;
    int m_BounceCombine = 0;
    float m_DynamicFriction = 0.4f;
    float m_StaticFriction = 0.4f;
    float m_Bounciness = 0.0f;
    float m_DynamicFriction2 = 0.0f;
    float m_StaticFriction2 = 0.0f;
    int m_MaterialIndex = -1;
    kit::KitMaterial* m_KitMaterial = nullptr;
    int m_Owner = 0;
};
