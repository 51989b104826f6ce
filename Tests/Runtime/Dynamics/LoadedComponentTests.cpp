// What a load hands to the awake queue from damaged files: a rigidbody on a game object that has
// no Transform is refused with an error instead of being awakened onto a null Transform.
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

TEST_F(PhysicsTest, ALoadedComponentWhoseGameObjectHasNoTransformIsNotAwakened)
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
}
