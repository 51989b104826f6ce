// The kit's split-impulse pass against Bullet's own solver, on twin dynamics worlds.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/KitSplitImpulseSolver.h"
#include "Tests/Platform/PhysicsKit/KitWorldState.h"

namespace
{
// A floor with boxes, balls and a capsule put into it and into each other, some within the 1 cm
// skin (nothing to push apart) and some deeper, so that one solve has rows of both kinds.
template <class Solver>
struct World
{
    World(float splitThreshold, int iterations, float residualThreshold, float relaxation = 1.0f)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
    {
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_sor = relaxation;
        info.m_splitImpulse = 1;
        info.m_splitImpulsePenetrationThreshold = splitThreshold;
        info.m_numIterations = iterations;
        info.m_leastSquaresResidualThreshold = residualThreshold;
        info.m_linearSlop = 0.01f;
        add(floor, 0.0f, btVector3(0.0f, -0.5f, 0.0f), btQuaternion::getIdentity());
        // Boxes of half-size 0.25: 0.005 m into the floor, 0.03 m, and one 0.08 m into the one below.
        add(box, 1.0f, btVector3(-1.5f, 0.245f, 0.0f), btQuaternion::getIdentity());
        add(box, 1.0f, btVector3(-0.8f, 0.22f, 0.0f), btQuaternion(btVector3(0.0f, 1.0f, 0.0f), 0.3f));
        add(box, 1.0f, btVector3(-0.8f, 0.64f, 0.02f), btQuaternion(btVector3(0.0f, 1.0f, 0.0f), 0.5f));
        add(ball, 2.0f, btVector3(0.3f, 0.29f, 0.0f), btQuaternion::getIdentity());
        add(ball, 0.5f, btVector3(0.86f, 0.275f, 0.1f), btQuaternion::getIdentity());
        add(capsule, 1.0f, btVector3(1.8f, 0.18f, -0.3f), btQuaternion(btVector3(0.0f, 0.0f, 1.0f), 1.5707963f));
        // A box turned on its edge, falling onto the first ball.
        add(box, 1.0f, btVector3(0.35f, 1.2f, 0.0f), btQuaternion(btVector3(1.0f, 0.0f, 1.0f).normalized(), 0.7f));
    }
    ~World()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    void add(btCollisionShape& shape, float mass, const btVector3& at, const btQuaternion& turn)
    {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f)
            shape.calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia));
        bodies.back()->setWorldTransform(btTransform(turn, at));
        bodies.back()->setFriction(0.5f);
        world.addRigidBody(bodies.back().get());
    }
    // Every body's state as bits, then every manifold's points.
    std::vector<float> state() const
    {
        std::vector<float> out;
        AppendBodyStates(out, bodies);
        AppendManifoldStates(out, dispatcher);
        return out;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    Solver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floor{btVector3(5.0f, 0.5f, 5.0f)};
    btBoxShape box{btVector3(0.25f, 0.25f, 0.25f)};
    btSphereShape ball{0.3f};
    btCapsuleShape capsule{0.2f, 0.6f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// The states the same to the bit where Bullet's is a number, and not a number where Bullet's is
// not (the sign and payload of a NaN an operation makes are the compiler's choice of which operand
// comes first, which no standard fixes).
::testing::AssertionResult SameBitsOrBothNaN(const std::vector<float>& expected, const std::vector<float>& actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "the states differ in length";
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const bool same = std::isnan(expected[i]) ? std::isnan(actual[i]) : std::memcmp(&expected[i], &actual[i], sizeof(float)) == 0;
        if (!same)
            return ::testing::AssertionFailure() << "value " << i << ": " << actual[i] << " where Bullet's is " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

// Both worlds stepped once, then every body and manifold point compared to the bit.
template <class Bullet, class Kit>
::testing::AssertionResult StepAlike(Bullet& bullet, Kit& kit)
{
    bullet.world.stepSimulation(0.01f, 0, 0.01f);
    kit.world.stepSimulation(0.01f, 0, 0.01f);
    const std::vector<float> expected = bullet.state(), actual = kit.state();
    if (expected.size() != actual.size() || std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)) != 0)
        return ::testing::AssertionFailure() << "the worlds differ";
    return ::testing::AssertionSuccess();
}
}

