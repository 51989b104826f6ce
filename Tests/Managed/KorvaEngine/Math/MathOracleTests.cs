using System;
using KorvaEngine;
using NUnit.Framework;
using R = KorvaEngine.Tests.MathReferenceValues;

namespace KorvaEngine.Tests
{
    // Rotations, matrices and projections against values computed independently with numpy
    // (MathReference.py, which writes MathReferenceValues.cs).
    [TestFixture]
    public class MathOracleTests
    {
        static Quaternion Q(float[] values, int at)
        {
            return new Quaternion(values[at], values[at + 1], values[at + 2], values[at + 3]);
        }

        static Vector3 V(float[] values, int at)
        {
            return new Vector3(values[at], values[at + 1], values[at + 2]);
        }

        static Matrix4x4 M(float[] values, int at)
        {
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i] = values[at + i];
            return m;
        }

        // q and -q are the same rotation; the reference values have w >= 0.
        static void AssertSameRotation(Quaternion expected, Quaternion actual, float tolerance, string what)
        {
            float sign = actual.w < 0f ? -1f : 1f;
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(expected[i], sign * actual[i], tolerance, what + " component " + i + ": " + actual.ToString("F7"));
        }

        static void AssertMatrix(Matrix4x4 expected, Matrix4x4 actual, float relativeTolerance, string what)
        {
            for (int i = 0; i < 16; ++i)
            {
                float tolerance = relativeTolerance * Math.Max(1f, Math.Abs(expected[i]));
                Assert.AreEqual(expected[i], actual[i], tolerance, what + " element " + i + "\n" + actual.ToString("F6"));
            }
        }

        [Test]
        public void EulerAnglesGiveTheRotationsOfTheReference()
        {
            for (int i = 0; i < R.EulerInputs.Length / 3; ++i)
            {
                Vector3 angles = V(R.EulerInputs, i * 3);
                AssertSameRotation(Q(R.EulerQuaternions, i * 4), Quaternion.Euler(angles), 2e-6f, "Euler" + angles.ToString("F3"));
                AssertSameRotation(Q(R.EulerQuaternions, i * 4), Quaternion.Euler(angles.x, angles.y, angles.z), 2e-6f, "Euler");
            }
            // The worked value that pins the order z, then x, then y.
            AssertSameRotation(new Quaternion(0.5f, 0.5f, -0.5f, 0.5f), Quaternion.Euler(90f, 90f, 0f), 1e-6f, "Euler(90, 90, 0)");
        }

        [Test]
        public void LookRotationsMatchTheBasisOfTheReference()
        {
            for (int i = 0; i < R.LookInputs.Length / 6; ++i)
            {
                Vector3 forward = V(R.LookInputs, i * 6);
                Vector3 up = V(R.LookInputs, i * 6 + 3);
                AssertSameRotation(Q(R.LookQuaternions, i * 4), Quaternion.LookRotation(forward, up), 3e-6f,
                                   "LookRotation" + forward.ToString("F3") + up.ToString("F3"));
            }
        }

        [Test]
        public void SlerpAndAngleFollowTheGreatCircle()
        {
            for (int i = 0; i < R.AngleResults.Length; ++i)
            {
                Quaternion a = Q(R.SlerpInputs, i * 9);
                Quaternion b = Q(R.SlerpInputs, i * 9 + 4);
                float t = R.SlerpInputs[i * 9 + 8];
                AssertSameRotation(Q(R.SlerpResults, i * 4), Quaternion.Slerp(a, b, t), 3e-6f, "Slerp " + i);
                Assert.AreEqual(R.AngleResults[i], Quaternion.Angle(a, b), 1e-3f, "Angle " + i);
                Quaternion negated = new Quaternion(-b.x, -b.y, -b.z, -b.w);
                Assert.AreEqual(R.AngleResults[i], Quaternion.Angle(a, negated), 1e-3f, "Angle to -b " + i);
            }
        }

        [Test]
        public void TrsBuildsTranslationRotationAndScale()
        {
            for (int i = 0; i < R.TrsInputs.Length / 10; ++i)
            {
                Vector3 position = V(R.TrsInputs, i * 10);
                Quaternion rotation = Q(R.TrsInputs, i * 10 + 3);
                Vector3 scale = V(R.TrsInputs, i * 10 + 7);
                Matrix4x4 expected = M(R.TrsMatrices, i * 16);
                AssertMatrix(expected, Matrix4x4.TRS(position, rotation, scale), 2e-6f, "TRS " + i);
                Matrix4x4 set = Matrix4x4.zero;
                set.SetTRS(position, rotation, scale);
                AssertMatrix(expected, set, 2e-6f, "SetTRS " + i);
            }
        }

        [Test]
        public void InversesAreThoseOfTheReference()
        {
            for (int i = 0; i < R.InverseInputs.Length / 16; ++i)
            {
                Matrix4x4 m = M(R.InverseInputs, i * 16);
                Matrix4x4 expected = M(R.InverseResults, i * 16);
                AssertMatrix(expected, Matrix4x4.Inverse(m), 1e-5f, "Inverse " + i);
                AssertMatrix(expected, m.inverse, 1e-5f, "inverse " + i);
                Matrix4x4 inverted;
                Assert.IsTrue(Matrix4x4.Invert(m, out inverted));
                AssertMatrix(expected, inverted, 1e-5f, "Invert " + i);
                Assert.IsTrue((m * inverted).isIdentity || (m * inverted) == Matrix4x4.identity, "M x M^-1 " + i);
            }
        }

        [Test]
        public void ProductsSumEachElementInRowColumnOrder()
        {
            for (int i = 0; i < R.ProductResults.Length / 16; ++i)
            {
                Matrix4x4 product = M(R.InverseInputs, i * 16) * M(R.InverseInputs, i * 16 + 16);
                AssertMatrix(M(R.ProductResults, i * 16), product, 1e-6f, "product " + i);
            }
        }

        [Test]
        public void ProjectionsAreThoseOfTheirDefinitions()
        {
            for (int i = 0; i < R.PerspectiveInputs.Length / 4; ++i)
            {
                float[] p = R.PerspectiveInputs;
                AssertMatrix(M(R.PerspectiveMatrices, i * 16), Matrix4x4.Perspective(p[i * 4], p[i * 4 + 1], p[i * 4 + 2], p[i * 4 + 3]),
                             2e-6f, "Perspective " + i);
            }
            for (int i = 0; i < R.OrthoInputs.Length / 6; ++i)
            {
                float[] o = R.OrthoInputs;
                AssertMatrix(M(R.OrthoMatrices, i * 16),
                             Matrix4x4.Ortho(o[i * 6], o[i * 6 + 1], o[i * 6 + 2], o[i * 6 + 3], o[i * 6 + 4], o[i * 6 + 5]), 2e-6f,
                             "Ortho " + i);
            }
            Matrix4x4 perspective = Matrix4x4.Perspective(60f, 1f, 0.3f, 1000f);
            Assert.AreEqual(-1.0006002f, perspective.m22, 1e-6f);
            Assert.AreEqual(-0.60018f, perspective.m23, 1e-5f);
            Assert.AreEqual(-1f, perspective.m32);
            Assert.AreEqual(0f, perspective.m33);
        }
    }
}
