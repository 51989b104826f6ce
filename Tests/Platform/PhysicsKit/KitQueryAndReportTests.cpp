// Scene queries and the contact and trigger reports of the kit.
#include <cfloat>
#include <cmath>
#include <map>
#include <string>

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/KitWheel.h"
#include "Tests/Platform/PhysicsKit/KitFixture.h"

using namespace kit;

namespace
{
class RecordingContacts : public KitContactReport
{
public:
    void onContactNotify(const KitContactPair& pair, unsigned events) override
    {
        if (events & kNotifyOnStartTouch)
            ++starts;
        if (events & kNotifyOnTouch)
            ++persists;
        if (events & kNotifyOnEndTouch)
            ++ends;
        if (!pair.points.empty())
            lastNormal = pair.points[0].normal, lastFirst = pair.actors[0];
    }
    int starts = 0, persists = 0, ends = 0;
    Vec3 lastNormal;
    KitActor* lastFirst = nullptr;
};

class RecordingTriggers : public KitTriggerReport
{
public:
    void onTrigger(KitShape&, KitShape&, unsigned status) override { statuses.push_back(status); }
    std::vector<unsigned> statuses;
};
}

TEST_F(KitTest, RaysHitBoxesAtTheirAnalyticDistance)
{
    StaticBox(Vec3{0.0f, 0.0f, 5.0f}, Vec3{0.5f, 0.5f, 0.5f});
    StaticBox(Vec3{0.0f, 0.0f, 10.0f}, Vec3{0.5f, 0.5f, 0.5f});
    StaticBox(Vec3{0.0f, 0.0f, 15.0f}, Vec3{0.5f, 1.0f, 0.25f}, 2);
    for (float maxDistance : {100.0f, FLT_MAX})
    {
        KitRaycastHit hit;
        ASSERT_TRUE(scene->raycastClosestShape(Vec3{0.2f, 0.1f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f}, maxDistance, 0xFFFFFFFFu, hit));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
        EXPECT_NEAR(hit.worldImpact.z, 4.5f, 1e-4f);
        EXPECT_NEAR(hit.worldImpact.x, 0.2f, 1e-4f);
        EXPECT_NEAR(hit.worldNormal.z, -1.0f, 1e-4f);
        std::vector<KitRaycastHit> all;
        scene->raycastAllShapes(Vec3{0.2f, 0.1f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f}, maxDistance, 0xFFFFFFFFu, all);
        ASSERT_EQ(all.size(), 3u);
        float distances[3] = {all[0].distance, all[1].distance, all[2].distance};
        std::sort(distances, distances + 3);
        EXPECT_NEAR(distances[0], 4.5f, 1e-4f);
        EXPECT_NEAR(distances[1], 9.5f, 1e-4f);
        EXPECT_NEAR(distances[2], 14.75f, 1e-4f);
    }
    // The mask skips group 0; a short ray misses.
    KitRaycastHit hit;
    ASSERT_TRUE(scene->raycastClosestShape(Vec3{}, Vec3{0.0f, 0.0f, 1.0f}, FLT_MAX, 1u << 2, hit));
    EXPECT_NEAR(hit.distance, 14.75f, 1e-4f);
    EXPECT_FALSE(scene->raycastAnyShape(Vec3{}, Vec3{0.0f, 0.0f, 1.0f}, FLT_MAX, 1u << 5));
    EXPECT_FALSE(scene->raycastAnyShape(Vec3{}, Vec3{0.0f, 0.0f, 1.0f}, 4.0f, 0xFFFFFFFFu));
}