// Every body the same to the bit after each step as with Bullet's own solver, while the bodies
// are pushed apart, fall and settle: with every penetration pushed apart (the kit's setting) or
// only the deep ones (Bullet's), one iteration or ten, and a residual that ends the pass early.
// Rows with nothing to push are passed over after the first iteration.
TEST(KitSplitImpulseSolverTest, SolvesEachStepAsBulletsSolverAndPassesOverRowsWithNothingToPush)
{
    struct Case
    {
        float splitThreshold;
        int iterations;
        float residualThreshold;
        bool passesOver;
    };
    const Case cases[] = {
        {FLT_MAX, 10, 0.0f, true},
        {-0.04f, 10, 0.0f, true},
        {FLT_MAX, 1, 0.0f, false},
        {FLT_MAX, 10, 1e-6f, true},
        {FLT_MAX, 0, 0.0f, false},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(index++);
        World<btSequentialImpulseConstraintSolver> bullet(c.splitThreshold, c.iterations, c.residualThreshold);
        World<kit::KitSplitImpulseSolver> kit(c.splitThreshold, c.iterations, c.residualThreshold);
        long long visited = 0, passedOver = 0;
        for (int step = 0; step < 300; ++step)
        {
            bullet.world.stepSimulation(0.01f, 0, 0.01f);
            kit.world.stepSimulation(0.01f, 0, 0.01f);
            visited += kit.solver.rowsVisited();
            passedOver += kit.solver.rowsPassedOver();
            const std::vector<float> expected = bullet.state(), actual = kit.state();
            ASSERT_EQ(expected.size(), actual.size());
            ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0) << "step " << step;
        }
        EXPECT_EQ(passedOver > 0, c.passesOver);
        EXPECT_EQ(visited > 0, c.iterations > 0);
    }
}

// The velocity iterations: every body the same to the bit after each step as with Bullet's own
// solver, in the plain mode (the kit's loop, with friction in one or two directions and a
// residual that ends the solve early) and in every mode or with every row the kit's loop leaves
// to Bullet (shuffled or interleaved rows, rolling friction, a joint).
TEST(KitSplitImpulseSolverTest, SolvesTheVelocityIterationsAsBulletsSolverInEveryMode)
{
    struct Case
    {
        int solverMode;
        float residualThreshold;
        float rollingFriction;
        bool joint;
        bool plain;
    };
    const int defaultMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
    const Case cases[] = {
        {defaultMode, 0.0f, 0.0f, false, true},
        {defaultMode | SOLVER_USE_2_FRICTION_DIRECTIONS, 0.0f, 0.0f, false, true},
        {defaultMode, 1e-6f, 0.0f, false, true},
        {defaultMode & ~SOLVER_SIMD, 0.0f, 0.0f, false, true},
        {defaultMode | SOLVER_RANDMIZE_ORDER, 0.0f, 0.0f, false, false},
        {defaultMode | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS, 0.0f, 0.0f, false, false},
        {defaultMode, 0.0f, 0.05f, false, false},
        {defaultMode, 0.0f, 0.0f, true, false},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(index++);
        World<btSequentialImpulseConstraintSolver> bullet(FLT_MAX, 10, c.residualThreshold);
        World<kit::KitSplitImpulseSolver> kit(FLT_MAX, 10, c.residualThreshold);
        std::unique_ptr<btTypedConstraint> joints[2];
        auto configure = [&c](auto& world, std::unique_ptr<btTypedConstraint>& joint) {
            world.world.getSolverInfo().m_solverMode = c.solverMode;
            for (auto& body : world.bodies)
                body->setRollingFriction(c.rollingFriction);
            if (c.joint)
            {
                // The two stacked boxes held together at the upper one's base.
                joint = std::make_unique<btPoint2PointConstraint>(*world.bodies[2], *world.bodies[3], btVector3(0.0f, 0.21f, 0.0f),
                                                                  btVector3(0.0f, -0.21f, 0.0f));
                world.world.addConstraint(joint.get());
            }
        };
        configure(bullet, joints[0]);
        configure(kit, joints[1]);
        int plainIterations = 0;
        for (int step = 0; step < 300; ++step)
        {
            bullet.world.stepSimulation(0.01f, 0, 0.01f);
            kit.world.stepSimulation(0.01f, 0, 0.01f);
            plainIterations += kit.solver.plainIterations();
            const std::vector<float> expected = bullet.state(), actual = kit.state();
            ASSERT_EQ(expected.size(), actual.size());
            ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0) << "step " << step;
        }
        EXPECT_EQ(plainIterations > 0, c.plain);
        if (c.joint)
        {
            bullet.world.removeConstraint(joints[0].get());
            kit.world.removeConstraint(joints[1].get());
        }
    }
}

