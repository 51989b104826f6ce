#pragma once

#include <vector>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace kit
{
// Bullet's sequential impulse solver, its split-impulse pass visiting only the contact rows with a
// penetration to push apart. Bullet's pass calls the row function for every contact row in every
// iteration, and a row whose penetration term is zero (most rows, touching within the skin) returns
// at once with a zero residual. Those rows are found once per solve and passed over in the later
// iterations, their zero residual still folded into the iteration's residual at the same places,
// so the pass pushes the same rows by the same impulses in the same order and stops at the same
// iteration, bit for bit. Where a passed-over row's first answer was not a plain zero, every row is
// visited as Bullet does.
// Its velocity iterations, in the plain mode (contacts, then their friction; no joints, no rolling
// friction, no shuffled or interleaved order), call the same row functions on the same rows in
// the same order as Bullet's, with the arrays read once per iteration rather than once per row;
// any other mode or row goes to Bullet's own iteration.
// Both passes run Bullet's scalar row functions (the ones the library is built with here) as inline
// copies, every float operation as theirs and in their order (with SSE2 on packed lanes, each lane
// the scalar operation), while the solver holds the functions it was built with; a row function put
// in their place is called as Bullet calls it. A row's side
// on Bullet's fixed body (which no row moves), with a zero normal and arm, adds +0 to the row's
// impulse in every iteration: the copies leave that side out, which changes no bit.
// The contact and friction rows are set up as Bullet's convertContact sets them up, its helpers
// inline (the same float operations in the same order); a manifold with rolling friction or a point
// with its own CFM or ERP goes to Bullet's own set-up.
class KitSplitImpulseSolver : public btSequentialImpulseConstraintSolver
{
public:
    KitSplitImpulseSolver();
    // Of the last solve's split-impulse pass: the row calls made, and those passed over.
    long long rowsVisited() const { return m_Visited; }
    long long rowsPassedOver() const { return m_PassedOver; }
    // Of the last solve: the velocity iterations run by the kit's own loop.
    int plainIterations() const { return m_PlainIterations; }
    // Since the solver was made: the contact rows the kit set up itself.
    long long kitContactRows() const { return m_KitContactRows; }

    // Of a contact or friction row of the solve: the inverse of its factor in double (its residual
    // is its impulse times it), its bodies, and its still sides (1 the first, 2 the second; 4 where
    // a side not still has no body, a row left to Bullet's row function).
    struct RowFacts
    {
        double inverseFactor;
        btSolverBody* bodyA;
        btSolverBody* bodyB;
        unsigned char still;
    };

protected:
    void convertContacts(btPersistentManifold** manifoldPtr, int numManifolds, const btContactSolverInfo& infoGlobal) override;
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifoldPtr,
                                                       int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& infoGlobal, btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifoldPtr, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& infoGlobal,
                                          btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifoldPtr, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& infoGlobal,
                                  btIDebugDraw* debugDrawer) override;

private:
    void convertManifold(btPersistentManifold* manifold, const btContactSolverInfo& infoGlobal);
    // Whether the row functions are still the ones the solver was built with (Bullet's scalar
    // ones), which the kit's copies repeat inline.
    bool rowsInline() const;
    template <bool InlineRows>
    void splitIterations(const btContactSolverInfo& infoGlobal);
    template <bool InlineRows>
    btScalar plainIteration();
    // A row to call in the later iterations, and whether rows passed over follow it.
    struct Visit
    {
        int order;
        bool zerosAfter;
    };
    std::vector<Visit> m_Visits;
    std::vector<RowFacts> m_ContactFacts;
    std::vector<RowFacts> m_FrictionFacts;
    // Whether the solve's rows are in their pools' order (Bullet's set-up orders them so; only a
    // shuffling mode, which the kit's passes leave to Bullet, reorders them).
    bool m_RowsInOrder = false;
    const btSingleConstraintRowSolver m_BulletGeneric;
    const btSingleConstraintRowSolver m_BulletLowerLimit;
    const btSingleConstraintRowSolver m_BulletSplit;
    const bool m_BuiltScalar;
    long long m_Visited = 0;
    long long m_PassedOver = 0;
    int m_PlainIterations = 0;
    long long m_KitContactRows = 0;
};
}
