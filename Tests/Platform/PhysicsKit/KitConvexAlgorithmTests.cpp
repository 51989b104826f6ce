// The kit's convex algorithm and distance query against Bullet's own.
#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>

#include "Platform/PhysicsKit/KitCompoundAlgorithm.h"
#include "Platform/PhysicsKit/KitCompoundPairAlgorithm.h"
#include "Platform/PhysicsKit/KitConvexAlgorithm.h"
#include "Platform/PhysicsKit/KitConvexAlgorithmSimplex.h"
#include "Platform/PhysicsKit/KitConvexAlgorithmSupport.h"
#include "Platform/PhysicsKit/KitManifoldResult.h"
#include "Tests/Platform/PhysicsKit/KitWorldState.h"

namespace
{
// What a query handed its result: whether it answered, and the answer's bits.
struct Answer : btDiscreteCollisionDetectorInterface::Result
{
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override
    {
        ++calls;
        values = {normal.x(), normal.y(), normal.z(), point.x(), point.y(), point.z(), depth};
    }
    int calls = 0;
    // The last point's normal, place and depth; all zero while there is none.
    std::array<float, 7> values{};
};

btTransform RandomPose(std::mt19937& random, float reach)
{
    std::uniform_real_distribution<float> place(-reach, reach), unit(-1.0f, 1.0f), angle(0.0f, 6.3f);
    btVector3 axis(unit(random), unit(random), unit(random));
    if (axis.length2() < 1e-4f)
        axis = btVector3(0.0f, 1.0f, 0.0f);
    return btTransform(btQuaternion(axis.normalized(), angle(random)), btVector3(place(random), place(random), place(random)));
}
}

// For a box against a sphere and a capsule, both ways round, in poses apart, touching, just within
// the margins and deep inside each other (where the penetration solver answers), and a capsule
// lying flat or standing on a box's face (where the simplex degenerates): the same answer to the
// bit as Bullet's query, or none where it gives none.
TEST(KitConvexAlgorithmTest, AnswersEachQueryAsBulletsDistanceQuery)
{
    btBoxShape lane(btVector3(0.5f, 0.05f, 3.0f)), base(btVector3(0.03f, 0.01f, 0.03f));
    lane.setMargin(0.025f);
    base.setMargin(0.005f);
    btSphereShape ball(0.109f);
    btCapsuleShape pin(0.06f, 0.26f);
    btGjkEpaPenetrationDepthSolver epa;
    struct Case
    {
        const btConvexShape* a;
        const btConvexShape* b;
        float reach;
    };
    const Case cases[] = {{&lane, &ball, 0.3f}, {&ball, &lane, 0.3f}, {&lane, &pin, 0.35f}, {&pin, &lane, 0.35f},
                          {&base, &ball, 0.15f}, {&pin, &base, 0.2f}, {&base, &pin, 0.2f}, {&base, &base, 0.05f}};
    std::mt19937 random(127);
    int answered = 0, deep = 0;
    for (const Case& c : cases)
        for (int i = 0; i < 4000; ++i)
        {
            btGjkPairDetector::ClosestPointInput input;
            input.m_maximumDistanceSquared = c.a->getMargin() + c.b->getMargin() + 0.02f;
            input.m_maximumDistanceSquared *= input.m_maximumDistanceSquared;
            input.m_transformA = RandomPose(random, c.reach);
            input.m_transformB = RandomPose(random, c.reach);
            if (i % 4 == 1)
            {
                // The shapes' cores (without their margins) a few millimetres apart or less, where
                // Bullet's intersection test may call them touching and its penetration solver runs.
                std::uniform_real_distribution<float> spot(-1.0f, 1.0f), gap(-0.001f, 0.004f);
                const btVector3 half = static_cast<const btBoxShape*>(c.a->getShapeType() == BOX_SHAPE_PROXYTYPE ? c.a : c.b)
                                           ->getHalfExtentsWithoutMargin();
                const btConvexShape* other = c.a->getShapeType() == BOX_SHAPE_PROXYTYPE ? c.b : c.a;
                const float coreReach = other->getShapeType() == CAPSULE_SHAPE_PROXYTYPE
                                            ? static_cast<const btCapsuleShape*>(other)->getHalfHeight()
                                            : (other->getShapeType() == BOX_SHAPE_PROXYTYPE ? 0.0f : 0.0f);
                btTransform box = RandomPose(random, 0.1f), shape;
                // Standing on the top face, the core's lowest point at the gap.
                shape.setIdentity();
                shape.setRotation(btQuaternion(btVector3(1.0f, 0.0f, 0.0f), (i % 3 == 0) ? 0.0f : 1.5707963f));
                const float lowest = (i % 3 == 0) ? coreReach : 0.0f;
                shape.setOrigin(btVector3(half.x() * spot(random), half.y() + lowest + gap(random), half.z() * spot(random) * 0.5f));
                shape = box * shape;
                if (c.a->getShapeType() == BOX_SHAPE_PROXYTYPE)
                {
                    input.m_transformA = box;
                    input.m_transformB = shape;
                }
                else
                {
                    input.m_transformA = shape;
                    input.m_transformB = box;
                }
            }
            if (i % 4 == 0)
            {
                // A capsule or box resting on the other's top face, level or nearly so.
                input.m_transformA.setIdentity();
                const float tilt = (i % 8 == 0) ? 0.0f : 0.002f * float(i % 7);
                input.m_transformB = btTransform(btQuaternion(btVector3(1.0f, 0.0f, 0.0f), 1.5707963f + tilt),
                                                 btVector3(0.01f * float(i % 13), 0.05f + 0.06f - 0.0005f * float(i % 40), 0.1f));
            }
            btVoronoiSimplexSolver bulletsSimplex, kitsSimplex;
            btGjkPairDetector bullets(c.a, c.b, &bulletsSimplex, &epa);
            Answer expected, actual;
            bullets.getClosestPoints(input, expected, nullptr);
            kit::KitGjkClosestPoints(c.a, c.b, kitsSimplex, &epa, input, actual);
            ASSERT_EQ(expected.calls, actual.calls) << "case " << (&c - cases) << " pose " << i;
            ASSERT_EQ(std::memcmp(expected.values.data(), actual.values.data(), expected.values.size() * sizeof(float)), 0)
                << "case " << (&c - cases) << " pose " << i;
            answered += expected.calls;
            deep += expected.calls > 0 && expected.values[6] < -0.02f;
        }
    // The poses reach every answer: none, touching and deep.
    EXPECT_GT(answered, 3000);
    EXPECT_GT(deep, 300);
}

