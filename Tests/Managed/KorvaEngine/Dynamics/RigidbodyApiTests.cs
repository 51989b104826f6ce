using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class RigidbodyApiTests : SceneFixture
    {
        // The kit refuses a mass of 0 or below and keeps its own; the body keeps what it had too,
        // so a copy of it (or an actor made later) never starts from the refused value.
        [Test]
        public void AMassOfZeroOrBelowIsRefusedAndCopiesKeepTheLastGoodOne()
        {
            GameObject box = Make("Box", typeof(BoxCollider), typeof(Rigidbody));
            Rigidbody body = box.GetComponent<Rigidbody>();
            body.mass = 3;
            using (var console = new ConsoleCapture())
            {
                body.mass = 0;
                body.mass = -2;
                StringAssert.Contains("Body::setMass: mass is 0.000000, should be positive!", console.Text);
                StringAssert.Contains("Body::setMass: mass is -2.000000, should be positive!", console.Text);
            }
            Assert.AreEqual(3f, body.mass);

            GameObject copy = (GameObject)Object.Instantiate(box);
            try
            {
                Assert.AreEqual(3f, copy.GetComponent<Rigidbody>().mass);
            }
            finally
            {
                Object.DestroyImmediate(copy);
            }
        }

        // A rotation without length is no rotation, as for a transform: the body's basis would be
        // NaN, and so its pose after the next step. A dynamic body and a kinematic one, set
        // through the rotation and moved by MoveRotation alike (the kit refused the NaN pose).
        static void AssertIdentity(Quaternion rotation, string what)
        {
            float[] parts = { rotation.x, rotation.y, rotation.z, rotation.w - 1f };
            foreach (float part in parts)
                Assert.AreEqual(0f, part, 1e-6f, what);
        }

        [Test]
        public void ARotationWithoutLengthIsNoRotation()
        {
            foreach (bool move in new[] { false, true })
            foreach (bool kinematic in new[] { false, true })
            {
                GameObject box = Make("Box", typeof(BoxCollider), typeof(Rigidbody));
                box.transform.position = new Vector3(0, 5, 0);
                box.transform.rotation = Quaternion.Euler(0, 90, 0);
                Rigidbody body = box.GetComponent<Rigidbody>();
                body.isKinematic = kinematic;
                body.useGravity = false;
                string what = (kinematic ? "kinematic" : "dynamic") + (move ? ", MoveRotation" : ", rotation");
                using (var console = new ConsoleCapture())
                {
                    if (move)
                        body.MoveRotation(new Quaternion(0, 0, 0, 0));
                    else
                        body.rotation = new Quaternion(0, 0, 0, 0);
                    PhysicsHost.Step(2);
                    StringAssert.DoesNotContain("not finite", console.Text, what);
                }
                // A dynamic body's steps leave a residue of about 1e-19 on a moved rotation.
                AssertIdentity(body.rotation, what);
                Assert.AreEqual(5f, body.position.y, 1e-4f, what);
                Assert.AreEqual(5f, box.transform.position.y, 1e-4f, what);
                AssertIdentity(box.transform.rotation, what);
            }
        }
    }
}