// A row that answers NaN (here every row: a relaxation of 0 gives each the factor 0, and a row
// with nothing to push answers 0 x 1/0) is not a plain zero: Bullet's fold of the residual takes
// the next row's value after it, so passing such rows over could end the pass at another
// iteration. The kit then visits every row in every iteration, and the world stays Bullet's.
TEST(KitSplitImpulseSolverTest, RowsThatAnswerNaNAreEachVisitedAsBulletsSolverDoes)
{
    World<btSequentialImpulseConstraintSolver> bullet(FLT_MAX, 10, 1e-6f, 0.0f);
    World<kit::KitSplitImpulseSolver> kit(FLT_MAX, 10, 1e-6f, 0.0f);
    long long visited = 0;
    for (int step = 0; step < 50; ++step)
    {
        bullet.world.stepSimulation(0.01f, 0, 0.01f);
        kit.world.stepSimulation(0.01f, 0, 0.01f);
        EXPECT_EQ(kit.solver.rowsPassedOver(), 0) << "step " << step;
        visited += kit.solver.rowsVisited();
        const std::vector<float> expected = bullet.state(), actual = kit.state();
        ASSERT_EQ(expected.size(), actual.size());
        ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0) << "step " << step;
    }
    EXPECT_GT(visited, 0);
}