// Each support point of a box and of capsules along each axis as Bullet's shape gives it, put
// through the pose: axes at random, along the shape's own axes (components of either zero), too
// short to be normalised, a hair past that, tiny and huge components, infinite and not a number;
// capsules standing along each axis, of a half height ordinary, zero, tiny and huge. The same bits
// as Bullet's, each corner or end asked twice (the second answer is the kept one).
TEST(KitConvexAlgorithmTest, GivesEachSupportPointAsBulletsShape)
{
    btBoxShape box(btVector3(0.03f, 0.01f, 0.02f));
    btCapsuleShape upright(0.06f, 0.26f), flat(0.0f, 0.0f), tiny(0.01f, 2e-30f), huge(0.01f, 4e9f);
    btCapsuleShapeX alongX(0.06f, 0.26f);
    btCapsuleShapeZ alongZ(0.06f, 0.26f);
    const btConvexShape* capsules[] = {&upright, &flat, &tiny, &huge, &alongX, &alongZ};
    std::mt19937 random(2127);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), exponent(-60.0f, 60.0f);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float eps = SIMD_EPSILON;
    std::vector<btVector3> axes = {{0, 0, 0},        {-0.0f, -0.0f, -0.0f}, {1, 0, 0},       {0, -1, 0},      {0, 0, 1},
                                   {-0.0f, 2, 0},     {0, -0.0f, -1},        {eps, 0, 0},     {0, -eps, 0},    {0, eps * 0.99f, 0},
                                   {0, -eps * 1.01f, 0}, {0, -eps * 0.7f, eps * 0.7f}, {1e-30f, -1e-30f, 1e-30f}, {1, -1e-38f, 0}, {1, -1e-45f, 0},
                                   {0, -1e-20f, 1e19f}, {1e20f, -1e20f, 0},  {0, -1e-12f, 1e9f},  {inf, 0, 0},     {0, -inf, 0},
                                   {nan, 1, 0},       {0, nan, 0},           {1, 1, inf}};
    for (int i = 0; i < 400; ++i)
        axes.emplace_back(unit(random), unit(random), unit(random));
    for (int i = 0; i < 400; ++i)
        axes.emplace_back(unit(random) * std::exp2(exponent(random)), unit(random) * std::exp2(exponent(random)),
                          unit(random) * std::exp2(exponent(random)));
    // The pose's basis turns the axis into the shape's frame: the identity keeps the axes above as
    // they are.
    const btTransform poses[] = {btTransform::getIdentity(), RandomPose(random, 2.0f), RandomPose(random, 0.2f),
                                 btTransform(btQuaternion(btVector3(1, 0, 0), 1.5707963f), btVector3(0.1f, 0.2f, 0.3f))};
    auto same = [](const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 4 * sizeof(float)) == 0; };
    for (const btTransform& pose : poses)
    {
        kit::support::BoxSupport boxSupport(&box, pose);
        std::vector<kit::support::CapsuleSupport> capsuleSupports;
        for (const btConvexShape* capsule : capsules)
            capsuleSupports.emplace_back(capsule, pose);
        for (int round = 0; round < 2; ++round)
            for (const btVector3& axis : axes)
            {
                const btVector3 expected = pose(box.localGetSupportVertexWithoutMarginNonVirtual(axis * pose.getBasis()));
                ASSERT_TRUE(same(expected, boxSupport(axis, pose.getBasis()))) << "box, axis " << (&axis - axes.data());
                for (size_t c = 0; c < capsuleSupports.size(); ++c)
                {
                    const btVector3 capsuleExpected = pose(capsules[c]->localGetSupportVertexWithoutMarginNonVirtual(axis * pose.getBasis()));
                    ASSERT_TRUE(same(capsuleExpected, capsuleSupports[c](axis, pose.getBasis())))
                        << "capsule " << c << ", axis " << (&axis - axes.data()) << ", pose " << (&pose - poses);
                }
            }
    }
}

