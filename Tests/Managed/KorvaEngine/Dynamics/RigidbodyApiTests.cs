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
    }
}
