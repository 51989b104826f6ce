#pragma once
// A scene: a Bullet soft-rigid world with the kit's own filtering (32 x 32 shape-group flags,
// ignored shape pairs, disabled actors), material combining, contact and trigger reports diffed
// step by step, and scene queries filtered per shape by group mask.
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitTypes.h"

class btRigidBody;
class btSoftRigidDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btOverlapFilterCallback;
class btCollisionObject;
class btCollisionShape;
class btConvexShape;

namespace kit
{
class KitActor;
class KitShape;
class KitJoint;
class KitJointNotify;
class KitController;
class KitCloth;
struct KitClothDesc;
struct KitJointDesc;

struct KitMaterial
{
    uint16_t index = 0;
    KitMaterialDesc desc;
    void setDynamicFriction(float value) { desc.dynamicFriction = value; }
    void setStaticFriction(float value) { desc.staticFriction = value; }
    // Clamped to 0..1, NaN to 0.
    void setRestitution(float value);
    void loadFromDesc(const KitMaterialDesc& newDesc);
    void saveToDesc(KitMaterialDesc& out) const { out = desc; }
};

// Combines two coefficients by the greater of the two modes.
float CombineMaterialValues(float a, int modeA, float b, int modeB);

class KitScene
{
public:
    KitSDK& getSDK() const { return m_SDK; }

    // A gravity that is not finite is refused with an error (false): it would reach every body.
    bool setGravity(const Vec3& gravity);
    Vec3 getGravity() const { return m_Gravity; }

    // One Bullet step of dt (0: collision detection and reports only). Reports are delivered to
    // the report objects by fetchResults.
    void simulate(float dt);
    void flushCaches() {}
    void flushStream() {}
    void fetchResults();

    // Null in a cloth-only scene.
    KitActor* createActor(const KitActorDesc& desc);
    void releaseActor(KitActor& actor);
    int getNbActors() const { return int(m_Actors.size()); }
    KitActor* const* getActors() const { return m_Actors.data(); }
    int getNbStaticShapes() const;
    // Null when the descriptor is refused: equal bodies, no dynamic body, a break limit of 0 or
    // below, a non-finite frame, an actor of another scene.
    KitJoint* createJoint(const KitJointDesc& desc);
    void releaseJoint(KitJoint& joint);
    int getNbJoints() const { return int(m_Joints.size()); }
    // Null when the description makes no cloth.
    KitCloth* createCloth(const KitClothDesc& desc);
    void releaseCloth(KitCloth& cloth);
    int getNbCloths() const { return int(m_Cloths.size()); }
    KitCloth& getCloth(int index) const { return *m_Cloths[size_t(index)]; }
    bool isClothOnly() const { return m_ClothOnly; }
    KitJoint* const* getJoints() const { return m_Joints.data(); }
    // Told by fetchResults of the joints that broke in the step; without one they stay broken.
    void setUserNotify(KitJointNotify* notify) { m_JointNotify = notify; }
    KitJointNotify* getUserNotify() const { return m_JointNotify; }

    // Index 0 exists from the start (the default material).
    KitMaterial* createMaterial(const KitMaterialDesc& desc);
    void releaseMaterial(KitMaterial& material);
    KitMaterial* getMaterialFromIndex(uint16_t index) const { return index < m_Materials.size() ? m_Materials[index].get() : nullptr; }
    int getNbMaterials() const;

    // Shape groups 0..31.
    void setGroupCollisionFlag(unsigned group1, unsigned group2, bool collide);
    bool getGroupCollisionFlag(unsigned group1, unsigned group2) const;
    // Report groups of actors (kNotify... flags).
    void setActorGroupPairFlags(unsigned group1, unsigned group2, unsigned flags);
    unsigned getActorGroupPairFlags(unsigned group1, unsigned group2) const
    {
        return group1 <= 31 && group2 <= 31 ? m_ActorGroupPairFlags[group1][group2] : 0u;
    }
    // 1: the two shapes ignore each other; forgotten when either shape is released.
    void setShapePairFlags(KitShape& shape1, KitShape& shape2, unsigned flags);
    unsigned getShapePairFlags(KitShape& shape1, KitShape& shape2) const;