namespace
{
// Everything a simplex solver keeps, as bits.
std::vector<std::uint32_t> SimplexState(const btVoronoiSimplexSolver& s)
{
    std::vector<std::uint32_t> out;
    const auto add = [&out](const btVector3& v) {
        for (int i = 0; i < 4; ++i)
        {
            std::uint32_t bits;
            std::memcpy(&bits, &v.m_floats[i], sizeof(bits));
            out.push_back(bits);
        }
    };
    out.push_back(std::uint32_t(s.m_numVertices));
    for (int i = 0; i < VORONOI_SIMPLEX_MAX_VERTS; ++i)
    {
        add(s.m_simplexVectorW[i]);
        add(s.m_simplexPointsP[i]);
        add(s.m_simplexPointsQ[i]);
    }
    for (const btVector3& v : {s.m_cachedP1, s.m_cachedP2, s.m_cachedV, s.m_lastW, s.m_cachedBC.m_closestPointOnSimplex})
        add(v);
    add(btVector3(s.m_cachedBC.m_barycentricCoords[0], s.m_cachedBC.m_barycentricCoords[1], s.m_cachedBC.m_barycentricCoords[2]));
    add(btVector3(s.m_cachedBC.m_barycentricCoords[3], s.m_equalVertexThreshold, 0.0f));
    const btUsageBitfield& used = s.m_cachedBC.m_usedVertices;
    out.insert(out.end(), {std::uint32_t(s.m_cachedValidClosest), std::uint32_t(s.m_needsUpdate), std::uint32_t(s.m_cachedBC.m_degenerate),
                           std::uint32_t(used.usedVertexA), std::uint32_t(used.usedVertexB), std::uint32_t(used.usedVertexC),
                           std::uint32_t(used.usedVertexD)});
    return out;
}

std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
}

