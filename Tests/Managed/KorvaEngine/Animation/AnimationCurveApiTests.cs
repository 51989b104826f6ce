using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The managed curve over its native curve: construction, keys, evaluation and misuse.
    [TestFixture]
    public class AnimationCurveApiTests
    {
        static AnimationCurve ZeroToOne()
        {
            return new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 1f));
        }

        [Test]
        public void KeysGivenInAnyOrderEvaluateAsTheHermiteCurve()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(1f, 1f), new Keyframe(0f, 0f));
            Assert.AreEqual(2, curve.length);
            Assert.AreEqual(0f, curve[0].time, "descending keys are sorted");
            Assert.AreEqual(0.5f, curve.Evaluate(0.5f), 1e-6f);
            Assert.AreEqual(0.15625f, curve.Evaluate(0.25f), 1e-6f);
            Assert.AreEqual(1f, curve.Evaluate(3f), "clamped after the last key");
            Assert.AreEqual(0f, new AnimationCurve().Evaluate(1f), "no keys give 0");

            curve.keys = new Keyframe[] { new Keyframe(2f, 4f), new Keyframe(0f, 0f), new Keyframe(1f, 1f) };
            Keyframe[] keys = curve.keys;
            Assert.AreEqual(3, keys.Length);
            Assert.AreEqual(new float[] { 0f, 1f, 2f }, new float[] { keys[0].time, keys[1].time, keys[2].time });
            Assert.AreEqual(0, new AnimationCurve().keys.Length, "an empty array, not null");
        }

        [Test]
        public void AddingMovingAndRemovingKeys()
        {
            AnimationCurve curve = ZeroToOne();
            Assert.AreEqual(-1, curve.AddKey(new Keyframe(1f, 5f)), "a key with an existing time is refused");
            Assert.AreEqual(1, curve.AddKey(new Keyframe(0.5f, 2f, 1f, -1f)));
            Assert.AreEqual(-1f, curve[1].outTangent);
            Assert.AreEqual(3, curve.AddKey(2f, 0f));
            // The new key's neighbour at 1 is smoothed: halfway between (1 - 2) / 0.5 and (0 - 1) / 1.
            Assert.AreEqual(-1.5f, curve[2].inTangent, 1e-6f);
            Assert.AreEqual(-1f, curve[3].inTangent, 1e-6f);
            Assert.AreEqual(0, curve.MoveKey(1, new Keyframe(-1f, 2f)));
            Assert.AreEqual(-1f, curve[0].time);
            curve.RemoveKey(0);
            Assert.AreEqual(3, curve.length);

            Keyframe key = new Keyframe(1f, 2f, 3f, 4f);
            key.tangentMode = 5;
            Assert.AreEqual(0, key.tangentMode);
            Assert.AreEqual(0f, new Keyframe(1f, 2f).inTangent);
        }

        [Test]
        public void KeyIndicesOutsideTheKeysRaiseIndexOutOfRange()
        {
            AnimationCurve curve = ZeroToOne();
            Action[] misuse = {
                () => { Keyframe k = curve[2]; },
                () => { Keyframe k = curve[-1]; },
                () => curve.RemoveKey(2),
                () => curve.MoveKey(-1, new Keyframe(0.5f, 0f)),
                () => curve.SmoothTangents(5, 0f),
            };
            foreach (Action call in misuse)
                Assert.Throws<IndexOutOfRangeException>(() => call());
            Assert.AreEqual(2, curve.length);
            Assert.Throws<NullReferenceException>(() => curve.keys = null);
        }

        [Test]
        public void WrapModesReadBackAsTheCurveStoresThem()
        {
            AnimationCurve curve = ZeroToOne();
            WrapMode[,] cases = {
                { WrapMode.Once, WrapMode.ClampForever },
                { WrapMode.Default, WrapMode.ClampForever },
                { WrapMode.ClampForever, WrapMode.ClampForever },
                { WrapMode.Loop, WrapMode.Loop },
                { WrapMode.PingPong, WrapMode.PingPong },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                curve.preWrapMode = cases[i, 0];
                curve.postWrapMode = cases[i, 0];
                Assert.AreEqual(cases[i, 1], curve.preWrapMode, cases[i, 0].ToString());
                Assert.AreEqual(cases[i, 1], curve.postWrapMode, cases[i, 0].ToString());
            }
            curve.postWrapMode = WrapMode.Loop;
            Assert.AreEqual(0.15625f, curve.Evaluate(1.25f), 1e-6f);
            curve.postWrapMode = WrapMode.PingPong;
            Assert.AreEqual(0.84375f, curve.Evaluate(1.25f), 1e-6f);
        }

        [Test]
        public void LinearAndEaseInOutFactories()
        {
            AnimationCurve line = AnimationCurve.Linear(1f, 2f, 3f, 6f);
            Assert.AreEqual(0f, line[0].inTangent);
            Assert.AreEqual(2f, line[0].outTangent);
            Assert.AreEqual(2f, line[1].inTangent);
            Assert.AreEqual(0f, line[1].outTangent);
            Assert.AreEqual(4f, line.Evaluate(2f), 1e-5f);
            // Equal times give a flat line rather than an infinite or undefined slope.
            AnimationCurve point = AnimationCurve.Linear(1f, 2f, 1f, 6f);
            Assert.AreEqual(0f, point[0].outTangent);

            AnimationCurve ease = AnimationCurve.EaseInOut(0f, 0f, 2f, 1f);
            Assert.AreEqual(0.5f, ease.Evaluate(1f), 1e-6f);
            Assert.AreEqual(0f, ease[0].outTangent);
            Assert.AreEqual(0f, ease[1].inTangent);
        }
    }
}
