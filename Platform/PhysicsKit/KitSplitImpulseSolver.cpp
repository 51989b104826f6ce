#include "Platform/PhysicsKit/KitSplitImpulseSolver.h"

#include "Platform/PhysicsKit/KitLanes.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btMinMax.h>

#include <cmath>
#include <cstdint>
#include <cstring>

// Bullet's count of split-impulse rows pushed apart, which its row function keeps.
extern int gNumSplitImpulseRecoveries;

namespace kit
{
namespace
{
enum class RowKind
{
    Contact,   // a contact row of the velocity iterations, bounded below
    Friction,  // a friction row, bounded on both sides
    Split      // a contact row of the split-impulse pass, on the push and turn velocities
};

// Bullet's scalar row functions (the ones its solver is built with on this platform), inline: every
// float operation as theirs and in their order, so a row ends with the same bits. A side marked
// still (StillA, StillB; see StillSide) has its term left out: it is +0, and taking +0 away leaves
// the impulse as it is, while its body takes no impulse.
// The vectors' operations run on the kit's lanes (KitLanes.h), each lane's operation the scalar
// one, a dot product summed lane by lane in Bullet's order, (x + y) + z. (A solver body is 248
// bytes, so every other one's vectors are not 16-byte aligned.)
//
// internalApplyImpulse and internalApplyPushImpulse on a body's linear and angular velocities of
// the pass: the linear part ((normal x inverse mass) x impulse) x linear factor, the angular part
// angular component x (impulse x angular factor).
[[gnu::always_inline]] inline void ApplyImpulse(btVector3& linear, btVector3& angular, const btSolverBody& body, Lanes3 normal, Lanes3 angularComponent,
                                                btScalar impulse)
{
    AddTo(linear, ((normal * Load(body.m_invMass)) * impulse) * Load(body.m_linearFactor));
    AddTo(angular, angularComponent * (Load(body.m_angularFactor) * impulse));
}

// The row's residual is its impulse over its factor in double, as Bullet's: inverseFactor is
// 1. / c.m_jacDiagABInv, worked out once a solve.
template <RowKind Kind, bool StillA, bool StillB>
inline btScalar SolveRow(double inverseFactor, btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c)
{
    constexpr bool split = Kind == RowKind::Split;
    btScalar deltaImpulse = 0.f;
    if (split && !c.m_rhsPenetration)
        return deltaImpulse * inverseFactor;
    if (split)
        gNumSplitImpulseRecoveries++;
    auto linear = [](btSolverBody& body) -> btVector3& { return split ? body.internalGetPushVelocity() : body.internalGetDeltaLinearVelocity(); };
    auto angular = [](btSolverBody& body) -> btVector3& { return split ? body.internalGetTurnVelocity() : body.internalGetDeltaAngularVelocity(); };
    btSimdScalar& applied = split ? c.m_appliedPushImpulse : c.m_appliedImpulse;
    deltaImpulse = (split ? c.m_rhsPenetration : c.m_rhs) - btScalar(applied) * c.m_cfm;
    if (!StillA && !StillB)
    {
        btScalar deltaVel1Dotn, deltaVel2Dotn;
        DotSums(Load(c.m_contactNormal1), Load(linear(bodyA)), Load(c.m_relpos1CrossNormal), Load(angular(bodyA)), Load(c.m_contactNormal2),
                Load(linear(bodyB)), Load(c.m_relpos2CrossNormal), Load(angular(bodyB)), deltaVel1Dotn, deltaVel2Dotn);
        deltaImpulse -= deltaVel1Dotn * c.m_jacDiagABInv;
        deltaImpulse -= deltaVel2Dotn * c.m_jacDiagABInv;
    }
    else if (!StillA)
        deltaImpulse -= DotSum(Load(c.m_contactNormal1), Load(linear(bodyA)), Load(c.m_relpos1CrossNormal), Load(angular(bodyA))) * c.m_jacDiagABInv;
    else if (!StillB)
        deltaImpulse -= DotSum(Load(c.m_contactNormal2), Load(linear(bodyB)), Load(c.m_relpos2CrossNormal), Load(angular(bodyB))) * c.m_jacDiagABInv;
    const btScalar sum = btScalar(applied) + deltaImpulse;
    if (sum < c.m_lowerLimit)
    {
        deltaImpulse = c.m_lowerLimit - applied;
        applied = c.m_lowerLimit;
    }
    else if (Kind == RowKind::Friction && sum > c.m_upperLimit)
    {
        deltaImpulse = c.m_upperLimit - applied;
        applied = c.m_upperLimit;
    }
    else
        applied = sum;
    // (A side that is not still has a body: see Solve.)
    auto apply = [&](btSolverBody& body, const btVector3& normal, const btVector3& angularComponent) {
        ApplyImpulse(linear(body), angular(body), body, Load(normal), Load(angularComponent), deltaImpulse);
    };
    if (!StillA)
        apply(bodyA, c.m_contactNormal1, c.m_angularComponentA);
    if (!StillB)
        apply(bodyB, c.m_contactNormal2, c.m_angularComponentB);
    return deltaImpulse * inverseFactor;
}

// A row's side is still where its body is Bullet's fixed body (no original body, so no row gives
// it an impulse, and every change of its velocities +0) and its normal and arm are +0: its term is
// then +0 x the row's factor in every iteration of both passes, which is +0 for a finite factor
// with no sign.
inline bool PositiveZero(const btVector3& v)
{
    std::uint32_t bits[3];
    std::memcpy(bits, v.m_floats, sizeof bits);
    return (bits[0] | bits[1] | bits[2]) == 0;
}

bool StillBody(btSolverBody& body)
{
    return body.m_originalBody == nullptr && PositiveZero(body.internalGetDeltaLinearVelocity()) &&
           PositiveZero(body.internalGetDeltaAngularVelocity()) && PositiveZero(body.internalGetPushVelocity()) &&
           PositiveZero(body.internalGetTurnVelocity());
}

// The still sides of a row (1 the first, 2 the second), given the still body's index or -1.
inline unsigned char StillSides(int stillBody, const btSolverConstraint& row)
{
    unsigned char still = 0;
    if (row.m_solverBodyIdA == stillBody && PositiveZero(row.m_contactNormal1) && PositiveZero(row.m_relpos1CrossNormal))
        still |= 1;
    if (row.m_solverBodyIdB == stillBody && PositiveZero(row.m_contactNormal2) && PositiveZero(row.m_relpos2CrossNormal))
        still |= 2;
    return still != 0 && std::isfinite(row.m_jacDiagABInv) && !std::signbit(row.m_jacDiagABInv) ? still : 0;
}

// A row whose side that is not still has a solver body without a body (which no impulse moves)
// goes to Bullet's row function, whose answer the copies repeat.
constexpr unsigned char BodilessSide = 4;

// The row function for the row's still sides.
template <RowKind Kind>
[[gnu::always_inline]] inline btScalar Solve(const KitSplitImpulseSolver::RowFacts& facts, btSolverBody& bodyA, btSolverBody& bodyB,
                                             const btSolverConstraint& row, btSingleConstraintRowSolver bullets)
{
    switch (facts.still)
    {
        case 0: return SolveRow<Kind, false, false>(facts.inverseFactor, bodyA, bodyB, row);
        case 1: return SolveRow<Kind, true, false>(facts.inverseFactor, bodyA, bodyB, row);
        case 2: return SolveRow<Kind, false, true>(facts.inverseFactor, bodyA, bodyB, row);
        case 3: return SolveRow<Kind, true, true>(facts.inverseFactor, bodyA, bodyB, row);
        default: return bullets(bodyA, bodyB, row);
    }
}
}

// The contact rows of a manifold as btSequentialImpulseConstraintSolver::convertContact sets them up
// (with setupContactConstraint, addFrictionConstraint, setupFrictionConstraint,
// setFrictionConstraintImpulse and restitutionCurve inline): every float operation as Bullet's and
// in its order. A manifold with rolling friction or a point given its own CFM or ERP goes to
// Bullet's own.
void KitSplitImpulseSolver::convertContacts(btPersistentManifold** manifoldPtr, int numManifolds, const btContactSolverInfo& infoGlobal)
{
    for (int i = 0; i < numManifolds; ++i)
    {
        btPersistentManifold* manifold = manifoldPtr[i];
        bool bullets = false;
        for (int j = 0; j < manifold->getNumContacts(); ++j)
        {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            bullets = bullets || point.m_combinedRollingFriction > 0.f ||
                      (point.m_contactPointFlags & (BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP)) != 0;
        }
        if (bullets)
            convertContact(manifold, infoGlobal);
        else
        {
            const int rows = m_tmpSolverContactConstraintPool.size();
            convertManifold(manifold, infoGlobal);
            m_KitContactRows += m_tmpSolverContactConstraintPool.size() - rows;
        }
    }
}

namespace
{
// What a manifold's rows read of one of its bodies, the same for each of its points (no row's
// set-up changes it: the warm start moves only the solver body's delta velocities).
struct SetupSide
{
    explicit SetupSide(btSolverBody& solverBody) : solver(solverBody), body(solverBody.m_originalBody)
    {
        // The solver body's velocities with its external impulses (+0 without a body), as the
        // contact row and the point's velocity add them; the friction rows take them without.
        velocityWithImpulse = Load(solverBody.m_linearVelocity) + (body ? Load(solverBody.m_externalForceImpulse) : Zero3());
        angularVelocityWithImpulse = Load(solverBody.m_angularVelocity) + (body ? Load(solverBody.m_externalTorqueImpulse) : Zero3());
        frictionVelocity = body ? velocityWithImpulse : Zero3();
        frictionAngularVelocity = body ? Load(solverBody.m_angularVelocity) : Zero3();
        if (body)
        {
            invInertia = Basis3(body->getInvInertiaTensorWorld());
            angularFactor = Load(body->getAngularFactor());
            invMass = body->getInvMass();
            velocity = Load(body->getLinearVelocity());
            angularVelocity = Load(body->getAngularVelocity());
        }
    }
    // btSolverBody::getVelocityInLocalPointNoDelta.
    Lanes3 velocityNoDelta(Lanes3 relPos) const { return body ? velocityWithImpulse + Cross(angularVelocityWithImpulse, relPos) : Zero3(); }
    // btRigidBody::getVelocityInLocalPoint, +0 without a body.
    Lanes3 velocityInPoint(Lanes3 relPos) const { return body ? velocity + Cross(angularVelocity, relPos) : Zero3(); }
    // The angular part of a row along a torque axis.
    Lanes3 angularComponent(Lanes3 torqueAxis) const { return (invInertia * torqueAxis) * angularFactor; }