// The simplex solver's steps as the distance query takes them (is the point in the simplex, add
// it, the closest point, the closest points on both shapes) on point sets of every kind a query
// meets: points scattered near and far from the origin, a box's corners (exact repeats, four on a
// face), points on a line or a plane through the origin or near it, points a hair apart, and
// points of a grid whose arithmetic is exact (ties, zeros, the origin on an edge or a face). Every
// answer and everything the solver keeps the same to the bit as Bullet's solver's.
TEST(KitConvexAlgorithmTest, StepsTheSimplexAsBulletsSimplexSolver)
{
    std::mt19937 random(4127);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), scale(-3.0f, 0.5f);
    // Steps ended by a point already in the simplex, by a flat tetrahedron, by a full one, and
    // simplices reduced to their closest feature.
    int outcomes[4] = {};
    for (int trial = 0; trial < 24000; ++trial)
    {
        const int kind = trial % 6;
        const float size = std::pow(10.0f, scale(random));
        const btVector3 offset = btVector3(unit(random), unit(random), unit(random)) * (size * (kind == 4 ? 0.01f : 1.0f));
        const btTransform box = RandomPose(random, size);
        const btVector3 half(size * (0.2f + 0.5f * std::fabs(unit(random))), size * 0.1f, size * 0.3f);
        const btVector3 axis = btVector3(unit(random), unit(random), unit(random)).normalized();
        const btVector3 across = axis.cross(btVector3(0.3f, 1.0f, -0.2f)).normalized();
        btVector3 last(size, 0.0f, 0.0f);
        const auto point = [&]() -> btVector3 {
            switch (kind)
            {
                case 0: return btVector3(unit(random), unit(random), unit(random)) * size + offset;
                case 1: return box(btVector3(unit(random) < 0 ? -half.x() : half.x(), unit(random) < 0 ? -half.y() : half.y(),
                                             unit(random) < 0 ? -half.z() : half.z()));
                case 2: return axis * (unit(random) * size) + offset * 0.001f;
                case 3: return (axis * unit(random) + across * unit(random)) * size + offset * 0.0001f;
                case 4: last += btVector3(unit(random), unit(random), unit(random)) * (size * 1e-4f); return last;
                default:
                {
                    // Points of a coarse grid, where the arithmetic is exact: ties and zeros.
                    std::uniform_int_distribution<int> step(-2, 2);
                    return btVector3(float(step(random)), float(step(random)), float(step(random))) * 0.25f;
                }
            }
        };
        alignas(16) unsigned char bulletsMemory[sizeof(btVoronoiSimplexSolver)] = {}, kitsMemory[sizeof(btVoronoiSimplexSolver)] = {};
        auto* bullets = new (bulletsMemory) btVoronoiSimplexSolver();
        auto* kits = new (kitsMemory) btVoronoiSimplexSolver();
        bullets->reset();
        kit::voronoi::Reset(*kits);
        ASSERT_EQ(SimplexState(*bullets), SimplexState(*kits));
        for (int step = 0; step < 12; ++step)
        {
            const btVector3 p = point(), q = kind == 1 || kind == 5 ? btVector3(0.0f, 0.0f, 0.0f) : point() * 0.25f;
            const btVector3 w = p - q;
            const bool in = bullets->inSimplex(w);
            ASSERT_EQ(in, kit::voronoi::InSimplex(*kits, w)) << "trial " << trial << " step " << step;
            if (in && step % 3 != 0)
            {
                ++outcomes[0];
                break;
            }
            bullets->addVertex(w, p, q);
            kit::voronoi::AddVertex(*kits, w, p, q);
            btVector3 expected(0.0f, 0.0f, 0.0f), actual(0.0f, 0.0f, 0.0f);
            const bool found = bullets->closest(expected);
            ASSERT_EQ(found, kit::voronoi::Closest(*kits, actual)) << "trial " << trial << " step " << step;
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(Bits(expected[i]), Bits(actual[i])) << "trial " << trial << " step " << step;
            btVector3 expectedA, expectedB, actualA, actualB;
            bullets->compute_points(expectedA, expectedB);
            kit::voronoi::ComputePoints(*kits, actualA, actualB);
            for (int i = 0; i < 3; ++i)
            {
                ASSERT_EQ(Bits(expectedA[i]), Bits(actualA[i])) << "trial " << trial << " step " << step;
                ASSERT_EQ(Bits(expectedB[i]), Bits(actualB[i])) << "trial " << trial << " step " << step;
            }
            ASSERT_EQ(SimplexState(*bullets), SimplexState(*kits)) << "trial " << trial << " step " << step;
            if (!found)
            {
                outcomes[1] += bullets->m_cachedBC.m_degenerate ? 1 : 0;
                break;
            }
            if (bullets->fullSimplex())
            {
                ++outcomes[2];
                break;
            }
            outcomes[3] += bullets->numVertices() < step + 1 ? 1 : 0;
        }
    }
    for (int outcome : outcomes)
        EXPECT_GT(outcome, 500);
}