// The contact and friction rows the kit sets up itself: every body and every manifold's points
// (impulses, friction directions, flags) the same to the bit after each step as with Bullet's own
// solver, in each mode and with each body setting its set-up reads: friction in two directions,
// directions cached or not following the sliding, no warm start, no split impulse, bounce above a
// threshold with a global CFM and ERP, a body's contact stiffness and damping, anisotropic
// friction, friction anchors, a kinematic box pushed through the others. Rolling friction is left
// to Bullet's set-up.
TEST(KitSplitImpulseSolverTest, SetsUpTheContactRowsAsBulletsSolverInEveryMode)
{
    struct Case
    {
        const char* name;
        int solverMode;
        void (*configure)(btDiscreteDynamicsWorld& world, std::vector<std::unique_ptr<btRigidBody>>& bodies);
        bool kitSetsUp;
    };
    using Bodies = std::vector<std::unique_ptr<btRigidBody>>;
    const int defaultMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
    const Case cases[] = {
        {"the kit's mode", defaultMode, [](btDiscreteDynamicsWorld&, Bodies&) {}, true},
        {"two friction directions", defaultMode | SOLVER_USE_2_FRICTION_DIRECTIONS, [](btDiscreteDynamicsWorld&, Bodies&) {}, true},
        {"directions from the contact normal", defaultMode | SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION,
         [](btDiscreteDynamicsWorld&, Bodies&) {}, true},
        {"directions cached", defaultMode | SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                  SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION,
         [](btDiscreteDynamicsWorld&, Bodies&) {}, true},
        {"caching asked, directions following the sliding", defaultMode | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING,
         [](btDiscreteDynamicsWorld&, Bodies&) {}, true},
        {"no warm start", SOLVER_SIMD, [](btDiscreteDynamicsWorld&, Bodies&) {}, true},
        {"no split impulse", defaultMode, [](btDiscreteDynamicsWorld& world, Bodies&) { world.getSolverInfo().m_splitImpulse = 0; }, true},
        {"bounce, CFM and ERP", defaultMode,
         [](btDiscreteDynamicsWorld& world, Bodies& bodies) {
             world.getSolverInfo().m_restitutionVelocityThreshold = 0.05f;
             world.getSolverInfo().m_globalCfm = 1e-3f;
             world.getSolverInfo().m_erp2 = 0.6f;
             for (auto& body : bodies)
                 body->setRestitution(0.7f);
         },
         true},
        {"contact stiffness and damping", defaultMode,
         [](btDiscreteDynamicsWorld&, Bodies& bodies) {
             bodies[1]->setContactStiffnessAndDamping(2000.0f, 40.0f);
             bodies[4]->setContactStiffnessAndDamping(0.0f, 0.0f);
         },
         true},
        {"anisotropic friction", defaultMode,
         [](btDiscreteDynamicsWorld&, Bodies& bodies) {
             bodies[2]->setAnisotropicFriction(btVector3(1.0f, 0.2f, 0.5f));
             bodies[0]->setAnisotropicFriction(btVector3(0.3f, 1.0f, 1.0f));
         },
         true},
        {"friction anchors", defaultMode,
         [](btDiscreteDynamicsWorld&, Bodies& bodies) {
             for (auto& body : bodies)
                 body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_HAS_FRICTION_ANCHOR);
         },
         true},
        {"rolling friction", defaultMode,
         [](btDiscreteDynamicsWorld&, Bodies& bodies) {
             for (auto& body : bodies)
                 body->setRollingFriction(0.05f);
         },
         false},
    };
    // Each case on its own, so that a failing one leaves the others to run.
    auto run = [](const Case& c, bool kinematic) {
        SCOPED_TRACE(std::string(c.name) + (kinematic ? ", a kinematic box" : ""));
        {
            World<btSequentialImpulseConstraintSolver> bullet(FLT_MAX, 10, 0.0f);
            World<kit::KitSplitImpulseSolver> kit(FLT_MAX, 10, 0.0f);
            auto configure = [&](auto& world) {
                world.world.getSolverInfo().m_solverMode = c.solverMode;
                if (kinematic)
                {
                    world.add(world.box, 0.0f, btVector3(-2.2f, 0.24f, 0.1f), btQuaternion::getIdentity());
                    btRigidBody& box = *world.bodies.back();
                    box.setCollisionFlags(box.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                    box.setActivationState(DISABLE_DEACTIVATION);
                }
                c.configure(world.world, world.bodies);
            };
            configure(bullet);
            configure(kit);
            for (int step = 0; step < 300; ++step)
            {
                if (kinematic)
                {
                    // Pushed along the floor through the first two boxes.
                    const btTransform pose(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), 0.002f * step), btVector3(-2.2f + 0.006f * step, 0.24f, 0.1f));
                    bullet.bodies.back()->setWorldTransform(pose);
                    kit.bodies.back()->setWorldTransform(pose);
                }
                bullet.world.stepSimulation(0.01f, 0, 0.01f);
                kit.world.stepSimulation(0.01f, 0, 0.01f);
                const std::vector<float> expected = bullet.state(), actual = kit.state();
                ASSERT_EQ(expected.size(), actual.size());
                ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0) << "step " << step;
            }
            EXPECT_EQ(kit.solver.kitContactRows() > 0, c.kitSetsUp);
        }
    };
    for (const Case& c : cases)
        for (const bool kinematic : {false, true})
            run(c, kinematic);
}

