using System;
using System.Globalization;
using System.IO;
using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The 41 curves against their equations written independently with numpy
    // (easing_reference.py), through the scalar and the vector dispatcher.
    [TestFixture]
    public class EasingFunctionsTests
    {
        const int Curves = 41;
        const int Points = 101;

        // (b, c, d): unit, shifted and stretched, falling, and no change at all.
        static readonly float[][] Triples =
        {
            new[] { 0f, 1f, 1f },
            new[] { -3f, 7.5f, 2f },
            new[] { 10f, -4f, 0.75f },
            new[] { 2.5f, 0f, 3f },
            new[] { 100f, 250f, 0.1f },
        };

        static string Text(float value)
        {
            return ((double)value).ToString("R", CultureInfo.InvariantCulture);
        }

        static float PointOf(float d, int k)
        {
            return (float)((double)d * k / 100);
        }

        [Test]
        public void EveryCurveMatchesTheReference()
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_EASING_REFERENCE");
            Assert.IsFalse(string.IsNullOrEmpty(folder), "KORVA_EASING_REFERENCE names no folder");
            string arguments = string.Join(" ", Triples.SelectMany(x => x).Select(Text).ToArray());
            string[] lines = PythonOracle.RunFile(Path.Combine(folder, "easing_reference.py"), arguments)
                .Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries);
            Assert.AreEqual(Curves * Triples.Length, lines.Length);

            int line = 0;
            foreach (float[] triple in Triples)
            {
                float b = triple[0], c = triple[1], d = triple[2];
                double tolerance = 1e-6 * Math.Max(1.0, Math.Abs(b) + Math.Abs(c));
                for (int member = 0; member < Curves; ++member, ++line)
                {
                    string[] fields = lines[line].Split(' ');
                    var type = (EasingType)member;
                    Assert.AreEqual(type.ToString(), fields[0], "curves in member order");
                    Assert.AreEqual(Points + 1, fields.Length);
                    for (int k = 0; k < Points; ++k)
                    {
                        float t = PointOf(d, k);
                        double expected = double.Parse(fields[k + 1], CultureInfo.InvariantCulture);
                        string where = type + " at t " + Text(t) + " for b " + Text(b) + ", c " + Text(c) + ", d " + Text(d);
                        Assert.AreEqual(expected, EasingFunctions.Evaluate(t, b, c, d, type), tolerance, where);

                        // Each component on its own: y and z carry other starts and changes.
                        Vector3 v = EasingFunctions.Evaluate(t, new Vector3(b, 0f, b), new Vector3(c, 0f, -c), d, type);
                        Assert.AreEqual(expected, v.x, tolerance, where + " (vector x)");
                        Assert.AreEqual(EasingFunctions.Evaluate(t, 0f, 0f, d, type), v.y, where + " (vector y)");
                        Assert.AreEqual(EasingFunctions.Evaluate(t, b, -c, d, type), v.z, where + " (vector z)");
                    }
                }
            }
        }

        [Test]
        public void TypesOutsideTheCurvesGiveZero()
        {
            foreach (int type in new[] { 41, -1, 1000 })
            {
                Assert.AreEqual(0f, EasingFunctions.Evaluate(0.5f, 3f, 2f, 1f, (EasingType)type), "not b, type " + type);
                Vector3 v = EasingFunctions.Evaluate(0.5f, new Vector3(3f, 4f, 5f), new Vector3(1f, 1f, 1f), 1f, (EasingType)type);
                Assert.AreEqual(0f, v.x);
                Assert.AreEqual(0f, v.y);
                Assert.AreEqual(0f, v.z);
            }
        }

        [Test]
        public void EndValues()
        {
            foreach (float[] triple in Triples)
            {
                float b = triple[0], c = triple[1], d = triple[2];
                string where = " for b " + Text(b) + ", c " + Text(c) + ", d " + Text(d);
                double tolerance = 1e-6 * Math.Max(1.0, Math.Abs(b) + Math.Abs(c));

                Assert.AreEqual(b, EasingFunctions.ExpoIn(0f, b, c, d), "ExpoIn starts at b exactly" + where);
                Assert.AreEqual(b + 0.999 * c, EasingFunctions.ExpoIn(d, b, c, d), tolerance, "ExpoIn ends short of b + c" + where);
                Assert.AreEqual(b, EasingFunctions.ExpoOut(0f, b, c, d), tolerance, "ExpoOut" + where);
                Assert.AreEqual(b + c, EasingFunctions.ExpoOut(d, b, c, d), "ExpoOut ends at b + c exactly" + where);
                Assert.AreEqual(b, EasingFunctions.ExpoInOut(0f, b, c, d), where);
                Assert.AreEqual(b + c, EasingFunctions.ExpoInOut(d, b, c, d), where);
                Assert.AreEqual(b + c, EasingFunctions.BounceOut(d, b, c, d), "BounceOut's last arc ends at 1" + where);
                foreach (EasingType type in new[] { EasingType.ElasticIn, EasingType.ElasticOut, EasingType.ElasticInOut })
                {
                    Assert.AreEqual(b, EasingFunctions.Evaluate(0f, b, c, d, type), type + where);
                    Assert.AreEqual(b + c, EasingFunctions.Evaluate(d, b, c, d, type), type + where);
                }

                // Every out-in curve meets the midpoint from its second half.
                for (int type = (int)EasingType.QuadOutIn; type <= (int)EasingType.BounceOutIn; type += 4)
                    Assert.AreEqual(b + c / 2, EasingFunctions.Evaluate(d / 2, b, c, d, (EasingType)type), tolerance,
                                    (EasingType)type + " at d/2" + where);
            }

            // Just after the start the exponentials lie slightly below b.
            Assert.AreEqual(-0.0000234, EasingFunctions.ExpoIn(1e-6f, 0f, 1f, 1f), 2e-7);
            Assert.AreEqual(-0.0000117, EasingFunctions.ExpoInOut(1e-6f, 0f, 1f, 1f), 2e-7);
        }
    }
}
