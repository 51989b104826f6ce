using System.Collections;
using System.Linq;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The per-frame approach operations, called once per frame of 1/60 s as a script would.
    [TestFixture]
    public class TweenApproachTests : TweenFixture
    {
        [Test]
        public void APositionGlidesAfterItsTargetAsTheDampedSpringSays()
        {
            GameObject follower = Make("Follower");
            var seconds = new System.Collections.Generic.List<float>();
            var xs = new System.Collections.Generic.List<float>();
            for (int frame = 0; frame < 10; ++frame)
            {
                seconds.Add(RunFrame(() => Tween.ApproachPosition(follower, new Vector3(10, 0, 0), 1f)));
                xs.Add(follower.transform.position.x);
            }
            double[] expected = Numbers(OracleLines("tween_oracle.py", "approach 10 0.05 " + Join(seconds))[0]);
            for (int frame = 0; frame < 10; ++frame)
                Assert.AreEqual(expected[frame], xs[frame], 2e-5, "frame " + (frame + 1));
            // The worked values of a steady 60 frames per second.
            double[] steady = Numbers(OracleLines("tween_oracle.py", "approach 10 0.05 " + Join(Enumerable.Repeat(FrameSeconds, 10)))[0]);
            Assert.AreEqual(1.451, steady[0], 5e-4);
            Assert.AreEqual(7.916, steady[9], 5e-4);
        }

        [Test]
        public void WithoutADurationTheSmoothingTimeIsTheDefault()
        {
            GameObject follower = Make("Follower");
            float seconds = RunFrame(() => Tween.ApproachPosition(follower, Tween.MakeArgs("x", 10)));
            double[] expected = Numbers(OracleLines("tween_oracle.py", "approach 10 0.05 " + Join(seconds))[0]);
            Assert.AreEqual(expected[0], follower.transform.position.x, 2e-5);
        }

        [Test]
        public void ARotationTurnsTheShortWayRound()
        {
            GameObject turned = Make("Turned");
            turned.transform.eulerAngles = new Vector3(0, 350, 0);
            bool passedZero = false;
            for (int frame = 0; frame < 60; ++frame)
            {
                RunFrame(() => Tween.ApproachRotation(turned, new Vector3(0, 10, 0), 1f));
                float y = turned.transform.eulerAngles.y;
                Assert.IsTrue(y > 349f || y < 10.01f, "never through 180: " + y);
                passedZero |= y < 10.01f;
            }
            Assert.IsTrue(passedZero);
            Assert.AreEqual(10f, turned.transform.eulerAngles.y, 0.01f);
            // Without a rotation the target is (0, 0, 0).
            RunFrame(() => Tween.ApproachRotation(turned, Tween.MakeArgs("duration", 0.2f)));
            Assert.Less(turned.transform.eulerAngles.y, 10f);
        }

        [Test]
        public void AScaleReadsOnlyTheComponentsGiven()
        {
            GameObject scaled = Make("Scaled");
            RunFrame(() => Tween.ApproachScale(scaled, Tween.MakeArgs("y", 3)));
            Vector3 scale = scaled.transform.localScale;
            Assert.AreEqual(1f, scale.x);
            Assert.AreEqual(1f, scale.z);
            Assert.Greater(scale.y, 1f);
            RunFrame(() => Tween.ApproachScale(scaled, Tween.MakeArgs("scale", new Vector3(1, 1, 1), "x", 9)));
            Assert.AreEqual(1f, scaled.transform.localScale.x, "x is ignored beside scale");
        }

        [Test]
        public void ALookTurnsOnlyAboutTheNamedAxis()
        {
            GameObject looker = Make("Looker");
            for (int frame = 0; frame < 40; ++frame)
                RunFrame(() => Tween.ApproachLook(looker, Tween.MakeArgs("lookat", new Vector3(10, 10, 0), "axis", "y", "duration", 1f)));
            Vector3 angles = looker.transform.eulerAngles;
            Assert.AreEqual(0f, angles.x, 1e-3f);
            Assert.AreEqual(0f, angles.z, 1e-3f);
            Assert.AreEqual(90f, angles.y, 0.05f, "facing +x");
        }

        [Test]
        public void AColourDescendsIntoTheChildrenUnlessTold()
        {
            GameObject parent = Make("Parent", typeof(Light));
            GameObject child = MakeChild(parent, "Child", typeof(Light));
            parent.light.color = Color.black;
            child.light.color = Color.black;
            RunFrame(() => Tween.ApproachColor(parent, Color.white, 1f));
            Assert.Greater(parent.light.color.r, 0f);
            Assert.Greater(child.light.color.r, 0f);
            float childRed = child.light.color.r;
            RunFrame(() => Tween.ApproachColor(parent, Tween.MakeArgs("color", Color.white, "withchildren", false)));
            Assert.AreEqual(childRed, child.light.color.r);
            Hashtable alpha = Tween.MakeArgs("alpha", 0f, "duration", 1f);
            RunFrame(() => Tween.ApproachAlpha(parent, alpha));
            Assert.Less(parent.light.color.a, 1f);
            Assert.AreEqual(0f, alpha["a"], "the alpha is also stored under a");
        }

        [Test]
        public void DampingABareValue()
        {
            float damped = 0f;
            Rect rect = new Rect();
            RunFrame(0.1f, () =>
            {
                damped = Tween.DampFloat(0f, 10f, 2f);
                rect = Tween.DampRect(new Rect(0, 0, 0, 0), new Rect(10, 20, 30, 40), 2f);
            });
            Assert.AreEqual(2f, damped, 1e-5f);
            Assert.AreEqual(2f, rect.x, 1e-5f);
            Assert.AreEqual(8f, rect.height, 1e-5f);
        }
    }
}