    btSolverBody& solver;
    btRigidBody* const body;
    Lanes3 velocityWithImpulse, angularVelocityWithImpulse, frictionVelocity, frictionAngularVelocity;
    Basis3 invInertia{};
    Lanes3 angularFactor{}, velocity{}, angularVelocity{};
    btScalar invMass = 0;
};

// internalApplyImpulse of the warm start.
inline void WarmStart(btSolverBody& body, Lanes3 linearDirection, Lanes3 angularComponent, btScalar impulse)
{
    ApplyImpulse(body.internalGetDeltaLinearVelocity(), body.internalGetDeltaAngularVelocity(), body, linearDirection, angularComponent, impulse);
}

// btSequentialImpulseConstraintSolver::setupContactConstraint with restitutionCurve, for a point
// whose CFM and ERP are the world's.
[[gnu::always_inline]] inline void SetupContactRow(btSolverConstraint& solverConstraint, const SetupSide& a, const SetupSide& b, btManifoldPoint& cp,
                                                   const btContactSolverInfo& infoGlobal, Lanes3 relPos1, Lanes3 relPos2)
{
    const btScalar relaxation = infoGlobal.m_sor;
    const btScalar invTimeStep = btScalar(1) / infoGlobal.m_timeStep;
    btScalar cfm = infoGlobal.m_globalCfm;
    btScalar erp = infoGlobal.m_erp2;
    if (cp.m_contactPointFlags & BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING)
    {
        btScalar denom = (infoGlobal.m_timeStep * cp.m_combinedContactStiffness1 + cp.m_combinedContactDamping1);
        if (denom < SIMD_EPSILON)
            denom = SIMD_EPSILON;
        cfm = btScalar(1) / denom;
        erp = (infoGlobal.m_timeStep * cp.m_combinedContactStiffness1) / denom;
    }
    cfm *= invTimeStep;

    const Lanes3 normal = Load(cp.m_normalWorldOnB);
    const Lanes3 torqueAxis0 = Cross(relPos1, normal);
    const Lanes3 angularA = a.body ? a.angularComponent(torqueAxis0) : Zero3();
    const Lanes3 torqueAxis1 = Cross(relPos2, normal);
    const Lanes3 angularB = b.body ? b.angularComponent(-torqueAxis1) : Zero3();
    StoreLanes(solverConstraint.m_angularComponentA, angularA);
    StoreLanes(solverConstraint.m_angularComponentB, angularB);
    {
        btScalar denom0 = 0.f;
        btScalar denom1 = 0.f;
        if (a.body)
            denom0 = a.invMass + Dot(normal, Cross(angularA, relPos1));
        if (b.body)
            denom1 = b.invMass + Dot(normal, Cross(-angularB, relPos2));
        solverConstraint.m_jacDiagABInv = relaxation / (denom0 + denom1 + cfm);
    }
    const Lanes3 normal1 = a.body ? normal : Zero3(), arm1 = a.body ? torqueAxis0 : Zero3();
    const Lanes3 normal2 = b.body ? -normal : Zero3(), arm2 = b.body ? -torqueAxis1 : Zero3();
    StoreLanes(solverConstraint.m_contactNormal1, normal1);
    StoreLanes(solverConstraint.m_relpos1CrossNormal, arm1);
    StoreLanes(solverConstraint.m_contactNormal2, normal2);
    StoreLanes(solverConstraint.m_relpos2CrossNormal, arm2);

    btScalar restitution = 0.f;
    const btScalar penetration = cp.getDistance() + infoGlobal.m_linearSlop;
    {
        const btScalar rel_vel = Dot(normal, a.velocityInPoint(relPos1) - b.velocityInPoint(relPos2));
        solverConstraint.m_friction = cp.m_combinedFriction;
        // restitutionCurve
        restitution = btFabs(rel_vel) < infoGlobal.m_restitutionVelocityThreshold ? btScalar(0.) : cp.m_combinedRestitution * -rel_vel;
        if (restitution <= btScalar(0.))
            restitution = 0.f;
    }
    if (infoGlobal.m_solverMode & SOLVER_USE_WARMSTARTING)
    {
        solverConstraint.m_appliedImpulse = cp.m_appliedImpulse * infoGlobal.m_warmstartingFactor;
        if (a.body)
            WarmStart(a.solver, normal1, angularA, solverConstraint.m_appliedImpulse);
        if (b.body)
            WarmStart(b.solver, -normal2, -angularB, -(btScalar)solverConstraint.m_appliedImpulse);
    }
    else
        solverConstraint.m_appliedImpulse = 0.f;
    solverConstraint.m_appliedPushImpulse = 0.f;
    {
        const btScalar vel1Dotn = Dot(normal1, a.velocityWithImpulse) + Dot(arm1, a.angularVelocityWithImpulse);
        const btScalar vel2Dotn = Dot(normal2, b.velocityWithImpulse) + Dot(arm2, b.angularVelocityWithImpulse);
        const btScalar rel_vel = vel1Dotn + vel2Dotn;
        btScalar positionalError = 0.f;
        btScalar velocityError = restitution - rel_vel;
        if (penetration > 0)
        {
            positionalError = 0;
            velocityError -= penetration * invTimeStep;
        }
        else
            positionalError = -penetration * erp * invTimeStep;
        const btScalar penetrationImpulse = positionalError * solverConstraint.m_jacDiagABInv;
        const btScalar velocityImpulse = velocityError * solverConstraint.m_jacDiagABInv;
        if (!infoGlobal.m_splitImpulse || (penetration > infoGlobal.m_splitImpulsePenetrationThreshold))
        {
            solverConstraint.m_rhs = penetrationImpulse + velocityImpulse;
            solverConstraint.m_rhsPenetration = 0.f;
        }
        else
        {
            solverConstraint.m_rhs = velocityImpulse;
            solverConstraint.m_rhsPenetration = penetrationImpulse;
        }
        solverConstraint.m_cfm = cfm * solverConstraint.m_jacDiagABInv;
        solverConstraint.m_lowerLimit = 0;
        solverConstraint.m_upperLimit = 1e10f;
    }
}

// btSequentialImpulseConstraintSolver::setupFrictionConstraint, with the row's first fields as
// addFrictionConstraint sets them.
[[gnu::always_inline]] inline void SetupFrictionRow(btSolverConstraint& solverConstraint, const btVector3& normalAxis, int solverBodyIdA, int solverBodyIdB,
                                                    const SetupSide& a, const SetupSide& b, btManifoldPoint& cp, Lanes3 relPos1, Lanes3 relPos2,
                                                    const btContactSolverInfo& infoGlobal, btScalar desiredVelocity, btScalar cfmSlip)
{
    const btScalar relaxation = infoGlobal.m_sor;
    solverConstraint.m_solverBodyIdA = solverBodyIdA;
    solverConstraint.m_solverBodyIdB = solverBodyIdB;
    solverConstraint.m_friction = cp.m_combinedFriction;
    solverConstraint.m_originalContactPoint = 0;
    solverConstraint.m_appliedImpulse = 0.f;
    solverConstraint.m_appliedPushImpulse = 0.f;
    const Lanes3 axis = Load(normalAxis);
    // Each side's normal, arm and angular part, the first side's first.
    const Lanes3 normal1 = a.body ? axis : Zero3(), arm1 = a.body ? Cross(relPos1, normal1) : Zero3();
    const Lanes3 angularA = a.body ? a.angularComponent(arm1) : Zero3();
    const Lanes3 normal2 = b.body ? -axis : Zero3(), arm2 = b.body ? Cross(relPos2, normal2) : Zero3();
    const Lanes3 angularB = b.body ? b.angularComponent(arm2) : Zero3();
    StoreLanes(solverConstraint.m_contactNormal1, normal1);
    StoreLanes(solverConstraint.m_relpos1CrossNormal, arm1);
    StoreLanes(solverConstraint.m_angularComponentA, angularA);
    StoreLanes(solverConstraint.m_contactNormal2, normal2);
    StoreLanes(solverConstraint.m_relpos2CrossNormal, arm2);
    StoreLanes(solverConstraint.m_angularComponentB, angularB);
    {
        btScalar denom0 = 0.f;
        btScalar denom1 = 0.f;
        if (a.body)
            denom0 = a.invMass + Dot(axis, Cross(angularA, relPos1));
        if (b.body)
            denom1 = b.invMass + Dot(axis, Cross(-angularB, relPos2));
        solverConstraint.m_jacDiagABInv = relaxation / (denom0 + denom1);
    }
    {
        const btScalar vel1Dotn = Dot(normal1, a.frictionVelocity) + Dot(arm1, a.frictionAngularVelocity);
        const btScalar vel2Dotn = Dot(normal2, b.frictionVelocity) + Dot(arm2, b.frictionAngularVelocity);
        const btScalar rel_vel = vel1Dotn + vel2Dotn;
        const btScalar velocityError = desiredVelocity - rel_vel;
        const btScalar velocityImpulse = velocityError * solverConstraint.m_jacDiagABInv;
        btScalar penetrationImpulse = btScalar(0);
        if (cp.m_contactPointFlags & BT_CONTACT_FLAG_FRICTION_ANCHOR)
        {
            const btScalar distance = (cp.getPositionWorldOnA() - cp.getPositionWorldOnB()).dot(normalAxis);
            const btScalar positionalError = -distance * infoGlobal.m_frictionERP / infoGlobal.m_timeStep;
            penetrationImpulse = positionalError * solverConstraint.m_jacDiagABInv;
        }
        solverConstraint.m_rhs = penetrationImpulse + velocityImpulse;
        solverConstraint.m_rhsPenetration = 0.f;
        solverConstraint.m_cfm = cfmSlip;
        solverConstraint.m_lowerLimit = -solverConstraint.m_friction;
        solverConstraint.m_upperLimit = solverConstraint.m_friction;
    }
}
}

void KitSplitImpulseSolver::convertManifold(btPersistentManifold* manifold, const btContactSolverInfo& infoGlobal)
{
    btCollisionObject* colObj0 = const_cast<btCollisionObject*>(manifold->getBody0());
    btCollisionObject* colObj1 = const_cast<btCollisionObject*>(manifold->getBody1());
    const int solverBodyIdA = getOrInitSolverBody(*colObj0, infoGlobal.m_timeStep);
    const int solverBodyIdB = getOrInitSolverBody(*colObj1, infoGlobal.m_timeStep);
    btSolverBody* solverBodyA = &m_tmpSolverBodyPool[solverBodyIdA];
    btSolverBody* solverBodyB = &m_tmpSolverBodyPool[solverBodyIdB];
    // No response between two static objects.
    if (!solverBodyA || (solverBodyA->m_invMass.fuzzyZero() && (!solverBodyB || solverBodyB->m_invMass.fuzzyZero())))
        return;
    const SetupSide a(*solverBodyA), b(*solverBodyB);
    const Lanes3 originA = Load(colObj0->getWorldTransform().getOrigin()), originB = Load(colObj1->getWorldTransform().getOrigin());
    const int mode = infoGlobal.m_solverMode;
    for (int j = 0; j < manifold->getNumContacts(); j++)
    {
        btManifoldPoint& cp = manifold->getContactPoint(j);
        if (!(cp.getDistance() <= manifold->getContactProcessingThreshold()))
            continue;
        const int frictionIndex = m_tmpSolverContactConstraintPool.size();
        btSolverConstraint& solverConstraint = m_tmpSolverContactConstraintPool.expandNonInitializing();
        solverConstraint.m_solverBodyIdA = solverBodyIdA;
        solverConstraint.m_solverBodyIdB = solverBodyIdB;
        solverConstraint.m_originalContactPoint = &cp;
        const Lanes3 relPos1 = Load(cp.getPositionWorldOnA()) - originA;
        const Lanes3 relPos2 = Load(cp.getPositionWorldOnB()) - originB;
        const Lanes3 vel = a.velocityNoDelta(relPos1) - b.velocityNoDelta(relPos2);
        const Lanes3 normal = Load(cp.m_normalWorldOnB);
        const btScalar rel_vel = Dot(normal, vel);
        SetupContactRow(solverConstraint, a, b, cp, infoGlobal, relPos1, relPos2);
        solverConstraint.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();

        auto addFriction = [&](const btVector3& axis, btScalar desiredVelocity, btScalar cfmSlip) __attribute__((always_inline)) {
            btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
            row.m_frictionIndex = frictionIndex;
            SetupFrictionRow(row, axis, solverBodyIdA, solverBodyIdB, a, b, cp, relPos1, relPos2, infoGlobal, desiredVelocity, cfmSlip);
        };
        auto anisotropic = [&](btVector3& direction) {
            if (colObj0->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION))
                applyAnisotropicFriction(colObj0, direction, btCollisionObject::CF_ANISOTROPIC_FRICTION);
            if (colObj1->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION))
                applyAnisotropicFriction(colObj1, direction, btCollisionObject::CF_ANISOTROPIC_FRICTION);
        };
        if (!(mode & SOLVER_ENABLE_FRICTION_DIRECTION_CACHING) || !(cp.m_contactPointFlags & BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED))
        {
            const Lanes3 lateral = vel - normal * rel_vel;
            const btScalar lat_rel_vel = Dot(lateral, lateral);
            if (!(mode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) && lat_rel_vel > SIMD_EPSILON)
            {
                Store(cp.m_lateralFrictionDir1, lateral * (1.f / btSqrt(lat_rel_vel)));
                anisotropic(cp.m_lateralFrictionDir1);
                addFriction(cp.m_lateralFrictionDir1, 0., 0.);
                if (mode & SOLVER_USE_2_FRICTION_DIRECTIONS)
                {
                    cp.m_lateralFrictionDir2 = cp.m_lateralFrictionDir1.cross(cp.m_normalWorldOnB);
                    cp.m_lateralFrictionDir2.normalize();
                    anisotropic(cp.m_lateralFrictionDir2);
                    addFriction(cp.m_lateralFrictionDir2, 0., 0.);
                }
            }
            else
            {
                Store(cp.m_lateralFrictionDir1, lateral);
                btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
                anisotropic(cp.m_lateralFrictionDir1);
                addFriction(cp.m_lateralFrictionDir1, 0., 0.);
                if (mode & SOLVER_USE_2_FRICTION_DIRECTIONS)
                {
                    anisotropic(cp.m_lateralFrictionDir2);
                    addFriction(cp.m_lateralFrictionDir2, 0., 0.);
                }
                if ((mode & SOLVER_USE_2_FRICTION_DIRECTIONS) && (mode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION))
                    cp.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
            }
        }
        else
        {
            addFriction(cp.m_lateralFrictionDir1, cp.m_contactMotion1, cp.m_frictionCFM);
            if (mode & SOLVER_USE_2_FRICTION_DIRECTIONS)
                addFriction(cp.m_lateralFrictionDir2, cp.m_contactMotion2, cp.m_frictionCFM);
        }
        // setFrictionConstraintImpulse: friction starts from no impulse.
        m_tmpSolverContactFrictionConstraintPool[solverConstraint.m_frictionIndex].m_appliedImpulse = 0.f;
        if (mode & SOLVER_USE_2_FRICTION_DIRECTIONS)
            m_tmpSolverContactFrictionConstraintPool[solverConstraint.m_frictionIndex + 1].m_appliedImpulse = 0.f;
    }
}