TEST_F(KitTest, SweepsAndOverlapsMeetTheSurfaces)
{
    StaticBox(Vec3{0.0f, 0.0f, 5.0f}, Vec3{0.5f, 0.5f, 0.5f});
    KitSweepHit hit;
    ASSERT_EQ(scene->linearCapsuleSweep(Vec3{}, Vec3{}, 0.25f, Vec3{0.0f, 0.0f, 10.0f}, 0xFFFFFFFFu, true, &hit, 1), 1);
    EXPECT_NEAR(hit.fraction * 10.0f, 4.25f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Sphere bounds touch the box corner region, the sphere itself does not.
    const Vec3 nearCorner{0.9f, 0.9f, 5.9f};
    std::vector<KitShape*> found;
    scene->overlapSphereShapes(nearCorner, 0.6f, 0xFFFFFFFFu, found);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(scene->checkOverlapSphere(nearCorner, 0.6f, 0xFFFFFFFFu));
    scene->overlapSphereShapes(Vec3{0.0f, 0.0f, 4.0f}, 0.6f, 0xFFFFFFFFu, found);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_TRUE(scene->checkOverlapCapsule(Vec3{-2.0f, 0.0f, 5.0f}, Vec3{2.0f, 0.0f, 5.0f}, 0.1f, 0xFFFFFFFFu));
    EXPECT_FALSE(scene->checkOverlapCapsule(Vec3{-2.0f, 0.0f, 5.0f}, Vec3{2.0f, 0.0f, 5.0f}, 0.1f, 0xFFFFFFFEu));
    KitShape* shapes[4];
    EXPECT_EQ(scene->overlapAABBShapes(Bounds3{Vec3{-1, -1, 3}, Vec3{1, 1, 4.6f}}, true, 0xFFFFFFFFu, shapes, 4), 1);
}

TEST_F(KitTest, ContactReportsFollowTheGroupPairFlags)
{
    struct Case
    {
        unsigned group;
        // Steps the ball takes in group 0 before it joins the group: it has landed after 8.
        int stepsBefore;
        int starts, persists, ends;
    };
    // The ball touches the floor for a while, then is lifted away. A ball that joins a reported
    // group while it rests on the floor has touched it all along: no start.
    const Case cases[] = {{0, 0, 0, 0, 0}, {1, 0, 1, 0, 1}, {2, 0, 1, -1, 1}, {1, 8, 0, 0, 1}, {2, 8, 0, -1, 1}};
    for (const Case& c : cases)
    {
        RecordingContacts contacts;
        scene->setUserContactReport(&contacts);
        KitActor* floor = StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
        KitActor* ball = DynamicSphere(Vec3{0.0f, 0.35f, 0.0f}, 0.3f);
        Step(0.02f, c.stepsBefore);
        ball->setGroup(c.group);
        Step(0.02f, 10);
        ball->setGlobalPosition(Vec3{0.0f, 5.0f, 0.0f});
        Step(0.02f, 2);
        EXPECT_EQ(contacts.starts, c.starts) << c.group << " after " << c.stepsBefore;
        EXPECT_EQ(contacts.ends, c.ends) << c.group << " after " << c.stepsBefore;
        if (c.persists >= 0)
            EXPECT_EQ(contacts.persists, c.persists) << c.group << " after " << c.stepsBefore;
        else
            EXPECT_GT(contacts.persists, 3) << c.group << " after " << c.stepsBefore;
        if (c.starts > 0)
        {
            // The normal points from actor 1 towards actor 0.
            const float towardsFirst = contacts.lastFirst == ball ? 1.0f : -1.0f;
            EXPECT_NEAR(contacts.lastNormal.y, towardsFirst, 1e-3f);
        }
        scene->setUserContactReport(nullptr);
        scene->releaseActor(*ball);
        scene->releaseActor(*floor);
    }
}

// Each step's reports name the pairs touching then, also when one pair leaves and another
// comes in the same step (as many pairs touch as before) and when the pairs stay the same.
TEST_F(KitTest, ContactReportsFollowThePairsWhenAsManyTouchAsBefore)
{
    class ByBall : public KitContactReport
    {
    public:
        void onContactNotify(const KitContactPair& pair, unsigned events) override
        {
            KitActor* ball = pair.actors[0] == floor ? pair.actors[1] : pair.actors[0];
            step.push_back({ball, events});
        }
        KitActor* floor = nullptr;
        std::vector<std::pair<KitActor*, unsigned>> step;
    } contacts;
    scene->setUserContactReport(&contacts);
    contacts.floor = StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
    KitActor* a = DynamicSphere(Vec3{-2.0f, 0.3f, 0.0f}, 0.3f);
    KitActor* b = DynamicSphere(Vec3{0.0f, 0.3f, 0.0f}, 0.3f);
    KitActor* c = DynamicSphere(Vec3{2.0f, 20.0f, 0.0f}, 0.3f);
    c->setGroup(2);
    a->setGroup(2);
    b->setGroup(2);
    const auto eventsOf = [&](KitActor* ball) {
        unsigned events = 0;
        for (const auto& [who, what] : contacts.step)
            if (who == ball)
                events |= what;
        return events;
    };
    Step(0.02f, 3);
    for (int i = 0; i < 3; ++i)
    {
        contacts.step.clear();
        Step(0.02f);
        EXPECT_EQ(eventsOf(a), unsigned(kNotifyOnTouch)) << i;
        EXPECT_EQ(eventsOf(b), unsigned(kNotifyOnTouch)) << i;
        EXPECT_EQ(eventsOf(c), 0u) << i;
    }
    // a leaves the floor as c lands on it: two pairs touch, as before.
    a->setGlobalPosition(Vec3{-2.0f, 20.0f, 0.0f});
    a->setLinearVelocity(Vec3{});
    c->setGlobalPosition(Vec3{2.0f, 0.3f, 0.0f});
    c->setLinearVelocity(Vec3{});
    contacts.step.clear();
    Step(0.02f);
    EXPECT_EQ(eventsOf(a), unsigned(kNotifyOnEndTouch));
    EXPECT_EQ(eventsOf(b), unsigned(kNotifyOnTouch));
    EXPECT_EQ(eventsOf(c), unsigned(kNotifyOnStartTouch));
    contacts.step.clear();
    Step(0.02f);
    EXPECT_EQ(eventsOf(a), 0u);
    EXPECT_EQ(eventsOf(b), unsigned(kNotifyOnTouch));
    EXPECT_EQ(eventsOf(c), unsigned(kNotifyOnTouch));
    scene->setUserContactReport(nullptr);
}

TEST_F(KitTest, ReleasedActorsEndTheirContactsSilently)
{
    RecordingContacts contacts;
    scene->setUserContactReport(&contacts);
    StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
    KitActor* ball = DynamicSphere(Vec3{0.0f, 0.35f, 0.0f}, 0.3f);
    ball->setGroup(1);
    Step(0.02f, 10);
    scene->releaseActor(*ball);
    Step(0.02f, 2);
    EXPECT_EQ(contacts.starts, 1);
    EXPECT_EQ(contacts.ends, 0);
    scene->setUserContactReport(nullptr);
}

TEST_F(KitTest, TriggersReportEnterStayAndLeave)
{
    RecordingTriggers triggers;
    scene->setUserTriggerReport(&triggers);
    scene->setGravity(Vec3{});
    StaticBox(Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.5f, 0.5f, 0.5f}, 0, kShapeTriggerFlags);
    KitActor* ball = DynamicSphere(Vec3{-2.0f, 0.0f, 0.0f}, 0.1f);
    ball->setLinearVelocity(Vec3{2.0f, 0.0f, 0.0f});
    Step(0.02f, 150);
    ASSERT_GE(triggers.statuses.size(), 3u);
    EXPECT_EQ(triggers.statuses.front(), unsigned(kTriggerEnter));
    EXPECT_EQ(triggers.statuses.back(), unsigned(kTriggerLeave));
    for (size_t i = 1; i + 1 < triggers.statuses.size(); ++i)
        EXPECT_EQ(triggers.statuses[i], unsigned(kTriggerStay)) << i;
    // 1.2 m of overlap at 2 m/s in 0.02 s steps: about 30 steps inside.
    EXPECT_NEAR(double(triggers.statuses.size()), 30.0, 3.0);
    // The ball went straight through.
    EXPECT_GT(ball->getGlobalPose().position.x, 0.9f);
    scene->setUserTriggerReport(nullptr);
}

