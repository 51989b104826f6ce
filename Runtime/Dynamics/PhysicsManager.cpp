/*
 * Runs the engine's physics on the kit: it creates the SDK and scenes, keeps the global settings,
 * answers ray, sweep and overlap queries, and carries poses and cloth results back to the engine.
 * Class initialisation fills the file-level SDK and scene pointers that the free functions and the
 * manager share, and class cleanup empties them; when the SDK cannot be created they stay null,
 * which HasKit reports. Interpolation relies on the order BeginFixedSteps, FixedStep,
 * EndFixedSteps. Cloth is stepped apart from the bodies, in scenes of its own, by jobs that are
 * started and then waited for.
 */
#include "Runtime/Dynamics/PhysicsManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitCloth.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/CollisionMeshCooker.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/PhysicsKitGlue.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SegmentBounds.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/SystemInfo.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(PhysicsManager, false)
IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

namespace
{
// Null before InitializeClass, after CleanupClass and when the SDK could not be created.
kit::KitSDK* gSDK = nullptr;
kit::KitScene* gDynamicsScene = nullptr;
// A scene that is not simulated. It survives RecreateWorld, unlike the dynamics scene and the
// cloth scenes.
kit::KitScene* gInactiveScene = nullptr;
// A null entry is a free slot: GetClothScene fills it on demand and BeginClothSimulation empties
// it again once its scene has no cloth.
std::vector<kit::KitScene*> gClothScenes;
bool gKitFailsForTesting = false;

constexpr float kWakeCounter = 0.39999998f;


// Needs gSDK. RecreateWorld calls this again, so the parking scene is made only when missing,
// while the dynamics scene is made anew each time and any old one must have been released by the
// caller.
void CreateScenes()
{
    if (gInactiveScene == nullptr)
    {
        kit::KitSceneDesc parking;
        parking.simulated = false;
        gInactiveScene = gSDK->createScene(parking);
    }
    gDynamicsScene = gSDK->createScene(kit::KitSceneDesc{kit::Vec3{0.0f, -9.81f, 0.0f}});
    // A pair reports what either of its groups asks for: groups 0 and 0 report nothing, 0 and 1
    // report the start and end of a touch, 1 and 2 report the start, the end and the touch in
    // between.
    const unsigned groupFlags[3] = {0, kit::kNotifyOnStartTouch | kit::kNotifyOnEndTouch,
                                    kit::kNotifyOnStartTouch | kit::kNotifyOnEndTouch | kit::kNotifyOnTouch};
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            gDynamicsScene->setActorGroupPairFlags(i, j, groupFlags[i] | groupFlags[j]);
    gDynamicsScene->setGroupCollisionFlag(3, 3, false);
    // One description serves both materials, so the second differs from the first just by the flag
    // that disables friction.
    kit::KitMaterialDesc frictionless;
    gDynamicsScene->createMaterial(frictionless);
    frictionless.flags = kit::kMaterialDisableFriction;
    gDynamicsScene->createMaterial(frictionless);
    // One processor gives one slot; otherwise there are four for each processor, up to 32: two
    // give 8, eight give 32 and sixteen still give 32. The slots start null, so an unused one
    // costs no scene.
    const int processors = GetProcessorCount();
    gClothScenes.assign(size_t(processors < 2 ? 1 : std::min(4 * processors, 32)), nullptr);
}

// Relies on the shape's userData holding a Collider pointer; the cast does not check it.
void FillHitFromKit(const kit::KitRaycastHit& kitHit, NativeRaycastHit& hit)
{
    FillHitGeometry(kitHit, hit);
    hit.collider = static_cast<Collider*>(kitHit.shape->userData);
}

// The kit gives the hit as a fraction of the sweep, so distance must be the same length the sweep
// was made with: a fraction of 0.25 in a sweep of 8 is a distance of 2. Sweeps carry no texture
// coordinates, hence the zeros.
void FillHitFromSweep(const kit::KitSweepHit& sweep, float distance, NativeRaycastHit& hit)
{
    hit.point = FromKit(sweep.point);
    hit.normal = FromKit(sweep.normal);
    hit.faceIndex = sweep.faceID;
    hit.distance = sweep.fraction * distance;
    hit.uv[0] = hit.uv[1] = 0.0f;
    hit.collider = static_cast<Collider*>(sweep.shape->userData);
}

// A negative cast distance (or no number) hits nothing, instead of casting backwards.
bool IsCastDistance(float distance)
{
    return distance >= 0.0f;
}

// An infinite distance becomes the largest finite float, so the kit is not handed an infinity.
float RayLength(float distance)
{
    return std::isinf(distance) ? FLT_MAX : distance;
}

// The limit is far lower than for rays because a sweep multiplies its direction by this length,
// and the fraction of the hit is later scaled by it again.
float SweepLength(float distance)
{
    return std::isinf(distance) ? 1000000.0f : distance;
}
}

kit::KitSDK* GetPhysicsSDK() { return gSDK; }
kit::KitScene* GetDynamicsScene() { return gDynamicsScene; }
kit::KitScene* GetInactiveScene() { return gInactiveScene; }
const std::vector<kit::KitScene*>& GetClothScenes() { return gClothScenes; }
void SetPhysicsKitFailsForTesting(bool fails) { gKitFailsForTesting = fails; }

// Dereferences the slot without a test, so the manager must exist; code that can run earlier or
// later uses GetPhysicsManagerIfExists.
PhysicsManager& GetPhysicsManager()
{
    return *static_cast<PhysicsManager*>(GetManagerByIndex(kPhysicsManagerSlot));
}

PhysicsManager* GetPhysicsManagerIfExists()
{
    return static_cast<PhysicsManager*>(GetManagerByIndexIfExists(kPhysicsManagerSlot));
}