btScalar KitSplitImpulseSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifoldPtr,
                                                             int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                                             const btContactSolverInfo& infoGlobal, btIDebugDraw* debugDrawer)
{
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(bodies, numBodies, manifoldPtr, numManifolds, constraints,
                                                                                               numConstraints, infoGlobal, debugDrawer);
    const int contactRows = m_tmpSolverContactConstraintPool.size();
    const int frictionRows = m_tmpSolverContactFrictionConstraintPool.size();
    m_ContactFacts.resize(contactRows);
    m_FrictionFacts.resize(frictionRows);
    // Only Bullet's fixed body can be still.
    const int stillBody =
        m_fixedBodyId >= 0 && m_fixedBodyId < m_tmpSolverBodyPool.size() && StillBody(m_tmpSolverBodyPool[m_fixedBodyId]) ? m_fixedBodyId : -1;
    // No pass resizes the body pool: its bodies stay where they are until the next set-up.
    auto facts = [this, stillBody](const btSolverConstraint& row) {
        btSolverBody* bodyA = &m_tmpSolverBodyPool[row.m_solverBodyIdA];
        btSolverBody* bodyB = &m_tmpSolverBodyPool[row.m_solverBodyIdB];
        unsigned char still = StillSides(stillBody, row);
        if ((!(still & 1) && !bodyA->m_originalBody) || (!(still & 2) && !bodyB->m_originalBody))
            still |= BodilessSide;
        return RowFacts{1. / row.m_jacDiagABInv, bodyA, bodyB, still};
    };
    // (The friction order may be longer than its rows; the passes read its first ones.)
    bool inOrder = m_orderTmpConstraintPool.size() >= contactRows && m_orderFrictionConstraintPool.size() >= frictionRows;
    for (int i = 0; i < contactRows && inOrder; ++i)
        inOrder = m_orderTmpConstraintPool[i] == i;
    for (int i = 0; i < frictionRows && inOrder; ++i)
        inOrder = m_orderFrictionConstraintPool[i] == i;
    m_RowsInOrder = inOrder;
    for (int i = 0; i < contactRows; ++i)
        m_ContactFacts[i] = facts(m_tmpSolverContactConstraintPool[i]);
    for (int i = 0; i < frictionRows; ++i)
        m_FrictionFacts[i] = facts(m_tmpSolverContactFrictionConstraintPool[i]);
    return result;
}

