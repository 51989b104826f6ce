#include "Platform/PhysicsKit/KitScene.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btDefaultSoftBodySolver.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <LinearMath/btQuickprof.h>
#include <btBulletCollisionCommon.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitBoxCache.h"
#include "Platform/PhysicsKit/KitCompoundAlgorithm.h"
#include "Platform/PhysicsKit/KitCompoundPairAlgorithm.h"
#include "Platform/PhysicsKit/KitConvexAlgorithm.h"
#include "Platform/PhysicsKit/KitController.h"
#include "Platform/PhysicsKit/KitConvert.h"
#include "Platform/PhysicsKit/KitJoint.h"
#include "Platform/PhysicsKit/KitRestingPrediction.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Platform/PhysicsKit/KitSleepingPairs.h"
#include "Platform/PhysicsKit/KitSplitImpulseSolver.h"
#include "Platform/PhysicsKit/KitSweepingBodies.h"
#include "Platform/PhysicsKit/KitWheel.h"
#include "Platform/PhysicsKit/KitCloth.h"

namespace kit
{
namespace
{
// A collision object's user index: an actor's body, a trigger shape's own object, a cloth.
constexpr int kActorObject = 0;
constexpr int kTriggerObject = 1;
// A cloth's soft body; its user pointer is the KitCloth.
constexpr int kClothObject = 2;
// Longest ray or sweep handed to Bullet; hits are measured again on a short segment.
constexpr float kMaxQueryLength = 1e7f;

std::pair<const KitShape*, const KitShape*> OrderedShapes(const KitShape* a, const KitShape* b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

KitActor* ActorOfObject(const btCollisionObject* object)
{
    if (object->getUserIndex() == kClothObject)
        return nullptr;
    if (object->getUserIndex() == kTriggerObject)
        return &static_cast<KitShape*>(object->getUserPointer())->getActor();
    return static_cast<KitActor*>(object->getUserPointer());
}

KitShape* ShapeOfWrapper(const btCollisionObjectWrapper* wrapper, int index)
{
    // A triangle of a mesh is a wrapper below the mesh shape's own.
    for (const btCollisionObjectWrapper* level = wrapper; level != nullptr; level = level->m_parent)
        if (void* leaf = level->getCollisionShape()->getUserPointer())
            return static_cast<KitShape*>(leaf);
    return KitScene::ShapeOfObject(wrapper->getCollisionObject(), index);
}

bool ChildShapesMayCollide(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    const KitShape* a = static_cast<const KitShape*>(shape0->getUserPointer());
    const KitShape* b = static_cast<const KitShape*>(shape1->getUserPointer());
    if (a == nullptr || b == nullptr)
        return true;
    return a->getActor().getScene().shapesMayCollide(*a, *b);
}

// A wrapper's kit shape and its material index, read from the Bullet shape where that is the kit
// shape's own: the callback below runs for every contact point the narrow phase adds, and the
// kit shapes' memory is not at hand there.
struct ShapeAndMaterial
{
    const KitShape* shape;
    uint16_t material;
};

ShapeAndMaterial ShapeAndMaterialOfWrapper(const btCollisionObjectWrapper* wrapper, int index)
{
    for (const btCollisionObjectWrapper* level = wrapper; level != nullptr; level = level->m_parent)
        if (void* leaf = level->getCollisionShape()->getUserPointer())
            return {static_cast<const KitShape*>(leaf), uint16_t(level->getCollisionShape()->getUserIndex())};
    const KitShape* shape = KitScene::ShapeOfObject(wrapper->getCollisionObject(), index);
    return {shape, shape != nullptr ? shape->getMaterial() : uint16_t(0)};
}

// Clamped to 0..1; a NaN (which a clamp keeps, and which made every contact of the material NaN)
// is 0.
float SoundRestitution(float value)
{
    return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

bool CombineContactMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1)
{
    const ShapeAndMaterial shape0 = ShapeAndMaterialOfWrapper(wrapper0, index0);
    const ShapeAndMaterial shape1 = ShapeAndMaterialOfWrapper(wrapper1, index1);
    if (shape0.shape == nullptr || shape1.shape == nullptr)
        return false;
    const KitScene& scene = shape0.shape->getScene();
    const KitMaterial* m0 = scene.getMaterialFromIndex(shape0.material);
    const KitMaterial* m1 = scene.getMaterialFromIndex(shape1.material);
    if (m0 == nullptr)
        m0 = scene.getMaterialFromIndex(0);
    if (m1 == nullptr)
        m1 = scene.getMaterialFromIndex(0);
    const KitMaterialDesc& a = m0->desc;
    const KitMaterialDesc& b = m1->desc;
    float friction = CombineMaterialValues(a.dynamicFriction, a.frictionCombineMode, b.dynamicFriction, b.frictionCombineMode);
    if ((a.flags | b.flags) & kMaterialDisableFriction)
        friction = 0.0f;
    const float restitution = CombineMaterialValues(a.restitution, a.restitutionCombineMode, b.restitution, b.restitutionCombineMode);
    point.m_combinedFriction = std::max(0.0f, friction);
    point.m_combinedRestitution = SoundRestitution(restitution);
    return true;
}

// Bullet as built here times each of a step's dozen zones (two clock reads and a walk of its tree
// of zones each) into a profile nothing reads; these take the place of its timing.
void EnterNoProfileZone(const char*) {}
void LeaveNoProfileZone() {}

void InstallBulletHooks()
{
    btSetCustomEnterProfileZoneFunc(&EnterNoProfileZone);
    btSetCustomLeaveProfileZoneFunc(&LeaveNoProfileZone);
    gContactAddedCallback = &CombineContactMaterials;
    gCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gDeactivationTime = 0.4f;
}

struct KitOverlapFilter : public btOverlapFilterCallback
{
    explicit KitOverlapFilter(const KitScene& scene) : scene(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        return scene.objectsMayCollide(*static_cast<btCollisionObject*>(proxy0->m_clientObject),
                                       *static_cast<btCollisionObject*>(proxy1->m_clientObject));
    }
    const KitScene& scene;
};

// Rays: closest or all hits, filtered per shape; optionally one shape only (the measuring pass).
struct KitRayCallback : public btCollisionWorld::RayResultCallback
{
    KitRayCallback(const KitScene& scene, unsigned groups, const btVector3& from, const btVector3& to, float length)
        : scene(scene), groups(groups), from(from), to(to), length(length)
    {
    }
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        KitShape* shape = KitScene::ShapeOfObject(result.m_collisionObject, index);
        if (onlyShape != nullptr ? shape != onlyShape : !scene.shapePassesQuery(shape, groups, true))
            return m_closestHitFraction;
        const btVector3 impact = from.lerp(to, result.m_hitFraction);
        if (shape->getType() == kShapeHeightField)
        {
            const btVector3 local = ToBt(shape->getGlobalPose()).invXform(impact);
            if (shape->isHoleAt(float(local.x()), float(local.z())))
                return m_closestHitFraction;
        }
        KitRaycastHit hit;
        hit.shape = shape;
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.worldNormal = FromBt(normal.normalized());
        hit.worldImpact = FromBt(impact);
        hit.distance = float(result.m_hitFraction) * length;
        hit.faceID = 0;
        shape->completeMeshHit(index, hit);
        if (all != nullptr)
        {
            all->push_back(hit);
            objects.push_back(result.m_collisionObject);
            return m_closestHitFraction;
        }
        if (result.m_hitFraction <= m_closestHitFraction)
        {
            closest = hit;
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
        }
        return m_closestHitFraction;
    }
    const KitScene& scene;
    unsigned groups;
    btVector3 from, to;
    float length;
    const KitShape* onlyShape = nullptr;
    std::vector<KitRaycastHit>* all = nullptr;
    std::vector<const btCollisionObject*> objects;
    KitRaycastHit closest;
};

struct KitSweepCallback : public btCollisionWorld::ConvexResultCallback
{
    KitSweepCallback(const KitScene& scene, unsigned groups, const KitActor* exclude, bool closestOnly, KitSweepHit* hits, int maxHits)
        : scene(scene), groups(groups), exclude(exclude), closestOnly(closestOnly), hits(hits), maxHits(maxHits)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return exclude == nullptr || ActorOfObject(static_cast<btCollisionObject*>(proxy->m_clientObject)) != exclude;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        KitShape* shape = KitScene::ShapeOfObject(result.m_hitCollisionObject, index);
        if (!scene.shapePassesQuery(shape, groups, true))
            return m_closestHitFraction;
        KitSweepHit hit;
        hit.shape = shape;
        hit.point = FromBt(result.m_hitPointLocal);
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.normal = FromBt(normal.normalized());
        hit.fraction = float(result.m_hitFraction);
        hit.faceID = shape->getType() == kShapeTriangleMesh && index >= 0 ? unsigned(index) : 0u;
        if (closestOnly)
        {
            if (count == 0 || hit.fraction < hits[0].fraction)
                hits[0] = hit;
            count = 1;
            m_closestHitFraction = hit.fraction;
        }
        else if (count < maxHits)
            hits[count++] = hit;
        return m_closestHitFraction;
    }
    const KitScene& scene;
    unsigned groups;
    const KitActor* exclude;
    bool closestOnly;
    KitSweepHit* hits;
    int maxHits;
    int count = 0;
};

// Shapes of a query object that really overlap (distance <= 0), in report order.
struct KitOverlapCallback : public btCollisionWorld::ContactResultCallback
{
    KitOverlapCallback(const KitScene& scene, const btCollisionObject& query, unsigned groups, std::vector<KitShape*>* found)
        : scene(scene), query(query), groups(groups), found(found)
    {
    }
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1) override
    {
        if (point.getDistance() > 0.0f)
            return 0;
        const bool firstIsQuery = wrapper0->getCollisionObject() == &query;
        KitShape* shape = firstIsQuery ? ShapeOfWrapper(wrapper1, index1) : ShapeOfWrapper(wrapper0, index0);
        // An overlap is no ray: a trigger left out of rays and sweeps is still found.
        if (!scene.shapePassesQuery(shape, groups, false))
            return 0;
        any = true;
        if (found != nullptr && std::find(found->begin(), found->end(), shape) == found->end())
            found->push_back(shape);
        return 0;
    }
    const KitScene& scene;
    const btCollisionObject& query;
    unsigned groups;
    std::vector<KitShape*>* found;
    bool any = false;
};

