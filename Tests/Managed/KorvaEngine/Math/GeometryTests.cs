using System;
using KorvaEngine;
using NUnit.Framework;
using R = KorvaEngine.Tests.MathReferenceValues;

namespace KorvaEngine.Tests
{
    // Rectangles, boxes, rays and planes: containment and ray queries over tables computed
    // independently (MathReference.py), and the edge rules of each type.
    [TestFixture]
    public class GeometryTests
    {
        static Vector3 V(float[] values, int at)
        {
            return new Vector3(values[at], values[at + 1], values[at + 2]);
        }

        [Test]
        public void RectanglesContainTheirNearEdgesOnly()
        {
            for (int i = 0; i < R.RectContains.Length; ++i)
            {
                float[] v = R.RectInputs;
                Rect rect = new Rect(v[i * 6], v[i * 6 + 1], v[i * 6 + 2], v[i * 6 + 3]);
                Vector2 point = new Vector2(v[i * 6 + 4], v[i * 6 + 5]);
                Assert.AreEqual(R.RectContains[i], rect.Contains(point), rect + " contains " + point.ToString("F2"));
                Assert.AreEqual(R.RectContains[i], rect.Contains(new Vector3(point.x, point.y, 99f)), "Vector3 form of case " + i);
            }
            Rect inverted = new Rect(10f, 0f, -10f, 10f);
            Assert.IsTrue(inverted.Contains(new Vector3(10f, 5f, 0f), true));
            Assert.IsTrue(inverted.Contains(new Vector3(0.5f, 5f, 0f), true));
            Assert.IsFalse(inverted.Contains(new Vector3(0f, 5f, 0f), true));
            Assert.IsFalse(inverted.Contains(new Vector3(10f, 5f, 0f), false));
            Assert.IsFalse(new Rect(0f, 0f, 10f, 10f).Contains(new Vector2(float.NaN, 5f)));
        }

        [Test]
        public void RectangleEdgesMoveAloneAndEqualityIsExact()
        {
            Rect rect = new Rect(0f, 0f, 10f, 10f);
            rect.xMin = 2f;
            Assert.IsTrue(rect == new Rect(2f, 0f, 8f, 10f), rect.ToString());
            rect.xMax = 4f;
            Assert.IsTrue(rect == new Rect(2f, 0f, 2f, 10f), rect.ToString());
            rect.yMin = 4f;
            rect.yMax = 5f;
            Assert.IsTrue(rect == new Rect(2f, 4f, 2f, 1f), rect.ToString());
            rect.center = new Vector2(0f, 0f);
            Assert.IsTrue(rect == new Rect(-1f, -0.5f, 2f, 1f), rect.ToString());
            Assert.IsTrue(Rect.MinMaxRect(1f, 2f, 4f, 8f) == new Rect(1f, 2f, 3f, 6f));
            Assert.AreEqual(8f, Rect.MinMaxRect(1f, 2f, 4f, 8f).bottom);

            Rect nan = new Rect(float.NaN, 0f, 1f, 1f);
            Rect sameNan = nan;
            Assert.IsFalse(nan == sameNan);
            Assert.IsTrue(nan != sameNan);
            Assert.IsTrue(nan.Equals(sameNan));
            Rect negativeZero = new Rect(-0f, 0f, 1f, 1f);
            Assert.IsTrue(negativeZero == new Rect(0f, 0f, 1f, 1f));
            Assert.IsTrue(negativeZero.Equals(new Rect(0f, 0f, 1f, 1f)));
            Assert.IsFalse(new Rect(0f, 0f, 1f, 1f).Equals(new Vector4(0f, 0f, 1f, 1f)));
            // The hash takes x, width, y, height in that order.
            Rect r = new Rect(1.5f, -2f, 3.25f, 7f);
            int expected = FloatBits.Of(1.5f) ^ (FloatBits.Of(3.25f) << 2) ^ (FloatBits.Of(-2f) >> 2) ^ (FloatBits.Of(7f) >> 1);
            Assert.AreEqual(expected, r.GetHashCode());
        }

        [Test]
        public void RaysIntersectBoxesAsTheReferenceSlabsSay()
        {
            for (int i = 0; i < R.RayBoxHits.Length; ++i)
            {
                float[] v = R.RayBoxInputs;
                Ray ray = new Ray(V(v, i * 12), V(v, i * 12 + 3));
                Bounds box = new Bounds(V(v, i * 12 + 6), V(v, i * 12 + 9) * 2f);
                float distance = 12345f;
                bool hit = box.IntersectRay(ray, out distance);
                Assert.AreEqual(R.RayBoxHits[i], hit, "case " + i + ": " + ray + " into " + box);
                Assert.AreEqual(R.RayBoxHits[i], box.IntersectRay(ray), "case " + i);
                if (hit)
                    Assert.AreEqual(R.RayBoxDistances[i], distance, 1e-4f, "entry distance of case " + i);
            }
        }

