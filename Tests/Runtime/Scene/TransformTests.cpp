#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Math/MathTestUtilities.h"
#include "Tests/Runtime/Scene/SceneTestSupport.h"

namespace
{
const float kHalfSqrt2 = 0.70710678f;
// Rotations of 90 degrees about y and about z.
const Quaternionf kQuarterTurnY(0.0f, kHalfSqrt2, 0.0f, kHalfSqrt2);

void ExpectVector(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    ExpectNear(&expected.x, &actual.x, 3, 1e-5f, what);
}

void ExpectRotation(const Quaternionf& actual, const Quaternionf& expected, const char* what)
{
    // q and -q are the same rotation.
    const float sign = Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    const Quaternionf aligned = actual * sign;
    ExpectNear(&expected.x, &aligned.x, 4, 1e-5f, what);
}

// Game objects made for one test, destroyed with their hierarchies at the end.
class Scene
{
public:
    ~Scene()
    {
        for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
        {
            GameObject* gameObject = static_cast<GameObject*>(InstanceIDToObject(*it));
            if (gameObject != nullptr && gameObject->GetTransformPtr()->GetParent() == nullptr)
                DestroyGameObjectHierarchy(gameObject);
        }
        TakeTrace();
    }
    Transform& Make(const char* name, Transform* parent = nullptr)
    {
        GameObject* gameObject = NewGameObject(name);
        m_Roots.push_back(gameObject->GetInstanceID());
        Transform& transform = *gameObject->GetTransformPtr();
        if (parent != nullptr)
            transform.SetParent(parent, 0);
        return transform;
    }
    // A component that traces the "OnTransformChanged" masks it receives.
    void Listen(Transform& transform, const char* label)
    {
        AddTestComponent<TestComponent>(transform.GetGameObject(), label);
        TakeTrace();
    }

private:
    std::vector<int> m_Roots;
};
}

TEST(TransformHierarchy, ReparentingKeepsOrResetsTheWorldPose)
{
    Scene scene;
    Transform& parent = scene.Make("Parent");
    parent.SetLocalTRS(Vector3f(10, 0, 0), kQuarterTurnY, Vector3f(2, 2, 2));
    Transform& kept = scene.Make("Kept");
    kept.SetLocalPosition(Vector3f(1, 0, 0));
    Transform& moved = scene.Make("Moved");
    moved.SetLocalPosition(Vector3f(1, 0, 0));

    // Keeping the world pose: the local values become the parent's inverse applied to it.
    ASSERT_TRUE(kept.SetParent(&parent, 1));
    ExpectVector(kept.GetPosition(), Vector3f(1, 0, 0), "kept world position");
    ExpectRotation(kept.GetRotation(), Quaternionf(), "kept world rotation");
    ExpectVector(kept.GetLocalPosition(), Vector3f(0, 0, -4.5f), "kept local position");
    ExpectVector(kept.GetLocalScale(), Vector3f(0.5f, 0.5f, 0.5f), "kept local scale");
    ExpectVector(kept.GetLossyScale(), Vector3f(1, 1, 1), "kept lossy scale");

    // Without: the local values stay and the world pose follows the parent.
    ASSERT_TRUE(moved.SetParent(&parent, 0));
    ExpectVector(moved.GetLocalPosition(), Vector3f(1, 0, 0), "moved local position");
    ExpectVector(moved.GetPosition(), Vector3f(10, 0, -2), "moved world position");
    ExpectRotation(moved.GetRotation(), kQuarterTurnY, "moved world rotation");
    ExpectVector(moved.GetLossyScale(), Vector3f(2, 2, 2), "moved lossy scale");

    // Back to a root with the world pose kept.
    ASSERT_TRUE(moved.SetParent(nullptr, 1));
    ExpectVector(moved.GetLocalPosition(), Vector3f(10, 0, -2), "root local position");
    ExpectVector(moved.GetLocalScale(), Vector3f(2, 2, 2), "root local scale");
    EXPECT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(&parent.GetChild(0), &kept);
}