// What a trigger shape overlaps, among the shapes it may touch.
struct KitTriggerCallback : public btCollisionWorld::ContactResultCallback
{
    KitTriggerCallback(const KitScene& scene, const btCollisionObject& trigger, KitShape& shape,
                       std::set<std::pair<KitShape*, KitShape*>>& overlaps)
        : scene(scene), trigger(trigger), shape(shape), overlaps(overlaps)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return scene.objectsMayCollide(trigger, *static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1) override
    {
        if (point.getDistance() > 0.0f)
            return 0;
        KitShape* other = wrapper0->getCollisionObject() == &trigger ? ShapeOfWrapper(wrapper1, index1) : ShapeOfWrapper(wrapper0, index0);
        if (other != nullptr && !other->isTrigger() && scene.shapesMayCollide(shape, *other))
            overlaps.insert(std::make_pair(&shape, other));
        return 0;
    }
    const KitScene& scene;
    const btCollisionObject& trigger;
    KitShape& shape;
    std::set<std::pair<KitShape*, KitShape*>>& overlaps;
};

struct KitAabbCollector : public btBroadphaseAabbCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*> objects;
};

// Adds the manifold at the dispatcher's index when it is of two actors (no trigger) whose groups
// are reported, with a point no farther apart than touchDistance, keyed by its actors, the lower
// first. The groups are read from the objects (an actor keeps its own there), so the many
// manifolds nobody listens to cost neither their points' memory nor their actors'.
void AddIfTouching(const btPersistentManifold& manifold, int index, float touchDistance, const KitScene& scene,
                   std::vector<KitScene::TouchingManifold>& touching)
{
    const btCollisionObject* object0 = manifold.getBody0();
    const btCollisionObject* object1 = manifold.getBody1();
    if (object0->getUserIndex() == kTriggerObject || object1->getUserIndex() == kTriggerObject)
        return;
    if (scene.getActorGroupPairFlags(unsigned(object0->getUserIndex2()), unsigned(object1->getUserIndex2())) == 0)
        return;
    bool near = false;
    for (int p = 0; p < manifold.getNumContacts() && !near; ++p)
        near = manifold.getContactPoint(p).getDistance() <= touchDistance;
    if (!near)
        return;
    KitActor* actor0 = ActorOfObject(object0);
    KitActor* actor1 = ActorOfObject(object1);
    const bool flip = actor1 < actor0;
    touching.push_back(KitScene::TouchingManifold{flip ? KitScene::ActorPair(actor1, actor0) : KitScene::ActorPair(actor0, actor1), index, flip});
}

// The dispatcher's touching manifolds (above), in the dispatcher's order.
void FindTouchingManifolds(btDispatcher& dispatcher, float touchDistance, const KitScene& scene,
                           std::vector<KitScene::TouchingManifold>& touching)
{
    touching.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
        AddIfTouching(*dispatcher.getManifoldByIndexInternal(i), i, touchDistance, scene, touching);
}

// A stable sort of a few items in place. std::stable_sort takes a buffer from the heap on every
// call, which for the dozen manifolds of a small scene cost more than the sort itself.
template <class Iterator, class Less>
void InsertionSort(Iterator first, Iterator last, Less less)
{
    for (Iterator next = first; next != last; ++next)
    {
        auto item = std::move(*next);
        Iterator at = next;
        for (; at != first && less(item, *(at - 1)); --at)
            *at = std::move(*(at - 1));
        *at = std::move(item);
    }
}

// Sorts items by their 64-bit key, a digit of up to 11 bits at a time from the lowest (stable),
// each digit starting at the lowest bit above the last one that some key has set, and skipping
// the digits in which every key is alike: keys built of two broadphase ids (the bodies' creation
// numbers, a thousand or so) take two passes. Every digit's counts (kept in counts, sized here)
// come from one walk over the keys: each pass then only moves the items.
template <class Item>
void SortByKey(std::vector<Item>& items, std::vector<Item>& scratch, std::vector<uint32_t>& counts)
{
    // A few items (the manifolds and joins of a small scene) cost less by comparison than by
    // the passes' counters; both sorts are stable, so the order is the same.
    if (items.size() <= 64)
    {
        InsertionSort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
        return;
    }
    constexpr int kDigitBits = 11;
    constexpr uint64_t kDigitMask = (uint64_t(1) << kDigitBits) - 1;
    constexpr size_t kBuckets = size_t(1) << kDigitBits;
    uint64_t used = 0;
    for (const Item& item : items)
        used |= item.key;
    std::array<int, 6> shifts;
    int digits = 0;
    for (int shift = 0; shift < 64 && (used >> shift) != 0;)
    {
        shift += std::countr_zero(used >> shift);
        shifts[size_t(digits++)] = shift;
        shift += kDigitBits;
    }
    counts.assign(size_t(digits) * (kBuckets + 1), 0u);
    for (const Item& item : items)
        for (int digit = 0; digit < digits; ++digit)
            ++counts[size_t(digit) * (kBuckets + 1) + ((item.key >> shifts[size_t(digit)]) & kDigitMask) + 1];
    scratch.resize(items.size());
    for (int digit = 0; digit < digits; ++digit)
    {
        uint32_t* count = counts.data() + size_t(digit) * (kBuckets + 1);
        if (std::find(count + 1, count + kBuckets + 1, uint32_t(items.size())) != count + kBuckets + 1)
            continue;
        for (size_t bucket = 0; bucket < kBuckets; ++bucket)
            count[bucket + 1] += count[bucket];
        const int shift = shifts[size_t(digit)];
        for (const Item& item : items)
            scratch[count[(item.key >> shift) & kDigitMask]++] = item;
        items.swap(scratch);
    }
}

// Sorts items by their 64-bit key as SortByKey does (stable), for items mostly in order already:
// the manifolds as the last step's sort left them, with the few found since at the end and the
// gaps of the few removed filled from there. The items out of order (below the last one kept, or
// above the next one) are taken out, sorted by key and place, and merged back by key and place,
// which is the one order of a stable sort. With many out of order, SortByKey does it.
template <class Item>
void SortMostlySortedByKey(std::vector<Item>& items, std::vector<Item>& kept, std::vector<uint32_t>& keptAt,
                           std::vector<std::pair<Item, uint32_t>>& out, std::vector<uint32_t>& counts)
{
    const size_t count = items.size();
    // Most steps keep the last step's manifolds as they were: a walk that copies nothing.
    if (std::is_sorted(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; }))
        return;
    kept.clear();
    keptAt.clear();
    out.clear();
    for (size_t i = 0; i < count; ++i)
    {
        const uint64_t key = items[i].key;
        if ((!kept.empty() && key < kept.back().key) || (i + 1 < count && key > items[i + 1].key))
        {
            out.emplace_back(items[i], uint32_t(i));
            if (out.size() > count / 8 + 8)
            {
                SortByKey(items, kept, counts);
                return;
            }
        }
        else
        {
            kept.push_back(items[i]);
            keptAt.push_back(uint32_t(i));
        }
    }
    if (out.empty())
        return;
    std::sort(out.begin(), out.end(), [](const std::pair<Item, uint32_t>& a, const std::pair<Item, uint32_t>& b) {
        return a.first.key != b.first.key ? a.first.key < b.first.key : a.second < b.second;
    });
    size_t k = 0, o = 0;
    for (Item& item : items)
    {
        const bool takeOut = k == kept.size() || (o < out.size() && (out[o].first.key < kept[k].key ||
                                                                      (out[o].first.key == kept[k].key && out[o].second < keptAt[k])));
        item = takeOut ? out[o++].first : kept[k++];
    }
}

// Addresses of a collision object's fields, to ask for their memory ahead of a walk reading them.
struct ObjectFields : btCollisionObject
{
    static const void* UserIndexOf(const btCollisionObject* object) { return &(object->*(&ObjectFields::m_userIndex)); }
    static const void* BroadphaseHandleOf(const btCollisionObject* object) { return &(object->*(&ObjectFields::m_broadphaseHandle)); }
    static const void* IslandTagOf(const btCollisionObject* object) { return &(object->*(&ObjectFields::m_islandTag1)); }
};

// How many items ahead a walk over objects, pairs or manifolds asks for the memory it will read.
constexpr int kPrefetchAhead = 16;

// For a walk over the world's objects at index i, which reads each one's flags, user index and
// proxy (for its id): the objects lie apart, so their lines are asked for two strides ahead and
// the proxies one stride ahead.
void PrefetchObjectsAhead(const btCollisionObjectArray& objects, int i)
{
    if (i + 2 * kPrefetchAhead < objects.size())
    {
        __builtin_prefetch(ObjectFields::BroadphaseHandleOf(objects[i + 2 * kPrefetchAhead]));
        __builtin_prefetch(ObjectFields::UserIndexOf(objects[i + 2 * kPrefetchAhead]));
    }
    if (i + kPrefetchAhead < objects.size())
        __builtin_prefetch(objects[i + kPrefetchAhead]->getBroadphaseHandle());
}

