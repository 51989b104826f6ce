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
}