namespace
{
// Balls rolling and bouncing on a floor into boxes, capsules and pins (a capsule on a base box)
// falling, tumbling and coming to rest lying on the floor, a ball put deep into a box midway. The
// kit's convex algorithm, its box-box algorithm and its compound algorithms each where asked.
struct World
{
    explicit World(bool kit, bool kitBoxes = false, bool kitCompounds = false)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
    {
        if (kit)
            taken = kit::KitConvexAlgorithm::Register(dispatcher, configuration);
        if (kitBoxes)
            boxesTaken = kit::KitBoxBoxAlgorithm::Register(dispatcher, configuration);
        if (kitCompounds)
        {
            kit::KitCompoundAlgorithm::Register(dispatcher, configuration);
            kit::KitCompoundPairAlgorithm::Register(dispatcher, configuration);
        }
        world.getSolverInfo().m_splitImpulse = 1;
        floor.setMargin(0.025f);
        add(&floor, 0.0f, btVector3(0.0f, -0.5f, 0.0f), btQuaternion::getIdentity());
        for (int i = 0; i < 3; ++i)
        {
            add(&ball, 1.0f, btVector3(0.4f * float(i) - 0.4f, 0.2f + 0.3f * float(i), -0.6f), btQuaternion::getIdentity());
            bodies.back()->setLinearVelocity(btVector3(0.3f * float(i), 0.0f, 2.0f));
        }
        for (int i = 0; i < 3; ++i)
            add(&capsule, 1.5f, btVector3(0.3f * float(i) - 0.3f, 0.4f + 0.2f * float(i), 0.3f),
                btQuaternion(btVector3(1.0f, 0.3f * float(i), 0.2f).normalized(), 0.5f + 0.6f * float(i)));
        add(&capsule, 1.5f, btVector3(0.6f, 0.2f, 0.0f), btQuaternion::getIdentity());
        for (int i = 0; i < 3; ++i)
        {
            auto pin = std::make_unique<btCompoundShape>(true, 2);
            pin->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.06f, 0.0f)), &capsule);
            pin->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.18f, 0.0f)), &base);
            add(pin.get(), 1.5f, btVector3(0.25f * float(i) - 0.25f, 0.3f, 0.9f), btQuaternion(btVector3(0.0f, 0.0f, 1.0f), 0.05f * float(i)));
            compounds.push_back(std::move(pin));
        }
        add(&box, 2.0f, btVector3(0.0f, 0.1f, 0.5f), btQuaternion(btVector3(0.0f, 1.0f, 0.0f), 0.3f));
    }
    ~World()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    void add(btCollisionShape* shape, float mass, const btVector3& at, const btQuaternion& turn) { AddTwinBody(world, bodies, shape, mass, at, turn); }
    std::vector<float> state() const
    {
        std::vector<float> out;
        AppendBodyStates(out, bodies);
        AppendManifoldStates(out, dispatcher);
        return out;
    }
    int kitPairs() { return PairsHandledBy<kit::KitConvexAlgorithm>(world); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floor{btVector3(5.0f, 0.5f, 5.0f)};
    btSphereShape ball{0.1f};
    btCapsuleShape capsule{0.06f, 0.26f};
    btBoxShape base{btVector3(0.03f, 0.01f, 0.03f)};
    btBoxShape box{btVector3(0.15f, 0.1f, 0.1f)};
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int taken = 0;
    bool boxesTaken = false;
};
}

// Steps both worlds 400 steps, the first ball put deep into the box at step 200 as a teleport
// would, and checks every body and manifold the same to the bit after each; gives the sum of
// count(kit) over the steps (count(bullet) is to stay 0).
template <class Count>
int StepTwinsAlike(World& bullet, World& kit, Count count)
{
    int counted = 0;
    for (int step = 0; step < 400; ++step)
    {
        if (step == 200)
            for (World* world : {&bullet, &kit})
            {
                world->bodies[1]->setWorldTransform(btTransform(btQuaternion::getIdentity(), world->bodies.back()->getWorldTransform().getOrigin()));
                world->bodies[1]->activate();
            }
        bullet.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        kit.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        counted += count(kit);
        EXPECT_EQ(count(bullet), 0);
        const std::vector<float> expected = bullet.state(), actual = kit.state();
        if (expected.size() != actual.size() || std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)) != 0)
        {
            ADD_FAILURE() << "the worlds differ after step " << step;
            break;
        }
    }
    return counted;
}

