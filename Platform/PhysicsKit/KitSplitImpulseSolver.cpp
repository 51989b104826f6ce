#include "Platform/PhysicsKit/KitSplitImpulseSolver.h"

#include <LinearMath/btMinMax.h>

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
// float operation as theirs and in their order, so a row ends with the same bits.
template <RowKind Kind>
inline btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c)
{
    constexpr bool split = Kind == RowKind::Split;
    btScalar deltaImpulse = 0.f;
    if (split && !c.m_rhsPenetration)
        return deltaImpulse * (1. / c.m_jacDiagABInv);
    if (split)
        gNumSplitImpulseRecoveries++;
    auto linear = [](btSolverBody& body) -> btVector3& { return split ? body.internalGetPushVelocity() : body.internalGetDeltaLinearVelocity(); };
    auto angular = [](btSolverBody& body) -> btVector3& { return split ? body.internalGetTurnVelocity() : body.internalGetDeltaAngularVelocity(); };
    btSimdScalar& applied = split ? c.m_appliedPushImpulse : c.m_appliedImpulse;
    deltaImpulse = (split ? c.m_rhsPenetration : c.m_rhs) - btScalar(applied) * c.m_cfm;
    const btScalar deltaVel1Dotn = c.m_contactNormal1.dot(linear(bodyA)) + c.m_relpos1CrossNormal.dot(angular(bodyA));
    const btScalar deltaVel2Dotn = c.m_contactNormal2.dot(linear(bodyB)) + c.m_relpos2CrossNormal.dot(angular(bodyB));
    deltaImpulse -= deltaVel1Dotn * c.m_jacDiagABInv;
    deltaImpulse -= deltaVel2Dotn * c.m_jacDiagABInv;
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
    auto apply = [deltaImpulse](btSolverBody& body, const btVector3& normal, const btVector3& angularComponent) {
        if (split)
            body.internalApplyPushImpulse(normal * body.internalGetInvMass(), angularComponent, deltaImpulse);
        else
            body.internalApplyImpulse(normal * body.internalGetInvMass(), angularComponent, deltaImpulse);
    };
    apply(bodyA, c.m_contactNormal1, c.m_angularComponentA);
    apply(bodyB, c.m_contactNormal2, c.m_angularComponentB);
    return deltaImpulse * (1. / c.m_jacDiagABInv);
}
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
    if (rowsInline())
        splitIterations<true>(infoGlobal);
    else
        splitIterations<false>(infoGlobal);
}

template <bool InlineRows>
void KitSplitImpulseSolver::splitIterations(const btContactSolverInfo& infoGlobal)
{
    const int rows = m_tmpSolverContactConstraintPool.size();
    // No row function resizes these arrays: their storage is read once.
    btSolverBody* const solverBodies = m_tmpSolverBodyPool.size() > 0 ? &m_tmpSolverBodyPool[0] : nullptr;
    const btSolverConstraint* const contacts = rows > 0 ? &m_tmpSolverContactConstraintPool[0] : nullptr;
    const int* const order = rows > 0 ? &m_orderTmpConstraintPool[0] : nullptr;
    auto solve = [&](int j) {
        const int index = order[j];
        const btSolverConstraint& row = contacts[index];
        btSolverBody& bodyA = solverBodies[row.m_solverBodyIdA];
        btSolverBody& bodyB = solverBodies[row.m_solverBodyIdB];
        return InlineRows ? SolveRow<RowKind::Split>(bodyA, bodyB, row) : m_resolveSplitPenetrationImpulse(bodyA, bodyB, row);
    };
    // The first iteration calls every row, as Bullet's, and notes which rows have nothing to push.
    m_Visits.clear();
    bool plainZeros = true;
    btScalar residual = 0.0f;
    for (int j = 0; j < rows; ++j)
    {
        const btScalar rowResidual = solve(j);
        residual = btMax(residual, rowResidual * rowResidual);
        if (contacts[order[j]].m_rhsPenetration)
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
                       (contactRows > 0 || frictionRows == 0);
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
        // No row function resizes these arrays: their storage is read once.
        btSolverBody* const solverBodies = &m_tmpSolverBodyPool[0];
        btSolverConstraint* const contacts = &m_tmpSolverContactConstraintPool[0];
        const int* const contactOrder = &m_orderTmpConstraintPool[0];
        for (int j = 0; j < contactRows; ++j)
        {
            const btSolverConstraint& row = contacts[contactOrder[j]];
            btSolverBody& bodyA = solverBodies[row.m_solverBodyIdA];
            btSolverBody& bodyB = solverBodies[row.m_solverBodyIdB];
            const btScalar rowResidual =
                InlineRows ? SolveRow<RowKind::Contact>(bodyA, bodyB, row) : resolveSingleConstraintRowLowerLimit(bodyA, bodyB, row);
            residual = btMax(residual, rowResidual * rowResidual);
        }
        if (frictionRows > 0)
        {
            btSolverConstraint* const friction = &m_tmpSolverContactFrictionConstraintPool[0];
            const int* const frictionOrder = &m_orderFrictionConstraintPool[0];
            for (int j = 0; j < frictionRows; ++j)
            {
                btSolverConstraint& row = friction[frictionOrder[j]];
                // Friction is bounded by its contact's impulse of this iteration.
                const btScalar totalImpulse = contacts[row.m_frictionIndex].m_appliedImpulse;
                if (totalImpulse > btScalar(0))
                {
                    row.m_lowerLimit = -(row.m_friction * totalImpulse);
                    row.m_upperLimit = row.m_friction * totalImpulse;
                    btSolverBody& bodyA = solverBodies[row.m_solverBodyIdA];
                    btSolverBody& bodyB = solverBodies[row.m_solverBodyIdB];
                    const btScalar rowResidual =
                        InlineRows ? SolveRow<RowKind::Friction>(bodyA, bodyB, row) : resolveSingleConstraintRowGeneric(bodyA, bodyB, row);
                    residual = btMax(residual, rowResidual * rowResidual);
                }
            }
        }
    }
    return residual;
}
}
