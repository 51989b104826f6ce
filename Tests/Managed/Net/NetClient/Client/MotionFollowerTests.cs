using System;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class MotionFollowerTests
    {
        static Vector3 V(double x, double y, double z) { return new Vector3(x, y, z); }

        [Test]
        public void DurationAdaptsToTheReportInterval()
        {
            var follower = new MotionFollower();
            follower.SetTarget(V(0, 0, 0), V(1, 0, 0));
            follower.FollowDuration = 5;
            Assert.AreEqual(0.2, follower.FollowDuration, "set only while it does not adapt");
            follower.Advance(0.25);
            follower.Advance(0.25);
            follower.SetTarget(V(0.5, 0, 0), V(1, 0, 0));
            Assert.AreEqual(0.56, follower.FollowDuration, 1e-12, "0.2 + (1.3 × 0.5 − 0.2) × 0.8");
            follower.AutoFollowDuration = false;
            follower.FollowDuration = 0.3;
            Assert.AreEqual(0.3, follower.FollowDuration);
        }

        [Test]
        public void SnapDistanceSnapsBeforeDeadReckoning()
        {
            var follower = new MotionFollower();
            follower.SnapDistance = 3;
            Assert.AreEqual(9, follower.SnapDistanceSquared);
            follower.SetTarget(V(0, 0, 0), V(0, 0, 0));
            follower.Advance(0.1);
            follower.SetTarget(V(3.5, 0, 0), V(2, 0, 0));
            follower.Advance(0.1);
            Assert.AreEqual(V(3.5, 0, 0), follower.FollowerPosition, "snapped");
            Assert.AreEqual(V(3.5, 0, 0), follower.TargetPosition, "no dead reckoning in that frame");
            Assert.AreEqual(V(3.5, 0, 0), follower.SplinePosition, "the curve counts as finished");
        }

        [Test]
        public void WithoutSnapDistanceTheFollowerChases()
        {
            var follower = new MotionFollower();
            follower.AutoFollowDuration = false;
            follower.FollowDuration = 1.0;
            follower.SetTarget(V(0, 0, 0), V(1, 0, 0));
            follower.Advance(0.05);
            follower.SetTarget(V(100, 0, 0), V(1, 0, 0));
            follower.Advance(0.05);
            // No distance limit: the follower heads for the target's predicted point in the
            // remaining 0.95 s instead of jumping onto it.
            Assert.That(follower.FollowerPosition.X, Is.InRange(0.1, 10.0));
            Assert.AreNotEqual(follower.TargetPosition, follower.FollowerPosition);
        }

        [Test]
        public void DisplayedPointFollowsTheBezierCurve()
        {
            var follower = new MotionFollower();
            follower.AutoFollowDuration = false;
            follower.FollowDuration = 1.0;
            follower.SetTarget(V(0, 0, 0), V(0, 0, 0));
            follower.Advance(0.5);
            // The new curve: P0 = shown point (origin), P1 = P0 + clamped velocity (0) × 0.66,
            // P2 = end − v × 0.66, P3 = end = p + v × 1.0.
            follower.SetTarget(V(0, 1, 0), V(2, 0, 0));
            Vector3 p0 = V(0, 0, 0), p1 = V(0, 0, 0), p2 = V(2, 1, 0) - V(2, 0, 0) * 0.66, p3 = V(2, 1, 0);
            double elapsed = 0;
            // Steps at which the follower keeps closing in (a growing gap would snap it and end
            // the curve).
            foreach (double step in new[] { 0.0, 0.2, 0.3 })
            {
                follower.Advance(step);
                double f = elapsed / 1.1;
                double g = 1 - f;
                Vector3 expected = p0 * (g * g * g) + p1 * (3 * g * g * f) + p2 * (3 * g * f * f) + p3 * (f * f * f);
                Assert.AreEqual(expected.X, follower.SplinePosition.X, 1e-9, "at " + elapsed);
                Assert.AreEqual(expected.Y, follower.SplinePosition.Y, 1e-9, "at " + elapsed);
                elapsed += step;
            }
            follower.Advance(1.0);      // past the curve's 1.1 s
            follower.Advance(0.1);
            Assert.AreEqual(follower.TargetPosition, follower.SplinePosition);
            Assert.AreEqual(follower.TargetVelocity, follower.SplineVelocity);
        }

        [Test]
        public void RepeatedReportKeepsTheCurve()
        {
            // Two followers with the same history, one of which hears the same report again.
            var once = new MotionFollower();
            var twice = new MotionFollower();
            foreach (MotionFollower follower in new[] { once, twice })
            {
                Assert.IsTrue(follower.BeforeFirstFrame);
                follower.SetTarget(V(0, 0, 0), V(1, 0, 0));
                follower.Advance(0.1);
                follower.SetTarget(V(1, 0, 0), V(1, 0, 0));
                follower.Advance(0.05);
            }
            Vector3 position, velocity;
            twice.GetTarget(out position, out velocity);
            double duration = twice.FollowDuration;
            twice.SetTarget(position, velocity);
            Assert.AreNotEqual(duration, twice.FollowDuration, "the duration still adapts");
            once.Advance(0);
            twice.Advance(0);
            Assert.AreEqual(once.SplinePosition, twice.SplinePosition, "the curve is kept");
            Assert.IsFalse(twice.BeforeFirstFrame);
        }
    }
}