int BroadphaseId(const btCollisionObject* object)
{
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    return proxy != nullptr ? proxy->m_uniqueId : -1;
}

// A manifold's place in the solving order: its two objects by broadphase id (the order of
// creation: a body put back in the world keeps its id), the lower first, then the child shapes or
// triangles of its first point. The ids make one key (each one more, so that no id, -1 for none,
// is negative); the rest tells apart only the manifolds of one pair of objects.
uint64_t ObjectsPairKey(const btCollisionObject* object0, const btCollisionObject* object1)
{
    const int id0 = BroadphaseId(object0);
    const int id1 = BroadphaseId(object1);
    return (uint64_t(uint32_t(std::min(id0, id1) + 1)) << 32) | uint64_t(uint32_t(std::max(id0, id1) + 1));
}

// The key is kept in the manifold's two spare ids when the dispatcher makes it (below): a body's
// id holds for as long as it is in the world, and leaving the world frees its manifolds. Read from
// the manifold alone, sorting thousands of manifolds waits on no body's or proxy's memory.
uint64_t ManifoldPairKey(const btPersistentManifold& manifold)
{
    const uint64_t key = (uint64_t(uint32_t(manifold.m_companionIdA)) << 32) | uint64_t(uint32_t(manifold.m_companionIdB));
    assert(key == ObjectsPairKey(manifold.getBody0(), manifold.getBody1()));
    return key;
}

// A continuous body's sweep tests every object whose box its swept sphere's box meets, by
// conservative advancement against the object's shape. A ball rolling on a box rests within the
// box's broadphase margin, so both sweeps of every step (the predictive contacts' and the
// integration's) tested the floor it rolls on, never to find a hit: the sphere stays above the
// box's top face all along its path. An object that the whole swept sphere stays clear of by a
// face plane (beyond the cast's own tolerance) is left out of the sweep, as its test would find
// nothing; every other object is tested as before.
bool SweptSphereClearOfBox(const btCollisionObject& sweeping, float dt, const btCollisionObject& other)
{
    const btCollisionShape* shape = other.getCollisionShape();
    if (shape == nullptr || shape->getShapeType() != BOX_SHAPE_PROXYTYPE || sweeping.isStaticOrKinematicObject())
        return false;
    const auto* body = btRigidBody::upcast(&sweeping);
    const float radius = float(sweeping.getCcdSweptSphereRadius());
    if (body == nullptr || !(radius > 0.0f) || !(dt > 0.0f))
        return false;
    // The cast ends a hit within 0.001 of the surface; far more than that is kept clear.
    constexpr float kClearance = 0.005f;
    // The sweep's path: the origin and where integrating the linear velocity over the step puts it.
    const btVector3 from = body->getWorldTransform().getOrigin();
    const btVector3 to = from + body->getLinearVelocity() * dt;
    const btTransform& pose = other.getWorldTransform();
    const btVector3 localFrom = pose.invXform(from);
    const btVector3 localTo = pose.invXform(to);
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const float reach = radius + kClearance;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float extent = float(half[axis]);
        if (!std::isfinite(float(localFrom[axis])) || !std::isfinite(float(localTo[axis])))
            return false;
        if (float(localFrom[axis]) - extent > reach && float(localTo[axis]) - extent > reach)
            return true;
        if (float(localFrom[axis]) + extent < -reach && float(localTo[axis]) + extent < -reach)
            return true;
    }
    return false;
}

class KitDispatcher : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // While the world sweeps its continuous bodies, the pair asked about is the sweeping body and
    // a candidate object (Bullet asks in that order).
    void setSweepStep(float dt) { m_SweepStep = dt; }
    // The world's pairs of a trigger get no narrow phase: the trigger pass tests a trigger's
    // overlaps afresh each step, and a trigger's manifold is neither solved nor reported, so they
    // only ran the narrow phase a second time (to penetration depth, for a body deep in it). The
    // pairs stay in the broadphase: its list decides which parted pairs it drops in a step. The
    // trigger pass's own tests ask here too (Bullet's box and sphere algorithms make their
    // manifold only for a pair that needs collision): outside the pairs' dispatch they are asked
    // as before.
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override
    {
        if (m_DispatchingPairs && (body0->getUserIndex() == kTriggerObject || body1->getUserIndex() == kTriggerObject))
            return false;
        if (!btCollisionDispatcher::needsCollision(body0, body1))
            return false;
        return !(m_SweepStep > 0.0f && SweptSphereClearOfBox(*body0, m_SweepStep, *body1));
    }
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher* dispatcher) override
    {
        m_DispatchingPairs = true;
        DispatchPairsOfAwakeObjects(*this, *pairs, info, dispatcher);
        m_DispatchingPairs = false;
    }
    btPersistentManifold* getNewManifold(const btCollisionObject* body0, const btCollisionObject* body1) override
    {
        btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
        const uint64_t key = ObjectsPairKey(body0, body1);
        manifold->m_companionIdA = int(uint32_t(key >> 32));
        manifold->m_companionIdB = int(uint32_t(key));
        return manifold;
    }

private:
    float m_SweepStep = 0.0f;
    bool m_DispatchingPairs = false;
};

std::array<int, 4> ManifoldPartsKey(const btPersistentManifold& manifold)
{
    int part0 = -1, index0 = -1, part1 = -1, index1 = -1;
    if (manifold.getNumContacts() > 0)
    {
        const btManifoldPoint& point = manifold.getContactPoint(0);
        part0 = point.m_partId0;
        index0 = point.m_index0;
        part1 = point.m_partId1;
        index1 = point.m_index1;
    }
    if (BroadphaseId(manifold.getBody0()) > BroadphaseId(manifold.getBody1()))
    {
        std::swap(part0, part1);
        std::swap(index0, index1);
    }
    return {part0, index0, part1, index1};
}

// Bullet joins bodies into islands along the broadphase's pairs, in the order of its list. That
// list keeps a pair for some steps after the boxes parted (it drops them a few at a time) and is
// ordered by when each pair was found, so the islands (whether a body may sleep, and which body's
// index names an island and so orders the contacts solved) would hang on the scene's history. Here
// the bodies whose boxes (grown by the broadphase's margin) overlap now and the bodies in contact
// join, in the order of their objects.
class KitIslandManager : public btSimulationIslandManager
{
    // Bullet's broadphase pairs bodies whose boxes, grown by this much, meet: a resting body wakes
    // a little before something reaches it.
    static constexpr float kIslandMargin = 0.05f;

public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override
    {
        // Bodies are numbered in the order of their objects, not of the world's list (which a
        // removal reorders): the numbers name the islands, and the islands' contacts are sorted by
        // those names.
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        m_Order.clear();
        for (int i = 0; i < objects.size(); ++i)
        {
            PrefetchObjectsAhead(objects, i);
            btCollisionObject* object = objects[i];
            if (!object->isStaticOrKinematicObject())
                m_Order.emplace_back(object->getBroadphaseHandle() != nullptr ? object->getBroadphaseHandle()->m_uniqueId : -1, i);
            object->setCompanionId(-1);
            object->setHitFraction(1.0f);
        }
        // The world's list is mostly in the order of creation already.
        if (!std::is_sorted(m_Order.begin(), m_Order.end()))
            std::sort(m_Order.begin(), m_Order.end());
        for (size_t number = 0; number < m_Order.size(); ++number)
            objects[m_Order[number].second]->setIslandTag(int(number));
        initUnionFind(int(m_Order.size()));
        btOverlappingPairCache* cache = world->getPairCache();
        const int pairCount = cache->getNumOverlappingPairs();
        const btBroadphasePair* pairs = pairCount > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
        m_Joins.clear();
        const btVector3 margin(kIslandMargin, kIslandMargin, kIslandMargin);
        m_PartedPairs.clear();
        for (int i = 0; i < pairCount; ++i)
        {
            // The proxies two strides ahead, their objects one stride ahead.
            if (i + 2 * kPrefetchAhead < pairCount)
            {
                __builtin_prefetch(pairs[i + 2 * kPrefetchAhead].m_pProxy0);
                __builtin_prefetch(pairs[i + 2 * kPrefetchAhead].m_pProxy1);
            }
            if (i + kPrefetchAhead < pairCount)
            {
                const auto* ahead0 = static_cast<const btCollisionObject*>(pairs[i + kPrefetchAhead].m_pProxy0->m_clientObject);
                const auto* ahead1 = static_cast<const btCollisionObject*>(pairs[i + kPrefetchAhead].m_pProxy1->m_clientObject);
                if (ahead0 != nullptr)
                    __builtin_prefetch(ObjectFields::IslandTagOf(ahead0));
                if (ahead1 != nullptr)
                    __builtin_prefetch(ObjectFields::IslandTagOf(ahead1));
            }
            const btBroadphaseProxy* proxy0 = pairs[i].m_pProxy0;
            const btBroadphaseProxy* proxy1 = pairs[i].m_pProxy1;
            const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
            const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
            if (object0 == nullptr || object1 == nullptr || !object0->mergesSimulationIslands() || !object1->mergesSimulationIslands())
                continue;
            if (TestAabbAgainstAabb2(proxy0->m_aabbMin - margin, proxy0->m_aabbMax + margin, proxy1->m_aabbMin - margin, proxy1->m_aabbMax + margin))
            {
                m_Joins.push_back(MakeJoin(proxy0->m_uniqueId, proxy1->m_uniqueId, object0->getIslandTag(), object1->getIslandTag()));
                continue;
            }
            // Bodies in contact share an island even when their boxes have just parted: solved
            // apart, each island would write the other's body. Every manifold but the predictive
            // ones (below) is a pair's: the pair cache puts the lower id first, so a pair whose
            // boxes meet is joined before any of its manifolds would be, and those need no visit.
            if (pairs[i].m_algorithm != nullptr)
                m_PartedPairs.push_back(i);
        }
        // The parted pairs' manifolds, after the walk (the joins are sorted below, and joins of
        // equal keys are alike, so the order in which they are found changes nothing).
        for (size_t p = 0; p < m_PartedPairs.size(); ++p)
        {
            if (p + kPrefetchAhead < m_PartedPairs.size())
                __builtin_prefetch(pairs[m_PartedPairs[p + kPrefetchAhead]].m_algorithm);
            const int i = m_PartedPairs[p];
            m_PairManifolds.resize(0);
            pairs[i].m_algorithm->getAllContactManifolds(m_PairManifolds);
            for (int m = 0; m < m_PairManifolds.size(); ++m)
            {
                const btPersistentManifold* manifold = m_PairManifolds[m];
                const btCollisionObject* body0 = manifold->getBody0();
                const btCollisionObject* body1 = manifold->getBody1();
                if (manifold->getNumContacts() == 0 || body0->getBroadphaseHandle() == nullptr || body1->getBroadphaseHandle() == nullptr)
                    continue;
                m_Joins.push_back(MakeJoin(body0->getBroadphaseHandle()->m_uniqueId, body1->getBroadphaseHandle()->m_uniqueId,
                                           body0->getIslandTag(), body1->getIslandTag()));
            }
        }
        // A continuous body's predictive contacts belong to no pair: it may meet a body whose box
        // it does not touch yet.
        for (int i = 0; m_PredictiveManifolds != nullptr && i < m_PredictiveManifolds->size(); ++i)
        {
            const btPersistentManifold* manifold = (*m_PredictiveManifolds)[i];
            const btCollisionObject* object0 = manifold->getBody0();
            const btCollisionObject* object1 = manifold->getBody1();
            if (manifold->getNumContacts() == 0 || !object0->mergesSimulationIslands() || !object1->mergesSimulationIslands() ||
                object0->getBroadphaseHandle() == nullptr || object1->getBroadphaseHandle() == nullptr)
                continue;
            m_Joins.push_back(MakeJoin(object0->getBroadphaseHandle()->m_uniqueId, object1->getBroadphaseHandle()->m_uniqueId,
                                       object0->getIslandTag(), object1->getIslandTag()));
        }
        SortByKey(m_Joins, m_JoinScratch, m_SortCounts);
        for (const Join& join : m_Joins)
            getUnionFind().unite(join.first, join.second);
    }