    void setUserContactReport(KitContactReport* report) { m_ContactReport = report; }
    KitContactReport* getUserContactReport() const { return m_ContactReport; }
    void setUserTriggerReport(KitTriggerReport* report) { m_TriggerReport = report; }
    KitTriggerReport* getUserTriggerReport() const { return m_TriggerReport; }

    // Queries: shapes of any actor kind whose group bit is set in groups. Rays skip shapes with
    // kShapeDisableRaycasting. The direction is a unit vector.
    bool raycastClosestShape(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned groups,
                             KitRaycastHit& hit) const;
    bool raycastAnyShape(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned groups) const;
    // Every hit shape in the kit's order.
    void raycastAllShapes(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned groups,
                          std::vector<KitRaycastHit>& hits) const;
    // A capsule from p1 to p2 (a sphere when they are equal) swept along motion; closest hit, or
    // all hits up to maxHits. Returns the number of hits.
    int linearCapsuleSweep(const Vec3& p1, const Vec3& p2, float radius, const Vec3& motion, unsigned groups,
                           bool closestOnly, KitSweepHit* hits, int maxHits) const;
    bool checkOverlapSphere(const Vec3& centre, float radius, unsigned groups) const;
    bool checkOverlapCapsule(const Vec3& p1, const Vec3& p2, float radius, unsigned groups) const;
    // Shapes whose bounds touch the sphere's box, then only those the sphere really overlaps.
    void overlapSphereShapes(const Vec3& centre, float radius, unsigned groups, std::vector<KitShape*>& shapes) const;
    // Shapes whose world bounds overlap the box (at most maxShapes), statics only when asked.
    int overlapAABBShapes(const Bounds3& box, bool staticsOnly, unsigned groups, KitShape** shapes, int maxShapes) const;

    // Kit internals.
    KitScene(KitSDK& sdk, const KitSceneDesc& desc);
    // The character controllers whose capsules live here.
    void addController(KitController& controller) { m_Controllers.push_back(&controller); }
    void removeController(KitController& controller);
    KitController* controllerOfActor(const KitActor* actor) const;
    ~KitScene();
    btSoftRigidDynamicsWorld& getWorld() const { return *m_World; }
    // Tells this scene's body ids from another's, also from a released scene's.
    unsigned getSerial() const { return m_Serial; }
    // Adds a body to the world under the id it had before when that id is free (0 or any other: a
    // new one); id becomes the one it got. Bullet orders pairs, manifolds and islands by these ids.
    void addBodyToWorld(btRigidBody& body, int& id);
    void removeBodyFromWorld(btRigidBody& body, int id);
    // The immovable body a joint with one actor is attached to. It is the scene's own rather than
    // Bullet's process-wide one: a joint's reference array, grown through the kit's allocator,
    // would otherwise be freed by that static body at process exit, after the allocator is gone.
    btRigidBody& getFixedBody();
    void applyParameters();
    // Whether two shapes of different actors may touch (groups, ignored pair).
    bool shapesMayCollide(const KitShape& a, const KitShape& b) const;
    bool objectsMayCollide(const btCollisionObject& a, const btCollisionObject& b) const;
    // The pairs touching after a step are kept only where their groups are reported. When a
    // group or the groups' flags change, the pairs touching now whose groups are reported join
    // them: the manifolds are still the last step's, so a pair that touched on then counts as
    // touching before, as it would have had its groups been reported all along.
    void rememberTouchingPairs();
    // Each actor adds what its trigger and wheel shapes grew by (its last rebuild's counts, less
    // on its release): while no actor has either, the step's passes for them walk no actor.
    void countActorShapes(int triggerShapes, int wheelShapes)
    {
        m_ActorTriggerShapes += triggerShapes;
        m_ActorWheelShapes += wheelShapes;
    }
    void forgetShape(KitShape& shape);
    void forgetActor(KitActor& actor);
    // The shape a Bullet object reports at a child index.
    static KitShape* ShapeOfObject(const btCollisionObject* object, int childIndex);
    bool shapePassesQuery(const KitShape* shape, unsigned groups, bool isRay) const;
    // Sweeps one convex shape from a pose along motion, skipping the excluded actor's shapes.
    int sweepConvex(const btConvexShape& shape, const Pose& from, const Vec3& motion, unsigned groups, const KitActor* exclude,
                    bool closestOnly, KitSweepHit* hits, int maxHits) const;