// A row function put in the solver's place is the one called, in every pass: the kit's own copies
// of Bullet's stand in only for the functions the solver was built with.
TEST(KitSplitImpulseSolverTest, CallsTheRowFunctionsPutInPlaceOfBulletsOwn)
{
    static long long calls[2];
    static btSingleConstraintRowSolver generic, lowerLimit;
    struct Counting
    {
        static btScalar Generic0(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) { return ++calls[0], generic(a, b, row); }
        static btScalar Generic1(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) { return ++calls[1], generic(a, b, row); }
        static btScalar Lower0(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) { return ++calls[0], lowerLimit(a, b, row); }
        static btScalar Lower1(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) { return ++calls[1], lowerLimit(a, b, row); }
    };
    World<btSequentialImpulseConstraintSolver> bullet(FLT_MAX, 10, 0.0f);
    World<kit::KitSplitImpulseSolver> kit(FLT_MAX, 10, 0.0f);
    // The first solve sets the solver's functions up for its mode; those put in place after it stay.
    bullet.world.stepSimulation(0.01f, 0, 0.01f);
    kit.world.stepSimulation(0.01f, 0, 0.01f);
    generic = bullet.solver.getScalarConstraintRowSolverGeneric();
    lowerLimit = bullet.solver.getScalarConstraintRowSolverLowerLimit();
    bullet.solver.setConstraintRowSolverGeneric(&Counting::Generic0);
    bullet.solver.setConstraintRowSolverLowerLimit(&Counting::Lower0);
    kit.solver.setConstraintRowSolverGeneric(&Counting::Generic1);
    kit.solver.setConstraintRowSolverLowerLimit(&Counting::Lower1);
    calls[0] = calls[1] = 0;
    for (int step = 0; step < 100; ++step)
    {
        bullet.world.stepSimulation(0.01f, 0, 0.01f);
        kit.world.stepSimulation(0.01f, 0, 0.01f);
        ASSERT_EQ(calls[1], calls[0]) << "step " << step;
        const std::vector<float> expected = bullet.state(), actual = kit.state();
        ASSERT_EQ(expected.size(), actual.size());
        ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0) << "step " << step;
    }
    EXPECT_GT(calls[1], 0);
}

// The rows' arithmetic with bodies whose masses are not powers of two and whose linear and angular
// factors are not one, so that each product's order shows in its bits: every body the same to the
// bit after each step as with Bullet's own solver, in the velocity iterations and the split-impulse
// pass, with friction in one and two directions, with and without warm starting.
TEST(KitSplitImpulseSolverTest, SolvesEveryRowAsBulletsSolverForBodiesOfAnyMassAndFactor)
{
    struct Case
    {
        const char* name;
        int solverMode;
        float splitThreshold;
    };
    const int defaultMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
    const Case cases[] = {
        {"the kit's mode", defaultMode, FLT_MAX},
        {"two friction directions", defaultMode | SOLVER_USE_2_FRICTION_DIRECTIONS, FLT_MAX},
        {"no warm start", SOLVER_SIMD, FLT_MAX},
        {"only deep penetrations pushed apart", defaultMode, -0.04f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        World<btSequentialImpulseConstraintSolver> bullet(c.splitThreshold, 10, 0.0f);
        World<kit::KitSplitImpulseSolver> kit(c.splitThreshold, 10, 0.0f);
        auto configure = [&c](auto& world) {
            world.world.getSolverInfo().m_solverMode = c.solverMode;
            const float masses[] = {0.0f, 0.7f, 3.0f, 1.3f, 0.37f, 5.5f, 2.9f, 0.61f};
            for (size_t i = 1; i < world.bodies.size(); ++i)
            {
                btRigidBody& body = *world.bodies[i];
                btVector3 inertia;
                body.getCollisionShape()->calculateLocalInertia(masses[i], inertia);
                body.setMassProps(masses[i], inertia);
                body.updateInertiaTensor();
                body.setLinearFactor(i % 2 ? btVector3(1.0f, 0.9f, 0.7f) : btVector3(0.6f, 1.0f, 1.0f));
                body.setAngularFactor(i % 3 ? btVector3(0.3f, 1.0f, 0.8f) : btVector3(1.0f, 0.55f, 1.0f));
            }
        };
        configure(bullet);
        configure(kit);
        for (int step = 0; step < 300; ++step)
        {
            bullet.world.stepSimulation(0.01f, 0, 0.01f);
            kit.world.stepSimulation(0.01f, 0, 0.01f);
            const std::vector<float> expected = bullet.state(), actual = kit.state();
            ASSERT_EQ(expected.size(), actual.size());
            ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0) << "step " << step;
        }
        EXPECT_GT(kit.solver.plainIterations() + kit.solver.rowsVisited(), 0);
    }
}