    // The world's predictive contacts of continuous bodies, which are in the dispatcher's list
    // but no pair's.
    void setPredictiveManifolds(const btAlignedObjectArray<btPersistentManifold*>* manifolds) { m_PredictiveManifolds = manifolds; }

    // As Bullet's, but each body's element is its number from updateActivationState.
    void storeIslandActivationState(btCollisionWorld* world) override
    {
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
        {
            PrefetchObjectsAhead(objects, i);
            btCollisionObject* object = objects[i];
            if (!object->isStaticOrKinematicObject())
            {
                const int number = object->getIslandTag();
                object->setIslandTag(getUnionFind().find(number));
                getUnionFind().getElement(number).m_sz = i;
                object->setCompanionId(-1);
            }
            else
            {
                object->setIslandTag(-1);
                object->setCompanionId(-2);
            }
        }
    }

private:
    // Two bodies to unite, in the order of their pair of ids, and for one pair of ids the bodies
    // in the order of their ids before the other way round (the union's root is its second body's).
    // The order is one 64-bit key: the lower id, the higher, whether the bodies come reversed.
    struct Join
    {
        uint64_t key;
        int first, second;
    };
    static Join MakeJoin(int id0, int id1, int tag0, int tag1)
    {
        const auto low = uint64_t(uint32_t(std::min(id0, id1)));
        const auto high = uint64_t(uint32_t(std::max(id0, id1)));
        return Join{(low << 32) | (high << 1) | (id0 > id1 ? 1u : 0u), tag0, tag1};
    }
    std::vector<Join> m_Joins;
    std::vector<Join> m_JoinScratch;
    std::vector<uint32_t> m_SortCounts;
    btManifoldArray m_PairManifolds;
    std::vector<int> m_PartedPairs;
    const btAlignedObjectArray<btPersistentManifold*>* m_PredictiveManifolds = nullptr;
    std::vector<std::pair<int, int>> m_Order;
};

// Bullet solves the contacts in the order of the dispatcher's manifolds: the order in which the
// broadphase found their pairs, with every removal swapping the last one into the gap. That order
// hangs on the whole history of the scene (how many steps it ran, what left it when), and the
// solver's result hangs on the order. Solved in the order of their objects instead, equal bodies
// in equal poses give equal results however the scene got there.
// The world's soft-body solver, Bullet's default, made before the world so that the world can be
// handed it and the kit can reach it.
struct KitSoftSolver
{
    std::unique_ptr<btDefaultSoftBodySolver> softSolver = std::make_unique<btDefaultSoftBodySolver>();
};