// A body resting in a trigger and a kinematic one in it, then moved out: the trigger reports each
// of them from its own tests, and the world keeps no manifold (nor a pair's algorithm) of the
// trigger's.
TEST_F(KitTest, TriggersReportRestingAndKinematicBodiesWithoutManifoldsOfTheirOwn)
{
    class Statuses : public KitTriggerReport
    {
    public:
        void onTrigger(KitShape&, KitShape& other, unsigned status) override
        {
            byShape[&other] += status == kTriggerEnter ? 'E' : status == kTriggerStay ? 'S' : status == kTriggerLeave ? 'L' : '?';
        }
        std::map<const KitShape*, std::string> byShape;
    };
    Statuses triggers;
    scene->setUserTriggerReport(&triggers);
    StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
    KitActor* zone = StaticBox(Vec3{0.0f, 1.0f, 0.0f}, Vec3{1.0f, 1.0f, 1.0f}, 0, kShapeTriggerFlags);
    // Resting on the floor, wholly inside the zone (which reaches from y 0 to 2).
    KitActor* ball = DynamicSphere(Vec3{0.3f, 0.2f, 0.0f}, 0.2f);
    KitBodyDesc body;
    body.flags = kBodyKinematic;
    KitActorDesc desc;
    desc.body = &body;
    desc.globalPose.position = Vec3{-0.4f, 1.0f, 0.0f};
    KitActor* kinematic = scene->createActor(desc);
    // Of two shapes, as a pin is: a capsule and a box above it, each reported on its own.
    KitShapeDesc capsule;
    capsule.type = kShapeCapsule;
    capsule.radius = 0.1f;
    capsule.height = 0.3f;
    KitShape* stem = kinematic->createShape(capsule);
    KitShapeDesc cube;
    cube.type = kShapeBox;
    cube.dimensions = Vec3{0.2f, 0.2f, 0.2f};
    cube.localPose.position = Vec3{0.0f, 0.5f, 0.0f};
    KitShape* head = kinematic->createShape(cube);
    ASSERT_NE(stem, nullptr);
    ASSERT_NE(head, nullptr);

    const btCollisionObject* trigger = zone->getShapes()[0]->getTriggerObject();
    ASSERT_NE(trigger, nullptr);
    btSoftRigidDynamicsWorld& world = scene->getWorld();
    const auto triggerPairs = [&] {
        int found = 0;
        btDispatcher& dispatcher = *world.getDispatcher();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            found += manifold->getBody0() == trigger || manifold->getBody1() == trigger;
        }
        // The broadphase may pair the trigger, but no pair of it gets a narrow phase.
        const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
        for (int p = 0; p < pairs.size(); ++p)
            found += pairs[p].m_algorithm != nullptr &&
                     (pairs[p].m_pProxy0->m_clientObject == trigger || pairs[p].m_pProxy1->m_clientObject == trigger);
        return found;
    };
    for (int step = 0; step < 60; ++step)
    {
        Step(0.02f);
        EXPECT_EQ(triggerPairs(), 0) << "step " << step;
    }
    // Well past the wake-up counter: the ball sleeps where it rests, and is still inside.
    EXPECT_TRUE(ball->isSleeping());
    Pose away;
    away.position = Vec3{4.0f, 1.0f, 0.0f};
    kinematic->moveGlobalPose(away);
    for (int step = 0; step < 5; ++step)
    {
        Step(0.02f);
        EXPECT_EQ(triggerPairs(), 0) << "after the move, step " << step;
    }
    EXPECT_EQ(triggers.byShape[ball->getShapes()[0]], "E" + std::string(64, 'S'));
    // The kinematic body reaches its target in the first step after the move.
    EXPECT_EQ(triggers.byShape[stem], "E" + std::string(59, 'S') + "L");
    EXPECT_EQ(triggers.byShape[head], "E" + std::string(59, 'S') + "L");
    EXPECT_EQ(triggers.byShape.size(), 3u);
    scene->setUserTriggerReport(nullptr);
}