TEST(TransformHierarchy, ReparentingNotifiesTheWholeSubtree)
{
    struct Case { int flags; const char* trace; };
    const Case cases[] = {
        // Keeping the pose sets rotation, position, rotation-and-scale, then reports the parent.
        {1, "Msg:c:OnTransformChanged:2 Msg:g:OnTransformChanged:3 Msg:c:OnTransformChanged:1 Msg:g:OnTransformChanged:1 "
            "Msg:c:OnTransformChanged:11 Msg:g:OnTransformChanged:11 Msg:c:OnTransformChanged:32 Msg:g:OnTransformChanged:33"},
        {0, "Msg:c:OnTransformChanged:43 Msg:g:OnTransformChanged:43"},
    };
    for (const Case& c : cases)
    {
        Scene scene;
        Transform& parent = scene.Make("Parent");
        Transform& child = scene.Make("Child");
        Transform& grandchild = scene.Make("Grandchild", &child);
        scene.Listen(child, "c");
        scene.Listen(grandchild, "g");
        ASSERT_TRUE(child.SetParent(&parent, c.flags));
        EXPECT_EQ(TakeTrace(), c.trace) << c.flags;
        EXPECT_TRUE(grandchild.GetHasChanged());
    }
}

TEST(TransformHierarchy, RefusedParentsChangeNothing)
{
    Scene scene;
    Transform& root = scene.Make("Root");
    Transform& child = scene.Make("Child", &root);
    Transform& grandchild = scene.Make("Grandchild", &child);
    scene.Listen(root, "r");
    EXPECT_FALSE(root.SetParent(&root, 0));
    EXPECT_FALSE(root.SetParent(&grandchild, 1));
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(TakeTrace(), "");

    EXPECT_EQ(grandchild.GetDepth(), 2);
    EXPECT_EQ(&grandchild.GetRoot(), &root);
    EXPECT_TRUE(grandchild.IsChildOf(grandchild));
    EXPECT_TRUE(grandchild.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(child));
}

