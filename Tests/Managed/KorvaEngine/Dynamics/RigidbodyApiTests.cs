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
        // NaN, and so its pose after the next step. A dynamic body and a kinematic one.
        [Test]
        public void ARotationWithoutLengthIsNoRotation()
        {
            foreach (bool kinematic in new[] { false, true })
            {
                GameObject box = Make("Box", typeof(BoxCollider), typeof(Rigidbody));
                box.transform.position = new Vector3(0, 5, 0);
                Rigidbody body = box.GetComponent<Rigidbody>();
                body.isKinematic = kinematic;
                body.useGravity = false;
                body.rotation = new Quaternion(0, 0, 0, 0);
                PhysicsHost.Step(2);
                string what = kinematic ? "kinematic" : "dynamic";
                Quaternion rotation = body.rotation;
                Assert.AreEqual(new[] { 0f, 0f, 0f, 1f }, new[] { rotation.x, rotation.y, rotation.z, rotation.w }, what);
                Assert.AreEqual(5f, body.position.y, 1e-4f, what);
                Assert.AreEqual(5f, box.transform.position.y, 1e-4f, what);
                rotation = box.transform.rotation;
                Assert.AreEqual(new[] { 0f, 0f, 0f, 1f }, new[] { rotation.x, rotation.y, rotation.z, rotation.w }, what);
            }
        }
    }
}
