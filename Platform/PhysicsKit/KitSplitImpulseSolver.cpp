#include "Platform/PhysicsKit/KitSplitImpulseSolver.h"

#include <LinearMath/btMinMax.h>

namespace kit
{
void KitSplitImpulseSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                                          btPersistentManifold** manifoldPtr, int numManifolds,
                                                                          btTypedConstraint** constraints, int numConstraints,
                                                                          const btContactSolverInfo& infoGlobal, btIDebugDraw* debugDrawer)
{
    m_Visited = 0;
    m_PassedOver = 0;
    if (!infoGlobal.m_splitImpulse || infoGlobal.m_numIterations <= 0)
        return;
    const int rows = m_tmpSolverContactConstraintPool.size();
    // The first iteration calls every row, as Bullet's, and notes which rows have nothing to push.
    m_Visits.clear();
    bool plainZeros = true;
    btScalar residual = 0.0f;
    for (int j = 0; j < rows; ++j)
    {
        const btScalar rowResidual = solveRow(j);
        residual = btMax(residual, rowResidual * rowResidual);
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        if (row.m_rhsPenetration)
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
                const btScalar rowResidual = solveRow(j);
                residual = btMax(residual, rowResidual * rowResidual);
            }
            m_Visited += rows;
            continue;
        }
        // Rows passed over before the first called fold a zero into a zero.
        for (const Visit& visit : m_Visits)
        {
            const btScalar rowResidual = solveRow(visit.order);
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
            const btScalar rowResidual = resolveSingleConstraintRowLowerLimit(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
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
                    const btScalar rowResidual = resolveSingleConstraintRowGeneric(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
                    residual = btMax(residual, rowResidual * rowResidual);
                }
            }
        }
    }
    return residual;
}
}
