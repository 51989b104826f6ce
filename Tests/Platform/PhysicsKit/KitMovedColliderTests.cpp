// Static and kinematic colliders changed between steps: what a ball meets, whether a sleeping one
// wakes, what the triggers and queries see.
#include <cfloat>
#include <cstring>
#include <functional>

#include "Tests/Platform/PhysicsKit/KitFixture.h"

using namespace kit;

// Opens the fixture to the cases below. They are lambdas that get the test as a
// KitMovedColliderTest reference, through which KitTest's protected members cannot be reached, so
// public methods forward to them.
class KitMovedColliderTest : public KitTest
{
public:
    void Step(float dt, int count = 1) { KitTest::Step(dt, count); }
    // Hides KitTest's StaticBox: the fourth argument here is the shape's flags, not its group,
    // which is always 0.
    KitActor* StaticBox(Vec3 centre, Vec3 half, unsigned flags = 0) { return KitTest::StaticBox(centre, half, 0, flags); }
    KitActor* Ball() { return DynamicSphere(Vec3{0.0f, 0.3f, 0.0f}, 0.3f); }
    KitScene& Scene() { return *scene; }
    // At y 0.3 the box spans 0.1 to 0.5 in height, so it clears a floor whose top is at 0.
    KitActor* Kinematic(Vec3 centre)
    {
        KitBodyDesc body;
        body.flags = kBodyKinematic;
        body.mass = 1.0f;
        KitActorDesc desc;
        desc.body = &body;
        desc.globalPose.position = centre;
        KitActor* actor = scene->createActor(desc);
        KitShapeDesc shape;
        shape.type = kShapeBox;
        shape.dimensions = Vec3{0.2f, 0.2f, 0.2f};
        actor->createShape(shape);
        return actor;
    }
};

namespace
{
class CountingTriggers : public KitTriggerReport
{
public:
    // Stay and leave reports add nothing, so a ball that remains inside a trigger counts once.
    void onTrigger(KitShape&, KitShape&, unsigned status) override { enters += status == unsigned(kTriggerEnter) ? 1 : 0; }
    int enters = 0;
};

// Compares bytes rather than values, so the least drift shows, and even 0 and -0 differ.
bool SamePose(const Pose& a, const Pose& b)
{
    return std::memcmp(&a, &b, sizeof(Pose)) == 0;
}

// A ball of radius 0.3 at rest on a floor whose top is at 0, asleep or kept awake, and a box and
// a trigger of 0.3 m each way far off, to be put somewhere by a case.
struct Lane
{
    KitActor* floor = nullptr;
    KitActor* box = nullptr;
    KitActor* trigger = nullptr;
    // Starts at x -1 with its near face at -0.8, half a metre short of the ball's side at -0.3.
    KitActor* kinematic = nullptr;
    KitActor* ball = nullptr;
};

struct Outcome
{
    bool asleep;
    // Where the ball is after the case's steps; how fast it goes along x.
    float y;
    float vx;
    // Whether it has not moved by a bit; trigger enters reported.
    bool unmoved;
    // Counted from before the settling steps, not just during the case.
    int enters;
};

struct Case
{
    const char* name;
    // The state the ball must be in before run is called; false also has it woken for longer than
    // the cases last.
    bool asleep;
    // Changes the scene and steps it.
    std::function<void(KitMovedColliderTest&, Lane&)> run;
    // A y of exactly 0.3f stands for a ball at rest and is checked to 0.012; any other height
    // comes from a computed fall and is checked to 1e-4.
    Outcome expected;
};
}

namespace
{
// Puts the actor there outright and keeps its orientation. No step is taken, so a case can move a
// collider several times before the kit simulates.
void MoveTo(KitActor& actor, Vec3 at)
{
    Pose pose = actor.getGlobalPose();
    pose.position = at;
    actor.setGlobalPose(pose);
}
}