KitSplitImpulseSolver::KitSplitImpulseSolver()
    : m_BulletGeneric(m_resolveSingleConstraintRowGeneric), m_BulletLowerLimit(m_resolveSingleConstraintRowLowerLimit),
      m_BulletSplit(m_resolveSplitPenetrationImpulse),
      m_BuiltScalar(m_BulletGeneric == getScalarConstraintRowSolverGeneric() && m_BulletLowerLimit == getScalarConstraintRowSolverLowerLimit())
{
}

bool KitSplitImpulseSolver::rowsInline() const
{
    // The copies hold only while the solver runs the row functions it was built with, and those
    // are the scalar ones.
    return m_BuiltScalar && m_resolveSingleConstraintRowGeneric == m_BulletGeneric &&
           m_resolveSingleConstraintRowLowerLimit == m_BulletLowerLimit && m_resolveSplitPenetrationImpulse == m_BulletSplit;
}

void KitSplitImpulseSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                                          btPersistentManifold** manifoldPtr, int numManifolds,
                                                                          btTypedConstraint** constraints, int numConstraints,
                                                                          const btContactSolverInfo& infoGlobal, btIDebugDraw* debugDrawer)
{
    m_Visited = 0;
    m_PassedOver = 0;
    if (!infoGlobal.m_splitImpulse || infoGlobal.m_numIterations <= 0)
        return;
    if (!m_RowsInOrder)
    {
        btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(bodies, numBodies, manifoldPtr, numManifolds, constraints,
                                                                                         numConstraints, infoGlobal, debugDrawer);
        return;
    }
    if (rowsInline())
        splitIterations<true>(infoGlobal);
    else
        splitIterations<false>(infoGlobal);
}