class KitWorld : private KitSoftSolver, public KitSweepingWorld<btSoftRigidDynamicsWorld>
{
public:
    KitWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* configuration, const KitScene& scene)
        : KitSweepingWorld(dispatcher, broadphase, solver, configuration, softSolver.get()), m_Scene(scene)
    {
        // The world owns its island manager and frees it as Bullet allocated it.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        auto* islands = new (btAlignedAlloc(sizeof(KitIslandManager), 16)) KitIslandManager();
        islands->setPredictiveManifolds(&m_predictiveManifolds);
        m_islandManager = islands;
        // Each island's manifolds are sorted by an unstable sort on the island alone, among them
        // the empty manifolds of pairs whose boxes met. Which empty ones exist hangs on when the
        // broadphase last swept its stale pairs, so the solving order of the real contacts did
        // too. Deterministic pairs leave the empty manifolds out and break ties by object.
        getDispatchInfo().m_deterministicOverlappingPairs = true;
    }

    void solveConstraints(btContactSolverInfo& info) override
    {
        btDispatcher& dispatcher = *getDispatcher();
        const int count = dispatcher.getNumManifolds();
        if (count > 1)
        {
            btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
            // Stable by the pair's key, then each run of one pair's manifolds stable by the parts
            // of their first points: the order of a stable sort by the whole key, with the points
            // of most manifolds (those of a pair alone) left unread.
            m_Keyed.clear();
            for (int i = 0; i < count; ++i)
            {
                // The manifolds lie apart in Bullet's pool: each is asked for a few ahead.
                if (i + kPrefetchAhead < count)
                    __builtin_prefetch(&manifolds[i + kPrefetchAhead]->m_companionIdA);
                m_Keyed.push_back(Keyed{ManifoldPairKey(*manifolds[i]), manifolds[i]});
            }
            SortMostlySortedByKey(m_Keyed, m_KeyedScratch, m_KeptAt, m_OutOfOrder, m_SortCounts);
            assert(std::is_sorted(m_Keyed.begin(), m_Keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; }));
            for (size_t first = 0; first < m_Keyed.size();)
            {
                size_t last = first + 1;
                while (last < m_Keyed.size() && m_Keyed[last].key == m_Keyed[first].key)
                    ++last;
                const auto byParts = [](const Keyed& a, const Keyed& b) {
                    return ManifoldPartsKey(*a.manifold) < ManifoldPartsKey(*b.manifold);
                };
                // A run is one pair's manifolds, mostly a few (compounds' children touching).
                if (last - first > 32)
                    std::stable_sort(m_Keyed.begin() + std::ptrdiff_t(first), m_Keyed.begin() + std::ptrdiff_t(last), byParts);
                else if (last - first > 1)
                    InsertionSort(m_Keyed.begin() + std::ptrdiff_t(first), m_Keyed.begin() + std::ptrdiff_t(last), byParts);
                first = last;
            }
            // The reports after the step want the touching manifolds: found in the same walk, as
            // nothing in the rest of the step changes a manifold's points.
            m_Touching.clear();
            for (int i = 0; i < count; ++i)
            {
                // In the sorted order the manifolds come from all over the pool: each one's
                // memory is asked for two strides ahead, and its objects' one stride ahead (the
                // points of the few whose objects are reported are left to be read when needed).
                if (size_t(i) + 2 * kPrefetchAhead < m_Keyed.size())
                    __builtin_prefetch(&m_Keyed[size_t(i) + 2 * kPrefetchAhead].manifold->m_companionIdA);
                if (size_t(i) + kPrefetchAhead < m_Keyed.size())
                {
                    const btPersistentManifold* ahead = m_Keyed[size_t(i) + kPrefetchAhead].manifold;
                    __builtin_prefetch(ObjectFields::UserIndexOf(ahead->getBody0()));
                    __builtin_prefetch(ObjectFields::UserIndexOf(ahead->getBody1()));
                }
                manifolds[i] = m_Keyed[size_t(i)].manifold;
                // The dispatcher removes a manifold by this index.
                manifolds[i]->m_index1a = i;
                AddIfTouching(*manifolds[i], i, m_TouchDistance, m_Scene, m_Touching);
            }
        }
        else
            FindTouchingManifolds(dispatcher, m_TouchDistance, m_Scene, m_Touching);
        m_TouchingFound = true;
        btSoftRigidDynamicsWorld::solveConstraints(info);
    }

    void updateAabbs() override { m_Boxes.updateAabbs(*this, static_cast<btDbvtBroadphase&>(*getBroadphase())); }
    // Whatever comes into the world or leaves it moves the objects after it in the world's array.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override
    {
        forgetResting();
        btSoftRigidDynamicsWorld::addCollisionObject(object, group, mask);
    }
    void removeCollisionObject(btCollisionObject* object) override
    {
        forgetResting();
        btSoftRigidDynamicsWorld::removeCollisionObject(object);
    }
    void addRigidBody(btRigidBody* body) override
    {
        forgetResting();
        btSoftRigidDynamicsWorld::addRigidBody(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override
    {
        forgetResting();
        btSoftRigidDynamicsWorld::addRigidBody(body, group, mask);
    }
    void removeRigidBody(btRigidBody* body) override
    {
        forgetResting();
        btSoftRigidDynamicsWorld::removeRigidBody(body);
    }
    const KitBoxCache& boxes() const { return m_Boxes; }
    const KitRestingPrediction& prediction() const { return m_Prediction; }

    void setTouchDistance(float distance) { m_TouchDistance = distance; }
    // The touching manifolds this step's solving found for touchDistance, swapped into touching;
    // false when there are none for it (a step of collision detection alone, another distance).
    bool takeTouchingManifolds(float touchDistance, std::vector<KitScene::TouchingManifold>& touching)
    {
        const bool found = m_TouchingFound && touchDistance == m_TouchDistance;
        m_TouchingFound = false;
        if (found)
            touching.swap(m_Touching);
        return found;
    }

protected:
    // As btSoftRigidDynamicsWorld's, the resting bodies left as they are.
    void predictUnconstraintMotion(btScalar dt) override
    {
        m_Prediction.predict(m_nonStaticRigidBodies, float(dt));
        softSolver->predictMotion(float(dt));
    }
    // As Bullet's, over the bodies that may sweep (KitSweepingBodies.h).
    void createPredictiveContacts(btScalar dt) override
    {
        SweepStep sweeping(*getDispatcher(), dt);
        KitSweepingWorld::createPredictiveContacts(dt);
    }
    void integrateTransforms(btScalar dt) override
    {
        SweepStep sweeping(*getDispatcher(), dt);
        btSoftRigidDynamicsWorld::integrateTransforms(dt);
    }
    void internalSingleStepSimulation(btScalar dt) override
    {
        m_Stepping = true;
        btSoftRigidDynamicsWorld::internalSingleStepSimulation(dt);
        m_Stepping = false;
    }

public:
    // Within a step the pairs are visited in the cache's own order: what one pair's test finds
    // hangs on that pair alone, and solveConstraints puts the manifolds in the order of their
    // objects afterwards. Visiting them sorted by object cost a sort of every pair per step and a
    // walk through the pairs' memory out of order. A step of collision detection alone (dt 0)
    // reports the manifolds as the dispatcher holds them, so it keeps the sorted visit.
    void performDiscreteCollisionDetection() override
    {
        if (!m_Stepping)
        {
            btSoftRigidDynamicsWorld::performDiscreteCollisionDetection();
            return;
        }
        getDispatchInfo().m_deterministicOverlappingPairs = false;
        btSoftRigidDynamicsWorld::performDiscreteCollisionDetection();
        getDispatchInfo().m_deterministicOverlappingPairs = true;
    }

private:
    // The dispatcher's sweep step, set for the span of one of the world's sweeping passes.
    struct SweepStep
    {
        SweepStep(btDispatcher& dispatcher, btScalar dt) : dispatcher(static_cast<KitDispatcher&>(dispatcher))
        {
            this->dispatcher.setSweepStep(float(dt));
        }
        ~SweepStep() { dispatcher.setSweepStep(0.0f); }
        KitDispatcher& dispatcher;
    };
    const KitScene& m_Scene;
    void forgetResting()
    {
        m_Boxes.forget();
        m_Prediction.forget();
    }
    KitBoxCache m_Boxes;
    KitRestingPrediction m_Prediction;
    bool m_Stepping = false;
    float m_TouchDistance = 0.0f;
    bool m_TouchingFound = false;
    std::vector<KitScene::TouchingManifold> m_Touching;
    struct Keyed
    {
        uint64_t key;
        btPersistentManifold* manifold;
    };
    std::vector<Keyed> m_Keyed;
    std::vector<Keyed> m_KeyedScratch;
    std::vector<uint32_t> m_KeptAt;
    std::vector<std::pair<Keyed, uint32_t>> m_OutOfOrder;
    std::vector<uint32_t> m_SortCounts;
};

btCapsuleShape* NewCapsuleBetween(const btVector3& p1, const btVector3& p2, float radius, btTransform& pose)
{
    const btVector3 axis = p2 - p1;
    const float height = axis.length();
    btQuaternion rotation = btQuaternion::getIdentity();
    if (height > 1e-6f)
    {
        btVector3 up(0, 1, 0);
        btVector3 unitAxis = axis / height;
        rotation = shortestArcQuatNormalize2(up, unitAxis);
    }
    pose = btTransform(rotation, (p1 + p2) * 0.5f);
    return new btCapsuleShape(radius, height);
}
}

void KitMaterial::setRestitution(float value)
{
    desc.restitution = SoundRestitution(value);
}

void KitMaterial::loadFromDesc(const KitMaterialDesc& newDesc)
{
    desc = newDesc;
    desc.restitution = SoundRestitution(desc.restitution);
}

float CombineMaterialValues(float a, int modeA, float b, int modeB)
{
    switch (std::max(modeA, modeB))
    {
        case kCombineMin: return std::min(a, b);
        case kCombineMultiply: return a * b;
        case kCombineMax: return std::max(a, b);
        default: return (a + b) * 0.5f;
    }
}

KitScene::KitScene(KitSDK& sdk, const KitSceneDesc& desc) : m_SDK(sdk), m_ClothOnly(desc.clothOnly)
{
    static std::atomic<unsigned> scenes{0};
    m_Serial = ++scenes;
    if (!m_ClothOnly)
        InstallBulletHooks();
    btDefaultCollisionConstructionInfo pools;
    if (!desc.simulated || m_ClothOnly)
    {
        pools.m_defaultMaxPersistentManifoldPoolSize = 1;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    }
    m_Configuration = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>(pools);
    m_Dispatcher = std::make_unique<KitDispatcher>(m_Configuration.get());
    KitCompoundAlgorithm::Register(*m_Dispatcher, *m_Configuration);
    KitCompoundPairAlgorithm::Register(*m_Dispatcher, *m_Configuration);
    KitConvexAlgorithm::Register(*m_Dispatcher, *m_Configuration);
    KitBoxBoxAlgorithm::Register(*m_Dispatcher, *m_Configuration);
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<KitSplitImpulseSolver>();
    m_World = std::make_unique<KitWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(), m_Configuration.get(), *this);
    m_Filter = std::make_unique<KitOverlapFilter>(*this);
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter.get());
    for (uint32_t& row : m_GroupCollision)
        row = 0xFFFFFFFFu;
    KitMaterialDesc defaults;
    defaults.dynamicFriction = 0.5f;
    defaults.staticFriction = 0.5f;
    createMaterial(defaults);
    setGravity(desc.gravity);
    applyParameters();
}

KitScene::~KitScene()
{
    while (!m_Cloths.empty())
        releaseCloth(*m_Cloths.back());
    while (!m_Joints.empty())
        releaseJoint(*m_Joints.back());
    while (!m_Actors.empty())
        releaseActor(*m_Actors.back());
}

btRigidBody& KitScene::getFixedBody()
{
    if (m_FixedBody == nullptr)
    {
        m_FixedBody = std::make_unique<btRigidBody>(0.0f, nullptr, nullptr);
        m_FixedBody->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    }
    return *m_FixedBody;
}

void KitScene::applyParameters()
{
    btContactSolverInfo& info = m_World->getSolverInfo();
    info.m_linearSlop = m_SDK.getParameter(kParamSkinWidth);
    info.m_restitutionVelocityThreshold = -m_SDK.getParameter(kParamBounceThreshold);
    // Penetration is always resolved apart from the velocities, so that it adds no bounce.
    info.m_splitImpulsePenetrationThreshold = FLT_MAX;
    for (KitActor* actor : m_Actors)
        actor->updateContinuousCollision();
}

bool KitScene::setGravity(const Vec3& gravity)
{
    if (!IsFinite(gravity))
    {
        KitReportError(kKitErrorInvalidParameter, "Scene::setGravity: gravity is not finite!", __FILE__, __LINE__);
        return false;
    }
    m_Gravity = gravity;
    m_World->setGravity(ToBt(gravity));
    // Soft bodies take their gravity from the world info, not from the world.
    m_World->getWorldInfo().m_gravity = ToBt(gravity);
    return true;
}

void KitScene::addBodyToWorld(btRigidBody& body, int& id)
{
    // The broadphase numbers each new proxy with the next of its counter, and a body put back in
    // the world would come last in every order built on those numbers. Its old number is given
    // again instead (unique still: it was this body's, and no body in the world holds it).
    auto& broadphase = static_cast<btDbvtBroadphase&>(*m_Broadphase);
    const int next = broadphase.m_gid;
    const bool reuse = id > 0 && id <= next && m_BodyIdsInWorld.count(id) == 0;
    if (reuse)
        broadphase.m_gid = id - 1;
    m_World->addRigidBody(&body);
    if (reuse)
        broadphase.m_gid = next;
    id = body.getBroadphaseHandle() != nullptr ? body.getBroadphaseHandle()->m_uniqueId : 0;
    m_BodyIdsInWorld.insert(id);
}