        [Test]
        public void BoxesAreClosedAndMeasureDistancesToTheirSurface()
        {
            Bounds box = new Bounds(Vector3.zero, new Vector3(2f, 2f, 2f));
            Assert.IsTrue(box.Contains(new Vector3(1f, 1f, 1f)));
            Assert.IsTrue(box.Contains(new Vector3(-1f, 0f, 0f)));
            Assert.IsFalse(box.Contains(new Vector3(1.0001f, 0f, 0f)));
            Assert.AreEqual(4f, box.SqrDistance(new Vector3(3f, 0f, 0f)));
            Assert.AreEqual(2f, box.SqrDistance(new Vector3(2f, 2f, 0f)));
            Assert.AreEqual(0f, box.SqrDistance(new Vector3(0.5f, 0f, 0f)));

            box.Expand(2f);
            Assert.AreEqual(new Vector3(2f, 2f, 2f), box.extents);
            Assert.AreEqual(new Vector3(4f, 4f, 4f), box.size);
            box.Encapsulate(new Vector3(5f, 0f, 0f));
            Assert.AreEqual(new Vector3(-2f, -2f, -2f), box.min);
            Assert.AreEqual(new Vector3(5f, 2f, 2f), box.max);
            box.min = new Vector3(0f, 0f, 0f);
            Assert.AreEqual(new Vector3(2.5f, 1f, 1f), box.center);

            Bounds a = new Bounds(Vector3.zero, new Vector3(2f, 2f, 2f));
            Assert.IsTrue(a.Intersects(new Bounds(new Vector3(2f, 0f, 0f), new Vector3(2f, 2f, 2f))), "touching boxes intersect");
            Assert.IsFalse(a.Intersects(new Bounds(new Vector3(2.01f, 0f, 0f), new Vector3(2f, 2f, 2f))));
            Bounds other = a;
            other.Encapsulate(new Bounds(new Vector3(0f, 10f, 0f), Vector3.one));
            Assert.AreEqual(new Vector3(1f, 10.5f, 1f), other.max);

            Bounds nan = new Bounds(new Vector3(float.NaN, 0f, 0f), Vector3.one);
            Bounds sameNan = nan;
            Assert.IsTrue(nan != sameNan);
            Assert.IsTrue(nan.Equals(sameNan));
            Assert.AreEqual(a.center.GetHashCode() ^ (a.extents.GetHashCode() << 2), a.GetHashCode());
        }

        [Test]
        public void PlanesRaycastAsTheReferenceSays()
        {
            for (int i = 0; i < R.RayPlaneHits.Length; ++i)
            {
                float[] v = R.RayPlaneInputs;
                Ray ray = new Ray(V(v, i * 10), V(v, i * 10 + 3));
                Plane plane = new Plane();
                plane.normal = V(v, i * 10 + 6);
                plane.distance = v[i * 10 + 9];
                float enter;
                Assert.AreEqual(R.RayPlaneHits[i], plane.Raycast(ray, out enter), "case " + i);
                Assert.AreEqual(R.RayPlaneEnters[i], enter, 1e-5f, "enter of case " + i);
            }
        }

        [Test]
        public void PlanesKeepTheDistanceOfTheGivenNormal()
        {
            Plane plane = new Plane(new Vector3(0f, 2f, 0f), new Vector3(0f, 3f, 0f));
            Assert.AreEqual(Vector3.up, plane.normal);
            Assert.AreEqual(-6f, plane.distance);
            Assert.AreEqual(-3f, plane.GetDistanceToPoint(new Vector3(0f, 3f, 0f)));
            Plane unit = new Plane(Vector3.up, new Vector3(0f, 3f, 0f));
            Assert.AreEqual(0f, unit.GetDistanceToPoint(new Vector3(0f, 3f, 0f)));
            Assert.IsFalse(unit.GetSide(new Vector3(0f, 3f, 0f)));
            Assert.IsTrue(unit.GetSide(new Vector3(0f, 4f, 0f)));
            Assert.IsTrue(unit.SameSide(new Vector3(0f, 3f, 0f), new Vector3(5f, -1f, 0f)));
            Assert.IsFalse(unit.SameSide(new Vector3(0f, 4f, 0f), new Vector3(5f, -1f, 0f)));
            Assert.IsFalse(unit.SameSide(new Vector3(float.NaN, 4f, 0f), new Vector3(0f, 4f, 0f)));

            Plane threePoints = new Plane(Vector3.zero, new Vector3(0f, 0f, 1f), new Vector3(1f, 0f, 0f));
            Assert.AreEqual(Vector3.up, threePoints.normal);
            threePoints.Set3Points(new Vector3(0f, 2f, 0f), new Vector3(0f, 2f, 1f), new Vector3(1f, 2f, 0f));
            Assert.AreEqual(-2f, threePoints.distance);
        }

        [Test]
        public void RaysKeepAUnitDirection()
        {
            Ray ray = new Ray(new Vector3(1f, 2f, 3f), new Vector3(0f, 0f, 5f));
            Assert.AreEqual(Vector3.forward, ray.direction);
            Assert.AreEqual(new Vector3(1f, 2f, 5f), ray.GetPoint(2f));
            ray.direction = new Vector3(0f, 3f, 4f);
            Assert.AreEqual(new Vector3(0f, 0.6f, 0.8f), ray.direction);
            Ray still = new Ray(new Vector3(1f, 2f, 3f), Vector3.zero);
            Assert.IsTrue(still.direction.Equals(Vector3.zero));
            Assert.AreEqual(new Vector3(1f, 2f, 3f), still.GetPoint(10f));
        }
    }
}
