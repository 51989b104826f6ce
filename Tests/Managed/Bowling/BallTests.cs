using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    [TestFixture]
    public class BallTests : GameFixture
    {
        Ball MakeBall(float mass)
        {
            GameObject ballObject = Make("ball", typeof(Rigidbody), typeof(SphereCollider));
            ballObject.rigidbody.mass = mass;
            ballObject.transform.localScale = new Vector3(0.2f, 0.2f, 0.2f);
            return ballObject.AddComponent<Ball>();
        }

        [Test]
        public void TheMassFollowsTheSizeFactor()
        {
            Ball ball = MakeBall(2f);
            Rigidbody body = ball.rigidbody;
            Assert.IsTrue(body.isKinematic, "resting after wake-up");
            ball.SetSize(BowlingRules.EnlargedBallSize);
            Assert.AreEqual(3f, body.mass, 1e-5f);
            Assert.AreEqual(0.3f, ball.transform.localScale.x, 1e-5f);
            ball.SetMass(4f);
            Assert.AreEqual(6f, body.mass, 1e-5f);
            ball.SetSize(BowlingRules.DefaultBallSize);
            Assert.AreEqual(4f, body.mass, 1e-5f);
            Assert.AreEqual(0.2f, ball.transform.localScale.x, 1e-5f);
        }

        [Test]
        public void AKinematicBallIsNotBoostedAndALaunchReleasesIt()
        {
            Ball ball = MakeBall(1f);
            ball.Boost(5f);
            ball.BoostTowards(5f, Vector3.forward);
            Assert.AreEqual(Vector3.zero, ball.rigidbody.velocity);
            ball.Launch(new Vector3(0f, 0f, -500f), new Vector3(-1000f, 0f, 0f));
            Assert.IsFalse(ball.rigidbody.isKinematic);
            Assert.IsTrue(ball.IsLaunched());
            Assert.IsTrue(ball.IsRolling());
            // Not on the lane yet: however slow, the run is not over.
            RunFrames(1);
            Assert.IsFalse(ball.IsFinished());
            ball.ResetBall();
            Assert.IsTrue(ball.rigidbody.isKinematic);
            Assert.IsFalse(ball.IsLaunched());
        }
    }
}
