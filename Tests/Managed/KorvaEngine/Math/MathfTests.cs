using System;
using KorvaEngine;
using NUnit.Framework;
using R = KorvaEngine.Tests.MathReferenceValues;

namespace KorvaEngine.Tests
{
    // Scalar functions: rounding, clamping, angles, damping, powers of two, colour curves and noise.
    [TestFixture]
    public class MathfTests
    {
        [Test]
        public void RoundingTiesGoToEvenAndTheIntFormsTruncateTheirResult()
        {
            Assert.AreEqual(2, Mathf.RoundToInt(2.5f));
            Assert.AreEqual(4, Mathf.RoundToInt(3.5f));
            Assert.AreEqual(0, Mathf.RoundToInt(-0.5f));
            Assert.AreEqual(-2f, Mathf.Round(-2.5f));
            Assert.AreEqual(-1, Mathf.FloorToInt(-0.5f));
            Assert.AreEqual(0, Mathf.CeilToInt(-0.5f));
            Assert.AreEqual(3f, Mathf.Ceil(2.0001f));
        }

        [Test]
        public void ComparisonsFollowTheirNaNRules()
        {
            Assert.AreEqual(1f, Mathf.Sign(0f));
            Assert.AreEqual(1f, Mathf.Sign(-0f));
            Assert.AreEqual(-1f, Mathf.Sign(float.NaN));
            Assert.AreEqual(1f, Mathf.Min(float.NaN, 1f));
            Assert.IsNaN(Mathf.Min(1f, float.NaN));
            Assert.IsNaN(Mathf.Max(2f, float.NaN));
            Assert.AreEqual(2f, Mathf.Max(float.NaN, 2f));
            Assert.AreEqual(0f, Mathf.Min(new float[0]));
            Assert.AreEqual(0f, Mathf.Max(new float[0]));
            Assert.AreEqual(0, Mathf.Max(new int[0]));
            Assert.AreEqual(-3f, Mathf.Min(4f, -3f, float.NaN, 7f));
            Assert.IsNaN(Mathf.Max(float.NaN, 4f, 9f));
            Assert.AreEqual(9, Mathf.Max(4, -3, 9, 7));
            Assert.AreEqual(10f, Mathf.Clamp(5f, 10f, 0f));
            Assert.AreEqual(0f, Mathf.Clamp(15f, 10f, 0f));
            Assert.IsNaN(Mathf.Clamp(float.NaN, 0f, 1f));
            Assert.AreEqual(10, Mathf.Clamp(5, 10, 0));
            Assert.IsNaN(Mathf.Clamp01(float.NaN));
        }

        [Test]
        public void ApproximatelyIsRelativeWithAFloorNearZero()
        {
            Assert.IsTrue(Mathf.Approximately(1f, 1.000001f));
            Assert.IsFalse(Mathf.Approximately(1f, 1.00001f));
            Assert.IsTrue(Mathf.Approximately(0f, 1e-39f));
            Assert.IsFalse(Mathf.Approximately(0f, 1e-37f));
            Assert.IsFalse(Mathf.Approximately(float.NaN, float.NaN));
        }

        [Test]
        public void AnglesWrapToTheShortestTurn()
        {
            Assert.AreEqual(359f, Mathf.Repeat(-1f, 360f));
            Assert.AreEqual(20f, Mathf.DeltaAngle(350f, 10f));
            Assert.AreEqual(180f, Mathf.DeltaAngle(10f, 190f));
            Assert.AreEqual(360f, Mathf.LerpAngle(350f, 10f, 0.5f));
            Assert.AreEqual(1f, Mathf.PingPong(3f, 2f));
            Assert.AreEqual(0f, Mathf.PingPong(4f, 2f));
            Assert.AreEqual(375f, Mathf.MoveTowardsAngle(350f, 20f, 25f));
            Assert.AreEqual(0f, Mathf.InverseLerp(5f, 5f, 7f));
            Assert.AreEqual(0.75f, Mathf.InverseLerp(10f, 0f, 2.5f));
            Assert.AreEqual(1f, Mathf.InverseLerp(0f, 10f, 12f));
            Assert.AreEqual(7.5f, Mathf.Lerp(5f, 10f, 0.5f));
            Assert.AreEqual(10f, Mathf.Lerp(5f, 10f, 2f));
            Assert.AreEqual(-1f, Mathf.MoveTowards(0f, 5f, -1f));
            Assert.AreEqual(5f, Mathf.MoveTowards(4.5f, 5f, 1f));
            Assert.AreEqual(0.5f, Mathf.SmoothStep(0f, 1f, 0.5f));
            Assert.AreEqual(-2f, Mathf.Gamma(-2f, 1f, 3f));
            Assert.AreEqual(-0.125f, Mathf.Gamma(-0.5f, 1f, 3f));
        }

