using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Value tweens report their value to the caller and write nothing on the object.
    [TestFixture]
    public class TweenValueTests : TweenFixture
    {
        Tween StartValue(object from, object to, params object[] more)
        {
            GameObject holder = Make("Holder", typeof(TweenReceiver));
            var args = Tween.MakeArgs("from", from, "to", to, "updatemessage", "OnTweenValue");
            for (int i = 0; i < more.Length; i += 2)
                args[more[i]] = more[i + 1];
            Tween.ValueTo(holder, args);
            RunFrame();
            var tween = holder.GetComponent<Tween>();
            Assert.IsNotNull(tween, "launched");
            return tween;
        }

        [Test]
        public void SpeedSetsTheDurationByTheDistanceWhereThereIsOne()
        {
            var cases = new[]
            {
                new { from = (object)new Vector2(0, 0), to = (object)new Vector2(3, 4), speed = 5f, variant = "vector2", duration = 1f },
                new { from = (object)10f, to = (object)4f, speed = 2f, variant = "float", duration = 3f },
                new { from = (object)new Vector3(1, 2, 2), to = (object)new Vector3(0, 0, 0), speed = 6f, variant = "vector3", duration = 0.5f },
                new { from = (object)Color.black, to = (object)Color.white, speed = 100f, variant = "color", duration = 0.7f },
                new { from = (object)new Rect(0, 0, 1, 1), to = (object)new Rect(9, 9, 9, 9), speed = 100f, variant = "rect", duration = 0.7f },
                // No usable speed keeps the table's duration.
                new { from = (object)10f, to = (object)4f, speed = 0f, variant = "float", duration = 0.7f },
                new { from = (object)10f, to = (object)4f, speed = -2f, variant = "float", duration = 0.7f },
                new { from = (object)10f, to = (object)4f, speed = float.NaN, variant = "float", duration = 0.7f },
            };
            foreach (var c in cases)
            {
                Tween tween = StartValue(c.from, c.to, "speed", c.speed, "duration", 0.7f);
                Assert.AreEqual(c.variant, tween.variant);
                Assert.AreEqual(c.duration, tween.duration, 1e-6f, c.variant + " at speed " + c.speed);
                KorvaEngine.Object.DestroyImmediate(tween.gameObject);
            }
        }

        [Test]
        public void TheParameterFollowsTheCurveAndEndsExactlyOnTheEnd()
        {
            // An integer from is a float after the normalisation; outBack overshoots the end.
            Tween tween = StartValue(0, 10, "duration", 0.1f, "ease", "outBack");
            Assert.AreEqual("float", tween.variant);
            var seconds = new List<float> { FrameSeconds };
            for (int frame = 0; frame < 30 && tween != null; ++frame)
                seconds.Add(RunFrame(() => { }));
            Assert.IsTrue(tween == null, "completed");
            double[] expected = Numbers(OracleLines("tween_oracle.py", "value 0 10 0.1 " + Join(seconds))[0]);
            List<object> values = TweenReceiver.Values;
            Assert.AreEqual(expected.Length, values.Count, "one parameter per step and two in the completing frame");
            bool overshot = false;
            for (int i = 0; i < values.Count; ++i)
            {
                Assert.IsInstanceOf<float>(values[i]);
                Assert.AreEqual(expected[i], (float)values[i], 2e-5, "step " + i);
                overshot |= (float)values[i] > 10f;
                if (i > 0)
                    Assert.AreNotSame(values[i - 1], values[i], "a fresh box each step");
            }
            Assert.IsTrue(overshot);
            Assert.AreEqual(10f, (float)values[values.Count - 1], "exactly the end");
            Assert.AreEqual(10f, (float)values[values.Count - 2], "exactly the end, twice");
        }

        [Test]
        public void EveryTypeEndsOnItsEndValueWithoutTouchingTheObject()
        {
            var ends = new object[] { new Vector2(3, 4), new Vector3(1, 2, 3), new Color(0.2f, 0.4f, 0.6f, 0.8f), new Rect(1, 2, 3, 4) };
            var starts = new object[] { Vector2.zero, Vector3.zero, Color.clear, new Rect(0, 0, 0, 0) };
            for (int i = 0; i < ends.Length; ++i)
            {
                TweenReceiver.Values.Clear();
                Tween tween = StartValue(starts[i], ends[i], "duration", 0.05f, "ease", "inOutBack");
                GameObject holder = tween.gameObject;
                RunFrames(10);
                Assert.IsTrue(holder.GetComponent<Tween>() == null);
                int last = TweenReceiver.Values.Count - 1;
                Assert.AreEqual(ends[i], TweenReceiver.Values[last], ends[i].GetType().Name);
                Assert.AreEqual(ends[i], TweenReceiver.Values[last - 1], ends[i].GetType().Name + " in both of the last messages");
                Assert.AreNotSame(TweenReceiver.Values[last - 1], TweenReceiver.Values[last], "a box of its own");
                Assert.AreEqual(starts[i], TweenReceiver.Values[0], "the first step is the start");
                Assert.IsTrue(holder.transform.position == Vector3.zero);
                KorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [Test]
        public void WithoutItsKeysNothingIsLaunched()
        {
            GameObject holder = Make("Holder");
            Tween.ValueTo(holder, Tween.MakeArgs("from", 0f, "to", 1f));
            Tween.ValueTo(holder, Tween.MakeArgs("from", "text", "to", 1f, "updatemessage", "OnTweenValue"));
            Tween.ValueTo(holder, Tween.MakeArgs("to", 1f, "updatemessage", "OnTweenValue"));
            Assert.AreEqual(0, Tween.Count());
            Assert.IsNull(holder.GetComponent<Tween>());
        }
    }
}