// The rows' set-up reads each body's velocities with the step's impulses of its forces and torques
// once a manifold: every body and every manifold's points the same to the bit after each step as
// with Bullet's own solver, with each body pushed and turned by its own force and torque and
// spinning, a body in several manifolds, in each mode the set-up reads (one and two friction
// directions, directions from the contact normal, no warm start), with and without bounce.
TEST(KitSplitImpulseSolverTest, SetsUpTheRowsAsBulletsSolverForBodiesPushedAndTurnedByForces)
{
    // Each mode with and without bounce.
    const int warmStart = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
    const int modes[] = {warmStart, warmStart | SOLVER_USE_2_FRICTION_DIRECTIONS, warmStart | SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION,
                         SOLVER_SIMD};
    for (int k = 0; k < 8; ++k)
    {
        const int mode = modes[k / 2];
        const float restitution = k % 2 ? 0.6f : 0.0f;
        SCOPED_TRACE(k);
        World<btSequentialImpulseConstraintSolver> bullet(FLT_MAX, 10, 0.0f);
        World<kit::KitSplitImpulseSolver> kit(FLT_MAX, 10, 0.0f);
        auto configure = [&](auto& world) {
            world.world.getSolverInfo().m_solverMode = mode;
            world.world.getSolverInfo().m_restitutionVelocityThreshold = 0.05f;
            for (size_t i = 1; i < world.bodies.size(); ++i)
            {
                btRigidBody& body = *world.bodies[i];
                body.setRestitution(restitution);
                body.setAngularVelocity(btVector3(0.3f * float(i), -1.7f, 0.9f));
                body.setLinearVelocity(btVector3(-0.4f, 0.1f * float(i), 0.25f));
                body.setActivationState(DISABLE_DEACTIVATION);
            }
        };
        configure(bullet);
        configure(kit);
        for (int step = 0; step < 300; ++step)
        {
            for (auto* world : {&bullet.world, &kit.world})
            {
                btCollisionObjectArray& objects = world->getCollisionObjectArray();
                for (int i = 1; i < objects.size(); ++i)
                {
                    btRigidBody& body = *btRigidBody::upcast(objects[i]);
                    body.applyCentralForce(btVector3(1.3f * float(i % 3) - 1.1f, 2.7f, 0.7f * float(i % 2) - 0.3f));
                    body.applyTorque(btVector3(0.37f, -0.21f * float(i), 0.53f));
                }
            }
            ASSERT_TRUE(StepAlike(bullet, kit)) << "step " << step;
        }
        EXPECT_GT(kit.solver.kitContactRows(), 0);
    }
}

