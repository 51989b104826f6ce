/*
 * Checks the matrices, scales, rotations and positions that transforms derive from their parents
 * against values worked out by hand. Most tests build a short parent-child chain, set local values
 * on its root and leaf, and query the leaf, so that each result has to combine both levels. Matrix
 * caching and the classification of scale are checked along with the numbers. Several tests go on
 * with the pose left by their earlier steps, so the order of statements matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Math/MathTestUtilities.h"
#include "Tests/Runtime/Scene/SceneTestSupport.h"

namespace
{
// Sine and cosine of 45 degrees: a quaternion holds half the angle, so this value in one axis and
// in w is a 90-degree turn. Components are given as x, y, z, w.
const float kHalfSqrt2 = 0.70710678f;
const Quaternionf kQuarterTurnX(kHalfSqrt2, 0.0f, 0.0f, kHalfSqrt2);
const Quaternionf kQuarterTurnZ(0.0f, 0.0f, kHalfSqrt2, kHalfSqrt2);

// A chain of game objects, each the child of the previous; destroyed from the root.
class Chain
{
public:
    // The length must be at least 1, because Root, Leaf and the destructor read the ends of the
    // list.
    explicit Chain(int length)
    {
        for (int i = 0; i < length; ++i)
        {
            GameObject* gameObject = NewGameObject("Link");
            Transform* transform = gameObject->GetTransformPtr();
            if (!links.empty())
                transform->SetParent(links.back(), 0);
            links.push_back(transform);
        }
    }
    // Destroying the root takes all links with it. The trace is shared between tests, so the
    // entries this causes are dropped here.
    ~Chain()
    {
        DestroyGameObjectHierarchy(links.front()->GetGameObjectPtr());
        TakeTrace();
    }
    Transform& Root() { return *links.front(); }
    Transform& Leaf() { return *links.back(); }

    // Root first, leaf last; the pointers are valid until the destructor runs.
    std::vector<Transform*> links;
};

// The three axes carry rotation and scale together: an axis of length 2 means a scale of 2 along
// it. The position fills elements 12 to 14, which is why tests read a world z from element 14.
Matrix4x4f MatrixFromColumns(const Vector3f& x, const Vector3f& y, const Vector3f& z, const Vector3f& position)
{
    Matrix4x4f matrix;
    matrix.SetPositionAndBasis(position, x, y, z);
    return matrix;
}

// Compares all 16 elements, each within 0.0001.
void ExpectMatrix(const Matrix4x4f& actual, const Matrix4x4f& expected, const char* what)
{
    ExpectNear(expected.GetPtr(), actual.GetPtr(), 16, 1e-4f, what);
}
}

TEST(TransformMatrices, DeepChainMatchesTheProductAndCachesTheNearestLevels)
{
    // Forty links, each one unit along its parent's x and turned 10 degrees about z: the leaf's
    // origin is the sum of unit vectors at 10-degree steps, its rotation 400 degrees.
    Chain chain(40);
    const float step = 10.0f * 3.14159265f / 180.0f;
    // The quaternion takes half of the 10 degrees, hence step / 2.
    for (Transform* link : chain.links)
        link->SetLocalTRS(Vector3f(1, 0, 0), Quaternionf(0, 0, std::sin(step / 2), std::cos(step / 2)), Vector3f(1, 1, 1));
    // Link k's offset is turned by the k links above it, so the root contributes (1, 0). The first
    // 36 directions make a full circle and cancel; the steps at 0, 10, 20 and 30 degrees remain,
    // about (3.79, 1.02).
    double x = 0, y = 0;
    for (int k = 0; k < 40; ++k)
    {
        x += std::cos(k * 10.0 * M_PI / 180.0);
        y += std::sin(k * 10.0 * M_PI / 180.0);
    }
    const float angle = static_cast<float>(400.0 * M_PI / 180.0);
    const Matrix4x4f expected = MatrixFromColumns(Vector3f(std::cos(angle), std::sin(angle), 0), Vector3f(-std::sin(angle), std::cos(angle), 0),
                                                  Vector3f(0, 0, 1), Vector3f(static_cast<float>(x), static_cast<float>(y), 0));

    Matrix4x4f world;
    EXPECT_EQ(chain.Leaf().CalculateLocalToWorldMatrix(world), kNoScaleTransform);
    ExpectMatrix(world, expected, "leaf world matrix");
    // One query of the leaf fills the caches of the 32 links nearest to it, 8 to 39. Links 0 to 7
    // take part in the product but keep no matrix.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(chain.links[i]->HasValidMatrixCache(), i >= 8) << i;

    // The cached copy is returned as long as nothing changes; a change above invalidates it.
    chain.Leaf().CalculateLocalToWorldMatrix(world);
    ExpectMatrix(world, expected, "cached leaf world matrix");
    // Every link turns about z, so a z offset at the root reaches the leaf unchanged: 5.
    chain.Root().SetLocalPosition(Vector3f(0, 0, 5));
    EXPECT_FALSE(chain.Leaf().HasValidMatrixCache());
    chain.Leaf().CalculateLocalToWorldMatrix(world);
    EXPECT_NEAR(world[14], 5.0f, 1e-5f);
    Matrix4x4f uncapped;
    // Link 3 lies above the cached levels. Its z of 1 adds to the root's 5, so the leaf must come
    // out at 6.
    chain.links[3]->SetLocalPosition(Vector3f(1, 0, 1));
    chain.Leaf().CalculateLocalToWorldMatrixUncapped(uncapped);
    EXPECT_NEAR(uncapped[14], 6.0f, 1e-5f);
}

TEST(TransformMatrices, RenderMatrixSplitsOffNonUniformScale)
{
    struct Case
    {
        Vector3f parentScale;
        int type;
        Matrix4x4f matrix;  // render matrix
        Matrix4x4f scale;   // residual scale matrix
        float uniformScale;
    };
    // Parent at (5, 0, 0); child turned 90 degrees about z (its x axis along the parent's y).
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f childYStretched;
    childYStretched.SetScale(Vector3f(1, 2, 1));
    // In the first case the child's y axis lies along the parent's doubled x: the render matrix
    // keeps unit axes and the residual scale is (1, 2, 1). In the second the uniform 2 stays in
    // the render matrix, so its axes have length 2 and the residual is the identity.
    const Case cases[] = {
        {Vector3f(2, 1, 1), kNonUniformScaleTransform,
         MatrixFromColumns(Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1), Vector3f(5, 0, 0)), childYStretched, 1.0f},
        {Vector3f(2, 2, 2), kUniformScaleTransform,
         MatrixFromColumns(Vector3f(0, 2, 0), Vector3f(-2, 0, 0), Vector3f(0, 0, 2), Vector3f(5, 0, 0)), identity, 2.0f},
    };
    for (const Case& c : cases)
    {
        Chain chain(2);
        chain.Root().SetLocalTRS(Vector3f(5, 0, 0), Quaternionf(), c.parentScale);
        chain.Leaf().SetLocalRotation(kQuarterTurnZ);
        Matrix4x4f matrix, scale;
        float uniformScale = 0;
        EXPECT_EQ(chain.Leaf().CalculateTransformMatrixAndScale(matrix, scale, uniformScale), c.type);
        ExpectMatrix(matrix, c.matrix, "render matrix");
        ExpectMatrix(scale, c.scale, "scale matrix");
        EXPECT_FLOAT_EQ(uniformScale, c.uniformScale);

        Matrix4x4f worldScale;
        // The world scale matrix holds the whole scale, uniform or not: the second case gives (2,
        // 2, 2) here although its residual scale above is the identity.
        EXPECT_EQ(chain.Leaf().CalculateWorldScaleMatrix(worldScale), c.type);
        Matrix4x4f expectedWorldScale;
        expectedWorldScale.SetScale(c.type == kNonUniformScaleTransform ? Vector3f(1, 2, 1) : Vector3f(2, 2, 2));
        ExpectMatrix(worldScale, expectedWorldScale, "world scale matrix");
    }
}

// The odd-negative flag depends on the signs of all levels together: -1 at the root and -1 at the
// leaf cancel, a single -1 does not. Uniformity also follows the combined scale: 2 times (1, 3, 1)
// is (2, 6, 2), non-uniform, while 2 times 3 is a uniform 6.
TEST(TransformMatrices, MirroredLevelsCancel)
{
    struct Case { Vector3f rootScale, leafScale; int type; };
    const Case cases[] = {
        {Vector3f(-1, 1, 1), Vector3f(1, -1, 1), kNonUniformScaleTransform},
        {Vector3f(-1, 1, 1), Vector3f(1, 1, 1), kNonUniformScaleTransform | kOddNegativeScaleTransform},
        {Vector3f(2, 2, 2), Vector3f(1, 3, 1), kNonUniformScaleTransform},
        {Vector3f(2, 2, 2), Vector3f(3, 3, 3), kUniformScaleTransform},
    };
    for (const Case& c : cases)
    {
        Chain chain(2);
        chain.Root().SetLocalScale(c.rootScale);
        chain.Leaf().SetLocalScale(c.leafScale);
        Matrix4x4f world;
        EXPECT_EQ(chain.Leaf().CalculateLocalToWorldMatrix(world), c.type) << c.leafScale.y;
        Vector3f position;
        Quaternionf rotation;
        // The matrix query and the pose query must classify the same chain alike.
        EXPECT_EQ(chain.Leaf().GetPositionRotationAndType(position, rotation), c.type) << c.leafScale.y;
    }
}

TEST(TransformMatrices, InverseMatricesAndLossyScale)
{
    Chain chain(2);
    chain.Root().SetLocalTRS(Vector3f(0, 0, 3), Quaternionf(), Vector3f(2, 1, 1));
    chain.Leaf().SetLocalTRS(Vector3f(1, 0, 0), kQuarterTurnZ, Vector3f(1, 1, 3));
    // World rotation-and-scale S(2, 1, 1) Rz S(1, 1, 3): the leaf's x axis runs along the
    // parent's unscaled y, its y along the doubled x.
    const Vector3f lossy = chain.Leaf().GetLossyScale();
    const Vector3f expectedLossy(1, 2, 3);
    // Compares three floats starting at x, which relies on x, y and z lying next to each other.
    ExpectNear(&expectedLossy.x, &lossy.x, 3, 1e-5f, "lossy scale");

    Matrix4x4f localToWorld, worldToLocal, product, identity;
    chain.Leaf().GetLocalToWorldMatrix(localToWorld);
    chain.Leaf().GetWorldToLocalMatrix(worldToLocal);
    MultiplyMatrices4x4(&worldToLocal, &localToWorld, &product);
    identity.SetIdentity();
    ExpectMatrix(product, identity, "world-to-local * local-to-world");
    // The leaf's world origin: its local x of 1 doubled by the root, plus the root's z of 3.
    // Mapped back, it must be the local zero point.
    const Vector3f origin = worldToLocal.MultiplyPoint3(Vector3f(2, 0, 3));
    const Vector3f expectedOrigin(0, 0, 0);
    ExpectNear(&expectedOrigin.x, &origin.x, 3, 1e-5f, "leaf origin");

    Matrix4x4f noScale, inverseNoScale;
    chain.Leaf().GetLocalToWorldMatrixNoScale(noScale);
    chain.Leaf().GetWorldToLocalMatrixNoScale(inverseNoScale);
    // Leaving out scale affects the axes alone. The position still contains the root's doubling,
    // so x is 2 and not 1.
    ExpectMatrix(noScale, MatrixFromColumns(Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1), Vector3f(2, 0, 3)), "no-scale matrix");
    MultiplyMatrices4x4(&inverseNoScale, &noScale, &product);
    ExpectMatrix(product, identity, "no-scale inverse");

    // A zero scale axis maps to 0 instead of dividing by zero.
    chain.Root().SetLocalTRS(Vector3f(0, 0, 0), Quaternionf(), Vector3f(0, 1, 1));
    chain.Root().GetWorldToLocalMatrix(worldToLocal);
    const Vector3f flattened = worldToLocal.MultiplyPoint3(Vector3f(1, 2, 3));
    const Vector3f expectedFlattened(0, 2, 3);
    // The tolerance is zero: the flattened axis must give exactly 0, and the axes of scale 1 must
    // return 2 and 3 untouched.
    ExpectNear(&expectedFlattened.x, &flattened.x, 3, 0.0f, "zero scale inverse");
}

TEST(TransformMatrices, RotationsAboutAxesAndPlacementByOffset)
{
    Chain chain(2);
    chain.Root().SetLocalRotation(kQuarterTurnX);
    chain.Leaf().SetLocalPosition(Vector3f(0, 0, 1));
    // The root's turn about x carries the leaf's local (0, 0, 1) to (0, -1, 0), so a rotation
    // about the world origin or the parent would be free to move it.
    const Vector3f position = chain.Leaf().GetPosition();

    // About world up through the leaf's own origin: the world rotation becomes Ry(90) * Rx(90).
    chain.Leaf().RotateAround(Vector3f(0, 1, 0), 3.14159265f / 2);
    const Vector3f after = chain.Leaf().GetPosition();
    ExpectNear(&position.x, &after.x, 3, 1e-5f, "RotateAround keeps the position");
    // The sign of z tells the order of the product: Ry * Rx gives -0.5, Rx * Ry would give +0.5.
    const Quaternionf expected(0.5f, 0.5f, -0.5f, 0.5f);
    const Quaternionf rotation = chain.Leaf().GetRotation();
    ExpectNear(&expected.x, &rotation.x, 4, 1e-5f, "RotateAround rotation");

    // About the z axis of the parent's space; a near-zero axis does nothing.
    chain.Leaf().SetLocalRotation(Quaternionf());
    // The axis has length 2 but the result is a plain quarter turn, so the axis length must not
    // affect the angle.
    chain.Leaf().RotateAroundLocal(Vector3f(0, 0, 2), 3.14159265f / 2);
    ExpectNear(&kQuarterTurnZ.x, &chain.Leaf().GetLocalRotation().x, 4, 1e-5f, "RotateAroundLocal");
    const Quaternionf turned = chain.Leaf().GetLocalRotation();
    chain.Leaf().RotateAroundLocal(Vector3f(0, 0, 0.001f), 1.0f);
    EXPECT_EQ(chain.Leaf().GetLocalRotation(), turned);

    // Leaf turned 90 degrees about z with scale 2 at the root: its local (1, 0, 0) is 2 along y.
    chain.Root().SetLocalTRS(Vector3f(0, 0, 0), Quaternionf(), Vector3f(1, 1, 1));
    chain.Leaf().SetLocalScale(Vector3f(2, 2, 2));
    // The leaf still has its quarter turn and now a scale of 2, so its local (1, 0, 0) lies at (0,
    // 2, 0) from its origin. Bringing that point to the world origin puts the leaf at (0, -2, 0).
    chain.Leaf().SetPositionWithLocalOffset(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    const Vector3f placed = chain.Leaf().GetPosition();
    const Vector3f expectedPlaced(0, -2, 0);
    ExpectNear(&expectedPlaced.x, &placed.x, 3, 1e-5f, "SetPositionWithLocalOffset");
}

TEST(TransformMatrices, SettingTheWorldPoseAtOnce)
{
    Chain chain(2);
    chain.Root().SetLocalTRS(Vector3f(1, 0, 0), kQuarterTurnZ, Vector3f(1, 1, 1));
    AddTestComponent<TestComponent>(chain.Leaf().GetGameObject(), "l");
    // Drops what building the chain and adding the component traced, so the next comparison sees
    // the pose change alone.
    TakeTrace();

    // Both parts change in one call and must send one message. The rotation has length 2 and must
    // act as the identity. From the root at (1, 0, 0) the target is (0, 2, 0) away, which the
    // root's inverse turn maps to local (2, 0, 0).
    chain.Leaf().SetPositionAndRotation(Vector3f(1, 2, 0), Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(TakeTrace(), "Msg:l:OnTransformChanged:3");
    const Vector3f expectedLocal(2, 0, 0);
    ExpectNear(&expectedLocal.x, &chain.Leaf().GetLocalPosition().x, 3, 1e-5f, "local position");
    const Quaternionf expectedRotation = Conjugate(kQuarterTurnZ);
    ExpectNear(&expectedRotation.x, &chain.Leaf().GetLocalRotation().x, 4, 1e-5f, "local rotation");

    // Silently: no message, and the flags stay as they were.
    chain.Leaf().SetHasChanged(false);
    Matrix4x4f world;
    // Fills the cache, so that the later check can show that the silent setter leaves it marked
    // valid.
    chain.Leaf().CalculateLocalToWorldMatrix(world);
    chain.Leaf().SetPositionAndRotationSilently(Vector3f(1, 3, 0), Quaternionf());
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_FALSE(chain.Leaf().GetHasChanged());
    EXPECT_TRUE(chain.Leaf().HasValidMatrixCache());
    // The local position did change: (0, 3, 0) from the root, turned back, is x = 3. Only the
    // notification and the flags are left out.
    EXPECT_NEAR(chain.Leaf().GetLocalPosition().x, 3.0f, 1e-5f);
}
