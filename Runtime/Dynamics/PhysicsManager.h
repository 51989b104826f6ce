#pragma once
// The physics manager (manager slot 10): the link to the physics kit (its SDK and scenes), the
// world-wide settings of the main data file, the layer collision matrix, scene queries, the
// fixed-step hooks of the player loop and the delivery of contact and trigger reports.
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"

namespace kit
{
class KitSDK;
class KitScene;
}
class Collider;
class Rigidbody;
class SkinnedMeshRenderer;
class PhysicMaterial;
struct ContactRecord;
struct TriggerRecord;
class PhysicsReports;

// The pose before the last fixed step of an interpolated body (owned by the body).
struct RigidbodyInterpolationNode
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Rigidbody* owner = nullptr;
    int teleported = 1;
};

class PhysicsManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(PhysicsManager, GlobalGameManager, 55)
    DECLARE_OBJECT_SERIALIZE()

public:
    PhysicsManager(MemLabelId label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    // Creates the kit SDK and its scenes ("Couldn't load physics" when it cannot start).
    static void InitializeClass();
    static void CleanupClass();

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    // A fresh dynamics scene (and cloth scenes) in place of an empty one, the physic materials
    // moved over; refused with the count of actors, static shapes or joints while any is left.
    // The inactive scene stays.
    int RecreateWorld() override;

    // Settings. Setters do nothing without a kit; getters then answer the stored values.
    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    float GetMinPenetrationForPenalty() const;
    void SetMinPenetrationForPenalty(float value);
    float GetBounceThreshold() const;
    void SetBounceThreshold(float value);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float value);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float value);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float value);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }

    void WakeUpAllRigidbodies();
    void ApplyDefaultMaterial();
    PPtr<PhysicMaterial> GetDefaultMaterialReference() const { return m_DefaultMaterial; }
    void SetDefaultMaterialReference(PPtr<PhysicMaterial> material) { m_DefaultMaterial = material; }

    // Layers 0..31 ("layer numbers must be between 0 and 32" otherwise).
    void ApplyLayerCollisionMatrix();
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore);
    const std::vector<UInt32>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

    // Scene queries; the direction is a unit vector. Without a kit nothing is hit.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float distance, NativeRaycastHit& hit, UInt32 mask) const;
    bool RaycastTest(const Vector3f& origin, const Vector3f& direction, float distance, UInt32 mask) const;
    bool RaycastAny(const Vector3f& origin, const Vector3f& direction, float distance, UInt32 mask) const override
    {
        return RaycastTest(origin, direction, distance, mask);
    }
    // The returned list is reused by the next call.
    const std::vector<NativeRaycastHit>& RaycastAll(const Vector3f& origin, const Vector3f& direction, float distance, UInt32 mask) const;
    bool CapsuleCast(const Vector3f& p1, const Vector3f& p2, float radius, const Vector3f& direction, float distance, NativeRaycastHit& hit,
                     UInt32 mask) const;
    const std::vector<NativeRaycastHit>& CapsuleCastAll(const Vector3f& p1, const Vector3f& p2, float radius, const Vector3f& direction,
                                                        float distance, UInt32 mask) const;
    bool CheckSphere(const Vector3f& centre, float radius, UInt32 mask) const;
    bool CheckCapsule(const Vector3f& p1, const Vector3f& p2, float radius, UInt32 mask) const;
    const std::vector<Collider*>& OverlapSphere(const Vector3f& centre, float radius, UInt32 mask);

    // Player-loop hooks.
    void BeginFixedSteps() override;
    void FixedStep() override;
    void EndFixedSteps() override;
    void PausedStep() override;
    // Before rendering: skinned cloth simulates once per frame, one worker job per cloth scene.
    void PrepareRendering() override;
    void BeginClothSimulation();
    void WaitForClothSimulation();
    // The cloth scene with the fewest particles (an empty one at once), made when a slot is
    // still empty; null without a kit.
    kit::KitScene* GetClothScene();
    float GetSmoothedDeltaTime() const { return m_SmoothedDeltaTime; }

    // Rigid-body ordering and interpolation (the bodies manage their own entries).
    void AddToDepthList(int depth, Rigidbody& body);
    void RemoveFromDepthList(Rigidbody& body);
    void AddInterpolationNode(RigidbodyInterpolationNode& node);
    void RemoveInterpolationNode(RigidbodyInterpolationNode& node);
    // While false the colliders and rigid bodies ignore OnTransformChanged.
    void SetColliderTransformMessagesEnabled(bool enabled);
    bool GetCollidersListenToTransformChanges() const { return m_CollidersListenToTransformChanges; }

    // How far (0..1) the frame's time lies between the last fixed step and the next; the time
    // since the step in seconds goes to elapsed.
    static float InterpolationFraction(double time, double fixedTime, float fixedDeltaTime, float& elapsed);

    // Delivers the queued trigger, contact and joint-break reports as messages.
    void ProcessReports();

private:
    void InstallReportCallbacks();
    void ClearReportCallbacks();
    void Simulate(float dt);
    bool HasKit() const;

    Vector3f m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    PPtr<PhysicMaterial> m_DefaultMaterial;
    int m_SolverIterationCount = 6;
    bool m_RaycastsHitTriggers = true;
    bool m_CollidersListenToTransformChanges = true;
    std::vector<UInt32> m_LayerCollisionMatrix;
    std::vector<Collider*> m_OverlapResults;
    MessageClassSwitch m_ColliderTransformMessages;  // every collider class's OnTransformChanged
    std::vector<RigidbodyInterpolationNode*> m_InterpolationList;
    std::vector<Rigidbody*> m_DepthLists[64];
    // One past the deepest list holding a body: the write-back walks no empty lists past it.
    int m_DepthsUsed = 0;
    PhysicsReports* m_Reports = nullptr;

    // What one cloth scene's job reads: fixed before the jobs start.
    struct ClothSceneJob
    {
        kit::KitScene* scene;
        Vector3f gravity;
        float ratio;
        float deltaTime;
    };
    static int SimulateClothSceneJob(void* job);
    float m_SmoothedDeltaTime = 0.0f;
    int m_ClothJobGroup = -1;
    std::vector<ClothSceneJob> m_ClothJobs;
    std::vector<SkinnedMeshRenderer*> m_ClothRenderers;
};

PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerIfExists();
// Null when the kit failed to start.
kit::KitSDK* GetPhysicsSDK();
kit::KitScene* GetDynamicsScene();
kit::KitScene* GetInactiveScene();
// The slots of the skinned-cloth scenes (null until a cloth asks for one); empty without a kit.
const std::vector<kit::KitScene*>& GetClothScenes();

// Test hook: the next class initialisation fails to start the kit.
void SetPhysicsKitFailsForTesting(bool fails);