namespace
{
// The particles' world collisions cast from their update jobs; the kit is not built thread-safe,
// so the batches take turns.
class KitBatchRaycast : public IRaycast
{
public:
    // Appends at most one hit for each segment, the closest one on a collider that is not a
    // trigger, and keeps what the list already holds. A segment that hits nothing adds nothing, so
    // results are matched to segments by the segment field and not by their position.
    void RaycastBatch(const RaycastSegment* segments, int count, UInt32 mask, std::vector<RaycastBatchHit>& hits) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (gDynamicsScene == nullptr)
            return;
        // Most segments of a batch lie far from every collider: only those whose box meets the
        // bounds of a collider in the batch's region are cast. A cast hits within both boxes, so
        // the hits are those of casting every segment.
        const std::vector<AABB>& boxes = GatherColliderBoxes(segments, count, mask);
        // No boxes means that no segment is long enough to cast or that the region holds no solid
        // collider, so no cast could give a hit.
        if (boxes.empty())
            return;
        std::vector<kit::KitRaycastHit> found;
        for (int i = 0; i < count; ++i)
        {
            const Vector3f delta = segments[i].end - segments[i].start;
            const float length = std::sqrt(Dot(delta, delta));
            // The negated comparison also rejects a length that is not a number, and a length near
            // zero would spoil the division for the direction below. GatherColliderBoxes makes the
            // same test, and the two must stay alike: a segment cast here but skipped there could
            // lie outside the gathered region and lose its hits.
            if (!(length > 0.000001f) || !std::isfinite(length))
                continue;
            if (!SegmentBoundsOverlapAny(segments[i], boxes.data(), UInt32(boxes.size())))
                continue;
            // Emptied for each segment so that a hit of the previous one cannot be taken for the
            // closest.
            found.clear();
            gDynamicsScene->raycastAllShapes(ToKit(segments[i].start), ToKit(delta / length), length, mask, found);
            // Particles pass through triggers, whatever the scene queries' setting.
            const kit::KitRaycastHit* closest = nullptr;
            for (const kit::KitRaycastHit& hit : found)
            {
                const Collider* collider = static_cast<const Collider*>(hit.shape->userData);
                // A shape without a collider is passed over. Of two hits at the same distance the
                // first one found is kept, as the comparison is strict.
                if (collider != nullptr && !collider->GetIsTrigger() && (closest == nullptr || hit.distance < closest->distance))
                    closest = &hit;
            }
            if (closest == nullptr)
                continue;
            const Collider& collider = *static_cast<const Collider*>(closest->shape->userData);
            RaycastBatchHit out;
            out.segment = segments[i].userData;
            out.point = FromKit(closest->worldImpact);
            out.normal = FromKit(closest->worldNormal);
            out.colliderInstanceID = collider.GetInstanceID();
            // The body is told of hits on any of its colliders.
            const Rigidbody* body = collider.GetAttachedRigidbody();
            out.receiverInstanceID = body != nullptr ? body->GetInstanceID() : out.colliderInstanceID;
            hits.push_back(out);
        }
    }

private:
    // The kit's float results lie a few float steps off exact far from the origin: the boxes are
    // widened by that as well as by the 0.00001 of near ones.
    static float Widening(const Vector3f& min, const Vector3f& max)
    {
        float largest = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
            largest = std::max({largest, std::fabs(min[axis]), std::fabs(max[axis])});
        // With a largest coordinate of 1000 this is 0.00001 + 8 * 0.00000012 * 1000, about
        // 0.00097; near the origin the 0.00001 is nearly all of it.
        return 0.00001f + 8.0f * FLT_EPSILON * largest;
    }

    // The bounds (widened) of the colliders that are not triggers in the region of the segments
    // that would be cast; empty when no segment would be.
    const std::vector<AABB>& GatherColliderBoxes(const RaycastSegment* segments, int count, UInt32 mask)
    {
        // The result is a member returned by reference, so it holds just until the next batch and
        // must be read under the lock that RaycastBatch has taken.
        m_Boxes.clear();
        MinMaxAABB region;
        bool any = false;
        for (int i = 0; i < count; ++i)
        {
            const Vector3f delta = segments[i].end - segments[i].start;
            const float length = std::sqrt(Dot(delta, delta));
            if (!(length > 0.000001f) || !std::isfinite(length))
                continue;
            region.Encapsulate(segments[i].start);
            region.Encapsulate(segments[i].end);
            any = true;
        }
        if (!any)
            return m_Boxes;
        // The region itself is widened too, so a collider that only touches its edge is not lost
        // to rounding before its own box is tested.
        const float widening = Widening(region.m_Min, region.m_Max);
        const Vector3f grow(widening, widening, widening);
        const kit::Bounds3 query{ToKit(region.m_Min - grow), ToKit(region.m_Max + grow)};
        // The kit fills a fixed list: a full one is asked again with room for more.
        int found = 0;
        // A count equal to the room may mean that shapes were left out, so only a smaller count
        // ends the loop: 256 found in 256 places is asked again with 512. The list keeps its size
        // between batches, so a large scene pays for the growth once.
        for (size_t room = std::max<size_t>(m_Shapes.size(), 256);; room *= 2)
        {
            m_Shapes.resize(room);
            found = gDynamicsScene->overlapAABBShapes(query, false, mask, m_Shapes.data(), int(room));
            if (size_t(found) < room)
                break;
        }
        for (int i = 0; i < found; ++i)
        {
            const Collider* collider = static_cast<const Collider*>(m_Shapes[size_t(i)]->userData);
            if (collider == nullptr || collider->GetIsTrigger())
                continue;
            const kit::Bounds3 bounds = m_Shapes[size_t(i)]->getWorldBounds();
            const Vector3f min = FromKit(bounds.min), max = FromKit(bounds.max);
            const float margin = Widening(min, max);
            // The box is stored as centre and half size: bounds from 2 to 6 on an axis give a
            // centre of 4 and a half size of 2, plus the margin.
            m_Boxes.emplace_back((min + max) * 0.5f, (max - min) * 0.5f + Vector3f(margin, margin, margin));
        }
        return m_Boxes;
    }

    std::mutex m_Mutex;
    // Kept between batches, which take turns under the lock.
    std::vector<kit::KitShape*> m_Shapes;
    // Filled by GatherColliderBoxes and read by RaycastBatch in the same locked call.
    std::vector<AABB> m_Boxes;
};

