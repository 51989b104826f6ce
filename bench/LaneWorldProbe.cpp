// A library preloaded into the player (LD_PRELOAD) by bench/lane_world_counts.py: it counts from
// inside the physics kit's Bullet world what each fixed step does (broadphase pairs, manifolds and
// their points, awake bodies and islands, the solver's iterations, rows and split-impulse work)
// and writes one line a step, with the world's and every object's settings once at its first step.
// With KORVA_PROBE_SLOP, KORVA_PROBE_SPLIT, KORVA_PROBE_ITERATIONS or KORVA_PROBE_BATCH set it puts
// that value in the world's solver settings before each step (the linear slop, the split-impulse
// penetration threshold, the iterations, the smallest batch of islands solved together), so that
// what a setting costs can be measured on the same lane; the player itself is not changed. It
// takes the place of Bullet's own functions of the same names and calls the next library's.
#define protected public
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>
#undef protected

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace
{
// Wraps two Bullet functions, the world's fixed step and the solver's single iteration, by
// defining functions under the same symbol names and forwarding to the real ones. The step wrapper
// applies the settings from the environment, zeroes gStep, runs the real step and has CountStep
// write the line. During that step the iteration wrapper and the three Counted functions, hooked
// into the solver's function pointers, add to gStep. This state is in plain globals without locks,
// so the code relies on one thread stepping and solving at a time.
struct StepCounts
{
    // Sums over all the solver groups of a step: two groups of 10 iterations each give solveGroups
    // 2 and iterations 20. The row counts are taken once a group, not once an iteration.
    long long solveGroups = 0, iterations = 0, contactRows = 0, frictionRows = 0, rollingRows = 0, otherRows = 0;
    // splitRows counts contact rows with a penetration term, splitCalls every call of the split
    // solver and splitWork the calls on such rows. With 6 contact rows, 2 of them penetrating, and
    // 10 passes, they are 2, 60 and 20.
    long long rowSolves = 0, splitRows = 0, splitCalls = 0, splitWork = 0;
};

StepCounts gStep;
// The solver's own row functions, saved when it is hooked; the Counted functions call through
// them, so they must be set before a hooked solver runs.
btSingleConstraintRowSolver gGeneric = nullptr, gLowerLimit = nullptr, gSplit = nullptr;
// Null until the first counted step opens it, then shared by all worlds.
std::FILE* gOut = nullptr;
// Steps taken by each world, keyed by its address. A new key starts at 0, so a world's first step
// is number 1.
std::map<const void*, long long> gSteps;

btScalar CountedGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row)
{
    ++gStep.rowSolves;
    return gGeneric(a, b, row);
}

btScalar CountedLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row)
{
    ++gStep.rowSolves;
    return gLowerLimit(a, b, row);
}

// Counts all calls and, apart from them, those with something to solve: Bullet's split solver
// leaves a row alone when its penetration term is zero.
btScalar CountedSplit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row)
{
    ++gStep.splitCalls;
    if (row.m_rhsPenetration != 0)
        ++gStep.splitWork;
    return gSplit(a, b, row);
}

