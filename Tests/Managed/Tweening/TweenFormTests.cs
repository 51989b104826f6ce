using System;
using System.Collections;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // What the move, scale and rotate forms prepare and where they end.
    [TestFixture]
    public class TweenFormTests : TweenFixture
    {
        Tween Started(GameObject target)
        {
            RunFrame();
            return target.GetComponent<Tween>();
        }

        void RunUntilGone(GameObject target)
        {
            for (int i = 0; i < 600 && target.GetComponent<Tween>() != null; ++i)
                RunFrame();
            Assert.IsNull(target.GetComponent<Tween>(), "the tween completed");
        }

        [Test]
        public void RotateToTakesTheShorterWay()
        {
            var cases = new[] {
                new { from = 350f, to = 10f, end = 370f },
                new { from = 10f, to = 350f, end = -10f },
                new { from = 0f, to = 180f, end = 180f },
                new { from = 0f, to = 720f, end = 360f },
            };
            foreach (var c in cases)
            {
                GameObject turned = Make("Turned");
                turned.transform.eulerAngles = new Vector3(0, c.from, 0);
                Tween.RotateTo(turned, new Vector3(0, c.to, 0), 0.2f);
                Tween tween = Started(turned);
                Assert.AreEqual(c.end, tween.vector3Targets[1].y, 1e-3f, c.from + " to " + c.to);
                RunUntilGone(turned);
                Assert.AreEqual(Quaternion.Euler(0, c.to, 0).eulerAngles.y, turned.transform.eulerAngles.y, 1e-2f);
            }
        }

        [Test]
        public void RotateByTurnsInTurnsAndRotateAddInDegrees()
        {
            GameObject spun = Make("Spun");
            Tween.RotateBy(spun, Tween.MakeArgs("amount", new Vector3(0, 1, 0), "duration", 0.5f, "ease", "linear"));
            float turned = 0f;
            float last = 0f;
            for (int i = 0; i < 60 && spun.GetComponent<Tween>() != null; ++i)
            {
                RunFrame();
                float y = spun.transform.eulerAngles.y;
                turned += Mathf.DeltaAngle(last, y);
                last = y;
            }
            Assert.AreEqual(360f, turned, 0.05f, "one full turn");
            GameObject nudged = Make("Nudged");
            Tween.RotateAdd(nudged, new Vector3(0, 1, 0), 0.1f);
            RunUntilGone(nudged);
            Assert.AreEqual(1f, nudged.transform.eulerAngles.y, 1e-3f);
        }

        [Test]
        public void ScaleByMultipliesAndScaleAddAdds()
        {
            GameObject multiplied = Make("Multiplied");
            Tween.ScaleBy(multiplied, new Vector3(2, 2, 2), 0.1f);
            GameObject added = Make("Added");
            Tween.ScaleAdd(added, new Vector3(2, 2, 2), 0.1f);
            GameObject onlyY = Make("Only y");
            onlyY.transform.localScale = new Vector3(2, 2, 2);
            Tween.ScaleBy(onlyY, Tween.MakeArgs("y", 0.5f, "duration", 0.1f));
            GameObject toVector = Make("To");
            Tween.ScaleTo(toVector, Tween.MakeArgs("scale", new Vector3(1, 1, 3), "x", 5f, "duration", 0.1f));
            RunUntilGone(multiplied);
            RunUntilGone(added);
            Assert.AreEqual(new Vector3(2, 2, 2), multiplied.transform.localScale);
            Assert.AreEqual(new Vector3(3, 3, 3), added.transform.localScale);
            Assert.AreEqual(new Vector3(2, 1, 2), onlyY.transform.localScale);
            Assert.AreEqual(new Vector3(1, 1, 3), toVector.transform.localScale, "x is ignored beside scale");
        }

        [Test]
        public void SpeedReplacesTheDurationOnlyWhenPositive()
        {
            var cases = new[] {
                new { speed = 2f, duration = 5f },
                new { speed = 0f, duration = 0.7f },
                new { speed = -3f, duration = 0.7f },
                new { speed = float.NaN, duration = 0.7f },
            };
            foreach (var c in cases)
            {
                GameObject moved = Make("Moved");
                Tween.MoveTo(moved, Tween.MakeArgs("position", new Vector3(10, 0, 0), "speed", c.speed, "duration", 0.7f));
                Assert.AreEqual(c.duration, Started(moved).duration, "speed " + c.speed);
            }
            GameObject scaled = Make("Scaled");
            Tween.ScaleTo(scaled, Tween.MakeArgs("scale", new Vector3(1, 1, 3), "speed", 1f));
            Assert.AreEqual(2f, Started(scaled).duration);
        }

        [Test]
        public void MoveToOnlyYAndMoveByAlongTheObjectsAxes()
        {
            GameObject lifted = Make("Lifted");
            lifted.transform.position = new Vector3(1, 2, 3);
            Tween.MoveTo(lifted, Tween.MakeArgs("y", 7f, "duration", 0.1f));
            GameObject turned = Make("Turned");
            turned.transform.eulerAngles = new Vector3(0, 90, 0);
            // By forms end where the curve ends: linear reaches the amount, the default curve 2^-10 short.
            Tween.MoveBy(turned, Tween.MakeArgs("z", 2f, "duration", 0.1f, "ease", "linear"));
            GameObject world = Make("World");
            world.transform.eulerAngles = new Vector3(0, 90, 0);
            Tween.MoveBy(world, Tween.MakeArgs("z", 2f, "duration", 0.1f, "space", Space.World, "ease", "linear"));
            RunUntilGone(lifted);
            RunUntilGone(turned);
            RunUntilGone(world);
            Assert.AreEqual(new Vector3(1, 7, 3), lifted.transform.position);
            Assert.IsTrue(new Vector3(2, 0, 0) == turned.transform.position, "forward of a quarter turn is +x: " + turned.transform.position);
            Assert.IsTrue(new Vector3(0, 0, 2) == world.transform.position, "world axes: " + world.transform.position);
        }

        [Test]
        public void MoveFromStartsThereAndReturns()
        {
            GameObject moved = Make("Moved");
            moved.transform.position = new Vector3(1, 1, 1);
            Tween.MoveFrom(moved, new Vector3(-4, 0, 0), 0.1f);
            Assert.AreEqual(new Vector3(-4, 0, 0), moved.transform.position, "put there at once");
            RunUntilGone(moved);
            Assert.AreEqual(new Vector3(1, 1, 1), moved.transform.position);
        }

        [Test]
        public void AMoveAlongAPathPassesItsPointsAndEndsOnTheLast()
        {
            GameObject walker = Make("Walker");
            walker.transform.position = new Vector3(0, 0, -3);
            Vector3[] path = { new Vector3(0, 0, 0), new Vector3(4, 0, 0), new Vector3(4, 0, 4) };
            Tween.MoveTo(walker, Tween.MakeArgs("path", path, "duration", 0.5f, "ease", "linear"));
            Tween tween = Started(walker);
            Assert.AreEqual(6, tween.vector3Targets.Length, "the object's position joins the path");
            Assert.AreEqual(new Vector3(0, 0, -3), tween.vector3Targets[1]);
            RunUntilGone(walker);
            Assert.AreEqual(new Vector3(4, 0, 4), walker.transform.position);
        }

        [Test]
        public void PathsOfFewerThanTwoPointsDisposeAndLeaveTheObject()
        {
            foreach (Vector3[] path in new[] { new Vector3[0], new[] { new Vector3(5, 5, 5) } })
            {
                GameObject walker = Make("Walker");
                walker.transform.position = new Vector3(1, 0, 0);
                Tween.MoveTo(walker, Tween.MakeArgs("path", path, "duration", 0.5f, "jointopath", false));
                RunFrames(3);
                Assert.IsNull(walker.GetComponent<Tween>(), path.Length + " points");
                Assert.AreEqual(new Vector3(1, 0, 0), walker.transform.position);
                Assert.AreEqual(0, Tween.registry.Count);
            }
            // From an empty path the object has only its own position to return to.
            GameObject returner = Make("Returner");
            returner.transform.position = new Vector3(2, 0, 0);
            Tween.MoveFrom(returner, Tween.MakeArgs("path", new Vector3[0], "duration", 0.5f));
            RunFrames(3);
            Assert.IsNull(returner.GetComponent<Tween>());
            Assert.AreEqual(new Vector3(2, 0, 0), returner.transform.position);
            Assert.AreEqual(0, Tween.registry.Count);
        }

        [Test]
        public void ARigidBodyIsMovedInTheStepAndArrivesByPhysics()
        {
            GameObject body = Make("Body", typeof(Rigidbody));
            var rigidbody = body.GetComponent<Rigidbody>();
            rigidbody.isKinematic = true;
            rigidbody.useGravity = false;
            Tween.MoveTo(body, Tween.MakeArgs("position", new Vector3(3, 0, 0), "duration", 0.2f, "ease", "linear"));
            Tween tween = body.GetComponent<Tween>();
            Assert.IsTrue(tween.usesPhysics);
            for (int i = 0; i < 10 && !tween.isRunning; ++i)
                RunFrame();
            // The step itself leaves the transform where it was and hands the position to the body.
            Vector3 before = body.transform.position;
            tween.percentage = 0.5f;
            tween.applyStep();
            Assert.AreEqual(before, body.transform.position);
            Assert.AreEqual(new Vector3(1.5f, 0, 0), tween.postUpdate);
            for (int i = 0; i < 60 && body.GetComponent<Tween>() != null; ++i)
                RunFrame();
            RunFrames(3);
            Assert.AreEqual(3f, body.transform.position.x, 1e-4f, "the body arrived");
        }
    }
}