KitBatchRaycast gBatchRaycast;
}

// Brings up the kit and hooks it into the engine. The scenes need the SDK, and the raycast
// interface is set last, when the dynamics scene it casts in exists.
void PhysicsManager::InitializeClass()
{
    // Data saved under the misspelt field name still loads into the present one.
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // The test switch covers this single creation and is put back right after it, whatever the
    // result.
    kit::KitSDK::setCreationFailsForTesting(gKitFailsForTesting);
    gSDK = kit::KitSDK::create(&GetPhysicsKitAllocator(), &GetPhysicsErrorStream());
    kit::KitSDK::setCreationFailsForTesting(false);
    if (gSDK == nullptr)
    {
        LogMessage("Couldn't load physics", 0, "", __LINE__, kLogMemoryError, 0, 0);
        // Returning here leaves the SDK and scene pointers null, and the manager's methods then
        // fall back to doing nothing or to fixed default values.
        return;
    }
    gSDK->setParameter(kit::kParamAdaptiveForce, 0.0f);
    CreateScenes();
    SetCollisionMeshCooker(&GetKitCollisionMeshCooker());
    CreateControllerManager();
    SetRaycastInterface(&gBatchRaycast);
}

// Takes everything down in dependency order: the users of the kit let go first, then the SDK is
// released, then the pointers are cleared so that the getters and HasKit tell that physics is
// gone. Does nothing when initialisation failed.
void PhysicsManager::CleanupClass()
{
    if (gSDK == nullptr)
        return;
    SetRaycastInterface(nullptr);
    DestroyControllerManager();
    // Must run while the dynamics scene still exists, since the report objects are detached from
    // it before they are deleted.
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->ClearReportCallbacks();
    PhysicMaterial::ReleaseAllKitMaterials();
    // Meshes outlive the kit: they must not keep cooked meshes the SDK is about to free.
    std::vector<Object*> meshes;
    Object::FindObjectsOfType(Mesh::kClassID, &meshes, false);
    for (Object* mesh : meshes)
        static_cast<Mesh*>(mesh)->GetCollisionMeshData().Release();
    SetCollisionMeshCooker(nullptr);
    gSDK->release();
    gSDK = nullptr;
    gDynamicsScene = nullptr;
    gInactiveScene = nullptr;
    gClothScenes.clear();
}

// The layer matrix is filled even without a kit, so that the layer methods can index its 32 rows.
// The rest sets kit parameters, the default material and the reports, and needs both the SDK and
// the dynamics scene.
PhysicsManager::PhysicsManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_LayerCollisionMatrix.assign(32, 0xFFFFFFFFu);
    if (!HasKit())
        return;
    gSDK->setParameter(kit::kParamSkinWidth, 0.01f);
    gSDK->setParameter(kit::kParamContinuousCD, 1.0f);
    gSDK->setParameter(kit::kParamCCDEpsilon, 0.01f);
    ApplyDefaultMaterial();
    InstallReportCallbacks();
    // Collects the Collider class and what derives from it, so that transform messages can be
    // switched for all collider types in one call around a pose write-back.
    std::vector<int> colliderClasses;
    Object::FindAllDerivedClasses(Collider::kClassID, colliderClasses, true);
    m_ColliderTransformMessages = MessageClassSwitch(std::move(colliderClasses), kOnTransformChanged);
}

// The interpolation nodes are not deleted here, merely cut off from their bodies; the step methods
// skip a node whose owner is null.
PhysicsManager::~PhysicsManager()
{
    ClearReportCallbacks();
    for (RigidbodyInterpolationNode* node : m_InterpolationList)
        node->owner = nullptr;
}

bool PhysicsManager::HasKit() const
{
    return gSDK != nullptr && gDynamicsScene != nullptr;
}

// The local copies start with the kit's current values, so writing saves what is in force. On
// reading they are handed to the setters, which convert them to the form the kit stores.
template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", 2048);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 2048);
    // Five settings live in the kit as global parameters.
    float bounceThreshold = GetBounceThreshold();
    float sleepVelocity = GetSleepVelocity();
    float sleepAngularVelocity = GetSleepAngularVelocity();
    float maxAngularVelocity = GetMaxAngularVelocity();
    float minPenetration = GetMinPenetrationForPenalty();
    transfer.Transfer(bounceThreshold, "m_BounceThreshold");
    transfer.Transfer(sleepVelocity, "m_SleepVelocity");
    transfer.Transfer(sleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    // Without a kit the values are still read, which keeps the stream in step, but there is
    // nowhere to apply them.
    if (TransferFunction::IsReading() && HasKit())
    {
        SetBounceThreshold(bounceThreshold);
        SetSleepVelocity(sleepVelocity);
        SetSleepAngularVelocity(sleepAngularVelocity);
        SetMaxAngularVelocity(maxAngularVelocity);
        SetMinPenetrationForPenalty(minPenetration);
        m_SolverIterationCount = std::clamp(m_SolverIterationCount, 1, 100);
    }
    // Every user of the matrix indexes 32 rows. A shorter saved matrix is filled up with rows that
    // collide with everything, and a longer one is cut.
    if (TransferFunction::IsReading())
        m_LayerCollisionMatrix.resize(32, 0xFFFFFFFFu);
}

// Changes just the fields and one kit parameter; gravity and the layer matrix reach the scene in
// AwakeFromLoad.
void PhysicsManager::ResetToDefaults()
{
    Super::ResetToDefaults();
    if (!HasKit())
        return;
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_LayerCollisionMatrix.assign(32, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
    gSDK->setParameter(kit::kParamSkinWidth, 0.01f);
}

// Pushes the loaded fields into the dynamics scene. RecreateWorld also uses it to give a new scene
// the current settings.
void PhysicsManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (!HasKit())
        return;
    // When the scene refuses the loaded gravity, the field takes the scene's value so that the two
    // agree.
    if (!gDynamicsScene->setGravity(ToKit(m_Gravity)))
        m_Gravity = FromKit(gDynamicsScene->getGravity());
    ApplyLayerCollisionMatrix();
    // A manager object that does not hold the manager slot must not replace the default material
    // in use.
    if (GetManagerByIndexIfExists(kPhysicsManagerSlot) == this)
        ApplyDefaultMaterial();
}