// RTLD_NEXT starts the search after this library; an ordinary lookup could find the probe's own
// function of that name and recurse without end. The cast is unchecked, so Function must match the
// real signature, with the object pointer as its first parameter. With no function to forward to
// the simulation cannot go on, hence the abort.
template <class Function>
Function Next(const char* name)
{
    void* next = dlsym(RTLD_NEXT, name);
    if (next == nullptr)
    {
        std::fprintf(stderr, "LaneWorldProbe: %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(next);
}

// Returns false and leaves value alone when the variable is unset or empty. Text that does not
// start with a number reads as 0 and still returns true.
bool EnvFloat(const char* name, float& value)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return false;
    value = std::strtof(text, nullptr);
    return true;
}

const char* ShapeName(int type)
{
    switch (type)
    {
        case BOX_SHAPE_PROXYTYPE: return "box";
        case SPHERE_SHAPE_PROXYTYPE: return "sphere";
        case CAPSULE_SHAPE_PROXYTYPE: return "capsule";
        case COMPOUND_SHAPE_PROXYTYPE: return "compound";
        case EMPTY_SHAPE_PROXYTYPE: return "empty";
        default: return "other";
    }
}

// Tells the ball from the pins by shape. A compound counts as a sphere when its one child does, at
// any depth; a compound of two spheres does not.
bool IsSphere(const btCollisionShape* shape)
{
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
    {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        return compound->getNumChildShapes() == 1 && IsSphere(compound->getChildShape(0));
    }
    return shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

// Called after the environment's settings are applied, so it prints the values the first step
// really uses. Each line starts with "setting", which keeps it apart from the "step" lines in the
// same file.
void PrintSettings(btDiscreteDynamicsWorld& world)
{
    const btContactSolverInfo& info = world.getSolverInfo();
    const btVector3 gravity = world.getGravity();
    std::fprintf(gOut,
                 "setting world %p: gravity %g %g %g; iterations %d, solver mode %d, erp %g, erp2 %g, cfm %g, "
                 "split impulse %d, split threshold %g, split turn erp %g, linear slop %g, restitution threshold %g, "
                 "warm starting %g, sor %g, residual threshold %g, min batch %d, friction erp %g; deactivation time %g, "
                 "breaking threshold %g; broadphase %s\n",
                 static_cast<void*>(&world), gravity.x(), gravity.y(), gravity.z(), info.m_numIterations, info.m_solverMode,
                 info.m_erp, info.m_erp2, info.m_globalCfm, info.m_splitImpulse, info.m_splitImpulsePenetrationThreshold,
                 info.m_splitImpulseTurnErp, info.m_linearSlop, info.m_restitutionVelocityThreshold,
                 info.m_warmstartingFactor, info.m_sor, info.m_leastSquaresResidualThreshold,
                 info.m_minimumSolverBatchSize, info.m_frictionERP, gDeactivationTime, gContactBreakingThreshold,
                 dynamic_cast<btDbvtBroadphase*>(world.getBroadphase()) != nullptr ? "dynamic tree" : "other");
    if (auto* tree = dynamic_cast<btDbvtBroadphase*>(world.getBroadphase()))
        std::fprintf(gOut, "setting broadphase: deferred %d, prediction %g, update period %d\n", int(tree->m_deferedcollide),
                     tree->m_prediction, tree->m_fupdates);
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        const btCollisionObject& object = *objects[i];
        const btCollisionShape* shape = object.getCollisionShape();
        // Null for objects that are not rigid bodies, such as soft bodies; the mass figures are
        // then left out.
        const btRigidBody* body = btRigidBody::upcast(&object);
        std::fprintf(gOut, "setting object %d: %s, margin %g, static %d, friction %g, rolling %g, restitution %g, "
                           "ccd radius %g, ccd threshold %g, processing threshold %g, y %g",
                     i, ShapeName(shape->getShapeType()), shape->getMargin(), int(object.isStaticOrKinematicObject()),
                     object.getFriction(), object.getRollingFriction(), object.getRestitution(),
                     object.getCcdSweptSphereRadius(), object.getCcdMotionThreshold(),
                     object.getContactProcessingThreshold(), object.getWorldTransform().getOrigin().y());
        if (body != nullptr && !object.isStaticOrKinematicObject())
        {
            const btVector3 inertia = body->getInvInertiaDiagLocal();
            std::fprintf(gOut, ", inverse mass %g, inverse inertia %g %g %g, sleeping %g %g, damping %g %g",
                         body->getInvMass(), inertia.x(), inertia.y(), inertia.z(), body->getLinearSleepingThreshold(),
                         body->getAngularSleepingThreshold(), body->getLinearDamping(), body->getAngularDamping());
        }
        // Goes one level down: a compound inside a compound is named, but its own children are not
        // listed.
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
        {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int c = 0; c < compound->getNumChildShapes(); ++c)
            {
                const btCollisionShape* child = compound->getChildShape(c);
                std::fprintf(gOut, "; child %s margin %g at y %g", ShapeName(child->getShapeType()), child->getMargin(),
                             compound->getChildTransform(c).getOrigin().y());
                // Bullet's half height covers the cylindrical part alone, so the capsule's full
                // half length is this plus the radius.
                if (child->getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
                    std::fprintf(gOut, " radius %g half height %g", static_cast<const btCapsuleShape*>(child)->getRadius(),
                                 static_cast<const btCapsuleShape*>(child)->getHalfHeight());
                if (child->getShapeType() == BOX_SHAPE_PROXYTYPE)
                {
                    // Bullet stores a box's extents less the margin; this call adds it back and
                    // gives the real half size.
                    const btVector3 half = static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin();
                    std::fprintf(gOut, " half %g %g %g", half.x(), half.y(), half.z());
                }
            }
        }
        std::fprintf(gOut, "\n");
    }
}

// Must run after the real step and before gStep is next reset: it reads the contacts, sleep states
// and speeds the step left behind and prints them with the solver counts gathered during it.
void CountStep(btDiscreteDynamicsWorld& world, long long step)
{
    const float slop = world.getSolverInfo().m_linearSlop;
    btDispatcher& dispatcher = *world.getDispatcher();
    long long touching = 0, points = 0, penetrating = 0, beyondSlop = 0, deep = 0;
    bool ballOnPin = false;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
    {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        // A manifold can outlast its contacts while the pair's bounds still overlap. Such empty
        // ones are in the printed manifolds figure but not in touching.
        if (manifold.getNumContacts() == 0)
            continue;
        ++touching;
        points += manifold.getNumContacts();
        for (int p = 0; p < manifold.getNumContacts(); ++p)
        {
            // A negative distance is an overlap. With a slop of 0.01, a distance of -0.02 counts
            // as penetrating and beyond_slop, and -0.06 counts as deep too, as -0.05 is below
            // -0.04. The -0.04 is fixed here and does not follow KORVA_PROBE_SPLIT.
            const float distance = manifold.getContactPoint(p).getDistance();
            penetrating += distance < 0;
            beyondSlop += distance + slop < 0;
            deep += distance + slop < -0.04f;
        }
        const btCollisionObject* a = manifold.getBody0();
        const btCollisionObject* b = manifold.getBody1();
        // True when both objects can move and exactly one is a sphere. The ball on the static lane
        // and a pin against a pin are both left out.
        if (!a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject() &&
            IsSphere(a->getCollisionShape()) != IsSphere(b->getCollisionShape()))
            ballOnPin = true;
    }
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    long long awake = 0;
    // Stays -1 when the world has no movable sphere, so that a ball at rest, which prints 0, can
    // be told apart.
    float ballSpeed = -1;
    std::set<int> islands;
    for (int i = 0; i < objects.size(); ++i)
    {
        const btCollisionObject& object = *objects[i];
        if (object.isStaticOrKinematicObject())
            continue;
        // An object that is about to fall asleep is still active to Bullet and counts as awake.
        // Islands are the distinct tags among awake objects, so wholly sleeping islands are not
        // counted.
        if (object.isActive())
        {
            ++awake;
            islands.insert(object.getIslandTag());
        }
        // Outside the test for awake objects, so a sleeping ball still reports its speed. With
        // several movable spheres the last in the array is the one printed.
        if (IsSphere(object.getCollisionShape()))
            if (const btRigidBody* body = btRigidBody::upcast(&object))
                ballSpeed = body->getLinearVelocity().length();
    }
    // The arguments must stay in the order of the names in the format; a figure added to one needs
    // its place in the other.
    std::fprintf(gOut,
                 "step %lld objects %d pairs %d manifolds %d touching %lld points %lld penetrating %lld beyond_slop %lld "
                 "deep %lld awake %lld islands %zu groups %lld iterations %lld contact_rows %lld friction_rows %lld "
                 "rolling_rows %lld other_rows %lld row_solves %lld split_rows %lld split_calls %lld split_work %lld "
                 "ball_speed %.4f ball_on_pin %d\n",
                 step, objects.size(), world.getPairCache()->getNumOverlappingPairs(), dispatcher.getNumManifolds(), touching,
                 points, penetrating, beyondSlop, deep, awake, islands.size(), gStep.solveGroups, gStep.iterations,
                 gStep.contactRows, gStep.frictionRows, gStep.rollingRows, gStep.otherRows, gStep.rowSolves, gStep.splitRows,
                 gStep.splitCalls, gStep.splitWork, ballSpeed, int(ballOnPin));
}
}