// Bodies joining and leaving the solve: the body pool grows and shrinks between solves, and each
// solve's rows reach their bodies where that solve put them. Every body and every manifold's
// points the same to the bit after each step as with Bullet's own solver.
TEST(KitSplitImpulseSolverTest, SolvesAsBulletsSolverAsBodiesJoinAndLeaveTheSolve)
{
    World<btSequentialImpulseConstraintSolver> bullet(FLT_MAX, 10, 0.0f);
    World<kit::KitSplitImpulseSolver> kit(FLT_MAX, 10, 0.0f);
    int plainIterations = 0;
    for (int step = 0; step < 400; ++step)
    {
        if (step % 25 == 0 && step < 250)
        {
            // A box dropped onto the pile, turned a little more each time.
            const btQuaternion turn(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.1f * float(step / 25));
            const btVector3 at(-1.2f + 0.11f * float(step / 25), 1.0f, 0.05f * float(step % 3));
            bullet.add(bullet.box, 0.8f, at, turn);
            kit.add(kit.box, 0.8f, at, turn);
        }
        if (step == 300)
        {
            // The first few boxes taken away, so that the next solves have fewer bodies.
            auto removeFirstBoxes = [](auto& world) {
                for (int i = 0; i < 3; ++i)
                {
                    world.world.removeRigidBody(world.bodies[1].get());
                    world.bodies.erase(world.bodies.begin() + 1);
                }
            };
            removeFirstBoxes(bullet);
            removeFirstBoxes(kit);
        }
        ASSERT_TRUE(StepAlike(bullet, kit)) << "step " << step;
        plainIterations += kit.solver.plainIterations();
    }
    EXPECT_GT(plainIterations, 0);
}

// A row whose factor is negative or infinite: its side on Bullet's fixed body is not left out (a
// +0 term times such a factor is -0 or not a number) and has no body, so the row goes to Bullet's
// own row function, which gives the fixed body no impulse, while the other rows of the same passes
// stay the kit's. Every body and every manifold's points the same as with Bullet's own solver after
// each step (the same bits, or not a number where Bullet's is not): a negative CFM that turns every
// contact row's factor negative (their friction rows' stay positive), a negative relaxation that
// turns every row's, and two bodies that cannot turn whose floor contacts' CFM cancels the first's
// inverse mass exactly (0.5 - 0.5: an infinite factor, whose impulse is not a number) and outweighs
// the second's (0.25 - 0.5: a negative factor), so that the second's rows read the fixed body after
// the first's impulse.
TEST(KitSplitImpulseSolverTest, SolvesRowsWithANegativeOrInfiniteFactorAsBulletsSolver)
{
    struct Case
    {
        const char* name;
        float relaxation;
        float globalCfm;
        bool twoCannotTurn;
    };
    const Case cases[] = {
        {"a negative CFM", 1.0f, -0.05f, false},
        {"a negative relaxation", -0.8f, 0.0f, false},
        {"an infinite factor beside a negative one", 1.0f, -1.0f / 128.0f, true},
    };
    // A step of 1/64 s: the CFM of 1/128 times the inverse step is 0.5 exactly.
    const btScalar step = 1.0f / 64.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        World<btSequentialImpulseConstraintSolver> bullet(FLT_MAX, 10, 0.0f, c.relaxation);
        World<kit::KitSplitImpulseSolver> kit(FLT_MAX, 10, 0.0f, c.relaxation);
        auto configure = [&c](auto& world) {
            world.world.getSolverInfo().m_globalCfm = c.globalCfm;
            if (c.twoCannotTurn)
            {
                // The 2 kg ball resting in the floor and the first box, 4 kg, neither turning:
                // inverse masses 0.5 and 0.25, no inverse inertia.
                for (const auto& [index, mass] : {std::pair{4, 2.0f}, std::pair{1, 4.0f}})
                {
                    btRigidBody& body = *world.bodies[index];
                    body.setMassProps(mass, btVector3(0.0f, 0.0f, 0.0f));
                    body.updateInertiaTensor();
                }
            }
        };
        configure(bullet);
        configure(kit);
        for (int i = 0; i < 200; ++i)
        {
            bullet.world.stepSimulation(step, 0, step);
            kit.world.stepSimulation(step, 0, step);
            const std::vector<float> expected = bullet.state(), actual = kit.state();
            ASSERT_EQ(expected.size(), actual.size());
            ASSERT_TRUE(SameBitsOrBothNaN(expected, actual)) << "step " << i;
        }
        EXPECT_GT(kit.solver.plainIterations(), 0);
    }
}