// Replaces the dynamics and cloth scenes with new ones, provided nothing lives in them. Returns
// how many objects stand in the way, in which case nothing has changed; 0 means that the world is
// new or that there is no kit.
int PhysicsManager::RecreateWorld()
{
    if (!HasKit())
        return 0;
    // Cloths count too: a cloth kept through the load would be left in a released scene.
    int inUse = gDynamicsScene->getNbActors() + gDynamicsScene->getNbStaticShapes() + gDynamicsScene->getNbJoints() +
                gDynamicsScene->getNbCloths();
    for (kit::KitScene* cloth : gClothScenes)
        inUse += cloth != nullptr ? cloth->getNbCloths() : 0;
    if (inUse != 0)
        return inUse;
    // A material's own fields are what its kit material was made from, so releasing it here and
    // awaking it in the new scene carries every value over.
    PhysicMaterial::ReleaseAllKitMaterials();
    // The reports have to be detached before their scene is released; InstallReportCallbacks makes
    // new ones for the new scene.
    ClearReportCallbacks();
    for (kit::KitScene*& cloth : gClothScenes)
    {
        if (cloth != nullptr)
            gSDK->releaseScene(*cloth);
        cloth = nullptr;
    }
    gSDK->releaseScene(*gDynamicsScene);
    gDynamicsScene = nullptr;
    CreateScenes();
    InstallReportCallbacks();
    // The materials are awoken before the manager because its AwakeFromLoad applies the default
    // material, which may be one of them.
    std::vector<Object*> materials;
    Object::FindObjectsOfType(PhysicMaterial::kClassID, &materials, false);
    for (Object* material : materials)
        material->AwakeFromLoad(kAwakeFromLoadInactive);
    AwakeFromLoad(kAwakeFromLoadInactive);
    return 0;
}

// An unchanged gravity returns early, so bodies at rest are not woken for nothing. After a real
// change all are woken, or a sleeping body would stay where it is under the new gravity.
void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    // A refused gravity (not finite) is not kept either: the getter tells what the bodies feel.
    if (!HasKit() || gravity == m_Gravity || !gDynamicsScene->setGravity(ToKit(gravity)))
        return;
    m_Gravity = gravity;
    WakeUpAllRigidbodies();
}

// The value lives in the kit's skin width parameter and not in a field; 1 is just the answer when
// there is no SDK.
float PhysicsManager::GetMinPenetrationForPenalty() const
{
    return gSDK != nullptr ? gSDK->getParameter(kit::kParamSkinWidth) : 1.0f;
}

void PhysicsManager::SetMinPenetrationForPenalty(float value)
{
    if (gSDK != nullptr)
        gSDK->setParameter(kit::kParamSkinWidth, value);
}

// The kit holds the threshold with the opposite sign: a setting of 2 is stored as -2 and turned
// back here.
float PhysicsManager::GetBounceThreshold() const
{
    return gSDK != nullptr ? -gSDK->getParameter(kit::kParamBounceThreshold) : 2.0f;
}

void PhysicsManager::SetBounceThreshold(float value)
{
    if (gSDK != nullptr)
        gSDK->setParameter(kit::kParamBounceThreshold, -value);
}

// The kit holds the square, so 0.15 is stored as 0.0225 and the root is taken on reading. A
// negative setting therefore reads back as positive.
float PhysicsManager::GetSleepVelocity() const
{
    return gSDK != nullptr ? std::sqrt(gSDK->getParameter(kit::kParamDefaultSleepLinVelSquared)) : 0.15f;
}

void PhysicsManager::SetSleepVelocity(float value)
{
    if (gSDK != nullptr)
        gSDK->setParameter(kit::kParamDefaultSleepLinVelSquared, value * value);
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return gSDK != nullptr ? std::sqrt(gSDK->getParameter(kit::kParamDefaultSleepAngVelSquared)) : 0.14f;
}

void PhysicsManager::SetSleepAngularVelocity(float value)
{
    if (gSDK != nullptr)
        gSDK->setParameter(kit::kParamDefaultSleepAngVelSquared, value * value);
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return gSDK != nullptr ? gSDK->getParameter(kit::kParamMaxAngularVelocity) : 7.0f;
}

void PhysicsManager::SetMaxAngularVelocity(float value)
{
    if (gSDK != nullptr)
        gSDK->setParameter(kit::kParamMaxAngularVelocity, value);
}

// Kept between 1 and 100: 0 becomes 1 and 500 becomes 100. Without an SDK the old count stays.
void PhysicsManager::SetSolverIterationCount(int count)
{
    if (gSDK != nullptr)
        m_SolverIterationCount = std::clamp(count, 1, 100);
}

// Only dynamic actors are woken, and each gets the same wake counter.
void PhysicsManager::WakeUpAllRigidbodies()
{
    if (!HasKit())
        return;
    for (int i = 0; i < gDynamicsScene->getNbActors(); ++i)
    {
        kit::KitActor* actor = gDynamicsScene->getActors()[i];
        if (actor->isDynamic())
            actor->wakeUp(kWakeCounter);
    }
}

// Loads the scene's material at index 0, either from the chosen material asset or, when none is
// set, with both frictions at 0.6.
void PhysicsManager::ApplyDefaultMaterial()
{
    if (!HasKit())
        return;
    if (PhysicMaterial* material = m_DefaultMaterial.Get())
    {
        material->ApplyAsDefault();
        return;
    }
    kit::KitMaterialDesc desc;
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    gDynamicsScene->getMaterialFromIndex(0)->loadFromDesc(desc);
}

// Visits each pair of layers once, diagonal included, and reads the row of the lower layer: for
// layers 3 and 8 it tests bit 8 of row 3. The matrix is expected to be symmetric, which
// IgnoreLayerCollision maintains.
void PhysicsManager::ApplyLayerCollisionMatrix()
{
    if (!HasKit())
        return;
    for (unsigned i = 0; i < 32; ++i)
        for (unsigned j = i; j < 32; ++j)
            gDynamicsScene->setGroupCollisionFlag(i, j, (m_LayerCollisionMatrix[i] & (1u << j)) != 0);
}

