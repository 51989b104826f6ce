using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // A body sweeps its own shapes: a zero direction is a miss without a query, an infinite
    // distance reaches the far wall, and a destroyed body raises before its direction is looked at.
    [TestFixture]
    public class RigidbodySweepApiTests : SceneFixture
    {
        Rigidbody BodyBeforeAWall(out BoxCollider wall)
        {
            wall = Make("Wall", typeof(BoxCollider)).GetComponent<BoxCollider>();
            wall.center = new Vector3(5, 0, 0);
            GameObject mover = Make("Mover", typeof(BoxCollider), typeof(Rigidbody));
            Rigidbody body = mover.GetComponent<Rigidbody>();
            body.useGravity = false;
            return body;
        }

        [Test]
        public void ASweepReachesTheWallAndAZeroDirectionMisses()
        {
            BoxCollider wall;
            Rigidbody body = BodyBeforeAWall(out wall);
            RaycastHit hit;
            Assert.IsTrue(body.SweepTest(Vector3.right, out hit));
            Assert.AreEqual(wall, hit.collider);
            Assert.AreEqual(4f, hit.distance, 0.05f);
            Assert.AreEqual(1, body.SweepTestAll(Vector3.right).Length);

            Assert.IsFalse(body.SweepTest(Vector3.zero, out hit));
            Assert.IsNull(hit.collider);
            Assert.AreEqual(0, body.SweepTestAll(Vector3.zero).Length);
            Assert.IsFalse(body.SweepTest(Vector3.left, out hit, 10f));
        }

        [Test]
        public void ADestroyedBodyRaisesWhateverTheDirection()
        {
            BoxCollider wall;
            Rigidbody body = BodyBeforeAWall(out wall);
            Object.DestroyImmediate(body);
            RaycastHit hit;
            foreach (Vector3 direction in new Vector3[] { Vector3.zero, Vector3.right })
            {
                Assert.Throws<NullReferenceException>(delegate { body.SweepTest(direction, out hit); }, direction.ToString());
                Assert.Throws<NullReferenceException>(delegate { body.SweepTestAll(direction); }, direction.ToString());
            }
        }
    }
}