using StepFunction = void (*)(btSoftRigidDynamicsWorld*, btScalar);
using IterationFunction = btScalar (*)(btSequentialImpulseConstraintSolver*, int, btCollisionObject**, int, btPersistentManifold**,
                                       int, btTypedConstraint**, int, const btContactSolverInfo&, btIDebugDraw*);

// The label gives the function Bullet's symbol name, which is what makes calls to Bullet's
// function arrive here. It stands on a separate declaration because GCC does not accept an asm
// label on a function definition.
extern "C" void ProbeSingleStep(btSoftRigidDynamicsWorld* world, btScalar dt) __asm__(
    "_ZN24btSoftRigidDynamicsWorld28internalSingleStepSimulationEf");
extern "C" btScalar ProbeSingleIteration(btSequentialImpulseConstraintSolver* solver, int iteration, btCollisionObject** bodies,
                                         int numBodies, btPersistentManifold** manifolds, int numManifolds,
                                         btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                                         btIDebugDraw* draw)
    __asm__("_ZN35btSequentialImpulseConstraintSolver20solveSingleIterationEiPP17btCollisionObjectiPP20btPersistentManifoldiPP17btTypedConstraintiRK19btContactSolverInfoP12btIDebugDraw");

extern "C" void ProbeSingleStep(btSoftRigidDynamicsWorld* world, btScalar dt)
{
    static const StepFunction next = Next<StepFunction>("_ZN24btSoftRigidDynamicsWorld28internalSingleStepSimulationEf");
    // The variable's value is also the path of the output file. Without it the probe still applies
    // the settings below but counts nothing.
    static const bool counting = std::getenv("KORVA_PROBE_COUNTS") != nullptr;
    // Declared before the flags, whose initialisers write the parsed numbers into these. The
    // environment is read once, at the first step.
    static float slop = 0, split = 0, iterations = 0, batch = 0;
    static const bool setSlop = EnvFloat("KORVA_PROBE_SLOP", slop), setSplit = EnvFloat("KORVA_PROBE_SPLIT", split),
                      setIterations = EnvFloat("KORVA_PROBE_ITERATIONS", iterations),
                      setBatch = EnvFloat("KORVA_PROBE_BATCH", batch);
    // Written again before every step, so a value the player sets in between does not last. The
    // two whole-number settings are truncated: 7.9 iterations become 7.
    btContactSolverInfo& info = world->getSolverInfo();
    if (setSlop)
        info.m_linearSlop = slop;
    if (setSplit)
        info.m_splitImpulsePenetrationThreshold = split;
    if (setIterations)
        info.m_numIterations = int(iterations);
    if (setBatch)
        info.m_minimumSolverBatchSize = int(batch);
    // Leaves before the solver is hooked, so a run that measures what a setting costs does not
    // also pay for the counting.
    if (!counting)
    {
        next(world, dt);
        return;
    }
    if (gOut == nullptr)
    {
        gOut = std::fopen(std::getenv("KORVA_PROBE_COUNTS"), "w");
        if (gOut == nullptr)
            std::abort();
    }
    const long long step = ++gSteps[world];
    if (step == 1)
        PrintSettings(*world);
    // Another kind of solver gives null here and is not hooked. The test on the split pointer
    // stands for all three, as they are replaced together. Without it a second pass would save
    // CountedSplit as gSplit, and the function would call itself without end.
    if (auto* solver = dynamic_cast<btSequentialImpulseConstraintSolver*>(world->getConstraintSolver()))
        if (solver->m_resolveSplitPenetrationImpulse != &CountedSplit)
        {
            gGeneric = solver->m_resolveSingleConstraintRowGeneric;
            gLowerLimit = solver->m_resolveSingleConstraintRowLowerLimit;
            gSplit = solver->m_resolveSplitPenetrationImpulse;
            solver->m_resolveSingleConstraintRowGeneric = &CountedGeneric;
            solver->m_resolveSingleConstraintRowLowerLimit = &CountedLowerLimit;
            solver->m_resolveSplitPenetrationImpulse = &CountedSplit;
        }
    // Cleared right before the real step, so the counts belong to this step and this world alone.
    gStep = StepCounts{};
    next(world, dt);
    CountStep(*world, step);
    // Flushed at each step, so the lines written so far survive if the player ends abruptly.
    std::fflush(gOut);
}