// Updates the scene at once and the matrix with it, so the choice is saved and is applied again
// after RecreateWorld. Numbers outside 0 to 31 are reported and change nothing.
void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32)
    {
        ErrorString(FormatString("layer numbers must be between 0 and %d", 32));
        return;
    }
    if (HasKit())
        gDynamicsScene->setGroupCollisionFlag(unsigned(layer1), unsigned(layer2), !ignore);
    if (ignore)
    {
        // Both mirrored bits change: ignoring layers 3 and 8 clears bit 8 of row 3 and bit 3 of
        // row 8. For a layer with itself the two lines touch the same bit.
        m_LayerCollisionMatrix[layer1] &= ~(1u << layer2);
        m_LayerCollisionMatrix[layer2] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[layer1] |= 1u << layer2;
        m_LayerCollisionMatrix[layer2] |= 1u << layer1;
    }
}

// The scene's flag is what the simulation uses, so it is asked first; the matrix answers when
// there is no kit. An invalid layer number is reported and counts as not ignored.
bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32)
    {
        ErrorString(FormatString("layer numbers must be between 0 and %d", 32));
        return false;
    }
    if (!HasKit())
        return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
    return !gDynamicsScene->getGroupCollisionFlag(unsigned(layer1), unsigned(layer2));
}

// The setting belongs to a pair of kit shapes in the scene that holds the first one, so both
// colliders must have a shape at the time of the call.
void PhysicsManager::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore)
{
    kit::KitShape* shape1 = collider1.GetShape();
    kit::KitShape* shape2 = collider2.GetShape();
    if (shape1 == nullptr || shape2 == nullptr)
    {
        ErrorString("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
        return;
    }
    shape1->getActor().getScene().setShapePairFlags(*shape1, *shape2, ignore ? 1u : 0u);
}

// Leaves hit untouched when it returns false.
bool PhysicsManager::Raycast(const Vector3f& origin, const Vector3f& direction, float distance, NativeRaycastHit& hit, UInt32 mask) const
{
    if (!HasKit() || !IsCastDistance(distance))
        return false;
    kit::KitRaycastHit kitHit;
    if (!gDynamicsScene->raycastClosestShape(ToKit(origin), ToKit(direction), RayLength(distance), mask, kitHit))
        return false;
    FillHitFromKit(kitHit, hit);
    return true;
}

bool PhysicsManager::RaycastTest(const Vector3f& origin, const Vector3f& direction, float distance, UInt32 mask) const
{
    return HasKit() && IsCastDistance(distance) && gDynamicsScene->raycastAnyShape(ToKit(origin), ToKit(direction), RayLength(distance), mask);
}

const std::vector<NativeRaycastHit>& PhysicsManager::RaycastAll(const Vector3f& origin, const Vector3f& direction, float distance,
                                                               UInt32 mask) const
{
    // Shared by all calls: the next one overwrites the list, so a caller copies what must last
    // longer.
    static std::vector<NativeRaycastHit> hits;
    hits.clear();
    if (!HasKit() || !IsCastDistance(distance))
        return hits;
    std::vector<kit::KitRaycastHit> kitHits;
    gDynamicsScene->raycastAllShapes(ToKit(origin), ToKit(direction), RayLength(distance), mask, kitHits);
    hits.resize(kitHits.size());
    for (size_t i = 0; i < kitHits.size(); ++i)
        FillHitFromKit(kitHits[i], hits[i]);
    return hits;
}

bool PhysicsManager::CapsuleCast(const Vector3f& p1, const Vector3f& p2, float radius, const Vector3f& direction, float distance,
                                 NativeRaycastHit& hit, UInt32 mask) const
{
    if (!HasKit() || !IsCastDistance(distance))
        return false;
    // The same length goes into the sweep and into the conversion of the hit. The distance is
    // counted in multiples of the direction's own length, so it is a true distance for a unit
    // direction.
    const float length = SweepLength(distance);
    kit::KitSweepHit sweep;
    if (gDynamicsScene->linearCapsuleSweep(ToKit(p1), ToKit(p2), radius, ToKit(direction * length), mask, true, &sweep, 1) == 0)
        return false;
    FillHitFromSweep(sweep, length, hit);
    return true;
}

const std::vector<NativeRaycastHit>& PhysicsManager::CapsuleCastAll(const Vector3f& p1, const Vector3f& p2, float radius,
                                                                   const Vector3f& direction, float distance, UInt32 mask) const
{
    static std::vector<NativeRaycastHit> hits;
    hits.clear();
    if (!HasKit() || !IsCastDistance(distance))
        return hits;
    const float length = SweepLength(distance);
    // At most 128 hits are returned, as the sweep writes into this fixed array. The returned list
    // is reused by the next call.
    kit::KitSweepHit sweeps[128];
    const int count = gDynamicsScene->linearCapsuleSweep(ToKit(p1), ToKit(p2), radius, ToKit(direction * length), mask, false, sweeps, 128);
    hits.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        FillHitFromSweep(sweeps[i], length, hits[i]);
    return hits;
}

bool PhysicsManager::CheckSphere(const Vector3f& centre, float radius, UInt32 mask) const
{
    return HasKit() && gDynamicsScene->checkOverlapSphere(ToKit(centre), radius, mask);
}

bool PhysicsManager::CheckCapsule(const Vector3f& p1, const Vector3f& p2, float radius, UInt32 mask) const
{
    return HasKit() && gDynamicsScene->checkOverlapCapsule(ToKit(p1), ToKit(p2), radius, mask);
}

// The result is a member list that the next call overwrites.
const std::vector<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& centre, float radius, UInt32 mask)
{
    m_OverlapResults.clear();
    if (!HasKit())
        return m_OverlapResults;
    std::vector<kit::KitShape*> shapes;
    gDynamicsScene->overlapSphereShapes(ToKit(centre), radius, mask, shapes);
    for (kit::KitShape* shape : shapes)
        m_OverlapResults.push_back(static_cast<Collider*>(shape->userData));
    return m_OverlapResults;
}