template <bool InlineRows>
void KitSplitImpulseSolver::splitIterations(const btContactSolverInfo& infoGlobal)
{
    const int rows = m_tmpSolverContactConstraintPool.size();
    // No row function resizes these arrays: their storage is read once. The rows are in order.
    const btSolverConstraint* const contacts = rows > 0 ? &m_tmpSolverContactConstraintPool[0] : nullptr;
    const RowFacts* const facts = m_ContactFacts.data();
    auto solve = [&](int j) __attribute__((always_inline)) {
        const RowFacts& rowFacts = facts[j];
        return InlineRows ? Solve<RowKind::Split>(rowFacts, *rowFacts.bodyA, *rowFacts.bodyB, contacts[j], m_resolveSplitPenetrationImpulse)
                          : m_resolveSplitPenetrationImpulse(*rowFacts.bodyA, *rowFacts.bodyB, contacts[j]);
    };
    // The first iteration calls every row, as Bullet's, and notes which rows have nothing to push.
    m_Visits.clear();
    bool plainZeros = true;
    btScalar residual = 0.0f;
    for (int j = 0; j < rows; ++j)
    {
        const btScalar rowResidual = solve(j);
        residual = btMax(residual, rowResidual * rowResidual);
        if (contacts[j].m_rhsPenetration)
            m_Visits.push_back(Visit{j, false});
        else
        {
            // A row passed over later answers its first answer again (it reads nothing that
            // changes): only a plain zero leaves the residual as the fold below does.
            plainZeros = plainZeros && rowResidual * rowResidual == btScalar(0.0f);
            if (!m_Visits.empty())
                m_Visits.back().zerosAfter = true;
        }
    }
    m_Visited = rows;
    for (int iteration = 0;; ++iteration)
    {
        if (residual <= infoGlobal.m_leastSquaresResidualThreshold || iteration >= infoGlobal.m_numIterations - 1)
            break;
        residual = 0.0f;
        if (!plainZeros)
        {
            for (int j = 0; j < rows; ++j)
            {
                const btScalar rowResidual = solve(j);
                residual = btMax(residual, rowResidual * rowResidual);
            }
            m_Visited += rows;
            continue;
        }
        // Rows passed over before the first called fold a zero into a zero.
        for (const Visit& visit : m_Visits)
        {
            const btScalar rowResidual = solve(visit.order);
            residual = btMax(residual, rowResidual * rowResidual);
            if (visit.zerosAfter)
                residual = btMax(residual, btScalar(0.0f));
        }
        m_Visited += int(m_Visits.size());
        m_PassedOver += rows - int(m_Visits.size());
    }
}

