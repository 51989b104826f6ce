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
            NativeLayout.AssertMatches(typeof(Vector2), "y");
            NativeLayout.AssertMatches(typeof(Vector3), "y", "z");
            NativeLayout.AssertMatches(typeof(Vector4), "z", "w");
            NativeLayout.AssertMatches(typeof(Quaternion), "w");
            NativeLayout.AssertMatches(typeof(Color), "g", "a");
            NativeLayout.AssertMatches(typeof(Color32), "g", "a");
            NativeLayout.AssertMatches(typeof(Rect), "m_YMin", "m_Width", "m_Height");
            NativeLayout.AssertMatches(typeof(Bounds), "m_Extents");
            NativeLayout.AssertMatches(typeof(Ray), "m_Direction");
            NativeLayout.AssertMatches(typeof(Plane), "m_Distance");
            // Column-major: e01 is the fifth float, the translation at indices 12 to 14.
            NativeLayout.AssertMatches(typeof(Matrix4x4), "m01", "m03", "m32");
            NativeLayout.AssertMatches(typeof(Touch), "m_FingerId", "m_Position", "m_PositionDelta", "m_TimeDelta", "m_TapCount",
                                       "m_Phase");
            Assert.AreEqual(16, Marshal.SizeOf(typeof(Quaternion)));
            Assert.AreEqual(64, Marshal.SizeOf(typeof(Matrix4x4)));
            Assert.AreEqual(32, Marshal.SizeOf(typeof(Touch)));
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
        public void HashesAreTheFloatBitPatternsCombinedByShifts()
        {
            Vector3 v = new Vector3(1.5f, -2f, 3.25f);
            Assert.AreEqual(FloatBits.Of(1.5f) ^ (FloatBits.Of(-2f) << 2) ^ (FloatBits.Of(3.25f) >> 2), v.GetHashCode());
            Vector2 v2 = new Vector2(1.5f, -2f);
            Assert.AreEqual(FloatBits.Of(1.5f) ^ (FloatBits.Of(-2f) << 2), v2.GetHashCode());
            Vector4 v4 = new Vector4(1.5f, -2f, 3.25f, -7f);
            int h4 = FloatBits.Of(1.5f) ^ (FloatBits.Of(-2f) << 2) ^ (FloatBits.Of(3.25f) >> 2) ^ (FloatBits.Of(-7f) >> 1);
            Assert.AreEqual(h4, v4.GetHashCode());
            Assert.AreEqual(h4, new Quaternion(1.5f, -2f, 3.25f, -7f).GetHashCode());
            Matrix4x4 m = Matrix4x4.identity;
            m.SetColumn(1, v4);
            int expected = m.GetColumn(0).GetHashCode() ^ (h4 << 2) ^ (m.GetColumn(2).GetHashCode() >> 2) ^
                           (m.GetColumn(3).GetHashCode() >> 1);
            Assert.AreEqual(expected, m.GetHashCode());

            // Values that Equals each other hash alike: every NaN pattern, and 0 with -0.
            float otherNaN = BitConverter.ToSingle(BitConverter.GetBytes(0x7FC00001), 0);
            Assert.IsTrue(float.IsNaN(otherNaN));
            Vector3 nan = new Vector3(float.NaN, 1f, 0f);
            Vector3 otherNan = new Vector3(otherNaN, 1f, 0f);
            Assert.IsTrue(nan.Equals(otherNan));
            Assert.AreEqual(nan.GetHashCode(), otherNan.GetHashCode());
            Assert.AreEqual(new Vector3(0f, 1f, 0f).GetHashCode(), new Vector3(-0f, 1f, -0f).GetHashCode());
            Assert.AreEqual(new Quaternion(0f, 1f, 0f, 0f).GetHashCode(), new Quaternion(-0f, 1f, -0f, -0f).GetHashCode());
            Assert.IsTrue(new Vector4(-0f, 0f, 0f, 0f).Equals(Vector4.zero));
            Assert.IsFalse(Vector3.zero.Equals(Vector4.zero));
        }

        [Test]
        public void VectorOperationsFollowTheirThresholds()
        {
            Assert.AreEqual(new Vector3(3f, 4f, 0f), Vector3.ClampMagnitude(new Vector3(3f, 4f, 0f), 10f));
            Assert.AreEqual(new Vector3(1.5f, 2f, 0f), Vector3.ClampMagnitude(new Vector3(3f, 4f, 0f), 2.5f));
            Assert.AreEqual(new Vector2(1.5f, 2f), Vector2.ClampMagnitude(new Vector2(3f, 4f), 2.5f));
            Vector3 same = new Vector3(1f, 2f, 3f);
            Assert.AreEqual(same, Vector3.MoveTowards(same, same, -1f));
            Assert.AreEqual(new Vector3(-1f, 0f, 0f), Vector3.MoveTowards(Vector3.zero, new Vector3(10f, 0f, 0f), -1f));
            Assert.AreEqual(new Vector2(3f, 0f), Vector2.MoveTowards(Vector2.zero, new Vector2(10f, 0f), 3f));
            Assert.IsTrue(Vector3.Project(new Vector3(1f, 2f, 3f), Vector3.zero).Equals(Vector3.zero));
            Assert.AreEqual(new Vector3(0f, 2f, 0f), Vector3.Project(new Vector3(1f, 2f, 3f), new Vector3(0f, 5f, 0f)));
            Assert.AreEqual(new Vector3(1f, 0f, 3f), Vector3.Exclude(Vector3.up, new Vector3(1f, 2f, 3f)));
            Assert.AreEqual(new Vector3(1f, 1f, 0f), Vector3.Reflect(new Vector3(1f, -1f, 0f), Vector3.up));
            Assert.AreEqual(0f, Vector3.Angle(Vector3.right, Vector3.right));
            Assert.AreEqual(180f, Vector3.Angle(Vector3.right, Vector3.left));
            Assert.AreEqual(90f, Vector3.Angle(Vector3.right, Vector3.zero));
            Assert.AreEqual(Mathf.PI / 2f, Vector3.AngleBetween(Vector3.right, Vector3.up), 1e-6f);
            Assert.AreEqual(90f, Vector2.Angle(Vector2.right, Vector2.up), 1e-5f);
            Assert.AreEqual(new Vector3(0.5f, 1f, 1.5f), Vector3.Lerp(Vector3.zero, new Vector3(1f, 2f, 3f), 0.5f));
            Assert.AreEqual(new Vector3(1f, 2f, 3f), Vector3.Lerp(Vector3.zero, new Vector3(1f, 2f, 3f), 2f));
            Assert.AreEqual(new Vector3(1f, -2f, 0f), Vector3.Min(new Vector3(1f, 5f, 0f), new Vector3(4f, -2f, 0f)));
            Assert.AreEqual(new Vector2(4f, 5f), Vector2.Max(new Vector2(1f, 5f), new Vector2(4f, -2f)));
            Vector3 scaled = new Vector3(1f, 2f, 3f);
            scaled.Scale(new Vector3(2f, 3f, 4f));
            Assert.AreEqual(new Vector3(2f, 6f, 12f), scaled);
            Assert.AreEqual(5f, Vector2.Distance(new Vector2(1f, 1f), new Vector2(4f, 5f)));

            Vector4 four = new Vector4(1f, 2f, 3f, 4f);
            Assert.AreEqual(new Vector4(1f, 2f, 3f, 0f), (Vector4)(Vector3)four);
            Assert.IsTrue(Vector4.Normalize(new Vector4(1e-6f, 0f, 0f, 0f)).Equals(Vector4.zero));
            Assert.AreEqual(new Vector4(1f, 0f, 0f, 0f), Vector4.Normalize(new Vector4(2f, 0f, 0f, 0f)));
            Assert.AreEqual(new Vector4(3f, 0f, 0f, 0f), Vector4.MoveTowards(Vector4.zero, new Vector4(10f, 0f, 0f, 0f), 3f));
            Assert.AreEqual(new Vector4(10f, 0f, 0f, 0f), Vector4.MoveTowards(Vector4.zero, new Vector4(10f, 0f, 0f, 0f), 20f));
            Assert.AreEqual(four, Vector4.Lerp(Vector4.zero, four, 2f));
            Assert.AreEqual(4f, four[3]);
            Assert.Throws<IndexOutOfRangeException>(delegate { float x = four[4]; });
            Assert.Throws<IndexOutOfRangeException>(delegate { float x = four[-1]; });
            Assert.IsTrue(float.IsNaN(Vector4.Project(four, Vector4.zero).x));
        }

        [Test]
        public void NativeVectorRoutinesKeepTheirFallbacks()
        {
            AssertNear(new Vector3(0f, 0f, 2f), Vector3.Slerp(new Vector3(2f, 0f, 0f), new Vector3(0f, 0f, 2f), 2f));
            AssertNear(new Vector3(2f, 0f, 0f), Vector3.Slerp(new Vector3(2f, 0f, 0f), new Vector3(0f, 0f, 2f), -1f));
            AssertNear(new Vector3(s * 3f, 0f, s * 3f), Vector3.Slerp(new Vector3(2f, 0f, 0f), new Vector3(0f, 0f, 4f), 0.5f));
            AssertNear(new Vector3(s, s, 0f), Vector3.RotateTowards(Vector3.right, Vector3.up, Mathf.PI / 4f, 0f));
            Vector3 normal = Vector3.zero;
            Vector3 tangent = Vector3.zero;
            Vector3.OrthoNormalize(ref normal, ref tangent);
            Assert.AreEqual(Vector3.right, normal);
            Assert.AreEqual(Vector3.up, tangent);
            normal = new Vector3(0f, 0f, 3f);
            tangent = new Vector3(1f, 0f, 1f);
            Vector3 binormal = new Vector3(5f, 5f, 5f);
            Vector3.OrthoNormalize(ref normal, ref tangent, ref binormal);
            Assert.AreEqual(Vector3.forward, normal);
            Assert.AreEqual(Vector3.right, tangent);
            Assert.AreEqual(Vector3.up, binormal);
        }

        [Test]
        public void QuaternionInterpolationTakesTheShorterArc()
        {
            Quaternion from = Quaternion.identity;
            Quaternion to = Quaternion.Euler(0f, 90f, 0f);
            AssertNear(to, Quaternion.Slerp(from, to, 1.5f));
            Quaternion negatedTo = new Quaternion(-to.x, -to.y, -to.z, -to.w);
            AssertNear(to, Quaternion.Slerp(from, negatedTo, 1f));
            AssertNear(Quaternion.Euler(0f, 45f, 0f), Quaternion.Lerp(from, to, 0.5f));
            AssertNear(Quaternion.Euler(0f, 45f, 0f), Quaternion.Lerp(from, negatedTo, 0.5f));
            // Lerp's t is clamped to [0, 1], where Slerp above goes on past its ends.
            AssertNear(to, Quaternion.Lerp(from, to, 2f));
            AssertNear(from, Quaternion.Lerp(from, to, -1f));
            Quaternion turned = new Quaternion(0f, 0.6f, 0f, 0.8f);
            Quaternion negatedTurn = new Quaternion(-0f, -0.6f, -0f, -0.8f);
            Assert.AreEqual(0f, Quaternion.Angle(turned, negatedTurn));
            Assert.IsFalse(turned == negatedTurn);
            Assert.AreEqual(turned, Quaternion.RotateTowards(turned, turned, 10f));
            AssertNear(to, Quaternion.RotateTowards(from, to, 200f));
            AssertNear(Quaternion.Euler(0f, 30f, 0f), Quaternion.RotateTowards(from, to, 30f));
            AssertNear(Quaternion.Euler(0f, -30f, 0f), Quaternion.RotateTowards(from, to, -30f));

            float angle;
            Vector3 axis;
            Quaternion.identity.ToAngleAxis(out angle, out axis);
            Assert.AreEqual(0f, angle);
            Assert.AreEqual(Vector3.right, axis);
            Quaternion.AngleAxis(60f, new Vector3(0f, 0f, 3f)).ToAngleAxis(out angle, out axis);
            Assert.AreEqual(60f, angle, 1e-4f);
            AssertNear(Vector3.forward, axis);
            AssertNear(Quaternion.AngleAxis(60f, Vector3.up), Quaternion.AxisAngle(Vector3.up, 60f * Mathf.Deg2Rad));
            AssertNear(Quaternion.Euler(10f, 20f, 30f), Quaternion.EulerRadians(10f * Mathf.Deg2Rad, 20f * Mathf.Deg2Rad, 30f * Mathf.Deg2Rad));
            AssertNear(new Vector3(10f, 20f, 30f) * Mathf.Deg2Rad, Quaternion.Euler(10f, 20f, 30f).ToEulerRadians());
            Quaternion looked = Quaternion.identity;
            looked.SetLookRotation(Vector3.right);
            AssertNear(new Quaternion(0f, s, 0f, s), looked);
            looked.SetFromToRotation(Vector3.forward, Vector3.up);
            AssertNear(new Quaternion(-s, 0f, 0f, s), looked);
        }

        [Test]
        public void MatrixMembersFollowTheirEdgeRules()
        {
            Matrix4x4 zeroInverse = Matrix4x4.Inverse(Matrix4x4.zero);
            Assert.IsTrue(zeroInverse.Equals(Matrix4x4.zero));
            Matrix4x4 result = Matrix4x4.identity;
            Assert.IsFalse(Matrix4x4.Invert(Matrix4x4.zero, out result));
            Assert.IsTrue(result.Equals(Matrix4x4.zero));
            Assert.IsTrue(Matrix4x4.Scale(new Vector3(0.5f, 0.25f, 0.125f)).Equals(Matrix4x4.Scale(new Vector3(2f, 4f, 8f)).inverse));

            Matrix4x4 nearly = Matrix4x4.identity;
            nearly.m12 = 1e-6f;
            Assert.IsTrue(nearly.isIdentity);
            nearly.m12 = 1e-5f;
            Assert.IsFalse(nearly.isIdentity);

            Matrix4x4 ortho = Matrix4x4.Ortho(-1f, 1f, -1f, 1f, -1f, 1f);
            Matrix4x4 expected = Matrix4x4.identity;
            expected.m22 = -1f;
            Assert.IsTrue(ortho.Equals(expected), ortho.ToString());

            Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.identity, Vector3.one);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), trs.MultiplyPoint(Vector3.zero));
            Assert.AreEqual(new Vector4(1f, 2f, 3f, 1f), trs.GetColumn(3));
            Assert.AreEqual(new Vector4(0f, 0f, 0f, 1f), trs.GetRow(3));
            Assert.AreEqual(new Vector4(4f, 5f, 6f, 1f), trs * new Vector4(3f, 3f, 3f, 1f));
            Matrix4x4 transposed = trs.transpose;
            Assert.AreEqual(new Vector4(1f, 2f, 3f, 1f), transposed.GetRow(3));
            Assert.IsTrue(Matrix4x4.Transpose(transposed).Equals(trs));

            Matrix4x4 projective = Matrix4x4.identity;
            projective.m33 = 0f;
            Assert.IsTrue(float.IsInfinity(projective.MultiplyPoint(Vector3.zero).x) || float.IsNaN(projective.MultiplyPoint(Vector3.zero).x));

            Matrix4x4 m = Matrix4x4.zero;
            Assert.Throws<IndexOutOfRangeException>(delegate { m.GetColumn(4); });
            Assert.Throws<IndexOutOfRangeException>(delegate { m.GetRow(4); });
            Assert.Throws<IndexOutOfRangeException>(delegate { m.SetRow(4, new Vector4(1f, 2f, 3f, 4f)); });
            Matrix4x4 partly = Matrix4x4.zero;
            try
            {
                partly.SetRow(4, new Vector4(1f, 2f, 3f, 4f));
            }
            catch (IndexOutOfRangeException)
            {
            }
            Assert.AreEqual(1f, partly[4]);
            Assert.AreEqual(2f, partly[8]);
            Assert.AreEqual(3f, partly[12]);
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
