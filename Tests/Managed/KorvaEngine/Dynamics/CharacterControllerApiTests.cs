using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class CharacterControllerApiTests : SceneFixture
    {
        GameObject Box(string name, Vector3 position, Vector3 size)
        {
            GameObject box = Make(name, typeof(BoxCollider));
            box.transform.position = position;
            box.GetComponent<BoxCollider>().size = size;
            return box;
        }

        [Test]
        public void MovingIntoAWallOnAFloorTellsEachShapeOnce()
        {
            Box("Floor", new Vector3(0, -0.5f, 0), new Vector3(20, 1, 20));
            Box("Wall", new Vector3(2, 1, 0), new Vector3(1, 2, 4));
            GameObject walker = Make("Walker", typeof(CharacterController), typeof(ControllerHitListener));
            walker.transform.position = new Vector3(0, 1.08f, 0);
            CharacterController controller = walker.GetComponent<CharacterController>();
            Assert.AreEqual(0.5f, controller.radius);
            Assert.AreEqual(2f, controller.height);
            Assert.AreEqual(45f, controller.slopeLimit);
            ControllerCollisionFlags flags = ControllerCollisionFlags.None;
            for (int i = 0; i < 5; ++i)
                flags = controller.Move(new Vector3(0.5f, -0.1f, 0));
            Assert.AreEqual(ControllerCollisionFlags.Sides | ControllerCollisionFlags.Below, flags);
            Assert.AreEqual(flags, controller.collisionFlags);
            Assert.IsTrue(controller.isGrounded);
            CallLog.Take();
            controller.Move(new Vector3(0.5f, -0.1f, 0));
            Assert.AreEqual("Hit:Wall:static:True Hit:Floor:static:True", CallLog.Take());
            Assert.AreEqual(1.5f - 0.5f - 0.08f, walker.transform.position.x, 2e-3f);
        }

        [Test]
        public void AnInactiveControllerDoesNotMove()
        {
            GameObject walker = Make("Walker", typeof(CharacterController));
            CharacterController controller = walker.GetComponent<CharacterController>();
            walker.SetActive(false);
            Assert.AreEqual(ControllerCollisionFlags.None, controller.Move(new Vector3(1, 0, 0)));
            Assert.AreEqual(Vector3.zero, walker.transform.position);
            controller.center = new Vector3(0, 1, 0);
            controller.stepOffset = 0.2f;
            controller.detectCollisions = false;
            Assert.AreEqual(new Vector3(0, 1, 0), controller.center);
            Assert.AreEqual(0.2f, controller.stepOffset);
            Assert.IsFalse(controller.detectCollisions);
        }

        [Test]
        public void ADestroyedControllerRaisesNullReferenceException()
        {
            GameObject walker = Make("Walker", typeof(CharacterController));
            CharacterController controller = walker.GetComponent<CharacterController>();
            Object.DestroyImmediate(controller);
            Assert.Throws<NullReferenceException>(delegate { controller.Move(Vector3.one); });
            Assert.Throws<NullReferenceException>(delegate { controller.SimpleMove(Vector3.one); });
        }
    }
}