TEST(TransformLocalValues, ScaleTypes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { Vector3f scale; int type; };
    const Case cases[] = {
        {Vector3f(1, 1, 1), 0}, {Vector3f(1, 1.00005f, 1), 0}, {Vector3f(2, 2, 2), 1},
        {Vector3f(-2, -2, -2), 6}, {Vector3f(1, 2, 3), 2}, {Vector3f(-1, 2, 3), 6},
        {Vector3f(-1, -1, 1), 2}, {Vector3f(nan, 1, 1), 2},
    };
    Scene scene;
    Transform& transform = scene.Make("Scaled");
    for (const Case& c : cases)
    {
        transform.SetLocalScale(c.scale);
        EXPECT_EQ(transform.GetLocalTransformType(), c.type) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST(TransformLocalValues, RotationsAreNormalizedAndEulerAnglesAreDegrees)
{
    Scene scene;
    Transform& transform = scene.Make("Turned");
    transform.SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    transform.SetLocalRotation(Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 0, 1));

    transform.SetLocalEulerAngles(Vector3f(0, 90, 0));
    ExpectRotation(transform.GetLocalRotation(), kQuarterTurnY, "euler rotation");
    const Vector3f expectedDegrees(0, 90, 0);
    const Vector3f degrees = transform.GetLocalEulerAngles();
    ExpectNear(&expectedDegrees.x, &degrees.x, 3, 1e-3f, "euler angles");
}

TEST(TransformWorldValues, PointsAndDirectionsGoThroughTheChain)
{
    Scene scene;
    Transform& parent = scene.Make("Parent");
    parent.SetLocalTRS(Vector3f(10, 0, 0), kQuarterTurnY, Vector3f(2, 2, 2));
    Transform& child = scene.Make("Child", &parent);
    child.SetLocalTRS(Vector3f(0, 1, 0), Quaternionf(), Vector3f(1, 0, 1));

    // (1, 0, 0) in the child: scale 1 -> (1, 0, 0); + (0, 1, 0); parent scale 2, turn, + (10, 0, 0).
    ExpectVector(child.TransformPoint(Vector3f(1, 0, 0)), Vector3f(10, 2, -2), "TransformPoint");
    // The child's y axis has scale 0: its inverse maps to 0 instead of dividing by zero.
    ExpectVector(child.InverseTransformPoint(Vector3f(10, 2, -2)), Vector3f(1, 0, 0), "InverseTransformPoint");
    ExpectVector(child.TransformDirection(Vector3f(1, 0, 0)), Vector3f(0, 0, -1), "TransformDirection");
    ExpectVector(child.InverseTransformDirection(Vector3f(0, 0, -1)), Vector3f(1, 0, 0), "InverseTransformDirection");

    child.SetPosition(Vector3f(10, 0, 4));
    ExpectVector(child.GetLocalPosition(), Vector3f(-2, 0, 0), "SetPosition");
    child.SetRotation(Quaternionf());
    ExpectRotation(child.GetLocalRotation(), Conjugate(kQuarterTurnY), "SetRotation");
    Vector3f position;
    Quaternionf rotation;
    child.GetPositionAndRotation(position, rotation);
    ExpectVector(position, Vector3f(10, 0, 4), "GetPositionAndRotation position");
    ExpectRotation(rotation, Quaternionf(), "GetPositionAndRotation rotation");
}

// Root -> A -> A1, each turned about z and scaled uniformly: the angles add and the scales
// multiply, so the world values have a closed form.
TEST(TransformWorldValues, AChainTurnedAboutOneAxisMatchesTheClosedForm)
{
    struct Level { Vector3f position; double degrees; float scale; };
    const Level levels[] = {{Vector3f(1, 0, 0), 30.0, 2.0f}, {Vector3f(1, 0, 0), 45.0, 0.5f}, {Vector3f(0, 1, 0), 60.0, 3.0f}};
    const double kRadians = 3.14159265358979323846 / 180.0;
    Scene scene;
    Transform* parent = nullptr;
    for (const Level& level : levels)
    {
        Transform& transform = scene.Make("Level", parent);
        const double half = level.degrees * kRadians * 0.5;
        transform.SetLocalTRS(level.position, Quaternionf(0.0f, 0.0f, float(std::sin(half)), float(std::cos(half))),
                              Vector3f(level.scale, level.scale, level.scale));
        parent = &transform;
    }
    Transform& leaf = *parent;

    // origin(k) = origin(k - 1) + scale(0..k-1) * R(angle(0..k-1)) * position(k).
    const auto turn = [](double degrees, double scale, const Vector3f& v) {
        const double c = std::cos(degrees * 3.14159265358979323846 / 180.0), s = std::sin(degrees * 3.14159265358979323846 / 180.0);
        return Vector3f(float(scale * (c * v.x - s * v.y)), float(scale * (s * v.x + c * v.y)), float(scale * v.z));
    };
    const Vector3f origin = levels[0].position + turn(30.0, 2.0, levels[1].position) + turn(75.0, 1.0, levels[2].position);
    const Vector3f local(1, 2, 0.5f);
    const Vector3f world = origin + turn(135.0, 3.0, local);

    ExpectVector(leaf.GetPosition(), origin, "GetPosition");
    ExpectVector(leaf.TransformPoint(local), world, "TransformPoint");
    ExpectVector(leaf.InverseTransformPoint(world), local, "InverseTransformPoint");
    Matrix4x4f worldToLocal;
    leaf.GetWorldToLocalMatrix(worldToLocal);
    ExpectVector(worldToLocal.MultiplyPoint3(world), local, "GetWorldToLocalMatrix");
    Matrix4x4f localToWorld;
    leaf.CalculateLocalToWorldMatrix(localToWorld);
    ExpectVector(localToWorld.MultiplyPoint3(local), world, "CalculateLocalToWorldMatrix");
    // Rotation 135 degrees about z, scale 3 on every axis.
    const Matrix3x3f rotationAndScale = leaf.GetWorldRotationAndScale();
    for (int column = 0; column < 3; ++column)
    {
        const Vector3f axis(column == 0, column == 1, column == 2);
        const Vector3f expected = turn(135.0, 3.0, axis);
        const Vector3f actual(rotationAndScale.Get(0, column), rotationAndScale.Get(1, column), rotationAndScale.Get(2, column));
        ExpectVector(actual, expected, "GetWorldRotationAndScale");
    }
    ExpectVector(leaf.GetLossyScale(), Vector3f(3, 3, 3), "GetLossyScale");
}

// Deeper than the stack would take as one native frame per level: every walk up or down the
// chain is a loop. Linked directly, as cloning links a copy (SetParent would walk the growing
// chain once per level); each level sits 1 along x from its parent.
TEST(TransformHierarchy, AChainOfTwoHundredThousandLevelsIsMovedQueriedDeactivatedAndDestroyed)
{
    constexpr int kLevels = 200000;
    Scene scene;
    Transform& root = scene.Make("Deep");
    root.SetLocalPosition(Vector3f(1, 0, 0));
    Transform* leaf = &root;
    for (int i = 1; i < kLevels; ++i)
    {
        GameObject* gameObject = NewGameObject("Deep");
        Transform* transform = gameObject->GetTransformPtr();
        transform->SetLocalPosition(Vector3f(1, 0, 0));
        transform->SetParentInternal(leaf);
        leaf->GetChildrenInternal().push_back(transform);
        leaf = transform;
    }
    scene.Listen(*leaf, "leaf");
    TakeTrace();

    root.SetLocalRotation(Quaternionf());
    EXPECT_EQ(TakeTrace(), "Msg:leaf:OnTransformChanged:3");
    root.MakeHierarchyDirty();
    EXPECT_TRUE(leaf->GetHasChanged());
    MessageData data;
    root.SendMessageToHierarchy(kOnLayersChanged, data);
    EXPECT_EQ(TakeTrace(), "Msg:leaf:OnLayersChanged");

    // Whole numbers below 2^24: every sum along the chain is exact.
    const Vector3f end(float(kLevels), 0, 0);
    EXPECT_EQ(leaf->GetPosition(), end);
    EXPECT_EQ(leaf->InverseTransformPoint(end), Vector3f(0, 0, 0));
    Matrix4x4f worldToLocal;
    leaf->GetWorldToLocalMatrix(worldToLocal);
    EXPECT_EQ(worldToLocal.MultiplyPoint3(end), Vector3f(0, 0, 0));
    Matrix4x4f localToWorld;
    leaf->CalculateLocalToWorldMatrix(localToWorld);
    EXPECT_EQ(localToWorld.GetPosition(), end);
    EXPECT_EQ(leaf->GetLossyScale(), Vector3f(1, 1, 1));
    EXPECT_EQ(leaf->GetDepth(), kLevels - 1);

    // Activating awakens each level's Transform, which dirties all below it: deactivating only.
    root.GetGameObject().SetActiveRecursively(false);
    EXPECT_EQ(TakeTrace(), "Deactivate:leaf:0");
    EXPECT_FALSE(leaf->GetGameObject().IsActive());
    EXPECT_FALSE(leaf->GetGameObject().IsSelfActive());
    // The scene destroys the chain from its root at the end.
}

TEST(TransformPaths, FindRelativeTransformMatchesWholeNamesAndTriesEverySibling)
{
    Scene scene;
    Transform& lane = scene.Make("PathLane");
    Transform& firstA = scene.Make("a", &lane);
    scene.Make("c", &firstA);
    Transform& secondA = scene.Make("a", &lane);
    Transform& b = scene.Make("b", &secondA);
    scene.Make("ab", &lane);
    Transform& dots = scene.Make("..x", &lane);

    struct Case { Transform* from; const char* path; Transform* expected; };
    const Case cases[] = {
        {&lane, "a", &firstA}, {&lane, "a/b", &b}, {&lane, "a/c", firstA.FindRelativeTransform("c")},
        {&lane, "b", nullptr}, {&lane, "a/b/c", nullptr}, {&lane, "..", nullptr}, {&lane, "../a", nullptr},
        {&b, "..", &secondA}, {&b, "../..", &lane}, {&b, "../../a", &firstA}, {&lane, "..x", &dots},
        {&b, "/PathLane/a/b", &b}, {&lane, "", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from->FindRelativeTransform(c.path), c.expected) << c.path;
}

TEST(TransformPaths, FindActiveTransformWithPath)
{
    Scene scene;
    // "Goal" comes first in the active list and has a child path "2/Pin" of its own.
    Transform& goal = scene.Make("Goal");
    Transform& two = scene.Make("2", &goal);
    scene.Make("Pin", &two);
    Transform& goal2 = scene.Make("Goal2");
    Transform& goal2Pin = scene.Make("Pin", &goal2);
    Transform& marker = scene.Make("Marker", &goal2);
    Transform& hidden = scene.Make("Hidden");
    Transform& hiddenChild = scene.Make("Inside", &hidden);
    hiddenChild.GetGameObject().Deactivate(kNormalDeactivate);

    struct Case { const char* path; Transform* expected; };
    const Case cases[] = {
        {"Goal2/Pin", &goal2Pin}, {"Goal", &goal}, {"Goal/", &goal}, {"/Goal2", &goal2}, {"Goal2/Marker", &marker},
        {"Marker", &marker}, {"/Marker", nullptr}, {"Goa", nullptr}, {"Hidden/Inside", nullptr},
        {"Inside", nullptr}, {"", nullptr}, {"/", nullptr},
        // A "/" inside the path starts again from the active roots; ".." steps up on the way.
        {"Marker//Goal2/Pin", &goal2Pin}, {"Goal2/Marker/..//Goal2/Marker", &marker}, {"Goal2//Hidden/Inside", nullptr},
        {"Goal2//Marker", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindActiveTransformWithPath(c.path), c.expected) << c.path;
}

// A path as deep as the hierarchy it names: the search keeps its places on a stack of its own.
// A search nests one name deeper for each name it goes down and each ".." it goes up, and gives
// up past 2000 (the path is found to be nothing), however long the path.
TEST(TransformPaths, APathBacktracksThroughTwoThousandLevelsAndGivesUpBelowThem)
{
    constexpr int kLimit = 2000;
    constexpr int kLevels = kLimit + 1;
    Scene scene;
    Transform& root = scene.Make("DeepPath");
    // Each level has first an "n" with nothing below it, which the search tries and leaves, then
    // the "n" the chain goes on in.
    std::vector<Transform*> deadEnd(kLevels + 1, nullptr), chain(kLevels + 1, &root);
    for (int level = 1; level <= kLevels; ++level)
    {
        for (int copy = 0; copy < 2; ++copy)
        {
            Transform* transform = NewGameObject("n")->GetTransformPtr();
            transform->SetParentInternal(chain[level - 1]);
            chain[level - 1]->GetChildrenInternal().push_back(transform);
            (copy == 0 ? deadEnd : chain)[level] = transform;
        }
    }
    const auto down = [](int names) {
        std::string path;
        for (int i = 0; i < names; ++i)
            path += i == 0 ? "n" : "/n";
        return path;
    };
    const auto up = [](int names) {
        std::string path;
        for (int i = 0; i < names; ++i)
            path += i == 0 ? ".." : "/..";
        return path;
    };
    EXPECT_EQ(root.FindRelativeTransform(down(kLimit).c_str()), deadEnd[kLimit]);
    EXPECT_EQ(FindActiveTransformWithPath(("/DeepPath/" + down(kLimit)).c_str()), deadEnd[kLimit]);
    EXPECT_EQ(chain[kLevels]->FindRelativeTransform(up(kLimit).c_str()), chain[1]);
    EXPECT_EQ(root.FindRelativeTransform(down(kLimit + 1).c_str()), nullptr) << "one name past the limit";
    EXPECT_EQ(FindActiveTransformWithPath(("/DeepPath/" + down(kLimit + 1)).c_str()), nullptr);
    EXPECT_EQ(chain[kLevels]->FindRelativeTransform(up(kLimit + 1).c_str()), nullptr);
    EXPECT_EQ(root.FindRelativeTransform(down(200000).c_str()), nullptr);
    EXPECT_EQ(chain[kLevels]->FindRelativeTransform(up(200000).c_str()), nullptr);
}

TEST(TransformLifeCycle, AwakeNotifiesOnlyObjectsNotLoadedFromAFile)
{
    Scene scene;
    Transform& transform = scene.Make("Awake");
    scene.Listen(transform, "l");
    transform.AwakeFromLoad(kDidLoadThreaded);
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_FALSE(transform.HasValidMatrixCache());
    transform.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(TakeTrace(), "Msg:l:OnTransformChanged:11");

    transform.SetLocalTRS(Vector3f(1, 2, 3), kQuarterTurnY, Vector3f(2, 2, 2));
    TakeTrace();
    transform.ResetToDefaults();
    EXPECT_EQ(TakeTrace(), "Msg:l:OnTransformChanged:43");
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(1, 1, 1));
    EXPECT_EQ(transform.GetLocalTransformType(), kNoScaleTransform);
}

TEST(TransformLifeCycle, CheckConsistencyRepairsValuesAndLinks)
{
    Scene scene;
    Transform& parent = scene.Make("Parent");
    Transform& orphan = scene.Make("Orphan");
    Transform& stranger = scene.Make("Stranger");
    orphan.SetLocalPosition(Vector3f(std::numeric_limits<float>::quiet_NaN(), 2, std::numeric_limits<float>::infinity()));
    orphan.SetParentInternal(&parent);
    parent.GetChildrenInternal().push_back(&stranger);
    ImmediatePtr<Transform> missing;
    missing.SetInstanceID(-999998);
    parent.GetChildrenInternal().push_back(missing);

    TestLogCapture log;
    orphan.CheckConsistency();
    EXPECT_EQ(orphan.GetLocalPosition(), Vector3f(0, 2, 0));
    ASSERT_EQ(parent.GetChildCount(), 3);
    EXPECT_EQ(parent.FindChild(&orphan), parent.begin() + 2);

    parent.CheckConsistency();
    EXPECT_EQ(log.Count("CheckConsistency: Transform child has another parent"), 1);
    EXPECT_EQ(log.Count("CheckConsistency: Transform child can't be loaded"), 1);
    ASSERT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(&parent.GetChild(0), &orphan);
    orphan.RemoveFromParent();
    orphan.SetParentInternal(nullptr);
}

TEST(TransformLifeCycle, SendMessageToHierarchyIsPreOrder)
{
    Scene scene;
    Transform& root = scene.Make("Root");
    Transform& first = scene.Make("First", &root);
    Transform& leaf = scene.Make("Leaf", &first);
    Transform& second = scene.Make("Second", &root);
    scene.Listen(root, "r");
    scene.Listen(leaf, "l");
    scene.Listen(second, "s");
    MessageData data;
    root.SendMessageToHierarchy(kOnLayersChanged, data);
    EXPECT_EQ(TakeTrace(), "Msg:r:OnLayersChanged Msg:l:OnLayersChanged Msg:s:OnLayersChanged");
}

// Root ( A ( A1 A2 ) B ( B1 ) ): every walk down the hierarchy visits in this order.
TEST(TransformLifeCycle, WalksDownTheHierarchyVisitInPreOrderAndDeactivateChildrenFirst)
{
    Scene scene;
    Transform& root = scene.Make("Root");
    Transform& a = scene.Make("A", &root);
    Transform& a1 = scene.Make("A1", &a);
    Transform& a2 = scene.Make("A2", &a);
    Transform& b = scene.Make("B", &root);
    Transform& b1 = scene.Make("B1", &b);
    const std::pair<Transform*, const char*> listeners[] = {{&root, "r"}, {&a, "a"}, {&a1, "a1"}, {&a2, "a2"}, {&b, "b"}, {&b1, "b1"}};
    for (const auto& [transform, label] : listeners)
        scene.Listen(*transform, label);

    // The rotation bit at the root, position added below it.
    root.SetLocalRotation(kQuarterTurnY);
    EXPECT_EQ(TakeTrace(), "Msg:r:OnTransformChanged:2 Msg:a:OnTransformChanged:3 Msg:a1:OnTransformChanged:3 "
                           "Msg:a2:OnTransformChanged:3 Msg:b:OnTransformChanged:3 Msg:b1:OnTransformChanged:3");
    MessageData data;
    root.SendMessageToHierarchy(kOnLayersChanged, data);
    EXPECT_EQ(TakeTrace(), "Msg:r:OnLayersChanged Msg:a:OnLayersChanged Msg:a1:OnLayersChanged Msg:a2:OnLayersChanged "
                           "Msg:b:OnLayersChanged Msg:b1:OnLayersChanged");
    Matrix4x4f matrix;
    for (const auto& [transform, label] : listeners)
    {
        transform->CalculateLocalToWorldMatrix(matrix);
        transform->SetHasChanged(false);
    }
    root.MakeHierarchyDirty();
    for (const auto& [transform, label] : listeners)
    {
        EXPECT_FALSE(transform->HasValidMatrixCache()) << label;
        EXPECT_TRUE(transform->GetHasChanged()) << label;
    }
    EXPECT_EQ(TakeTrace(), "");
    root.GetGameObject().SetActiveRecursively(false);
    EXPECT_EQ(TakeTrace(), "Deactivate:a1:0 Deactivate:a2:0 Deactivate:a:0 Deactivate:b1:0 Deactivate:b:0 Deactivate:r:0");
    for (const auto& [transform, label] : listeners)
        EXPECT_FALSE(transform->GetGameObject().IsSelfActive()) << label;
}

TEST(TransformStream, BinaryFormAndTypeTree)
{
    Scene scene;
    Transform& parent = scene.Make("Parent");
    Transform& transform = scene.Make("Streamed", &parent);
    Transform& child = scene.Make("Child", &transform);
    transform.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));

    StreamBuilder expected;
    expected.Reference(transform.GetGameObject().GetInstanceID());
    const float values[] = {0, 0, 0, 1, 1, 2, 3, 2, 2, 2};
    expected.Raw(values, sizeof(values));
    expected.Int(1).Reference(child.GetInstanceID()).Reference(parent.GetInstanceID());
    DynamicArray<UInt8> written;
    WriteObjectToVector(transform, written, 0);
    EXPECT_EQ(std::vector<UInt8>(written.begin(), written.end()),
              std::vector<UInt8>(expected.Bytes().begin(), expected.Bytes().end()));

    // In-memory copies carry the values only.
    DynamicArray<UInt8> cloned;
    WriteObjectToVector(transform, cloned, kPerformCloneCopy);
    EXPECT_EQ(cloned.size(), sizeof(values));

    // Reading restores the values and the references (unresolved until used) and the scale type.
    Transform* copy = static_cast<Transform*>(Object::CreateInstanceOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromVector(*copy, written, 0);
    EXPECT_EQ(copy->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(copy->GetLocalTransformType(), kUniformScaleTransform);
    EXPECT_EQ(copy->GetParent(), &parent);
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_EQ(&copy->GetChild(0), &child);
    DeleteObject(copy);

    TypeTree tree;
    GenerateTypeTree(transform, tree, 0);
    const TypeTree* rotation = FindTypeTreeNode(tree, "m_LocalRotation");
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->m_Type, "Quaternionf");
    EXPECT_EQ(rotation->m_MetaFlag, 0x200800u);
    EXPECT_EQ(FindTypeTreeNode(tree, "m_LocalRotation.w")->m_MetaFlag, 0x800u);
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Children")->m_MetaFlag, 0x10041u);
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Father")->m_Type, "PPtr<Transform>");
}

namespace
{
Transform* NewBareTransform()
{
    return static_cast<Transform*>(Object::CreateInstanceOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

}

TEST(TransformLifeCycle, LoadedLinksThatFormACycleOrNameAnotherClassAreRemoved)
{
    Transform* self = NewBareTransform();
    Transform* a = NewBareTransform();
    Transform* b = NewBareTransform();
    Transform* c = NewBareTransform();
    Scene scene;
    Transform& notATransform = scene.Make("NotATransform");
    const SInt32 gameObjectID = notATransform.GetGameObject().GetInstanceID();
    // self is its own father and child; a and b name each other; c names a game object as its
    // child and as its father.
    ReadObjectFromVector(*self, TransformStream(0, {self->GetInstanceID()}, self->GetInstanceID()), 0);
    ReadObjectFromVector(*a, TransformStream(0, {b->GetInstanceID()}, b->GetInstanceID()), 0);
    ReadObjectFromVector(*b, TransformStream(0, {a->GetInstanceID()}, a->GetInstanceID()), 0);
    ReadObjectFromVector(*c, TransformStream(0, {gameObjectID}, gameObjectID), 0);
    TestLogCapture log;
    for (Transform* transform : {self, a, b, c})
        transform->AwakeFromLoad(kDidLoadFromDisk);

    EXPECT_EQ(self->GetParent(), nullptr);
    EXPECT_EQ(self->GetChildCount(), 0);
    // One of the two links goes; the other stays whole.
    ASSERT_NE(a->GetParent() == nullptr, b->GetParent() == nullptr);
    Transform* root = a->GetParent() == nullptr ? a : b;
    Transform* leaf = root == a ? b : a;
    EXPECT_EQ(leaf->GetParent(), root);
    ASSERT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(&root->GetChild(0), leaf);
    EXPECT_EQ(leaf->GetChildCount(), 0);
    EXPECT_EQ(leaf->GetDepth(), 1);
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_EQ(c->GetChildCount(), 0);
    EXPECT_EQ(log.Count("Transform hierarchy is cyclic"), 2);
    for (Transform* transform : {self, a, b, c})
        DeleteObject(transform);
}

TEST(TransformLifeCycle, CheckConsistencyDoesNotCompleteAParentCycle)
{
    Transform* a = NewBareTransform();
    Transform* b = NewBareTransform();
    // a lists b as its child and names it as its father; b's father is a.
    ReadObjectFromVector(*a, TransformStream(0, {b->GetInstanceID()}, b->GetInstanceID()), 0);
    ReadObjectFromVector(*b, TransformStream(0, {}, a->GetInstanceID()), 0);
    TestLogCapture log;
    a->CheckConsistency();
    b->CheckConsistency();
    ASSERT_TRUE(a->GetParent() == nullptr || b->GetParent() == nullptr);
    EXPECT_EQ(a->GetDepth() + b->GetDepth(), 1);
    DeleteObject(a);
    DeleteObject(b);
}

// A father that does not list the transform as its child: destroying the father's hierarchy
// then left the transform behind with its father deleted (a use after free found by the
// sanitized load-path fuzzer). Awakened from a file, in either order, the father lists it.
TEST(TransformLifeCycle, ALoadedFatherThatDoesNotListTheTransformGetsItAsAChild)
{
    for (bool childFirst : {true, false})
    {
        Transform* father = NewBareTransform();
        Transform* child = NewBareTransform();
        ReadObjectFromVector(*father, TransformStream(0, {}, 0), 0);
        ReadObjectFromVector(*child, TransformStream(0, {}, father->GetInstanceID()), 0);
        ASSERT_EQ(father->GetChildCount(), 0);
        for (Transform* transform : childFirst ? std::vector<Transform*>{child, father} : std::vector<Transform*>{father, child})
            transform->AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ(child->GetParent(), father);
        ASSERT_EQ(father->GetChildCount(), 1) << childFirst;
        EXPECT_EQ(&father->GetChild(0), child);
        DeleteObject(child);
        DeleteObject(father);
    }
}

TEST(TransformReferences, PrefetchAccessorsNeverResolve)
{
    // The update pass reads ahead through these: an ID must stay an ID, whether it names a live
    // object or nothing at all.
    Scene scene;
    Transform& transform = scene.Make("Held");
    GameObject& gameObject = transform.GetGameObject();
    EXPECT_EQ(gameObject.GetTransformIfResolved(), &transform);
    EXPECT_EQ(transform.GetGameObjectIfResolved(), &gameObject);

    ImmediatePtr<Transform> live;
    live.SetInstanceID(transform.GetInstanceID());
    EXPECT_EQ(live.GetIfResolved(), nullptr);
    EXPECT_FALSE(live.IsResolved());
    EXPECT_EQ(live.Get(), &transform);
    EXPECT_EQ(live.GetIfResolved(), &transform);

    ImmediatePtr<Transform> missing;
    missing.SetInstanceID(-999998);
    EXPECT_EQ(missing.GetIfResolved(), nullptr);
    EXPECT_EQ(missing.GetInstanceID(), -999998);
    EXPECT_EQ(ImmediatePtr<Transform>().GetIfResolved(), nullptr);
}

// A chain of 20 levels with a second child at levels 0, 15 and 17: the walks go back up across
// the depth where their stack leaves its first frames for the heap, in pre-order all the same.
TEST(TransformLifeCycle, WalksPastSixteenLevelsComeBackToTheSiblingsAboveInPreOrder)
{
    Scene scene;
    std::vector<Transform*> chain{&scene.Make("c0")};
    std::vector<std::string> labels;
    labels.reserve(32);  // the components keep the labels' text
    for (int level = 1; level < 20; ++level)
        chain.push_back(&scene.Make(("c" + std::to_string(level)).c_str(), chain.back()));
    for (int level = 0; level < 20; ++level)
        scene.Listen(*chain[size_t(level)], labels.emplace_back("c" + std::to_string(level)).c_str());
    std::string order;
    for (int level = 0; level < 20; ++level)
        order += (level > 0 ? " " : "") + std::string("Msg:c") + std::to_string(level) + ":OnLayersChanged";
    // Each second child comes after the whole chain below its parent: the deepest first.
    for (int level : {17, 15, 0})
    {
        const std::string name = "s" + std::to_string(level);
        scene.Listen(scene.Make(name.c_str(), chain[size_t(level)]), labels.emplace_back(name).c_str());
        order += " Msg:" + name + ":OnLayersChanged";
    }
    TakeTrace();
    MessageData data;
    chain[0]->SendMessageToHierarchy(kOnLayersChanged, data);
    EXPECT_EQ(TakeTrace(), order);
    chain[0]->SetLocalPosition(Vector3f(1, 0, 0));
    const std::string moved = TakeTrace();
    for (const std::string& label : labels)
        EXPECT_NE(moved.find("Msg:" + label + ":OnTransformChanged:"), std::string::npos) << label;
}
