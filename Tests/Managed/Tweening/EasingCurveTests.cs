using System;
using System.Globalization;
using System.Threading;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The 32 curves against the classic equations written independently in Python
    // (easing_oracle.py), and the Part's worked values.
    [TestFixture]
    public class EasingCurveTests : TweenFixture
    {
        static readonly float[] Points = { -0.25f, 0f, 1f / 2.75f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1f, 1.25f };

        [TestCase(0f, 1f)]
        [TestCase(-3f, 7.5f)]
        public void EveryCurveFollowsTheClassicEquations(float start, float end)
        {
            string[] lines = OracleLines("easing_oracle.py", Join(start, end) + " " + Join(Points));
            Assert.AreEqual(32, lines.Length);
            float tolerance = 1e-6f * Math.Max(1f, Math.Abs(end - start));
            for (int member = 0; member < 32; ++member)
            {
                string[] fields = lines[member].Split(' ');
                var type = (Tween.EaseType)member;
                Assert.AreEqual(type.ToString(), fields[0], "curves in member order");
                Tween.EasingFunction curve = Tween.CurveFor(type);
                for (int i = 0; i < Points.Length; ++i)
                {
                    float actual = curve(start, end, Points[i]);
                    string where = type + " at " + Points[i].ToString("R", CultureInfo.InvariantCulture);
                    if (fields[i + 1] == "nan")
                    {
                        Assert.IsTrue(float.IsNaN(actual), where + " has no real value, got " + actual);
                        continue;
                    }
                    double expected = double.Parse(fields[i + 1], CultureInfo.InvariantCulture);
                    Assert.AreEqual(expected, actual, tolerance, where);
                }
            }
        }

        [Test]
        public void WorkedValues()
        {
            Assert.AreEqual(1.0876975f, Tween.OutBack(0f, 1f, 0.5f), 3e-7f);
            Assert.AreEqual(Math.Pow(2, -10), Tween.InExpo(0f, 1f, 0f), 1e-9);
            Assert.AreEqual(1f - Math.Pow(2, -10), Tween.OutExpo(0f, 1f, 1f), 1e-7);
            Assert.AreEqual(0.5946036f, Tween.PunchCurve(1f, 0.075f), 3e-7f);
            Assert.AreEqual(0f, Tween.PunchCurve(5f, 0f));
            Assert.AreEqual(0f, Tween.PunchCurve(5f, 1f));
            Assert.AreEqual(360f, Tween.ShortestAngleLerp(350f, 10f, 0.5f), 1e-4f);
            Assert.AreEqual(0f, Tween.ShortestAngleLerp(10f, 350f, 0.5f), 1e-4f);
            Assert.AreEqual(90f, Tween.ShortestAngleLerp(0f, 180f, 0.5f), 1e-4f, "exactly half a turn is not shifted");
            Assert.AreEqual(2f, Tween.Linear(0f, 2f, 1.5f), "linear clamps");
            Assert.AreEqual(7.5f, Tween.OutBounce(-3f, 7.5f, 1f / 2.75f), 1e-5f, "the second arc starts at the end");
        }

        [Test]
        public void PunchAndValuesOutsideTheCurvesSelectNone()
        {
            Assert.IsNull(Tween.CurveFor(Tween.EaseType.punch));
            Assert.IsNull(Tween.CurveFor((Tween.EaseType)33));
            Assert.IsNull(Tween.CurveFor((Tween.EaseType)(-1)));
            Assert.IsNotNull(Tween.CurveFor(Tween.EaseType.inOutElastic));
        }

        [Test]
        public void DefaultsAreThePartsValues()
        {
            Assert.AreEqual(1f, Tween.Defaults.duration);
            Assert.AreEqual(0f, Tween.Defaults.delay);
            Assert.AreEqual(Tween.EaseType.outExpo, Tween.Defaults.easeType);
            Assert.AreEqual(16, (int)Tween.Defaults.easeType);
            Assert.AreEqual(21, (int)Tween.EaseType.linear);
            Assert.AreEqual(1, Tween.Defaults.space);
            Assert.AreEqual(0.05f, Tween.Defaults.updateTime);
            Assert.AreEqual(0.05f, Tween.Defaults.lookAhead);
            Assert.AreEqual(999999, Tween.Defaults.cameraFadeDepth);
            Assert.IsFalse(Tween.Defaults.isLocal);
            Assert.IsFalse(Tween.Defaults.useRealTime);
        }
    }
}