// Files the body under its depth so that FixedStep writes shallow bodies before deep ones.
// Removing it first keeps a body in one list at a time, also when its depth changes.
void PhysicsManager::AddToDepthList(int depth, Rigidbody& body)
{
    RemoveFromDepthList(body);
    if (depth >= 63)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = 63;
    }
    // A negative depth counts as 0. m_DepthsUsed is one more than the deepest list in use: a body
    // at depth 4 makes it at least 5.
    m_DepthLists[std::max(depth, 0)].push_back(&body);
    m_DepthsUsed = std::max(m_DepthsUsed, std::max(depth, 0) + 1);
}

void PhysicsManager::RemoveFromDepthList(Rigidbody& body)
{
    for (std::vector<Rigidbody*>& list : m_DepthLists)
    {
        auto found = std::find(list.begin(), list.end(), &body);
        if (found != list.end())
        {
            list.erase(found);
            // Lowers the count past every empty list at the end. If depths 0 and 4 were used and
            // the last body at 4 leaves, the count goes from 5 to 1.
            while (m_DepthsUsed > 0 && m_DepthLists[m_DepthsUsed - 1].empty())
                --m_DepthsUsed;
            return;
        }
    }
}

// Adding a node twice has no effect, so its body is not interpolated twice in a frame.
void PhysicsManager::AddInterpolationNode(RigidbodyInterpolationNode& node)
{
    if (std::find(m_InterpolationList.begin(), m_InterpolationList.end(), &node) == m_InterpolationList.end())
        m_InterpolationList.push_back(&node);
}

void PhysicsManager::RemoveInterpolationNode(RigidbodyInterpolationNode& node)
{
    m_InterpolationList.erase(std::remove(m_InterpolationList.begin(), m_InterpolationList.end(), &node), m_InterpolationList.end());
}

// Switched off while poses from the simulation are written to transforms, so that the colliders do
// not answer a move that came from the kit. The field mirrors the present state of the switch.
void PhysicsManager::SetColliderTransformMessagesEnabled(bool enabled)
{
    GetMessageHandler().SetMessageCallbacksEnabled(m_ColliderTransformMessages, enabled);
    m_CollidersListenToTransformChanges = enabled;
}

// Clears any earlier reports first, so calling it again neither leaks them nor leaves the scene
// with two owners.
void PhysicsManager::InstallReportCallbacks()
{
    ClearReportCallbacks();
    if (!HasKit())
        return;
    m_Reports = new PhysicsReports();
    gDynamicsScene->setUserContactReport(m_Reports->GetContactReport());
    gDynamicsScene->setUserTriggerReport(m_Reports->GetTriggerReport());
    gDynamicsScene->setUserNotify(m_Reports->GetJointNotify());
}

void PhysicsManager::ClearReportCallbacks()
{
    if (m_Reports == nullptr)
        return;
    // The scene must let go of the report objects before they are deleted, as it holds plain
    // pointers to them. Calling this again is harmless, since m_Reports is null by then.
    if (gDynamicsScene != nullptr)
    {
        gDynamicsScene->setUserContactReport(nullptr);
        gDynamicsScene->setUserTriggerReport(nullptr);
        gDynamicsScene->setUserNotify(nullptr);
    }
    delete m_Reports;
    m_Reports = nullptr;
}

void PhysicsManager::ProcessReports()
{
    if (m_Reports != nullptr)
        m_Reports->Process();
}

// Has no test for the kit, so the caller must have made sure of it, as FixedStep does.
void PhysicsManager::Simulate(float dt)
{
    gDynamicsScene->simulate(dt);
    gDynamicsScene->flushStream();
    gDynamicsScene->fetchResults();
}

namespace
{
void PrefetchLines(const void* address, int lines)
{
    // Steps by 64 bytes, so 4 lines cover 256 bytes from the address.
    for (int line = 0; line < lines; ++line)
        __builtin_prefetch(static_cast<const char*>(address) + line * 64);
}

// Each body's write-back follows a chain (the rigidbody, its actor, Bullet's body, the game
// object, its component list, the transform), every link far from the last body's: waited for
// in turn, the misses were most of the 1,000-body scene's write-back. While one body is written,
// the bodies ahead have one link each asked for, further down the chain the nearer the body is.
// Each link read to find the next was asked for a few bodies before; nothing is changed.
void PrefetchWriteBack(const std::vector<Rigidbody*>& list, size_t i)
{
    // Take body 16: its own memory is requested while body 0 is written, its actor and game object
    // at body 4, the inner body and component storage at body 8, and its transform at body 12. The
    // size tests end the look-ahead near the end of the list.
    const size_t count = list.size();
    if (i + 16 < count)
        PrefetchLines(list[i + 16], 4);
    if (i + 12 < count)
    {
        const Rigidbody* body = list[i + 12];
        if (const kit::KitActor* actor = body->GetActor())
            PrefetchLines(actor, 2);
        if (const GameObject* gameObject = body->GetGameObjectIfResolved())
            PrefetchLines(gameObject, 2);
    }
    if (i + 8 < count)
    {
        const Rigidbody* body = list[i + 8];
        if (const kit::KitActor* actor = body->GetActor())
            PrefetchLines(actor->getBody(), 6);
        if (const GameObject* gameObject = body->GetGameObjectIfResolved())
            __builtin_prefetch(gameObject->GetComponentStorage());
    }
    if (i + 4 < count)
    {
        const GameObject* gameObject = list[i + 4]->GetGameObjectIfResolved();
        if (const void* transform = gameObject != nullptr ? gameObject->GetTransformIfResolved() : nullptr)
            PrefetchLines(transform, 4);
    }
}
}

