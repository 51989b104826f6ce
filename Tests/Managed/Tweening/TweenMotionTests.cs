using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Look, shake and punch tweens.
    [TestFixture]
    public class TweenMotionTests : TweenFixture
    {
        static int RunUntilDone(GameObject target, int frames)
        {
            int ran = 0;
            for (; ran < frames && Tween.Count(target) > 0; ++ran)
                RunFrame();
            Assert.AreEqual(0, Tween.Count(target), "completed");
            return ran;
        }

        // A move that looks (at a point given, or along its way) turns a damped step toward the
        // point after every frame's updates, with a rigid body too; one that does not keeps its
        // rotation. Either is the object's one Tween.
        [TestCase("lookat", false, true)]
        [TestCase("facepath", false, true)]
        [TestCase("lookat", true, true)]
        [TestCase(null, false, false)]
        [TestCase(null, true, false)]
        public void AMoveTurnsTowardItsLookTargetAfterEachFrame(string lookKey, bool body, bool looks)
        {
            GameObject mover = body ? Make("Mover", typeof(Rigidbody)) : Make("Mover");
            if (body)
            {
                mover.rigidbody.isKinematic = true;
                mover.rigidbody.useGravity = false;
            }
            var args = Tween.MakeArgs("position", new Vector3(10, 0, 0), "duration", 1f);
            if (lookKey == "lookat")
                args["lookat"] = new Vector3(10, 0, 0);
            else if (lookKey == "facepath")
                args["facepath"] = true;
            Tween.MoveTo(mover, args);
            Assert.AreEqual(1, mover.GetComponents(typeof(Tween)).Length);
            Assert.AreEqual(body, mover.GetComponent<Tween>().usesPhysics);
            var seconds = new List<float>();
            var yaws = new List<float>();
            for (int frame = 0; frame < 8; ++frame)
            {
                seconds.Add(RunFrame(() => { }));
                yaws.Add(mover.transform.eulerAngles.y);
            }
            Assert.AreEqual(1, Tween.Count(mover), "still moving");
            Assert.Greater(mover.transform.position.x, 0f);
            if (!looks)
            {
                Assert.AreEqual(Vector3.zero, mover.transform.eulerAngles);
                return;
            }
            // Python: each frame a damped step from a standing start over 0.15 of the duration
            // times the per-frame share (0.05) toward the 90 degrees that face +x.
            double[] expected = Numbers(OracleLines("tween_oracle.py", "approach 90 0.0075 " + Join(seconds))[0]);
            for (int frame = 0; frame < yaws.Count; ++frame)
                Assert.AreEqual(expected[frame], yaws[frame], 2e-3, "frame " + (frame + 1));
        }

        [Test]
        public void ALookTurnsTheShortWay()
        {
            GameObject looker = Make("Looker");
            looker.transform.eulerAngles = new Vector3(0, 350, 0);
            float yaw = 10f * Mathf.Deg2Rad;
            Tween.LookTo(looker, Tween.MakeArgs("lookat", new Vector3(Mathf.Sin(yaw), 0, Mathf.Cos(yaw)), "duration", 0.2f, "ease", "linear"));
            RunFrame();
            var tween = looker.GetComponent<Tween>();
            Assert.AreEqual(370f, tween.vector3Targets[1].y, 1e-3f, "+20, not -340");
            Assert.AreEqual(350f, looker.transform.eulerAngles.y, 1e-3f, "facing the target is never shown");
            var ys = new List<float>();
            while (Tween.Count(looker) > 0 && ys.Count < 30)
            {
                RunFrame();
                ys.Add(looker.transform.eulerAngles.y);
            }
            foreach (float y in ys)
                Assert.IsTrue(y >= 349.99f || y <= 10.01f, "through 0, not 180: " + y);
            Assert.AreEqual(10f, looker.transform.eulerAngles.y, 1e-3f);
        }

        [Test]
        public void AnAxisKeepsTheOtherAnglesAndSpeedSetsTheTime()
        {
            GameObject looker = Make("Looker");
            looker.transform.eulerAngles = new Vector3(5, 0, 7);
            Tween.LookTo(looker, Tween.MakeArgs("lookat", new Vector3(10, 0, 10), "axis", "y", "speed", 90f));
            RunFrame();
            var tween = looker.GetComponent<Tween>();
            Assert.AreEqual(5f, tween.vector3Targets[1].x, 1e-3f);
            Assert.AreEqual(7f, tween.vector3Targets[1].z, 1e-3f);
            Assert.AreEqual(45f, tween.vector3Targets[1].y, 0.01f);
            Assert.AreEqual(0.5f, tween.duration, 2e-4f, "45 degrees at 90 a second");
            RunUntilDone(looker, 60);
            // Read back through a rotation: the engine's Euler conversion of three angles is good
            // to a tenth of a degree.
            Vector3 angles = looker.transform.eulerAngles;
            Assert.AreEqual(5f, angles.x, 0.1f);
            Assert.AreEqual(7f, angles.z, 0.1f);
            Assert.AreEqual(45f, angles.y, 0.1f);
        }

        [Test]
        public void ADestroyedTargetTurnsNothing()
        {
            GameObject looker = Make("Looker");
            looker.transform.eulerAngles = new Vector3(0, 30, 0);
            GameObject gone = Make("Gone");
            gone.transform.position = new Vector3(5, 0, 0);
            Transform target = gone.transform;
            KorvaEngine.Object.DestroyImmediate(gone);
            Tween.LookTo(looker, Tween.MakeArgs("lookat", target, "duration", 0.05f));
            RunUntilDone(looker, 20);
            Assert.AreEqual(30f, looker.transform.eulerAngles.y, 1e-3f);
        }

        [Test]
        public void AShakeShrinksToItsStart()
        {
            KorvaEngine.Random.seed = 84;
            GameObject shaken = Make("Shaken");
            shaken.transform.position = new Vector3(2, 3, 4);
            Tween.ShakePosition(shaken, Tween.MakeArgs("amount", new Vector3(1, 0, 0), "x", 5f, "duration", 0.5f));
            RunFrame();
            var tween = shaken.GetComponent<Tween>();
            bool late = false, moved = false;
            while (Tween.Count(shaken) > 0)
            {
                float share = 1f - tween.percentage;
                RunFrame();
                Vector3 at = shaken.transform.position;
                Assert.AreEqual(3f, at.y);
                Assert.AreEqual(4f, at.z);
                Assert.LessOrEqual(Mathf.Abs(at.x - 2f), share + 1e-5f, "within the shrinking amount, x ignored");
                if (share <= 0.25f && share > 0f)
                {
                    late = true;
                    Assert.LessOrEqual(Mathf.Abs(at.x - 2f), 0.25f + 1e-5f);
                }
                moved |= at.x != 2f;
            }
            Assert.IsTrue(late && moved);
            Assert.IsTrue(new Vector3(2, 3, 4) == shaken.transform.position, "exactly on the start");
        }

        [Test]
        public void AShakeCompletingAtPercentageZeroKeepsAFullSizeOffset()
        {
            KorvaEngine.Random.seed = 12;
            GameObject shaken = Make("Shaken");
            Tween.ShakeScale(shaken, Tween.MakeArgs("amount", new Vector3(2, 2, 2), "duration", 0.1f, "delay", 0.2f, "loop", "pingPong"));
            RunFrame();
            var tween = shaken.GetComponent<Tween>();
            // The delay between halves shows where each completion left the object: the forward
            // half on its start, the reversed one at an offset drawn from the whole amount.
            bool forwardDone = false;
            for (int frame = 0; frame < 120 && !(tween.isRestart && !tween.isRunning && tween.percentage == 0f); ++frame)
            {
                RunFrame();
                if (!tween.isRunning && tween.percentage == 1f)
                {
                    forwardDone = true;
                    Assert.IsTrue(Vector3.one == shaken.transform.localScale, "the forward half ends on the start");
                }
            }
            Assert.IsTrue(forwardDone, "the forward half completed");
            Assert.IsTrue(tween.isRestart && !tween.isRunning && tween.percentage == 0f, "the reversed half completed");
            Vector3 offset = shaken.transform.localScale - Vector3.one;
            Assert.IsTrue(offset != Vector3.zero, "an offset at percentage 0");
            for (int axis = 0; axis < 3; ++axis)
                Assert.LessOrEqual(Mathf.Abs(offset[axis]), 2f + 1e-5f, "within the full amount, axis " + axis);
            Tween.Stop(shaken);
        }

        [Test]
        public void APunchSwingsAlongThePunchCurveAndMirrors()
        {
            GameObject up = Make("Up");
            GameObject down = Make("Down");
            Tween.PunchPosition(up, Tween.MakeArgs("amount", new Vector3(0, 2, 0), "duration", 0.5f, "ease", "outBack"));
            Tween.PunchPosition(down, Tween.MakeArgs("amount", new Vector3(0, -2, 0), "duration", 0.5f));
            RunFrame();
            var tween = up.GetComponent<Tween>();
            Assert.AreEqual(Tween.EaseType.punch, tween.easeType, "the given ease is replaced");
            var percentages = new List<float>();
            var ups = new List<float>();
            var downs = new List<float>();
            while (Tween.Count(up) > 0 && percentages.Count < 60)
            {
                percentages.Add(tween.isRunning ? tween.percentage : 1f);
                RunFrame();
                ups.Add(up.transform.position.y);
                downs.Add(down.transform.position.y);
            }
            // The completing step applies exactly 1.
            percentages[percentages.Count - 1] = 1f;
            double[] expected = Numbers(OracleLines("tween_oracle.py", "punch 2 " + Join(percentages))[0]);
            for (int i = 0; i < ups.Count; ++i)
            {
                Assert.AreEqual(expected[i], ups[i], 2e-5, "step " + i + " at " + percentages[i]);
                Assert.AreEqual(-ups[i], downs[i], 1e-6f, "mirrored, step " + i);
            }
            Assert.AreEqual(0f, ups[ups.Count - 1], 1e-5f);
            Assert.AreEqual(0f, downs[downs.Count - 1], 1e-5f);
        }

        [Test]
        public void APunchAddsToAMove()
        {
            GameObject both = Make("Both");
            Tween.MoveBy(both, Tween.MakeArgs("amount", new Vector3(10, 0, 0), "duration", 0.5f, "ease", "linear"));
            Tween.PunchPosition(both, Tween.MakeArgs("y", 3f, "x", 1f, "duration", 0.5f));
            RunFrames(12);
            Assert.AreNotEqual(0f, both.transform.position.y, "the punch moves y");
            Assert.Greater(both.transform.position.x, 0.5f, "the move goes on");
            RunUntilDone(both, 60);
            Assert.AreEqual(10f, both.transform.position.x, 1e-4f);
            Assert.AreEqual(0f, both.transform.position.y, 1e-4f);
        }

        [Test]
        public void RotationAndScalePunchesTakeComponentsOverTheAmount()
        {
            GameObject turned = Make("Turned");
            Tween.PunchRotation(turned, Tween.MakeArgs("amount", new Vector3(0, 30, 0), "x", 10f, "duration", 0.5f));
            RunFrame();
            Assert.IsTrue(new Vector3(10, 30, 0) == turned.GetComponent<Tween>().vector3Targets[0]);
            GameObject scaled = Make("Scaled");
            Tween.PunchScale(scaled, Tween.MakeArgs("amount", new Vector3(1, 1, 1), "duration", 0.2f));
            RunFrames(3);
            scaled.transform.localScale = new Vector3(7, 7, 7);
            RunUntilDone(scaled, 60);
            Assert.IsTrue(Vector3.one == scaled.transform.localScale, "back to the start scale");
            RunUntilDone(turned, 60);
        }
    }
}