extern "C" btScalar ProbeSingleIteration(btSequentialImpulseConstraintSolver* solver, int iteration, btCollisionObject** bodies,
                                         int numBodies, btPersistentManifold** manifolds, int numManifolds,
                                         btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                                         btIDebugDraw* draw)
{
    static const IterationFunction next = Next<IterationFunction>(
        "_ZN35btSequentialImpulseConstraintSolver20solveSingleIterationEiPP17btCollisionObjectiPP20btPersistentManifoldiPP17btTypedConstraintiRK19btContactSolverInfoP12btIDebugDraw");
    ++gStep.iterations;
    // Iteration 0 comes once for each group, when Bullet has already filled the row pools for it.
    // Adding the sizes at every iteration would multiply them by the iteration count.
    if (iteration == 0)
    {
        ++gStep.solveGroups;
        gStep.contactRows += solver->m_tmpSolverContactConstraintPool.size();
        gStep.frictionRows += solver->m_tmpSolverContactFrictionConstraintPool.size();
        gStep.rollingRows += solver->m_tmpSolverContactRollingFrictionConstraintPool.size();
        gStep.otherRows += solver->m_tmpSolverNonContactConstraintPool.size();
        // Bullet leaves the penetration term at zero for contacts it does not treat by split
        // impulse, so this counts those it does.
        for (int i = 0; i < solver->m_tmpSolverContactConstraintPool.size(); ++i)
            gStep.splitRows += solver->m_tmpSolverContactConstraintPool[i].m_rhsPenetration != 0;
    }
    // The result has to be passed back: it is the residual that Bullet compares with its threshold
    // to stop iterating early.
    return next(solver, iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
}
