// What a load hands to the awake queue from damaged files: a rigidbody on a game object that has
// no Transform is refused with an error instead of being awakened onto a null Transform, and
// scripts never reach it.
#include <algorithm>
#include <cstring>

#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

TEST_F(PhysicsTest, ALoadedComponentWhoseGameObjectHasNoTransformIsNotAwakenedNorHandedToScripts)
{
    GameObject& gameObject = CreateGameObject("Loose", {});
    objects.push_back(&gameObject);
    Rigidbody* body =
        static_cast<Rigidbody*>(Object::CreateInstanceOfClass(Rigidbody::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    body->ResetToDefaults();
    gameObject.AppendComponentNoAwake(body);
    ASSERT_EQ(gameObject.GetTransformPtr(), nullptr);

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    queue.Add(gameObject);
    queue.Add(*body);
    TestLogCapture log;
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(log.Count("A component whose game object has no Transform is not loaded"), 1u);
    EXPECT_TRUE(body->IsRefusedByLoad());

    // A script's field naming it, or a wrapper made for it before, gives null: an internal call
    // on it raises the managed null reference instead of reading the absent game object (a
    // damaged lane level crashed a script reading Rigidbody.position).
    EXPECT_EQ(GetManagedWrapper(body), nullptr);
    ManagedObjectRecord wrapper;
    std::memset(&wrapper, 0, sizeof(wrapper));
    wrapper.instanceID = body->GetInstanceID();
    MonoObject* named = &wrapper.header;
    EXPECT_EQ(ManagedWrapperToNative<Rigidbody>(named), nullptr);
    EXPECT_EQ(ResolveManagedWrapper(named), nullptr);
    wrapper.cachedPtr = body;
    EXPECT_EQ(ManagedWrapperToNative<Rigidbody>(named), nullptr);
    EXPECT_EQ(ResolveManagedWrapper(named), nullptr);
    EXPECT_TRUE(CompareBaseObjects(named, nullptr));
    wrapper.cachedPtr = nullptr;
}

// Rigid bodies wake before transforms; one whose transform's fathers form a cycle read its world
// pose up that cycle for ever. The queue breaks the cycle before any awake.
TEST_F(PhysicsTest, ALoadedParentCycleIsBrokenBeforeARigidbodyReadsItsPose)
{
    GameObject& ball = CreateGameObject("Ball", {"Transform", "Rigidbody"});
    objects.push_back(&ball);
    GameObject& holder = CreateGameObject("Holder", {"Transform"});
    objects.push_back(&holder);
    Transform& ballTransform = *ball.GetTransformPtr();
    Transform& holderTransform = *holder.GetTransformPtr();
    // As a damaged file links them: each the other's father, neither in the other's children.
    ballTransform.SetParentInternal(&holderTransform);
    holderTransform.SetParentInternal(&ballTransform);

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    for (GameObject* gameObject : {&ball, &holder})
    {
        queue.Add(*gameObject);
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            queue.Add(gameObject->GetComponentAtIndex(i));
    }
    TestLogCapture log;
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(log.Count("Transform hierarchy is cyclic"), 1u);
    EXPECT_NE(ballTransform.GetParent() == nullptr, holderTransform.GetParent() == nullptr);
    Transform& child = ballTransform.GetParent() != nullptr ? ballTransform : holderTransform;
    EXPECT_EQ(child.GetParent()->GetChildCount(), 1);
    // The child goes with its parent.
    objects.erase(std::find(objects.begin(), objects.end(), child.GetGameObjectPtr()));
}
