using System;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Control points, interpolation, measuring and placing, against the Catmull-Rom spline written
    // independently in Python (path_oracle.py).
    [TestFixture]
    public class TweenPathTests : TweenFixture
    {
        static readonly float[] Fractions = { 0f, 0.1f, 0.3f, 0.5f, 0.77f, 1f };

        struct Case
        {
            public string name;
            public Vector3[] path;
        }

        static readonly Case[] Cases = {
            new Case { name = "two points", path = new[] { new Vector3(0, 0, 0), new Vector3(10, 0, 0) } },
            new Case { name = "straight three", path = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(2, 0, 0) } },
            new Case { name = "bent", path = new[] { new Vector3(1, 2, 3), new Vector3(4, -1, 0), new Vector3(4, 4, 2), new Vector3(-2, 5, 1) } },
            new Case { name = "closed", path = new[] { new Vector3(0, 0, 0), new Vector3(4, 0, 0), new Vector3(4, 4, 0), new Vector3(0, 0, 0) } },
        };

        static string PathArguments(Vector3[] path)
        {
            string text = "";
            foreach (Vector3 point in path)
                text += " " + Join(point.x, point.y, point.z).Replace(' ', ',');
            return Join(Fractions).Replace(' ', ',') + text;
        }

        static void AssertNear(double[] expected, int offset, Vector3 actual, string where)
        {
            float tolerance = 4e-6f * Math.Max(1f, actual.magnitude);
            Assert.AreEqual(expected[offset], actual.x, tolerance, where + " x");
            Assert.AreEqual(expected[offset + 1], actual.y, tolerance, where + " y");
            Assert.AreEqual(expected[offset + 2], actual.z, tolerance, where + " z");
        }

        [Test]
        public void ControlPointsCurveAndLengthFollowTheSpline()
        {
            foreach (Case c in Cases)
            {
                string[] lines = OracleLines("path_oracle.py", PathArguments(c.path));
                double[] controls = Numbers(lines[0]);
                Vector3[] made = Tween.MakeControlPoints(c.path);
                Assert.AreEqual(controls.Length / 3, made.Length, c.name);
                for (int i = 0; i < made.Length; ++i)
                    AssertNear(controls, 3 * i, made[i], c.name + " control " + i);
                for (int i = 0; i < Fractions.Length; ++i)
                {
                    AssertNear(Numbers(lines[1 + i]), 0, Tween.Interpolate(made, Fractions[i]), c.name + " at " + Fractions[i]);
                    AssertNear(Numbers(lines[1 + i]), 0, Tween.PathPoint(c.path, Fractions[i]), c.name + " point " + Fractions[i]);
                }
                double length = Numbers(lines[1 + Fractions.Length])[0];
                Assert.AreEqual(length, Tween.PathLength(c.path), 1e-5 * length, c.name + " length");
            }
        }

        [Test]
        public void WorkedPaths()
        {
            Vector3[] controls = Tween.MakeControlPoints(new[] { Vector3.zero, new Vector3(10, 0, 0) });
            Assert.AreEqual(new[] { new Vector3(-10, 0, 0), Vector3.zero, new Vector3(10, 0, 0), new Vector3(20, 0, 0) }, controls);
            Assert.AreEqual(new Vector3(5, 0, 0), Tween.Interpolate(controls, 0.5f));
            Assert.AreEqual(2f, Tween.PathLength(new[] { Vector3.zero, new Vector3(1, 0, 0), new Vector3(2, 0, 0) }), 1e-5f);
            Vector3[] closed = Tween.MakeControlPoints(new[] { Vector3.zero, new Vector3(4, 0, 0), new Vector3(4, 4, 0), Vector3.zero });
            Assert.AreEqual(new Vector3(4, 4, 0), closed[0], "the second-to-last point leads");
            Assert.AreEqual(new Vector3(4, 0, 0), closed[5], "the second point trails");
        }

        [Test]
        public void FractionsOutsideTheCurveAreClamped()
        {
            Vector3[] path = { Vector3.zero, new Vector3(1, 0, 0), new Vector3(1, 1, 0) };
            foreach (float fraction in new[] { -0.5f, -1e9f, float.NegativeInfinity, float.NaN })
                Assert.AreEqual(Vector3.zero, Tween.PathPoint(path, fraction), "fraction " + fraction);
            foreach (float fraction in new[] { 1.5f, 1e9f, float.PositiveInfinity })
                Assert.AreEqual(new Vector3(1, 1, 0), Tween.PathPoint(path, fraction), "fraction " + fraction);
            GameObject placed = Make("Placed");
            Tween.PlaceOnPath(placed, path, 7f);
            Assert.AreEqual(new Vector3(1, 1, 0), placed.transform.position);
        }

        [Test]
        public void PlacingOnATransformPathTakesTheirPositionsAndKeepsTheRotation()
        {
            var points = new Transform[3];
            for (int i = 0; i < points.Length; ++i)
            {
                points[i] = Make("Point " + i).transform;
                points[i].position = new Vector3(i, 2 * i, 0);
            }
            GameObject placed = Make("Placed");
            placed.transform.eulerAngles = new Vector3(0, 30, 0);
            Tween.PlaceOnPath(placed, points, 1f);
            Assert.AreEqual(new Vector3(2, 4, 0), placed.transform.position);
            Tween.PlaceOnPath(placed.transform, points, 0f);
            Assert.AreEqual(Vector3.zero, placed.transform.position);
            Assert.AreEqual(30f, placed.transform.eulerAngles.y, 1e-3f);
            Assert.AreEqual(Tween.PathPoint(points, 0.4f), Tween.PathPoint(new[] { points[0].position, points[1].position, points[2].position }, 0.4f));
            Assert.AreEqual(2f * Mathf.Sqrt(5f), Tween.PathLength(points), 1e-4f);
        }

        [Test]
        public void PathsOfFewerThanTwoPointsFailClearly()
        {
            Assert.Throws<IndexOutOfRangeException>(() => Tween.PathLength(new Vector3[0]));
            Assert.Throws<IndexOutOfRangeException>(() => Tween.PathPoint(new[] { Vector3.one }, 0.5f));
            // Drawing an empty path does nothing at all.
            Tween.DrawPath(new Vector3[0]);
            Tween.DrawLine(new Vector3[0]);
            Tween.DrawPathOverlay(new[] { Vector3.zero, Vector3.one }, Color.red);
        }
    }
}