        [Test]
        public void SmoothDampStepsTowardTheTargetAndStopsOnIt()
        {
            float current = 0f;
            float velocity = 0f;
            for (int step = 0; step < R.SmoothDampSteps.Length / 2; ++step)
            {
                current = Mathf.SmoothDamp(current, 10f, ref velocity, 0.3f, Mathf.Infinity, 1f / 60f);
                Assert.AreEqual(R.SmoothDampSteps[step * 2], current, 1e-5f, "position of step " + step);
                Assert.AreEqual(R.SmoothDampSteps[step * 2 + 1], velocity, 1e-4f, "velocity of step " + step);
            }
            // smoothTime 0 acts as 0.0001 (9.999735 after one step, from the reference script).
            velocity = 0f;
            float tiny = 0f;
            float fromZero = Mathf.SmoothDamp(0f, 10f, ref velocity, 0f, Mathf.Infinity, 0.02f);
            Assert.AreEqual(Mathf.SmoothDamp(0f, 10f, ref tiny, 0.0001f, Mathf.Infinity, 0.02f), fromZero);
            Assert.AreEqual(9.999735f, fromZero, 1e-6f);
            // A step that would pass the target lands on it and stops.
            velocity = 200f;
            Assert.AreEqual(10f, Mathf.SmoothDamp(9f, 10f, ref velocity, 0.3f, Mathf.Infinity, 0.1f));
            Assert.AreEqual(0f, velocity);
            // A speed limit: at most maxSpeed x smoothTime of the change is left to cover.
            velocity = 0f;
            float limited = Mathf.SmoothDamp(0f, 100f, ref velocity, 1f, 10f, 0.1f);
            Assert.IsTrue(limited > 0f && limited < 1f, limited.ToString());

            Vector3 vectorVelocity = Vector3.zero;
            Vector3 position = Vector3.zero;
            for (int step = 0; step < R.SmoothDampSteps.Length / 2; ++step)
            {
                position = Vector3.SmoothDamp(position, new Vector3(10f, 0f, 0f), ref vectorVelocity, 0.3f, Mathf.Infinity, 1f / 60f);
                Assert.AreEqual(R.SmoothDampSteps[step * 2], position.x, 1e-5f, "vector position of step " + step);
                Assert.AreEqual(R.SmoothDampSteps[step * 2 + 1], vectorVelocity.x, 1e-4f, "vector velocity of step " + step);
            }
            vectorVelocity = new Vector3(200f, 0f, 0f);
            Assert.IsTrue(new Vector3(10f, 0f, 0f).Equals(Vector3.SmoothDamp(new Vector3(9f, 0f, 0f), new Vector3(10f, 0f, 0f),
                                                                             ref vectorVelocity, 0.3f, Mathf.Infinity, 0.1f)));
            Assert.IsTrue(vectorVelocity.Equals(Vector3.zero), vectorVelocity.ToString());
        }

        [Test]
        public void PowersOfTwoWorkOnTheUnsignedPattern()
        {
            int[] values = { 0, 1, 2, 3, 5, 6, 64, 1000, (1 << 30) + 1, -5 };
            int[] next = { 0, 1, 2, 4, 8, 8, 64, 1024, int.MinValue, 0 };
            int[] closest = { 0, 1, 2, 4, 4, 8, 64, 1024, 1 << 30, 0 };
            for (int i = 0; i < values.Length; ++i)
            {
                Assert.AreEqual(next[i], Mathf.NextPowerOfTwo(values[i]), "next of " + values[i]);
                Assert.AreEqual(closest[i], Mathf.ClosestPowerOfTwo(values[i]), "closest of " + values[i]);
            }
            Assert.IsTrue(Mathf.IsPowerOfTwo(0));
            Assert.IsTrue(Mathf.IsPowerOfTwo(64));
            Assert.IsTrue(Mathf.IsPowerOfTwo(int.MinValue));
            Assert.IsFalse(Mathf.IsPowerOfTwo(6));
            Assert.IsFalse(Mathf.IsPowerOfTwo(-4));
        }

        [Test]
        public void ColourCurvesFollowTheSrgbStandard()
        {
            for (int i = 0; i < R.SrgbInputs.Length; ++i)
            {
                float value = R.SrgbInputs[i];
                Assert.AreEqual(R.SrgbToLinear[i], Mathf.GammaToLinearSpace(value), 2e-6f, "to linear of " + value);
                // The exponent 0.41666 is a little below 1 / 2.4.
                Assert.AreEqual(R.LinearToSrgb[i], Mathf.LinearToGammaSpace(value), 1e-4f, "to gamma of " + value);
            }
            Assert.AreEqual(0.04045f / 12.92f, Mathf.GammaToLinearSpace(0.04045f));
            Assert.AreEqual(0f, Mathf.LinearToGammaSpace(-1f));
            Assert.AreEqual(0f, Mathf.LinearToGammaSpace(float.NaN));
            Assert.AreEqual((float)Math.Pow(2.0, 2.4), Mathf.GammaToLinearSpace(2f), 1e-5f);
        }

        [Test]
        public void PerlinNoiseIsTheImprovedGradientNoise()
        {
            Assert.AreEqual(0.4652731f, Mathf.PerlinNoise(3f, 7f), 1e-7f);
            Assert.AreEqual(Mathf.PerlinNoise(3f, 7f), Mathf.PerlinNoise(-12f, 300f));
            // Mirrored about both axes, not repeated.
            Assert.AreEqual(Mathf.PerlinNoise(12.3f, 4.6f), Mathf.PerlinNoise(-12.3f, 4.6f));
            Assert.AreEqual(Mathf.PerlinNoise(12.3f, 4.6f), Mathf.PerlinNoise(12.3f, -4.6f));
            Assert.AreEqual(Mathf.PerlinNoise(12.3f, 4.6f), Mathf.PerlinNoise(-12.3f, -4.6f));
            for (int i = 0; i < R.NoiseResults.Length; ++i)
            {
                float x = R.NoiseInputs[i * 2];
                float y = R.NoiseInputs[i * 2 + 1];
                Assert.AreEqual(R.NoiseResults[i], Mathf.PerlinNoise(x, y), 2e-6f, "noise at " + x + ", " + y);
            }
            // Coordinates far outside the table wrap instead of failing.
            float far = Mathf.PerlinNoise(3e9f, -7.25e12f);
            Assert.IsTrue(far >= 0f && far <= 1f, far.ToString());
        }
    }
}