TEST_F(KitTest, RaysSkipShapesThatDisableRaycasting)
{
    StaticBox(Vec3{0.0f, 0.0f, 2.0f}, Vec3{0.5f, 0.5f, 0.5f}, 0, kShapeTriggerFlags | kShapeDisableRaycasting);
    StaticBox(Vec3{0.0f, 0.0f, 5.0f}, Vec3{0.5f, 0.5f, 0.5f});
    KitRaycastHit hit;
    ASSERT_TRUE(scene->raycastClosestShape(Vec3{}, Vec3{0.0f, 0.0f, 1.0f}, 100.0f, 0xFFFFFFFFu, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

// The points lists of one step's reports are used again in the next steps, by whichever pair
// comes first: each report holds its own pair's points of that step and no other.
TEST_F(KitTest, EachContactReportHoldsOnlyItsPairsPointsOfTheStep)
{
    class Points : public KitContactReport
    {
    public:
        void onContactNotify(const KitContactPair& pair, unsigned events) override
        {
            step.push_back({pair.actors[0], pair.actors[1], events, pair.points});
        }
        struct Report
        {
            KitActor* first;
            KitActor* second;
            unsigned events;
            std::vector<KitContactPoint> points;
        };
        std::vector<Report> step;
    } reports;
    scene->setUserContactReport(&reports);
    KitActor* floor = StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
    KitActor* ball = DynamicSphere(Vec3{-2.0f, 0.3f, 0.0f}, 0.3f);
    ball->setGroup(2);
    KitBodyDesc body;
    KitActorDesc desc;
    desc.body = &body;
    desc.globalPose.position = Vec3{2.0f, 0.25f, 0.0f};
    KitActor* box = scene->createActor(desc);
    KitShapeDesc shape;
    shape.type = kShapeBox;
    shape.dimensions = Vec3{0.25f, 0.25f, 0.25f};
    box->createShape(shape);
    box->updateMassFromShapes(0.0f, 1.0f);
    box->setGroup(2);
    bool boxHadManyPoints = false;
    for (int i = 0; i < 30; ++i)
    {
        // The ball leaves the floor and comes back: its pair ends (no points) and starts again.
        if (i == 10)
            ball->setGlobalPosition(Vec3{-2.0f, 0.8f, 0.0f});
        reports.step.clear();
        Step(0.02f);
        for (const Points::Report& report : reports.step)
        {
            KitActor* other = report.first == floor ? report.second : report.first;
            ASSERT_TRUE(other == ball || other == box) << i;
            if (report.events & kNotifyOnEndTouch)
            {
                EXPECT_TRUE(report.points.empty()) << i;
                continue;
            }
            // A sphere on a plane touches it at one point; a box resting on its face at its corners.
            if (other == ball)
                EXPECT_EQ(report.points.size(), 1u) << i;
            else
                EXPECT_LE(report.points.size(), 4u) << i;
            boxHadManyPoints = boxHadManyPoints || (other == box && report.points.size() == 4);
            for (const KitContactPoint& point : report.points)
            {
                const KitShape* own = other->getShapes()[0];
                EXPECT_TRUE(point.shapes[0] == own || point.shapes[1] == own) << i;
                EXPECT_NEAR(point.point.y, 0.0f, 0.02f) << i;
                EXPECT_NEAR(point.point.x, other == ball ? -2.0f : 2.0f, other == ball ? 0.02f : 0.26f) << i;
            }
        }
    }
    EXPECT_TRUE(boxHadManyPoints);
    scene->setUserContactReport(nullptr);
}

// The trigger and wheel passes of a step run while some actor has such a shape: a scene that has
// stepped without any gains them through each way an actor's shapes change, and loses one actor's.
TEST_F(KitTest, TriggersAndWheelsAddedToASteppedSceneWorkFromTheNextStep)
{
    RecordingTriggers triggers;
    scene->setUserTriggerReport(&triggers);
    scene->setGravity(Vec3{});
    KitActor* ground = StaticBox(Vec3{0.0f, -5.0f, 0.0f}, Vec3{50.0f, 0.5f, 50.0f});
    KitActor* ball = DynamicSphere(Vec3{-2.0f, 0.0f, 0.0f}, 0.1f);
    Step(0.02f, 5);

    // A trigger shape added to the moving ball is carried with it: it reaches the box's face at
    // x -1.1 after 0.45 s, long before the ball itself (x -0.6).
    KitShapeDesc reach;
    reach.type = kShapeSphere;
    reach.radius = 0.6f;
    reach.flags = kShapeTriggerOnEnter;
    ball->createShape(reach);
    ball->setLinearVelocity(Vec3{2.0f, 0.0f, 0.0f});
    KitActor* box = StaticBox(Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.5f, 0.5f, 0.5f});
    Step(0.02f, 20);
    EXPECT_TRUE(triggers.statuses.empty());
    Step(0.02f, 4);
    ASSERT_EQ(triggers.statuses.size(), 1u);
    EXPECT_EQ(triggers.statuses[0], unsigned(kTriggerEnter));
    scene->releaseActor(*ball);
    scene->releaseActor(*box);

    // A box's shape turned into a trigger, with another trigger actor come and gone.
    triggers.statuses.clear();
    ball = DynamicSphere(Vec3{-2.0f, 0.0f, 0.0f}, 0.1f);
    ball->setLinearVelocity(Vec3{2.0f, 0.0f, 0.0f});
    box = StaticBox(Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.5f, 0.5f, 0.5f});
    box->getShapes()[0]->setFlag(kShapeTriggerOnEnter, true);
    box->getShapes()[0]->setFlag(kShapeTriggerOnLeave, true);
    KitActor* far = StaticBox(Vec3{0.0f, 20.0f, 0.0f}, Vec3{0.5f, 0.5f, 0.5f}, 0, kShapeTriggerFlags);
    Step(0.02f);
    scene->releaseActor(*far);
    Step(0.02f, 149);
    ASSERT_EQ(triggers.statuses.size(), 2u);
    EXPECT_EQ(triggers.statuses[0], unsigned(kTriggerEnter));
    EXPECT_EQ(triggers.statuses[1], unsigned(kTriggerLeave));
    EXPECT_GT(ball->getGlobalPose().position.x, 0.9f);
    scene->releaseActor(*ball);
    scene->releaseActor(*box);
    scene->setUserTriggerReport(nullptr);

    // With no trigger left, a wheel put on a body over the ground finds it in the next step.
    KitActor* cart = DynamicSphere(Vec3{0.0f, -4.0f, 0.0f}, 0.1f);
    Step(0.02f, 3);
    KitShapeDesc wheelDesc;
    wheelDesc.type = kShapeWheel;
    wheelDesc.radius = 0.3f;
    wheelDesc.wheel.suspensionTravel = 0.5f;
    KitShape* wheel = cart->createShape(wheelDesc);
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->getWheel(), nullptr);
    KitWheelContactData contact;
    EXPECT_EQ(wheel->getWheel()->getContact(contact), nullptr);
    Step(0.02f);
    EXPECT_EQ(wheel->getWheel()->getContact(contact), ground->getShapes()[0]);
}