// Advances the world by one fixed step: it stores the poses to interpolate from, simulates, writes
// the new poses to the transforms and then handles the reports.
void PhysicsManager::FixedStep()
{
    if (!HasKit())
        return;
    for (RigidbodyInterpolationNode* node : m_InterpolationList)
    {
        // Clears the mark for this step; EndFixedSteps leaves a body alone whose node has been
        // marked since.
        node->teleported = 0;
        if (node->owner != nullptr && node->owner->GetInterpolation() == 1 && node->owner->GetActor() != nullptr)
        {
            // Taken before the simulation, so that the node holds the start of the step and the
            // actor its end. EndFixedSteps blends between the two.
            const kit::Pose pose = node->owner->GetActor()->getGlobalPose();
            node->position = FromKit(pose.position);
            node->rotation = Quaternionf(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w);
        }
    }
    gInactiveScene->flushCaches();
    Simulate(GetTimeManager().GetFixedDeltaTime());

    SetColliderTransformMessagesEnabled(false);
    // The count read again after each list: a handler of a write-back may add a body deeper.
    for (int depth = 0; depth < m_DepthsUsed; ++depth)
    {
        // Walked by index and with the size read each time, because a handler may add bodies to
        // this very list while it is written.
        std::vector<Rigidbody*>& list = m_DepthLists[depth];
        for (size_t i = 0; i < list.size(); ++i)
        {
            PrefetchWriteBack(list, i);
            list[i]->WriteBackPose();
        }
    }
    // On again before the reports are processed, so a transform moved in answer to a contact does
    // reach its collider.
    SetColliderTransformMessagesEnabled(true);
    ProcessReports();
}

// Runs a step of zero length and handles its reports. No time passes, so no poses are written
// back.
void PhysicsManager::PausedStep()
{
    if (!HasKit())
        return;
    gDynamicsScene->simulate(0.0f);
    gDynamicsScene->flushCaches();
    gDynamicsScene->flushStream();
    gDynamicsScene->fetchResults();
    ProcessReports();
}

// Puts the simulated pose back into the transforms that EndFixedSteps had set to a blended or
// predicted one, so the fixed steps start from where the bodies really are. It is done silently,
// as the pose comes from the kit. Sleeping bodies are skipped here as in EndFixedSteps.
void PhysicsManager::BeginFixedSteps()
{
    if (!HasKit())
        return;
    for (RigidbodyInterpolationNode* node : m_InterpolationList)
    {
        Rigidbody* body = node->owner;
        if (body == nullptr || body->GetActor() == nullptr || body->GetActor()->isSleeping())
            continue;
        const kit::Pose pose = body->GetActor()->getGlobalPose();
        body->GetGameObject().GetTransformPtr()->SetPositionAndRotationSilently(
            FromKit(pose.position), Quaternionf(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w));
    }
}

float PhysicsManager::InterpolationFraction(double time, double fixedTime, float fixedDeltaTime, float& elapsed)
{
    // In double: the difference of the two times as floats loses the fraction after some hours.
    elapsed = float(time - fixedTime);
    // With a time of 10.03, a fixed time of 10.02 and a step of 0.02, elapsed is 0.01 and the
    // fraction 0.5. A step of zero gives 1, the newest pose. Only the fraction is clamped; elapsed
    // goes out as it is.
    return std::clamp(fixedDeltaTime > 0.0f ? elapsed / fixedDeltaTime : 1.0f, 0.0f, 1.0f);
}

// Gives the transforms a pose for the present moment, which lies between fixed steps. Mode 1
// blends the last two simulated poses and mode 2 runs ahead of the last one by its velocities. The
// actors keep their simulated poses.
void PhysicsManager::EndFixedSteps()
{
    if (!HasKit())
        return;
    MessageHandler& handler = GetMessageHandler();
    SetColliderTransformMessagesEnabled(false);
    // The rigid bodies' own messages are off as well, or the displayed pose would come back to
    // them as if someone had moved the body.
    handler.SetMessageCallbackEnabled(Rigidbody::kClassID, kOnTransformChanged, false);
    const TimeManager& time = GetTimeManager();
    float elapsed = 0.0f;
    const float t = InterpolationFraction(time.GetCurTime(), time.GetFixedTime(), time.GetFixedDeltaTime(), elapsed);
    for (RigidbodyInterpolationNode* node : m_InterpolationList)
    {
        Rigidbody* body = node->owner;
        // A teleported body has no valid pose to blend from, so it stays where it was put.
        if (node->teleported || body == nullptr || body->GetActor() == nullptr || body->GetActor()->isSleeping())
            continue;
        const kit::Pose pose = body->GetActor()->getGlobalPose();
        const Vector3f position = FromKit(pose.position);
        const Quaternionf rotation(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w);
        Transform& transform = *body->GetGameObject().GetTransformPtr();
        if (body->GetInterpolation() == 1)
            transform.SetPositionAndRotation(node->position * (1.0f - t) + position * t, Slerp(node->rotation, rotation, t));
        else if (body->GetInterpolation() == 2)
        {
            const Vector3f omega = FromKit(body->GetActor()->getAngularVelocity());
            const float speed = Magnitude(omega);
            Quaternionf increment(0.0f, 0.0f, 0.0f, 1.0f);
            // Below this speed the division for the axis is unreliable, and the increment stays
            // the identity.
            if (speed > 1e-5f)
            {
                // A quaternion holds half the angle: at 2 radians per second, 0.01 seconds later,
                // the turn is 0.02 and half is 0.01. The axis is scaled by the sine of that and
                // the last component is its cosine.
                const float half = speed * elapsed * 0.5f;
                const Vector3f axis = omega / speed * std::sin(half);
                Quaternionf q(axis.x, axis.y, axis.z, std::cos(half));
                const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
                if (length >= 1e-5f)
                    increment = Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
            }
            // The increment stands on the left because the angular velocity is taken in world
            // space, so the extra turn comes after the body's own rotation.
            transform.SetPositionAndRotation(position + FromKit(body->GetActor()->getLinearVelocity()) * elapsed, increment * rotation);
        }
    }
    SetColliderTransformMessagesEnabled(true);
    handler.SetMessageCallbackEnabled(Rigidbody::kClassID, kOnTransformChanged, true);
}