void KitScene::removeBodyFromWorld(btRigidBody& body, int id)
{
    m_World->removeRigidBody(&body);
    m_BodyIdsInWorld.erase(id);
}

KitCloth* KitScene::createCloth(const KitClothDesc& desc)
{
    std::unique_ptr<KitCloth> cloth = KitCloth::create(desc, m_World->getWorldInfo());
    if (!cloth)
        return nullptr;
    cloth->getBody().setUserIndex(kClothObject);
    cloth->getBody().setUserPointer(cloth.get());
    // Cloths of a cloth-only scene make no broadphase pairs at all.
    m_World->addSoftBody(&cloth->getBody(), int(1u << (cloth->getGroup() & 31)), m_ClothOnly ? 0 : -1);
    m_World->addAction(&cloth->getAction());
    m_Cloths.push_back(std::move(cloth));
    return m_Cloths.back().get();
}

void KitScene::releaseCloth(KitCloth& cloth)
{
    auto it = std::find_if(m_Cloths.begin(), m_Cloths.end(), [&](const std::unique_ptr<KitCloth>& c) { return c.get() == &cloth; });
    if (it == m_Cloths.end())
        return;
    m_World->removeAction(&cloth.getAction());
    m_World->removeSoftBody(&cloth.getBody());
    m_Cloths.erase(it);
}

void KitScene::simulate(float dt)
{
    m_LastStep = dt;
    for (KitActor* actor : m_Actors)
        actor->preStep(dt);
    if (m_ActorWheelShapes > 0)
        for (KitActor* actor : m_Actors)
            actor->stepWheels(dt);
    for (KitJoint* joint : m_Joints)
        joint->preStep(dt);
    if (dt > 0.0f)
    {
        for (const std::unique_ptr<KitCloth>& cloth : m_Cloths)
            cloth->preStep(m_Gravity);
        static_cast<KitWorld&>(*m_World).setTouchDistance(touchDistance());
        m_World->stepSimulation(dt, 0);
        KitCloth::applyResponses(m_Cloths);
        for (const std::unique_ptr<KitCloth>& cloth : m_Cloths)
        {
            cloth->applyConstraints(dt);
            cloth->postStep();
        }
    }
    else
        m_World->performDiscreteCollisionDetection();
    for (KitJoint* joint : m_Joints)
    {
        float force = 0.0f;
        if (joint->postStep(dt, force))
        {
            joint->markBroken();
            m_PendingBreaks.push_back(PendingBreak{joint, force});
        }
    }
    if (m_ActorTriggerShapes > 0)
        for (KitActor* actor : m_Actors)
            if (actor->isDynamic())
                actor->syncTriggerObjects();
    collectReports();
}

void KitScene::fetchResults()
{
    std::vector<PendingTrigger> triggers;
    triggers.swap(m_PendingTriggers);
    // Delivered from a list of their own (a report may release what they name), whose buffer the
    // next step's contacts fill again: a contact every step then allocates only its points.
    std::vector<PendingContact> contacts = std::move(m_SpareContacts);
    contacts.clear();
    contacts.swap(m_PendingContacts);
    if (m_TriggerReport != nullptr)
        for (const PendingTrigger& trigger : triggers)
            m_TriggerReport->onTrigger(*trigger.trigger, *trigger.other, trigger.status);
    if (m_ContactReport != nullptr)
        for (const PendingContact& contact : contacts)
            m_ContactReport->onContactNotify(contact.pair, contact.events);
    // A pair touching every step then allocates nothing; a burst leaves a step's usual few held.
    constexpr size_t kMostSparePoints = 256;
    for (size_t i = 0; i < contacts.size() && m_SparePoints.size() < kMostSparePoints; ++i)
        if (contacts[i].pair.points.capacity() != 0)
        {
            contacts[i].pair.points.clear();
            m_SparePoints.push_back(std::move(contacts[i].pair.points));
        }
    contacts.clear();
    m_SpareContacts = std::move(contacts);
    std::vector<PendingBreak> breaks;
    breaks.swap(m_PendingBreaks);
    for (const PendingBreak& broken : breaks)
        if (m_JointNotify != nullptr && m_JointNotify->onJointBreak(broken.force, *broken.joint))
            releaseJoint(*broken.joint);
}

KitJoint* KitScene::createJoint(const KitJointDesc& desc)
{
    if (!KitJoint::IsValid(desc))
        return nullptr;
    for (KitActor* actor : desc.actor)
        if (actor != nullptr && std::find(m_Actors.begin(), m_Actors.end(), actor) == m_Actors.end())
            return nullptr;
    m_Joints.push_back(new KitJoint(*this, desc));
    return m_Joints.back();
}

void KitScene::removeController(KitController& controller)
{
    std::erase(m_Controllers, &controller);
}

KitController* KitScene::controllerOfActor(const KitActor* actor) const
{
    for (KitController* controller : m_Controllers)
        if (controller->getActor() == actor)
            return controller;
    return nullptr;
}

void KitScene::releaseJoint(KitJoint& joint)
{
    auto found = std::find(m_Joints.begin(), m_Joints.end(), &joint);
    if (found == m_Joints.end())
        return;
    m_Joints.erase(found);
    std::erase_if(m_PendingBreaks, [&](const PendingBreak& b) { return b.joint == &joint; });
    delete &joint;
}

KitShape* KitScene::ShapeOfObject(const btCollisionObject* object, int childIndex)
{
    if (object == nullptr)
        return nullptr;
    if (object->getUserIndex() == kTriggerObject)
        return static_cast<KitShape*>(object->getUserPointer());
    const KitActor* actor = static_cast<const KitActor*>(object->getUserPointer());
    return actor != nullptr ? actor->shapeAtIndex(childIndex) : nullptr;
}

float KitScene::touchDistance() const
{
    return m_SDK.getParameter(kParamSkinWidth) + 1e-3f;
}

void KitScene::collectReports()
{
    const float touchDistance = this->touchDistance();
    const float dt = m_LastStep > 0.0f ? m_LastStep : 1.0f;
    std::set<ShapePair> overlaps;
    // The touching manifolds by actor pair, with nothing allocated once the buffers have grown:
    // only pairs that are reported gather their points. Sorted by pair, then manifold, so each
    // pair's points and force sums come in the order of the manifolds, as the dispatcher has them.
    if (!static_cast<KitWorld&>(*m_World).takeTouchingManifolds(touchDistance, m_TouchingManifolds))
        FindTouchingManifolds(*m_Dispatcher, touchDistance, *this, m_TouchingManifolds);
    // While nothing starts or stops touching (a ball rolling by sleeping pins), the solving order
    // hands over the same list each step: its order is the last step's. No two entries are alike,
    // so the sorted list is one and the same whichever way it was made.
    if (m_TouchingManifolds == m_TouchingUnsorted)
        m_TouchingManifolds.assign(m_TouchingSorted.begin(), m_TouchingSorted.end());
    else
    {
        m_TouchingUnsorted.assign(m_TouchingManifolds.begin(), m_TouchingManifolds.end());
        std::sort(m_TouchingManifolds.begin(), m_TouchingManifolds.end(), [](const TouchingManifold& a, const TouchingManifold& b) {
            return a.key != b.key ? std::less<ActorPair>()(a.key, b.key) : a.manifold < b.manifold;
        });
        m_TouchingSorted.assign(m_TouchingManifolds.begin(), m_TouchingManifolds.end());
    }

    const auto gatherPoints = [&](KitContactPair& pair, const TouchingManifold& touch) {
        const btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(touch.manifold);
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > touchDistance)
                continue;
            KitContactPoint contact;
            KitShape* shape0 = ShapeOfObject(object0, point.m_index0);
            KitShape* shape1 = ShapeOfObject(object1, point.m_index1);
            // Bullet's normal points from body 1 to body 0.
            btVector3 normal = point.m_normalWorldOnB;
            if (touch.flip)
            {
                std::swap(shape0, shape1);
                normal = -normal;
            }
            contact.shapes[0] = shape0;
            contact.shapes[1] = shape1;
            contact.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = FromBt(normal);
            pair.points.push_back(contact);
            const btVector3 normalForce = normal * (point.m_appliedImpulse / dt);
            const btVector3 frictionForce =
                (point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 + point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) / dt;
            pair.sumNormalForce = FromBt(ToBt(pair.sumNormalForce) + normalForce);
            pair.sumFrictionForce = FromBt(ToBt(pair.sumFrictionForce) + (touch.flip ? -frictionForce : frictionForce));
        }
    };

    const auto awake = [](const KitActor* actor) { return actor->isDynamic() && !actor->isSleeping(); };
    const auto before = [](const ActorPair& a, const ActorPair& b) { return std::less<ActorPair>()(a, b); };
    m_TouchingNow.clear();
    // The pairs come in the order of the last step's list: one walk along it finds each of them.
    size_t lastAt = 0;
    for (size_t first = 0; first < m_TouchingManifolds.size();)
    {
        const ActorPair key = m_TouchingManifolds[first].key;
        size_t last = first + 1;
        while (last < m_TouchingManifolds.size() && m_TouchingManifolds[last].key == key)
            ++last;
        m_TouchingNow.push_back(key);
        // Most pairs are of actors nobody listens to: no search of the last step's pairs for them.
        const unsigned pairFlags = getActorGroupPairFlags(key.first->getGroup(), key.second->getGroup());
        unsigned events = 0;
        if ((pairFlags & (kNotifyOnTouch | kNotifyOnStartTouch)) != 0)
        {
            while (lastAt < m_TouchingLastStep.size() && before(m_TouchingLastStep[lastAt], key))
                ++lastAt;
            const bool wasTouching = lastAt < m_TouchingLastStep.size() && m_TouchingLastStep[lastAt] == key;
            events = (wasTouching && !awake(key.first) && !awake(key.second))
                         ? 0u
                         : (wasTouching ? kNotifyOnTouch : kNotifyOnStartTouch) & pairFlags;
        }
        if (events != 0)
        {
            PendingContact contact;
            if (!m_SparePoints.empty())
            {
                contact.pair.points.swap(m_SparePoints.back());
                m_SparePoints.pop_back();
            }
            contact.pair.actors[0] = key.first;
            contact.pair.actors[1] = key.second;
            contact.pair.velocities[0] = key.first->getStepStartVelocity();
            contact.pair.velocities[1] = key.second->getStepStartVelocity();
            for (size_t i = first; i < last; ++i)
                gatherPoints(contact.pair, m_TouchingManifolds[i]);
            contact.events = events;
            m_PendingContacts.push_back(std::move(contact));
        }
        first = last;
    }

    // Triggers are tested afresh: a manifold may keep points of an overlap that has ended.
    if (m_ActorTriggerShapes > 0)
        for (const KitActor* actor : m_Actors)
            for (int s = 0; actor->hasTriggerShapes() && s < actor->getNbShapes(); ++s)
            {
                KitShape* trigger = actor->getShapes()[s];
                btCollisionObject* object = trigger->getTriggerObject();
                if (object == nullptr)
                    continue;
                KitTriggerCallback callback(*this, *object, *trigger, overlaps);
                m_World->contactTest(object, callback);
            }

    // Both lists are sorted: the pairs that ended are a walk of the two side by side.
    size_t nowAt = 0;
    for (const ActorPair& key : m_TouchingLastStep)
    {
        while (nowAt < m_TouchingNow.size() && before(m_TouchingNow[nowAt], key))
            ++nowAt;
        if (nowAt < m_TouchingNow.size() && m_TouchingNow[nowAt] == key)
            continue;
        const unsigned events = kNotifyOnEndTouch & getActorGroupPairFlags(key.first->getGroup(), key.second->getGroup());
        if (events == 0)
            continue;
        PendingContact ended;
        ended.pair.actors[0] = key.first;
        ended.pair.actors[1] = key.second;
        ended.pair.velocities[0] = key.first->getStepStartVelocity();
        ended.pair.velocities[1] = key.second->getStepStartVelocity();
        ended.events = events;
        m_PendingContacts.push_back(ended);
    }
    m_TouchingLastStep.swap(m_TouchingNow);

    for (const ShapePair& pair : overlaps)
    {
        const bool staying = m_TriggerOverlapsLastStep.count(pair) != 0;
        const unsigned status = staying ? kTriggerStay : kTriggerEnter;
        if (pair.first->getFlag(staying ? kShapeTriggerOnStay : kShapeTriggerOnEnter))
            m_PendingTriggers.push_back(PendingTrigger{pair.first, pair.second, status});
    }
    for (const ShapePair& pair : m_TriggerOverlapsLastStep)
        if (overlaps.count(pair) == 0 && pair.first->getFlag(kShapeTriggerOnLeave))
            m_PendingTriggers.push_back(PendingTrigger{pair.first, pair.second, kTriggerLeave});
    m_TriggerOverlapsLastStep.swap(overlaps);
}