// Every body and every manifold the same to the bit after each step as with Bullet's own
// algorithm, the kit's taking the box-against-sphere and box-against-capsule pairs.
TEST(KitConvexAlgorithmTest, CollidesEachStepAsBulletsConvexAlgorithm)
{
    World bullet(false), kit(true);
    EXPECT_EQ(kit.taken, 4);
    EXPECT_GT(StepTwinsAlike(bullet, kit, [](World& world) { return world.kitPairs(); }), 400);
}

namespace
{
// Every field of every point of a manifold as bits.
std::vector<std::uint32_t> ManifoldPointBits(const btPersistentManifold& manifold)
{
    std::vector<std::uint32_t> out{std::uint32_t(manifold.getNumContacts())};
    for (int i = 0; i < manifold.getNumContacts(); ++i)
    {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        for (const btVector3& v : {p.m_localPointA, p.m_localPointB, p.m_positionWorldOnA, p.m_positionWorldOnB, p.m_normalWorldOnB,
                                   p.m_lateralFrictionDir1, p.m_lateralFrictionDir2})
            for (int k = 0; k < 4; ++k)
                out.push_back(Bits(v.m_floats[k]));
        for (float f : {p.m_distance1, p.m_combinedFriction, p.m_combinedRollingFriction, p.m_combinedSpinningFriction, p.m_combinedRestitution,
                        p.m_appliedImpulse, p.m_prevRHS, p.m_appliedImpulseLateral1, p.m_appliedImpulseLateral2, p.m_contactMotion1,
                        p.m_contactMotion2, p.m_contactCFM, p.m_contactERP, p.m_frictionCFM})
            out.push_back(Bits(f));
        for (int n : {p.m_partId0, p.m_partId1, p.m_index0, p.m_index1, p.m_contactPointFlags, p.m_lifeTime})
            out.push_back(std::uint32_t(n));
    }
    return out;
}
}

