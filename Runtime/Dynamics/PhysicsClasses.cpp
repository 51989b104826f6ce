/*
 * Enters the physics classes into the engine's class registry, each under its class ID together
 * with the callbacks the registry is to run for it. Every call passes a RegisterClass function;
 * classes with shared state to set up add an InitializeClass function, and the physics manager
 * alone adds a cleanup function as well. The kit is therefore brought up and taken down through
 * the manager's entry.
 */
#include "Runtime/Dynamics/PhysicsClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Filters/Renderer/ClothRenderer.h"

// A new physics class needs its own call here, with its InitializeClass added when it has one,
// since nothing in this function finds classes by itself.
void RegisterPhysicsClasses()
{
    RegisterClassCallbacks(Rigidbody::kClassID, &Rigidbody::RegisterClass, &Rigidbody::InitializeClass);
    // The fourth argument is left null so that the cleanup function lands in the fifth. That
    // cleanup frees the SDK, and with it what the other physics classes made in the kit.
    RegisterClassCallbacks(PhysicsManager::kClassID, &PhysicsManager::RegisterClass, &PhysicsManager::InitializeClass, nullptr,
                           &PhysicsManager::CleanupClass);
    RegisterClassCallbacks(Collider::kClassID, &Collider::RegisterClass, &Collider::InitializeClass);
    RegisterClassCallbacks(BoxCollider::kClassID, &BoxCollider::RegisterClass);
    // No cleanup is passed although the class owns kit materials: PhysicsManager::CleanupClass
    // calls ReleaseAllKitMaterials itself, because that has to happen before the SDK is released.
    RegisterClassCallbacks(PhysicMaterial::kClassID, &PhysicMaterial::RegisterClass, &PhysicMaterial::InitializeClass);
    RegisterClassCallbacks(SphereCollider::kClassID, &SphereCollider::RegisterClass);
    RegisterClassCallbacks(CapsuleCollider::kClassID, &CapsuleCollider::RegisterClass);
    RegisterClassCallbacks(ConstantForce::kClassID, &ConstantForce::RegisterClass);
    RegisterClassCallbacks(MeshCollider::kClassID, &MeshCollider::RegisterClass, &MeshCollider::InitializeClass);
    RegisterClassCallbacks(RaycastCollider::kClassID, &RaycastCollider::RegisterClass);
    RegisterClassCallbacks(WheelCollider::kClassID, &WheelCollider::RegisterClass);
    RegisterClassCallbacks(Joint::kClassID, &Joint::RegisterClass);
    RegisterClassCallbacks(FixedJoint::kClassID, &FixedJoint::RegisterClass);
    RegisterClassCallbacks(HingeJoint::kClassID, &HingeJoint::RegisterClass);
    RegisterClassCallbacks(SpringJoint::kClassID, &SpringJoint::RegisterClass);
    RegisterClassCallbacks(CharacterController::kClassID, &CharacterController::RegisterClass, &CharacterController::InitializeClass);
    RegisterClassCallbacks(CharacterJoint::kClassID, &CharacterJoint::RegisterClass);
    RegisterClassCallbacks(ConfigurableJoint::kClassID, &ConfigurableJoint::RegisterClass);
    RegisterClassCallbacks(Cloth::kClassID, &Cloth::RegisterClass);
    RegisterClassCallbacks(InteractiveCloth::kClassID, &InteractiveCloth::RegisterClass);
    // The cloth renderer reads the cloth: it is registered with it, not with the mesh renderers.
    RegisterClassCallbacks(ClothRenderer::kClassID, &ClothRenderer::RegisterClass);
    RegisterClassCallbacks(SkinnedCloth::kClassID, &SkinnedCloth::RegisterClass);
}