// A contact's reported velocities are each body's as it entered the step: a moving body's after
// that step's damping, a kinematic body's as its last move left it.
TEST_F(KitTest, AContactReportsEachBodysVelocityAsItEnteredTheStep)
{
    struct Starts : KitContactReport
    {
        void onContactNotify(const KitContactPair& pair, unsigned events) override
        {
            if (events & kNotifyOnStartTouch)
                pairs.push_back(pair);
        }
        std::vector<KitContactPair> pairs;
    } starts;
    scene->setUserContactReport(&starts);
    scene->setGravity(Vec3{});
    KitActor* ball = DynamicSphere(Vec3{-1.0f, 0.0f, 0.0f}, 0.1f);
    ball->setGroup(1);
    ball->setLinearDamping(0.5f);
    ball->setLinearVelocity(Vec3{3.0f, 0.0f, 0.0f});
    KitActor* mover = DynamicSphere(Vec3{0.5f, 0.05f, 0.0f}, 0.1f);
    mover->raiseBodyFlag(kBodyKinematic);
    const float kept = 1.0f - 0.5f * 0.02f;
    Vec3 moverAt = mover->getGlobalPose().position;
    for (int step = 0; step < 60 && starts.pairs.empty(); ++step)
    {
        moverAt.x -= 0.02f;
        mover->moveGlobalPosition(moverAt);
        const Vec3 ballBefore = ball->getLinearVelocity();
        const Vec3 moverBefore = mover->getLinearVelocity();
        Step(0.02f);
        if (starts.pairs.empty())
            continue;
        const KitContactPair& pair = starts.pairs[0];
        ASSERT_TRUE((pair.actors[0] == ball && pair.actors[1] == mover) || (pair.actors[0] == mover && pair.actors[1] == ball));
        const Vec3& ballVelocity = pair.velocities[pair.actors[0] == ball ? 0 : 1];
        const Vec3& moverVelocity = pair.velocities[pair.actors[0] == ball ? 1 : 0];
        EXPECT_EQ(ballVelocity.x, ballBefore.x * kept);
        EXPECT_EQ(ballVelocity.y, ballBefore.y * kept);
        EXPECT_EQ(ballVelocity.z, ballBefore.z * kept);
        EXPECT_LT(moverVelocity.x, -0.9f);
        EXPECT_EQ(moverVelocity.x, moverBefore.x);
        EXPECT_EQ(moverVelocity.y, moverBefore.y);
        EXPECT_EQ(moverVelocity.z, moverBefore.z);
    }
    EXPECT_EQ(starts.pairs.size(), 1u);
    scene->setUserContactReport(nullptr);
}