KitActor* KitScene::createActor(const KitActorDesc& desc)
{
    if (m_ClothOnly)
        return nullptr;
    KitActor* actor = new KitActor(*this, desc);
    m_Actors.push_back(actor);
    return actor;
}

void KitScene::releaseActor(KitActor& actor)
{
    auto found = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    if (found == m_Actors.end())
        return;
    // A joint never outlives one of its bodies.
    for (size_t i = m_Joints.size(); i-- > 0;)
        if (m_Joints[i]->uses(actor))
            releaseJoint(*m_Joints[i]);
    forgetActor(actor);
    m_Actors.erase(found);
    delete &actor;
}

void KitScene::forgetShape(KitShape& shape)
{
    for (auto it = m_IgnoredPairs.begin(); it != m_IgnoredPairs.end();)
        it = (it->first == &shape || it->second == &shape) ? m_IgnoredPairs.erase(it) : std::next(it);
    for (auto it = m_TriggerOverlapsLastStep.begin(); it != m_TriggerOverlapsLastStep.end();)
        it = (it->first == &shape || it->second == &shape) ? m_TriggerOverlapsLastStep.erase(it) : std::next(it);
    std::erase_if(m_PendingTriggers, [&](const PendingTrigger& t) { return t.trigger == &shape || t.other == &shape; });
    for (const std::unique_ptr<KitCloth>& cloth : m_Cloths)
        cloth->detachFromShape(shape);
    // Wheels standing on the shape lose their ground.
    for (KitActor* actor : m_Actors)
        for (int i = 0; i < actor->getNbShapes(); ++i)
            if (KitWheel* wheel = actor->getShapes()[i]->getWheel())
                wheel->forgetShape(shape);
}

void KitScene::forgetActor(KitActor& actor)
{
    for (int i = 0; i < actor.getNbShapes(); ++i)
        forgetShape(*actor.getShapes()[i]);
    std::erase_if(m_TouchingLastStep, [&](const ActorPair& pair) { return pair.first == &actor || pair.second == &actor; });
    std::erase_if(m_PendingContacts,
                  [&](const PendingContact& c) { return c.pair.actors[0] == &actor || c.pair.actors[1] == &actor; });
}