btScalar KitSplitImpulseSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifoldPtr,
                                                     int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& infoGlobal, btIDebugDraw* debugDrawer)
{
    if (iteration == 0)
        m_PlainIterations = 0;
    const int contactRows = m_tmpSolverContactConstraintPool.size();
    const int frictionRows = m_tmpSolverContactFrictionConstraintPool.size();
    const bool plain = (infoGlobal.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) == 0 &&
                       numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
                       m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 && iteration < infoGlobal.m_numIterations &&
                       (contactRows > 0 || frictionRows == 0) && m_RowsInOrder;
    if (!plain)
        return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifoldPtr, numManifolds, constraints,
                                                                         numConstraints, infoGlobal, debugDrawer);
    ++m_PlainIterations;
    if (rowsInline())
        return plainIteration<true>();
    return plainIteration<false>();
}

template <bool InlineRows>
btScalar KitSplitImpulseSolver::plainIteration()
{
    const int contactRows = m_tmpSolverContactConstraintPool.size();
    const int frictionRows = m_tmpSolverContactFrictionConstraintPool.size();
    btScalar residual = 0.0f;
    if (contactRows > 0)
    {
        // No row function resizes these arrays: their storage is read once. The rows are in order.
        btSolverConstraint* const contacts = &m_tmpSolverContactConstraintPool[0];
        const RowFacts* const contactFacts = m_ContactFacts.data();
        for (int j = 0; j < contactRows; ++j)
        {
            const RowFacts& facts = contactFacts[j];
            const btScalar rowResidual = InlineRows ? Solve<RowKind::Contact>(facts, *facts.bodyA, *facts.bodyB, contacts[j], m_resolveSingleConstraintRowLowerLimit)
                                                    : resolveSingleConstraintRowLowerLimit(*facts.bodyA, *facts.bodyB, contacts[j]);
            residual = btMax(residual, rowResidual * rowResidual);
        }
        if (frictionRows > 0)
        {
            btSolverConstraint* const friction = &m_tmpSolverContactFrictionConstraintPool[0];
            const RowFacts* const frictionFacts = m_FrictionFacts.data();
            for (int j = 0; j < frictionRows; ++j)
            {
                btSolverConstraint& row = friction[j];
                // Friction is bounded by its contact's impulse of this iteration.
                const btScalar totalImpulse = contacts[row.m_frictionIndex].m_appliedImpulse;
                if (totalImpulse > btScalar(0))
                {
                    row.m_lowerLimit = -(row.m_friction * totalImpulse);
                    row.m_upperLimit = row.m_friction * totalImpulse;
                    const RowFacts& facts = frictionFacts[j];
                    const btScalar rowResidual = InlineRows ? Solve<RowKind::Friction>(facts, *facts.bodyA, *facts.bodyB, row, m_resolveSingleConstraintRowGeneric)
                                                            : resolveSingleConstraintRowGeneric(*facts.bodyA, *facts.bodyB, row);
                    residual = btMax(residual, rowResidual * rowResidual);
                }
            }
        }
    }
    return residual;
}
}