// Points handed to twin manifolds by Bullet's manifold result and by the kit's, for bodies of
// different friction and restitution, either of them the manifold's first, with friction anchors
// (where a kept point may stay) and contact stiffness: points deeper and shallower than the
// breaking threshold, near kept points (which they replace) and apart (filling the manifold, which
// then keeps the four that cover most), the points' impulses set between additions as the solver
// sets them. Every point the same to the bit after each addition.
TEST(KitConvexAlgorithmTest, AddsEachContactPointAsBulletsManifoldResult)
{
    btSphereShape shape(0.1f);
    std::mt19937 random(3127);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), spot(-0.08f, 0.08f), depth(-0.03f, 0.03f), impulse(0.0f, 0.2f);
    struct Case
    {
        bool swapped;
        int flags;
        // Both bodies unturned at the origin, the grid's points exact: kept points tie for the
        // nearest.
        bool exact;
    };
    const Case cases[] = {{false, 0, false},
                          {true, 0, false},
                          {false, btCollisionObject::CF_HAS_FRICTION_ANCHOR, false},
                          {true, btCollisionObject::CF_HAS_FRICTION_ANCHOR, false},
                          {false, btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING, false},
                          {false, 0, true},
                          {true, btCollisionObject::CF_HAS_FRICTION_ANCHOR, true}};
    int replaced = 0;
    for (const Case& c : cases)
    {
        btCollisionObject object0, object1;
        object0.setCollisionShape(&shape);
        object1.setCollisionShape(&shape);
        object0.setWorldTransform(c.exact ? btTransform::getIdentity() : RandomPose(random, 0.5f));
        object1.setWorldTransform(c.exact ? btTransform::getIdentity() : RandomPose(random, 0.5f));
        object0.setFriction(0.4f);
        object1.setFriction(0.7f);
        object0.setRestitution(0.3f);
        object1.setRestitution(0.9f);
        object0.setRollingFriction(0.01f);
        object1.setSpinningFriction(0.02f);
        if (c.flags & btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING)
            object1.setContactStiffnessAndDamping(3000.0f, 0.3f);
        else
            object1.setCollisionFlags(object1.getCollisionFlags() | c.flags);
        btCollisionObjectWrapper wrap0(nullptr, &shape, &object0, object0.getWorldTransform(), -1, 2);
        btCollisionObjectWrapper wrap1(nullptr, &shape, &object1, object1.getWorldTransform(), -1, 5);
        const btCollisionObject* first = c.swapped ? &object1 : &object0;
        const btCollisionObject* second = c.swapped ? &object0 : &object1;
        btPersistentManifold bullets(first, second, 0, 0.02f, 0.02f), kits(first, second, 0, 0.02f, 0.02f);
        btManifoldResult bulletsResult(&wrap0, &wrap1), kitsResult(&wrap0, &wrap1);
        for (btManifoldResult* result : {&bulletsResult, &kitsResult})
        {
            result->setShapeIdentifiersA(-1, 2);
            result->setShapeIdentifiersB(3, 5);
        }
        bulletsResult.setPersistentManifold(&bullets);
        kitsResult.setPersistentManifold(&kits);
        ASSERT_TRUE(kit::IsPlainManifoldResult(kitsResult));
        // A result of a class of its own keeps its own addContactPoint.
        struct Counting : btManifoldResult
        {
            using btManifoldResult::btManifoldResult;
        } counting(&wrap0, &wrap1);
        ASSERT_FALSE(kit::IsPlainManifoldResult(counting));
        for (int i = 0; i < 600; ++i)
        {
            btVector3 normal(unit(random), unit(random), unit(random));
            if (i % 5 == 0)
                normal.setValue(0.0f, 1.0f, 0.0f);
            else if (i % 5 == 1)
                normal.setValue(0.0f, 0.1f * unit(random), 1.0f);
            normal.normalize();
            // Points on a coarse grid meet kept points again; others fall anywhere near.
            const float step = c.exact ? 1.0f / 128.0f : 0.04f;
            const bool grid = c.exact || i % 3 == 0;
            const btVector3 at = grid ? btVector3(step * float(i % 5), 0.0f, step * float((i / 5) % 3)) : btVector3(spot(random), spot(random), spot(random));
            const btVector3 point = object1.getWorldTransform()(at);
            float d = (i % 7 == 0) ? 0.02f + 0.01f * impulse(random) : depth(random);
            if (c.exact)
                d = 0.0f;
            const int before = bullets.getNumContacts();
            bulletsResult.addContactPoint(normal, point, d);
            kit::AddContactPoint(kitsResult, normal, point, d);
            replaced += before == bullets.getNumContacts() && before > 0;
            ASSERT_EQ(ManifoldPointBits(bullets), ManifoldPointBits(kits)) << "case " << (&c - cases) << ", point " << i;
            // The solver's impulses, the same on both.
            for (int k = 0; k < bullets.getNumContacts(); ++k)
                if ((i + k) % 3 == 0)
                {
                    const float a = impulse(random), l1 = impulse(random), l2 = impulse(random);
                    for (btPersistentManifold* m : {&bullets, &kits})
                    {
                        m->getContactPoint(k).m_appliedImpulse = a;
                        m->getContactPoint(k).m_appliedImpulseLateral1 = l1;
                        m->getContactPoint(k).m_appliedImpulseLateral2 = l2;
                    }
                }
            if (i % 50 == 49)
            {
                bullets.clearManifold();
                kits.clearManifold();
            }
        }
    }
    EXPECT_GT(replaced, 500);
}

// Every body and every manifold the same to the bit after each step as with Bullet's own
// algorithms, the kit's taking the box pairs (a box and the pins' bases on the floor, each way round
// in the compounds' pairs): with Bullet's other algorithms, and with the kit's convex and compound
// algorithms as the kit's scenes run them.
TEST(KitConvexAlgorithmTest, CollidesBoxesEachStepAsBulletsBoxBoxAlgorithm)
{
    for (const bool kitOthers : {false, true})
    {
        SCOPED_TRACE(kitOthers ? "the kit's other algorithms" : "Bullet's other algorithms");
        World bullet(false), kit(kitOthers, true, kitOthers);
        EXPECT_TRUE(kit.boxesTaken);
        EXPECT_GT(StepTwinsAlike(bullet, kit, [](World& world) { return PairsHandledBy<kit::KitBoxBoxAlgorithm>(world.world); }), 200);
    }
}