// The outcomes are those of the kit that set every box again each step.
TEST_F(KitMovedColliderTest, AMovedOrChangedColliderIsMetAsBeforeAndWakesNoSleepingBall)
{
    const Case cases[] = {
        {"a box put 1 cm ahead of a rolling ball stops it in that step", false,
         [](KitMovedColliderTest& test, Lane& lane) {
             lane.ball->setLinearVelocity(Vec3{3.0f, 0.0f, 0.0f});
             test.Step(0.02f, 2);
             // 0.61 is the ball's radius 0.3, the box's half width 0.3 and a gap of 1 cm. At 3 m/s
             // the ball covers 6 cm in a step, so it would end 5 cm inside the box.
             MoveTo(*lane.box, Vec3{lane.ball->getGlobalPose().position.x + 0.61f, 0.3f, 0.0f});
             const float unstopped = lane.ball->getGlobalPose().position.x + 0.02f * lane.ball->getLinearVelocity().x;
             test.Step(0.02f, 1);
             // No further into the box than the skin, where it would have gone 5 cm on.
             EXPECT_LE(lane.ball->getGlobalPose().position.x + 0.3f, lane.box->getGlobalPose().position.x - 0.3f + 0.0101f);
             EXPECT_LT(lane.ball->getGlobalPose().position.x, unstopped - 0.03f);
             test.Step(0.02f, 1);
         },
         {false, 0.3f, 0.0f, false, 0}},
        {"a box put into a sleeping ball leaves it asleep where it is", true,
         [](KitMovedColliderTest& test, Lane& lane) {
             // The box's near face comes to x 0.1 while the ball reaches to 0.3, an overlap of 20
             // cm.
             MoveTo(*lane.box, Vec3{0.4f, 0.3f, 0.0f});
             test.Step(0.02f, 10);
         },
         {true, 0.3f, 0.0f, true, 0}},
        {"the floor taken from under a sleeping ball leaves it asleep in the air", true,
         [](KitMovedColliderTest& test, Lane& lane) {
             MoveTo(*lane.floor, Vec3{0.0f, -5.5f, 0.0f});
             test.Step(0.02f, 10);
         },
         {true, 0.3f, 0.0f, true, 0}},
        {"the floor taken from under an awake ball lets it fall at once", false,
         [](KitMovedColliderTest& test, Lane& lane) {
             // The ball falls from its rest height of 0.29. Each step adds g * dt to the speed
             // before moving, so ten steps drop it by g * dt * dt * (1 + 2 + ... + 10), the 55
             // below: about 0.216 m, down to 0.074.
             MoveTo(*lane.floor, Vec3{0.0f, -5.5f, 0.0f});
             test.Step(0.02f, 10);
         },
         {false, 0.29f - 9.81f * 0.02f * 0.02f * 55.0f, 0.0f, false, 0}},
        {"the floor shrunk from under an awake ball lets it fall", false,
         [](KitMovedColliderTest& test, Lane& lane) {
             // The shrunk floor ends at x 1 and the ball's near side is at 1.7. It falls from the
             // 0.3 set here, not from 0.29, as no step has let it settle into the skin.
             lane.ball->setGlobalPosition(Vec3{2.0f, 0.3f, 0.0f});
             lane.floor->getShapes()[0]->setDimensions(Vec3{1.0f, 0.5f, 1.0f});
             test.Step(0.02f, 10);
         },
         {false, 0.3f - 9.81f * 0.02f * 0.02f * 55.0f, 0.0f, false, 0}},
        {"the floor's collision switched off and on again holds the ball up again", false,
         [](KitMovedColliderTest& test, Lane& lane) {
             lane.floor->raiseActorFlag(kActorDisableCollision);
             test.Step(0.02f, 5);
             // Five steps of free fall take 15 * 9.81 * 0.02 * 0.02, about 0.059 m, off 0.29, so a
             // ball that fell is near 0.231.
             if (lane.ball->getGlobalPose().position.y > 0.28f)
                 lane.ball->setLinearVelocity(Vec3{9.0f, 0.0f, 0.0f});  // spoils the case: it did not fall
             lane.floor->clearActorFlag(kActorDisableCollision);
             // Replaces the long wake-up given before the case, so that the ball can fall asleep
             // again within the 100 steps, as the outcome expects.
             lane.ball->wakeUp(0.4f);
             test.Step(0.02f, 100);
         },
         {true, 0.3f, 0.0f, false, 0}},
        {"the floor's shape taken away and made again holds the ball up again", false,
         [](KitMovedColliderTest& test, Lane& lane) {
             lane.floor->releaseShape(*lane.floor->getShapes()[0]);
             test.Step(0.02f, 3);
             KitShapeDesc shape;
             shape.type = kShapeBox;
             // The same half extents as the floor had, so its top is at 0 again, above the bottom
             // of the ball that has sunk for three steps.
             shape.dimensions = Vec3{5.0f, 0.5f, 5.0f};
             lane.floor->createShape(shape);
             lane.ball->wakeUp(0.4f);
             test.Step(0.02f, 100);
         },
         {true, 0.3f, 0.0f, false, 0}},
        {"a trigger put on an awake ball reports it entering", false,
         [](KitMovedColliderTest& test, Lane& lane) {
             MoveTo(*lane.trigger, Vec3{0.0f, 0.3f, 0.0f});
             test.Step(0.02f, 2);
         },
         {false, 0.3f, 0.0f, false, 1}},
        {"a trigger put on a sleeping ball reports it entering", true,
         [](KitMovedColliderTest& test, Lane& lane) {
             // The outcome also wants the ball asleep and unmoved: the report must come without
             // waking it.
             MoveTo(*lane.trigger, Vec3{0.0f, 0.3f, 0.0f});
             test.Step(0.02f, 2);
         },
         {true, 0.3f, 0.0f, true, 1}},
        {"a kinematic box driven into a sleeping ball pushes it away", true,
         [](KitMovedColliderTest& test, Lane& lane) {
             for (int i = 1; i <= 20; ++i)
             {
                 Pose target = lane.kinematic->getGlobalPose();
                 // 5 cm in each 0.02 s step is 2.5 m/s, the speed the ball is expected to take on.
                 // The box's face meets the ball's side at x -0.3 when i is 10.
                 target.position.x = -1.0f + 0.05f * float(i);
                 // Unlike setGlobalPose, this gives a target that the next step carries the body
                 // to, so it needs a new one before each step.
                 lane.kinematic->moveGlobalPose(target);
                 test.Step(0.02f, 1);
             }
         },
         {false, 0.3f, 2.5f, false, 0}},
        {"a static box moved and moved back between two steps leaves a sleeping ball as it was", true,
         [](KitMovedColliderTest& test, Lane& lane) {
             // Raises the floor's top 1 cm into the ball, but no step sees it there: only the pose
             // at the next step may matter.
             MoveTo(*lane.floor, Vec3{0.0f, -0.49f, 0.0f});
             MoveTo(*lane.floor, Vec3{0.0f, -0.5f, 0.0f});
             test.Step(0.02f, 10);
         },
         {true, 0.3f, 0.0f, true, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a new SDK and scene, so nothing carries over. The framework's own SetUp
        // made the first one released here, and its TearDown releases the last.
        TearDown();
        SetUp();
        CountingTriggers triggers;
        scene->setUserTriggerReport(&triggers);
        Lane lane;
        lane.floor = StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
        lane.box = StaticBox(Vec3{40.0f, 0.3f, 0.0f}, Vec3{0.3f, 0.3f, 0.3f});
        lane.trigger = StaticBox(Vec3{-40.0f, 0.3f, 0.0f}, Vec3{0.3f, 0.3f, 0.3f}, kShapeTriggerFlags);
        lane.kinematic = Kinematic(Vec3{-1.0f, 0.3f, 0.0f});
        lane.ball = Ball();
        // Four seconds, enough for the ball to settle into the skin and fall asleep.
        Step(0.02f, 200);
        if (!c.asleep)
            lane.ball->wakeUp(10.0f);
        ASSERT_EQ(lane.ball->isSleeping(), c.asleep);
        // Taken after settling, so unmoved speaks of the case's own steps alone.
        const Pose before = lane.ball->getGlobalPose();
        c.run(*this, lane);
        EXPECT_EQ(lane.ball->isSleeping(), c.expected.asleep);
        // At rest it lies in the skin, 0.29 or a little lower.
        EXPECT_NEAR(lane.ball->getGlobalPose().position.y, c.expected.y, c.expected.y == 0.3f ? 0.012f : 1e-4f);
        EXPECT_NEAR(lane.ball->getLinearVelocity().x, c.expected.vx, 0.05f);
        EXPECT_EQ(SamePose(lane.ball->getGlobalPose(), before), c.expected.unmoved);
        EXPECT_EQ(triggers.enters, c.expected.enters);
        // The report is a local of this pass and the scene outlives it until the next TearDown, so
        // the scene must let go of it first.
        scene->setUserTriggerReport(nullptr);
    }
}

// The queries read the broadphase's boxes: a static moved or grown is found where it is now, with
// no step between, and not where it was.
TEST_F(KitMovedColliderTest, QueriesFindAMovedOrGrownStaticAtOnce)
{
    KitActor* floor = StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{1.0f, 0.5f, 1.0f});
    Step(0.02f, 5);
    // The floor's top is now at y -3, so a ray from y 5 meets it after 8.
    MoveTo(*floor, Vec3{10.0f, -3.5f, 0.0f});
    KitRaycastHit hit;
    EXPECT_FALSE(Scene().raycastAnyShape(Vec3{0.0f, 5.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}, 100.0f, 0xFFFFFFFFu));
    ASSERT_TRUE(Scene().raycastClosestShape(Vec3{10.0f, 5.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}, 100.0f, 0xFFFFFFFFu, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    std::vector<KitShape*> found;
    // This sphere would reach into the floor at its old place, whose top was at 0.
    Scene().overlapSphereShapes(Vec3{0.0f, 0.0f, 0.0f}, 0.2f, 0xFFFFFFFFu, found);
    EXPECT_TRUE(found.empty());
    Scene().overlapSphereShapes(Vec3{10.0f, -3.0f, 0.0f}, 0.2f, 0xFFFFFFFFu, found);
    EXPECT_EQ(found.size(), 1u);
    KitShape* shapes[4] = {};
    EXPECT_EQ(Scene().overlapAABBShapes(Bounds3{Vec3{-0.5f, -0.5f, -0.5f}, Vec3{0.5f, 0.1f, 0.5f}}, true, 0xFFFFFFFFu, shapes, 4), 0);
    EXPECT_EQ(Scene().overlapAABBShapes(Bounds3{Vec3{9.5f, -3.5f, -0.5f}, Vec3{10.5f, -2.9f, 0.5f}}, true, 0xFFFFFFFFu, shapes, 4), 1);

    Step(0.02f, 5);
    // The floor now spans x 6 to 14 instead of 9 to 11, so the ray at 13.5 and the box from 13 to
    // 13.5 can only meet the grown part.
    floor->getShapes()[0]->setDimensions(Vec3{4.0f, 0.5f, 1.0f});
    ASSERT_TRUE(Scene().raycastClosestShape(Vec3{13.5f, 5.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}, 100.0f, 0xFFFFFFFFu, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    EXPECT_EQ(Scene().overlapAABBShapes(Bounds3{Vec3{13.0f, -3.5f, -0.5f}, Vec3{13.5f, -2.9f, 0.5f}}, true, 0xFFFFFFFFu, shapes, 4), 1);
}
