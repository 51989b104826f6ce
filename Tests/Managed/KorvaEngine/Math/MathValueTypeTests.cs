using System;
using System.Runtime.InteropServices;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The value types' layouts shared with the engine, and the conventions of their arithmetic.
    [TestFixture]
    public class MathValueTypeTests
    {
        const float s = 0.70710678f;

        // Within a few units in the last place of angles in degrees.
        static void AssertNear(Vector3 expected, Vector3 actual)
        {
            Assert.IsTrue((expected - actual).magnitude < 1e-4f, "expected " + expected.ToString("F6") + ", got " + actual.ToString("F6"));
        }

        static void AssertNear(Quaternion expected, Quaternion actual)
        {
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(expected[i], actual[i], 1e-6f, "component " + i + " of " + actual.ToString("F7"));
        }

        [Test]
        public void LayoutsMatchTheEngineTypes()
        {
            Assert.AreEqual(8, Marshal.SizeOf(typeof(Vector2)));
            Assert.AreEqual(12, Marshal.SizeOf(typeof(Vector3)));
            Assert.AreEqual(16, Marshal.SizeOf(typeof(Quaternion)));
            Assert.AreEqual(16, Marshal.SizeOf(typeof(Color)));
            Assert.AreEqual(64, Marshal.SizeOf(typeof(Matrix4x4)));
            Assert.AreEqual(12, (int)Marshal.OffsetOf(typeof(Quaternion), "w"));
            Assert.AreEqual(8, (int)Marshal.OffsetOf(typeof(Vector3), "z"));
            Assert.AreEqual(12, (int)Marshal.OffsetOf(typeof(Color), "a"));
            // Column-major: e01 is the fifth float, the translation at indices 12 to 14.
            Assert.AreEqual(16, (int)Marshal.OffsetOf(typeof(Matrix4x4), "m01"));
            Assert.AreEqual(48, (int)Marshal.OffsetOf(typeof(Matrix4x4), "m03"));
        }

        [Test]
        public void FloatArithmeticIsDoubleRoundedOnStore()
        {
            // In single precision each addition of 1 to 2^24 is lost; in double the sum is exact.
            Vector3 big = new Vector3(16777216f, 1f, 1f);
            Assert.AreEqual(16777218f, Vector3.Dot(big, Vector3.one));
        }

        [Test]
        public void VectorEqualityUsesTheSquaredDistanceStrictly()
        {
            Assert.IsFalse(Vector3.zero == new Vector3(1E-05f, 0f, 0f));
            Assert.IsTrue(Vector3.zero != new Vector3(1E-05f, 0f, 0f));
            Assert.IsTrue(Vector3.zero == new Vector3(9.9E-06f, 0f, 0f));
            Assert.IsTrue(Vector3.zero == new Vector3(1E-06f, 0f, 0f));
            Assert.IsFalse(Vector3.zero.Equals(new Vector3(1E-06f, 0f, 0f)));

            Vector3 nan = new Vector3(float.NaN, 0f, 0f);
            Vector3 sameNan = nan;
            Assert.IsFalse(nan == sameNan);
            Assert.IsFalse(nan != sameNan);
            Assert.IsTrue(nan.Equals(sameNan));
            // Values that are Equals hash alike, 0 and -0 included.
            Vector3 negativeZero = new Vector3(-0f, 0f, 0f);
            Assert.IsTrue(Vector3.zero.Equals(negativeZero));
            Assert.AreEqual(Vector3.zero.GetHashCode(), negativeZero.GetHashCode());
            Assert.AreNotEqual(Vector3.right.GetHashCode(), Vector3.up.GetHashCode());
        }

        [Test]
        public void NormalizeGivesZeroAtAndBelowTheTolerance()
        {
            Assert.AreEqual(Vector3.zero, new Vector3(1E-05f, 0f, 0f).normalized);
            Assert.AreEqual(Vector3.right, new Vector3(2E-05f, 0f, 0f).normalized);
            Vector2 flat = new Vector3(3f, 4f, 5f);
            Assert.AreEqual(5f, flat.magnitude);
        }

        [Test]
        public void IndexersCheckTheRangeAsUnsigned()
        {
            Vector3 v = new Vector3(1f, 2f, 3f);
            Assert.Throws<IndexOutOfRangeException>(delegate { float x = v[-1]; });
            Assert.Throws<IndexOutOfRangeException>(delegate { float x = v[3]; });
            Matrix4x4 m = Matrix4x4.zero;
            m[9] = 7f;
            m[4] = 5f;
            Assert.AreEqual(7f, m[1, 2]);
            Assert.AreEqual(5f, m[4, 0]);
            Assert.Throws<IndexOutOfRangeException>(delegate { float x = m[16]; });
        }

        [Test]
        public void EulerAnglesComposeZThenXThenY()
        {
            EulerCase(0f, 90f, 0f, new Quaternion(0f, s, 0f, s));
            EulerCase(90f, 90f, 0f, new Quaternion(0.5f, 0.5f, -0.5f, 0.5f));
            EulerCase(0f, 90f, 90f, new Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
            EulerCase(90f, 0f, 90f, new Quaternion(0.5f, -0.5f, 0.5f, 0.5f));
            AssertNear(new Vector3(1f, 0f, 0f), Quaternion.Euler(0f, 90f, 0f) * new Vector3(0f, 0f, 1f));
        }

        static void EulerCase(float x, float y, float z, Quaternion expected)
        {
            AssertNear(expected, Quaternion.Euler(x, y, z));
        }

        [Test]
        public void EulerAnglesReadBackInTheirRangeAndThroughTheSingularity()
        {
            AssertNear(new Vector3(90f, 0f, 0f), Quaternion.Euler(90f, 0f, 0f).eulerAngles);
            AssertNear(new Vector3(0f, 0f, 350f), Quaternion.Euler(0f, 0f, -10f).eulerAngles);
            AssertNear(new Vector3(0f, 270f, 0f), Quaternion.Euler(0f, -90f, 0f).eulerAngles);
            Assert.AreEqual(Vector3.zero, new Quaternion(0f, 0f, 0f, 1e-6f).eulerAngles);
        }

        [Test]
        public void AngleAxisDividesOutTheAxisLength()
        {
            Assert.AreEqual(Quaternion.identity, Quaternion.AngleAxis(90f, Vector3.zero));
            AssertNear(new Quaternion(0f, s, 0f, s), Quaternion.AngleAxis(90f, new Vector3(0f, 2f, 0f)));
        }

        [Test]
        public void LookRotationFallsBackToTheShortestTurnAndToTheIdentity()
        {
            AssertNear(new Quaternion(-s, 0f, 0f, s), Quaternion.LookRotation(Vector3.up));
            Assert.AreEqual(Quaternion.identity, Quaternion.LookRotation(Vector3.zero));
            AssertNear(new Quaternion(0f, s, 0f, s), Quaternion.LookRotation(Vector3.right, Vector3.up));
        }

        [Test]
        public void InverseIsTheConjugateWithoutDivision()
        {
            Assert.AreEqual(new Quaternion(0f, 0f, 0f, 2f), Quaternion.Inverse(new Quaternion(0f, 0f, 0f, 2f)));
            Assert.AreEqual(new Quaternion(-1f, 2f, -3f, 4f), Quaternion.Inverse(new Quaternion(1f, -2f, 3f, 4f)));
        }

        [Test]
        public void QuaternionEqualityIsTheDotProductWithoutAbsoluteValue()
        {
            Quaternion q = Quaternion.Euler(10f, 20f, 30f);
            Quaternion negated = new Quaternion(-q.x, -q.y, -q.z, -q.w);
            Quaternion same = q;
            Assert.IsTrue(q == same);
            Assert.IsFalse(q == negated);
            Assert.IsFalse(new Quaternion(0f, 0f, 0f, 1f) == new Quaternion(0f, 0f, 0f, -1f));
        }

        [Test]
        public void TheProductRotatesByTheRightOperandFirst()
        {
            Quaternion x = Quaternion.AngleAxis(90f, Vector3.right);
            Quaternion y = Quaternion.AngleAxis(90f, Vector3.up);
            // y first takes forward to right; x then leaves right alone.
            AssertNear(Vector3.right, (x * y) * Vector3.forward);
            AssertNear(new Vector3(0f, -1f, 0f), (y * x) * Vector3.forward);
        }

        [Test]
        public void MatricesActOnColumnVectors()
        {
            Matrix4x4 translation = Matrix4x4.identity;
            translation.m03 = 1f;
            translation.m13 = 2f;
            translation.m23 = 3f;
            AssertNear(new Vector3(1f, 2f, 3f), translation.MultiplyPoint(Vector3.zero));
            AssertNear(Vector3.zero, translation.MultiplyVector(Vector3.zero));
            Matrix4x4 scale = Matrix4x4.identity;
            scale.m00 = 2f;
            // Scale first, then translate.
            AssertNear(new Vector3(3f, 2f, 3f), (translation * scale).MultiplyPoint3x4(new Vector3(1f, 0f, 0f)));

            Matrix4x4 nan = Matrix4x4.identity;
            nan.m12 = float.NaN;
            Matrix4x4 sameNan = nan;
            Assert.IsFalse(nan == sameNan);
            Assert.IsTrue(nan != sameNan);
            Assert.IsTrue(nan.Equals(sameNan));
        }

        [Test]
        public void ColoursHaveTheirNamedValues()
        {
            Assert.AreEqual(new Color(1f, 0.92156863f, 0.015686275f, 1f), Color.yellow);
            Assert.AreEqual(0f, Color.clear.a);
            Assert.AreEqual(1f, new Color(0.1f, 0.2f, 0.3f).a);
            Assert.Throws<IndexOutOfRangeException>(delegate { float c = Color.white[4]; });
        }
    }
}