    // A manifold with a point within the touch distance, of a pair of actors (no trigger).
    using ActorPair = std::pair<KitActor*, KitActor*>;
    struct TouchingManifold
    {
        ActorPair key;
        int manifold;  // the dispatcher's index
        bool flip;     // the manifold's bodies are the pair's in the other order
        bool operator==(const TouchingManifold&) const = default;
    };

private:
    void collectReports();
    // How near two shapes count as touching for the reports.
    float touchDistance() const;
    bool testObjectAgainstWorld(btCollisionObject& query, unsigned groups, std::vector<KitShape*>* found) const;

    KitSDK& m_SDK;
    std::unique_ptr<btDefaultCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btOverlapFilterCallback> m_Filter;
    std::unique_ptr<btSoftRigidDynamicsWorld> m_World;
    std::unique_ptr<btRigidBody> m_FixedBody;
    Vec3 m_Gravity;
    float m_LastStep = 0.0f;
    bool m_ClothOnly = false;
    unsigned m_Serial = 0;
    // The ids of the bodies in the world now: an id handed back is reused only while it is free.
    std::set<int> m_BodyIdsInWorld;

    std::vector<KitActor*> m_Actors;
    int m_ActorTriggerShapes = 0;
    int m_ActorWheelShapes = 0;
    std::vector<std::unique_ptr<KitMaterial>> m_Materials;  // by index; released slots are null
    uint32_t m_GroupCollision[32];
    unsigned m_ActorGroupPairFlags[32][32] = {};
    std::set<std::pair<const KitShape*, const KitShape*>> m_IgnoredPairs;

    std::vector<KitJoint*> m_Joints;
    std::vector<std::unique_ptr<KitCloth>> m_Cloths;
    std::vector<KitController*> m_Controllers;
    struct PendingBreak
    {
        KitJoint* joint;
        float force;
    };
    std::vector<PendingBreak> m_PendingBreaks;
    KitJointNotify* m_JointNotify = nullptr;
    KitContactReport* m_ContactReport = nullptr;
    KitTriggerReport* m_TriggerReport = nullptr;
    using ShapePair = std::pair<KitShape*, KitShape*>;
    // The pairs touching after the last step, sorted; the next list is built in m_TouchingNow.
    std::vector<ActorPair> m_TouchingLastStep;
    std::vector<ActorPair> m_TouchingNow;
    std::vector<TouchingManifold> m_TouchingManifolds;
    // The last list sorted, as it came and as it was sorted.
    std::vector<TouchingManifold> m_TouchingUnsorted, m_TouchingSorted;
    std::set<ShapePair> m_TriggerOverlapsLastStep;
    struct PendingContact
    {
        KitContactPair pair;
        unsigned events;
    };
    std::vector<PendingContact> m_PendingContacts;
    // The buffer the last delivery of contacts emptied, taken up by the next step's pending list.
    std::vector<PendingContact> m_SpareContacts;
    // Emptied points lists of delivered contacts, kept with their room for the next steps' pairs.
    std::vector<std::vector<KitContactPoint>> m_SparePoints;
    struct PendingTrigger
    {
        KitShape* trigger;
        KitShape* other;
        unsigned status;
    };
    std::vector<PendingTrigger> m_PendingTriggers;
};
}