// Spreads cloths over the scenes so that their jobs carry similar loads. The first slot without
// particles is taken, created if need be; when all are busy, the one with the fewest particles
// wins: of 300, 200 and 500 it is the second. Null without a kit.
kit::KitScene* PhysicsManager::GetClothScene()
{
    if (!HasKit())
        return nullptr;
    kit::KitScene* fewest = nullptr;
    unsigned fewestParticles = 0;
    for (kit::KitScene*& slot : gClothScenes)
    {
        if (slot == nullptr)
        {
            kit::KitSceneDesc desc;
            desc.gravity = kit::Vec3{0.0f, -9.81f, 0.0f};
            desc.clothOnly = true;
            slot = gSDK->createScene(desc);
        }
        unsigned particles = 0;
        for (int i = 0; i < slot->getNbCloths(); ++i)
            particles += slot->getCloth(i).getNumberOfParticles();
        if (particles == 0)
            return slot;
        if (fewest == nullptr || particles < fewestParticles)
        {
            fewest = slot;
            fewestParticles = particles;
        }
    }
    return fewest;
}

// Starts the cloth step and waits for it at once, so the skinned results are uploaded when this
// returns.
void PhysicsManager::PrepareRendering()
{
    BeginClothSimulation();
    WaitForClothSimulation();
}

// Skins the visible renderers, drops empty cloth scenes and starts one job for each of the others.
// WaitForClothSimulation must follow, as it finishes the jobs and uploads the renderers gathered
// here.
void PhysicsManager::BeginClothSimulation()
{
    if (!HasKit())
        return;
    const TimeManager& time = GetTimeManager();
    // The first frame sets the value; later ones move it by a hundredth: after 0.02, a frame of
    // 0.03 gives 0.0198 + 0.0003 = 0.0201. A single slow frame thus hardly changes the cloth's
    // step.
    m_SmoothedDeltaTime = m_SmoothedDeltaTime == 0.0f ? time.GetDeltaTime() : m_SmoothedDeltaTime * 0.99f + time.GetDeltaTime() * 0.01f;
    if (gClothScenes.empty())
        return;
    if (IsGfxDeviceCreated())
        SkinnedMeshRenderer::SkinVisibleRenderers(true, &m_ClothRenderers);

    // A frame that took no time gives no step (its ratio would be infinite).
    const bool step = m_SmoothedDeltaTime > 0.0f;
    // Gravity is scaled by this so that gravity times the step is the same as for a fixed step.
    // With a fixed step of 0.02 and a smoothed time of 0.01 the ratio is 2, and 9.81 becomes 19.62
    // over half the time.
    const float ratio = step ? time.GetFixedDeltaTime() / m_SmoothedDeltaTime : 0.0f;
    m_ClothJobs.clear();
    m_ClothJobs.reserve(gClothScenes.size());
    for (kit::KitScene*& slot : gClothScenes)
    {
        if (slot == nullptr)
            continue;
        if (slot->getNbCloths() == 0)
        {
            // The scene goes back to the kit and its slot becomes free; GetClothScene makes a new
            // one when a cloth needs it.
            gSDK->releaseScene(*slot);
            slot = nullptr;
        }
        else if (step)
            m_ClothJobs.push_back(ClothSceneJob{slot, m_Gravity * ratio, ratio, m_SmoothedDeltaTime});
    }
    if (m_ClothJobs.empty())
        return;
    // The list is complete before the first job is submitted, because each job keeps a pointer
    // into it. It must not change until the wait is over. A group of -1 means that there is no
    // scheduler.
    m_ClothJobGroup = IsJobSchedulerCreated() ? GetJobScheduler().BeginGroup(int(m_ClothJobs.size())) : -1;
    for (ClothSceneJob& job : m_ClothJobs)
        if (m_ClothJobGroup < 0 || !GetJobScheduler().SubmitJob(m_ClothJobGroup, &SimulateClothSceneJob, &job, nullptr))
            SimulateClothSceneJob(&job);
}

void PhysicsManager::WaitForClothSimulation()
{
    // Must come before the job list is cleared, since running jobs still read from it.
    if (m_ClothJobGroup >= 0)
        GetJobScheduler().WaitForGroup(m_ClothJobGroup);
    m_ClothJobGroup = -1;
    m_ClothJobs.clear();
    // A pass no job read back (the frame took no time, or the cloth has no kit cloth) must
    // still leave cloth space before the upload.
    for (SkinnedMeshRenderer* renderer : m_ClothRenderers)
        if (SkinnedCloth* cloth = dynamic_cast<SkinnedCloth*>(renderer->GetCloth()))
            cloth->ReadBackSimulation();
    // Comes after the read-back above, so that the upload sees finished cloth results.
    SkinnedMeshRenderer::UploadClothSkinResults(m_ClothRenderers);
    m_ClothRenderers.clear();
}

// May run on a worker thread. Each job has a scene to itself, so jobs do not step the same cloth.
int PhysicsManager::SimulateClothSceneJob(void* data)
{
    const ClothSceneJob& job = *static_cast<const ClothSceneJob*>(data);
    kit::KitScene& scene = *job.scene;
    scene.setGravity(ToKit(job.gravity));
    for (int i = 0; i < scene.getNbCloths(); ++i)
    {
        kit::KitCloth& cloth = scene.getCloth(i);
        const kit::Vec3 a = cloth.getExternalAcceleration();
        cloth.setExternalAcceleration(kit::Vec3{a.x * job.ratio, a.y * job.ratio, a.z * job.ratio});
    }
    scene.simulate(job.deltaTime);
    scene.flushStream();
    scene.fetchResults();
    // The user data must have been stored as a Cloth pointer, because it is cast to that first.
    // The dynamic cast then picks the skinned cloths, and other kinds are passed over.
    for (int i = 0; i < scene.getNbCloths(); ++i)
        if (SkinnedCloth* cloth = dynamic_cast<SkinnedCloth*>(static_cast<Cloth*>(scene.getCloth(i).getUserData())))
            cloth->ReadBackSimulation();
    return 0;
}