int KitScene::getNbStaticShapes() const
{
    int count = 0;
    for (const KitActor* actor : m_Actors)
        if (!actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

KitMaterial* KitScene::createMaterial(const KitMaterialDesc& desc)
{
    size_t index = 0;
    while (index < m_Materials.size() && m_Materials[index] != nullptr)
        ++index;
    if (index > 0xFFFF)
    {
        KitReportError(kKitErrorOutOfMemory, "createMaterial: too many materials.", __FILE__, __LINE__);
        return nullptr;
    }
    if (index == m_Materials.size())
        m_Materials.emplace_back();
    m_Materials[index] = std::make_unique<KitMaterial>();
    m_Materials[index]->index = uint16_t(index);
    m_Materials[index]->loadFromDesc(desc);
    return m_Materials[index].get();
}

void KitScene::releaseMaterial(KitMaterial& material)
{
    if (material.index == 0 || material.index >= m_Materials.size() || m_Materials[material.index].get() != &material)
        return;
    m_Materials[material.index].reset();
}

int KitScene::getNbMaterials() const
{
    return int(std::count_if(m_Materials.begin(), m_Materials.end(), [](const auto& m) { return m != nullptr; }));
}

void KitScene::setGroupCollisionFlag(unsigned group1, unsigned group2, bool collide)
{
    if (group1 > 31 || group2 > 31 || getGroupCollisionFlag(group1, group2) == collide)
        return;
    if (collide)
    {
        m_GroupCollision[group1] |= 1u << group2;
        m_GroupCollision[group2] |= 1u << group1;
    }
    else
    {
        m_GroupCollision[group1] &= ~(1u << group2);
        m_GroupCollision[group2] &= ~(1u << group1);
    }
    for (KitActor* actor : m_Actors)
        actor->refreshFiltering();
}

bool KitScene::getGroupCollisionFlag(unsigned group1, unsigned group2) const
{
    return group1 <= 31 && group2 <= 31 && (m_GroupCollision[group1] & (1u << group2)) != 0;
}

void KitScene::setActorGroupPairFlags(unsigned group1, unsigned group2, unsigned flags)
{
    if (group1 > 31 || group2 > 31)
        return;
    m_ActorGroupPairFlags[group1][group2] = flags;
    m_ActorGroupPairFlags[group2][group1] = flags;
    rememberTouchingPairs();
}

void KitScene::rememberTouchingPairs()
{
    if (m_ClothOnly)
        return;
    std::vector<TouchingManifold> touching;
    FindTouchingManifolds(*m_Dispatcher, touchDistance(), *this, touching);
    if (touching.empty())
        return;
    std::vector<ActorPair> found;
    for (const TouchingManifold& manifold : touching)
        found.push_back(manifold.key);
    std::sort(found.begin(), found.end());
    std::vector<ActorPair> merged;
    std::set_union(m_TouchingLastStep.begin(), m_TouchingLastStep.end(), found.begin(), found.end(), std::back_inserter(merged));
    m_TouchingLastStep.swap(merged);
}

void KitScene::setShapePairFlags(KitShape& shape1, KitShape& shape2, unsigned flags)
{
    const auto key = OrderedShapes(&shape1, &shape2);
    if (flags & 1)
        m_IgnoredPairs.insert(key);
    else
        m_IgnoredPairs.erase(key);
    shape1.getActor().refreshFiltering();
}

unsigned KitScene::getShapePairFlags(KitShape& shape1, KitShape& shape2) const
{
    return m_IgnoredPairs.count(OrderedShapes(&shape1, &shape2)) != 0 ? 1u : 0u;
}

bool KitScene::shapesMayCollide(const KitShape& a, const KitShape& b) const
{
    if (&a.getActor() == &b.getActor())
        return false;
    if (!getGroupCollisionFlag(a.getGroup(), b.getGroup()))
        return false;
    return m_IgnoredPairs.count(OrderedShapes(&a, &b)) == 0;
}

bool KitScene::objectsMayCollide(const btCollisionObject& a, const btCollisionObject& b) const
{
    const bool clothA = a.getUserIndex() == kClothObject;
    if (clothA || b.getUserIndex() == kClothObject)
    {
        // A cloth meets the solid shapes of actors whose groups collide with its own.
        const btCollisionObject& other = clothA ? b : a;
        const KitCloth& cloth = *static_cast<const KitCloth*>((clothA ? a : b).getUserPointer());
        if (other.getUserIndex() != 0)
            return false;
        const KitActor* actor = ActorOfObject(&other);
        if (actor == nullptr || actor->readActorFlag(kActorDisableCollision))
            return false;
        for (int i = 0; i < actor->getNbShapes(); ++i)
            if (!actor->getShapes()[i]->isTrigger() && getGroupCollisionFlag(cloth.getGroup(), actor->getShapes()[i]->getGroup()))
                return true;
        return false;
    }
    const bool triggerA = a.getUserIndex() == kTriggerObject;
    const bool triggerB = b.getUserIndex() == kTriggerObject;
    if (triggerA && triggerB)
        return false;
    const KitActor* actorA = ActorOfObject(&a);
    const KitActor* actorB = ActorOfObject(&b);
    if (actorA == nullptr || actorB == nullptr || actorA == actorB)
        return false;
    if (actorA->readActorFlag(kActorDisableCollision) || actorB->readActorFlag(kActorDisableCollision))
        return false;
    const auto simulated = [](const KitActor* actor) { return actor->isDynamic() && !actor->readBodyFlag(kBodyKinematic); };
    if (triggerA || triggerB)
    {
        if (!actorA->isDynamic() && !actorB->isDynamic())
            return false;
    }
    else if (!simulated(actorA) && !simulated(actorB))
        return false;
    // Some pair of their shapes must be allowed to touch. The broadphase asks again for every
    // pair of moving boxes that meet, each step: nothing is allocated for it, and two actors of
    // one solid shape each are decided by the groups their objects keep.
    if (m_IgnoredPairs.empty() && a.getUserIndex() == kActorObject && b.getUserIndex() == kActorObject && a.getUserIndex3() >= 0 &&
        b.getUserIndex3() >= 0)
        return getGroupCollisionFlag(unsigned(a.getUserIndex3()), unsigned(b.getUserIndex3()));
    const auto anyShape = [](const btCollisionObject& object, const KitActor* actor, const auto& test) {
        if (object.getUserIndex() == kTriggerObject)
            return test(static_cast<const KitShape*>(object.getUserPointer()));
        for (int i = 0; i < actor->getNbShapes(); ++i)
            if (!actor->getShapes()[i]->isTrigger() && test(actor->getShapes()[i]))
                return true;
        return false;
    };
    return anyShape(a, actorA, [&](const KitShape* shapeA) {
        return anyShape(b, actorB, [&](const KitShape* shapeB) { return shapesMayCollide(*shapeA, *shapeB); });
    });
}

bool KitScene::shapePassesQuery(const KitShape* shape, unsigned groups, bool isRay) const
{
    if (shape == nullptr || (groups & (1u << shape->getGroup())) == 0)
        return false;
    return !(isRay && shape->getFlag(kShapeDisableRaycasting));
}

bool KitScene::raycastClosestShape(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned groups,
                                   KitRaycastHit& hit) const
{
    const float length = std::min(maxDistance, kMaxQueryLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + ToBt(direction) * length;
    KitRayCallback callback(*this, groups, from, to, length);
    m_World->rayTest(from, to, callback);
    if (callback.closest.shape == nullptr)
        return false;
    hit = callback.closest;
    // Long rays lose precision in Bullet's fraction: measure again on a short segment.
    if (length > 100.0f)
    {
        const float start = std::max(0.0f, hit.distance - 1.0f);
        const btVector3 nearFrom = from + ToBt(direction) * start;
        const btVector3 nearTo = from + ToBt(direction) * std::min(length, hit.distance + 1.0f);
        KitRayCallback measure(*this, groups, nearFrom, nearTo, (nearTo - nearFrom).length());
        measure.onlyShape = hit.shape;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), nearFrom), btTransform(btQuaternion::getIdentity(), nearTo),
                                        const_cast<btCollisionObject*>(callback.m_collisionObject), callback.m_collisionObject->getCollisionShape(),
                                        callback.m_collisionObject->getWorldTransform(), measure);
        if (measure.closest.shape != nullptr)
        {
            hit = measure.closest;
            hit.distance += start;
        }
    }
    return true;
}

bool KitScene::raycastAnyShape(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned groups) const
{
    KitRaycastHit hit;
    return raycastClosestShape(origin, direction, maxDistance, groups, hit);
}

void KitScene::raycastAllShapes(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned groups,
                                std::vector<KitRaycastHit>& hits) const
{
    const float length = std::min(maxDistance, kMaxQueryLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + ToBt(direction) * length;
    KitRayCallback callback(*this, groups, from, to, length);
    callback.all = &hits;
    m_World->rayTest(from, to, callback);
    if (length <= 100.0f)
        return;
    for (size_t i = 0; i < hits.size(); ++i)
    {
        const float start = std::max(0.0f, hits[i].distance - 1.0f);
        const btVector3 nearFrom = from + ToBt(direction) * start;
        const btVector3 nearTo = from + ToBt(direction) * std::min(length, hits[i].distance + 1.0f);
        KitRayCallback measure(*this, groups, nearFrom, nearTo, (nearTo - nearFrom).length());
        measure.onlyShape = hits[i].shape;
        const btCollisionObject* object = callback.objects[i];
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), nearFrom), btTransform(btQuaternion::getIdentity(), nearTo),
                                        const_cast<btCollisionObject*>(object), object->getCollisionShape(), object->getWorldTransform(), measure);
        if (measure.closest.shape != nullptr)
        {
            hits[i] = measure.closest;
            hits[i].distance += start;
        }
    }
}

int KitScene::sweepConvex(const btConvexShape& shape, const Pose& from, const Vec3& motion, unsigned groups, const KitActor* exclude,
                          bool closestOnly, KitSweepHit* hits, int maxHits) const
{
    if (maxHits <= 0)
        return 0;
    const btTransform start = ToBt(from);
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBt(motion));
    KitSweepCallback callback(*this, groups, exclude, closestOnly, hits, maxHits);
    m_World->convexSweepTest(&shape, start, end, callback, 0.0f);
    return callback.count;
}

int KitScene::linearCapsuleSweep(const Vec3& p1, const Vec3& p2, float radius, const Vec3& motion, unsigned groups, bool closestOnly,
                                 KitSweepHit* hits, int maxHits) const
{
    btTransform pose;
    std::unique_ptr<btConvexShape> shape;
    if (ToBt(p1).distance2(ToBt(p2)) < 1e-12f)
    {
        shape = std::make_unique<btSphereShape>(radius);
        pose = btTransform(btQuaternion::getIdentity(), ToBt(p1));
    }
    else
        shape.reset(NewCapsuleBetween(ToBt(p1), ToBt(p2), radius, pose));
    return sweepConvex(*shape, FromBt(pose), motion, groups, nullptr, closestOnly, hits, maxHits);
}

bool KitScene::testObjectAgainstWorld(btCollisionObject& query, unsigned groups, std::vector<KitShape*>* found) const
{
    KitOverlapCallback callback(*this, query, groups, found);
    m_World->contactTest(&query, callback);
    return callback.any;
}

bool KitScene::checkOverlapSphere(const Vec3& centre, float radius, unsigned groups) const
{
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    return testObjectAgainstWorld(query, groups, nullptr);
}

bool KitScene::checkOverlapCapsule(const Vec3& p1, const Vec3& p2, float radius, unsigned groups) const
{
    btTransform pose;
    std::unique_ptr<btCapsuleShape> capsule(NewCapsuleBetween(ToBt(p1), ToBt(p2), radius, pose));
    btCollisionObject query;
    query.setCollisionShape(capsule.get());
    query.setWorldTransform(pose);
    return testObjectAgainstWorld(query, groups, nullptr);
}

void KitScene::overlapSphereShapes(const Vec3& centre, float radius, unsigned groups, std::vector<KitShape*>& shapes) const
{
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    KitAabbCollector candidates;
    const btVector3 extent(radius, radius, radius);
    m_World->getBroadphase()->aabbTest(ToBt(centre) - extent, ToBt(centre) + extent, candidates);
    for (btCollisionObject* object : candidates.objects)
    {
        KitOverlapCallback callback(*this, query, groups, &shapes);
        m_World->contactPairTest(&query, object, callback);
    }
}

int KitScene::overlapAABBShapes(const Bounds3& box, bool staticsOnly, unsigned groups, KitShape** shapes, int maxShapes) const
{
    KitAabbCollector candidates;
    m_World->getBroadphase()->aabbTest(ToBt(box.min), ToBt(box.max), candidates);
    int count = 0;
    const auto overlaps = [&](const Bounds3& b) {
        return b.min.x <= box.max.x && b.max.x >= box.min.x && b.min.y <= box.max.y && b.max.y >= box.min.y && b.min.z <= box.max.z &&
               b.max.z >= box.min.z;
    };
    for (btCollisionObject* object : candidates.objects)
    {
        const KitActor* actor = ActorOfObject(object);
        if (staticsOnly && actor->isDynamic())
            continue;
        const bool trigger = object->getUserIndex() == kTriggerObject;
        for (int i = 0; i < actor->getNbShapes() && count < maxShapes; ++i)
        {
            KitShape* shape = actor->getShapes()[i];
            if (shape->isTrigger() != trigger || (trigger && shape != object->getUserPointer()))
                continue;
            if ((groups & (1u << shape->getGroup())) != 0 && overlaps(shape->getWorldBounds()))
                shapes[count++] = shape;
        }
    }
    return count;
}
}
