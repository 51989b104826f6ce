using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // A widget's quads: the pivot offset in widget space, the affine transform into panel space
    // with one normal and tangent for the whole widget, and the copies appended to a panel's
    // buffers. Matrices are written out by hand and the expected values worked from them.
    [TestFixture]
    public class UIGeometryTests
    {
        static readonly Vector3[] s_Quad = { new Vector3(0, 0, 0), new Vector3(0, 1, 0), new Vector3(2, 1, 0), new Vector3(2, 0, 0) };

        static void FillQuads(UIGeometry geometry, int quads)
        {
            for (int q = 0; q < quads; ++q)
            {
                for (int i = 0; i < 4; ++i)
                {
                    geometry.verts.Add(s_Quad[i] + new Vector3(0, 0, q));
                    geometry.uvs.Add(new Vector2(i * 0.25f, q));
                    geometry.cols.Add(new Color32((byte)(10 * i), (byte)q, 0, 255));
                }
            }
        }

        // Columns x, y, z and the translation of an affine matrix, plus a bottom row that a
        // projective matrix would have.
        static Matrix4x4 Matrix(Vector3 x, Vector3 y, Vector3 z, Vector3 translation, float bottomX = 0, float bottomW = 1)
        {
            var m = new Matrix4x4();
            m.m00 = x.x; m.m10 = x.y; m.m20 = x.z;
            m.m01 = y.x; m.m11 = y.y; m.m21 = y.z;
            m.m02 = z.x; m.m12 = z.y; m.m22 = z.z;
            m.m03 = translation.x; m.m13 = translation.y; m.m23 = translation.z;
            m.m30 = bottomX; m.m33 = bottomW;
            return m;
        }

        class Buffers
        {
            public readonly BetterList<Vector3> positions = new BetterList<Vector3>();
            public readonly BetterList<Vector2> uvs = new BetterList<Vector2>();
            public readonly BetterList<Color32> colours = new BetterList<Color32>();
            public readonly BetterList<Vector3> normals = new BetterList<Vector3>();
            public readonly BetterList<Vector4> tangents = new BetterList<Vector4>();

            public void Take(UIGeometry geometry, bool withNormals)
            {
                geometry.WriteToBuffers(positions, uvs, colours, withNormals ? normals : null, withNormals ? tangents : null);
            }
        }

        static void AreClose(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less(Vector3.Distance(expected, actual), 1e-5f, what + ": " + actual + ", not " + expected);
        }

        [Test]
        public void AWidgetThatFillsNothingWritesNothing()
        {
            var geometry = new UIGeometry();
            Assert.IsFalse(geometry.hasVertices);
            Assert.IsFalse(geometry.hasTransformed);
            geometry.ApplyOffset(new Vector3(3, 3, 0));
            geometry.ApplyTransform(Matrix4x4.identity);
            Assert.IsFalse(geometry.hasTransformed);
            var buffers = new Buffers();
            buffers.Take(geometry, true);
            Assert.AreEqual(0, buffers.positions.size + buffers.uvs.size + buffers.colours.size);
            Assert.AreEqual(0, buffers.normals.size, "no normal without a vertex");
            Assert.AreEqual(0, buffers.tangents.size, "no tangent without a vertex");

            // Emptied after a transform: the stale copy is gone too.
            FillQuads(geometry, 1);
            geometry.ApplyTransform(Matrix4x4.identity);
            Assert.IsTrue(geometry.hasTransformed);
            geometry.Clear();
            geometry.ApplyTransform(Matrix4x4.identity);
            Assert.IsFalse(geometry.hasVertices);
            Assert.IsFalse(geometry.hasTransformed);
            buffers.Take(geometry, true);
            Assert.AreEqual(0, buffers.positions.size);
        }

        [Test]
        public void TheOffsetComesFirstThenTheAffineTransform()
        {
            var geometry = new UIGeometry();
            FillQuads(geometry, 1);
            geometry.ApplyOffset(Vector3.zero);
            for (int i = 0; i < 4; ++i)
                Assert.IsTrue(s_Quad[i] == geometry.verts.buffer[i], "a zero offset leaves vertex " + i);
            geometry.ApplyOffset(new Vector3(-1, -0.5f, 0));

            // Scale 2 in x and 3 in y, moved by (10, 20, 5); the bottom row a projection would
            // have is neither applied nor divided by.
            Matrix4x4 m = Matrix(new Vector3(2, 0, 0), new Vector3(0, 3, 0), new Vector3(0, 0, 1), new Vector3(10, 20, 5), 0.5f, 2f);
            geometry.ApplyTransform(m);
            Assert.IsTrue(geometry.hasTransformed);
            // Offset vertices (-1, -0.5), (-1, 0.5), (1, 0.5), (1, -0.5), then 2x + 10, 3y + 20.
            Vector3[] expected = { new Vector3(8, 18.5f, 5), new Vector3(8, 21.5f, 5), new Vector3(12, 21.5f, 5), new Vector3(12, 18.5f, 5) };

            var buffers = new Buffers();
            buffers.Take(geometry, true);
            Assert.AreEqual(4, buffers.positions.size);
            for (int i = 0; i < 4; ++i)
            {
                AreClose(expected[i], buffers.positions.buffer[i], "vertex " + i);
                Assert.AreEqual(new Vector2(i * 0.25f, 0), buffers.uvs.buffer[i], "texture coordinate " + i);
                Assert.AreEqual(10 * i, buffers.colours.buffer[i].r, "colour " + i);
                AreClose(new Vector3(0, 0, -1), buffers.normals.buffer[i], "normal " + i);
                Vector4 tangent = buffers.tangents.buffer[i];
                AreClose(new Vector3(1, 0, 0), new Vector3(tangent.x, tangent.y, tangent.z), "tangent " + i);
                Assert.AreEqual(-1f, tangent.w, "tangent w " + i);
            }

            // The panel appends again without normals: only the three lists grow.
            buffers.Take(geometry, false);
            Assert.AreEqual(8, buffers.positions.size);
            Assert.AreEqual(8, buffers.uvs.size);
            Assert.AreEqual(8, buffers.colours.size);
            Assert.AreEqual(4, buffers.normals.size);
            Assert.AreEqual(4, buffers.tangents.size);
            AreClose(expected[3], buffers.positions.buffer[7], "the second copy");
        }

        [Test]
        public void NormalAndTangentAreTheTransformedBackAndRightDirections()
        {
            var cases = new[]
            {
                // Mirrored in x: the tangent turns to -x.
                new { Name = "mirror", X = new Vector3(-1, 0, 0), Y = new Vector3(0, 1, 0), Z = new Vector3(0, 0, 1),
                      Normal = new Vector3(0, 0, -1), Tangent = new Vector3(-1, 0, 0) },
                // A quarter turn about z (x to y), scaled by 4: directions come out normalized.
                new { Name = "turn about z", X = new Vector3(0, 4, 0), Y = new Vector3(-4, 0, 0), Z = new Vector3(0, 0, 4),
                      Normal = new Vector3(0, 0, -1), Tangent = new Vector3(0, 1, 0) },
                // A quarter turn about y (z to x): the back vector points to -x.
                new { Name = "turn about y", X = new Vector3(0, 0, -1), Y = new Vector3(0, 1, 0), Z = new Vector3(1, 0, 0),
                      Normal = new Vector3(-1, 0, 0), Tangent = new Vector3(0, 0, -1) },
            };
            foreach (var c in cases)
            {
                var geometry = new UIGeometry();
                FillQuads(geometry, 1);
                // A translation moves points, never directions.
                geometry.ApplyTransform(Matrix(c.X, c.Y, c.Z, new Vector3(7, 8, 9)));
                var buffers = new Buffers();
                buffers.Take(geometry, true);
                AreClose(c.Normal, buffers.normals.buffer[0], c.Name + " normal");
                Vector4 tangent = buffers.tangents.buffer[0];
                AreClose(c.Tangent, new Vector3(tangent.x, tangent.y, tangent.z), c.Name + " tangent");
                Assert.AreEqual(-1f, tangent.w, c.Name + " w stays -1");
            }
        }

        [Test]
        public void ARefillIsNotTransformedUntilTheTransformRunsAndKeepsTheArrays()
        {
            var geometry = new UIGeometry();
            FillQuads(geometry, 2);
            geometry.ApplyTransform(Matrix4x4.identity);
            Assert.IsTrue(geometry.hasTransformed);
            Vector3[] vertexArray = geometry.verts.buffer;
            Vector2[] uvArray = geometry.uvs.buffer;
            Color32[] colourArray = geometry.cols.buffer;

            // The widget fills again with one quad less, as a rebuild does: cleared, refilled.
            geometry.Clear();
            Assert.AreEqual(0, geometry.verts.size + geometry.uvs.size + geometry.cols.size);
            FillQuads(geometry, 1);
            Assert.IsTrue(geometry.hasVertices);
            Assert.IsFalse(geometry.hasTransformed, "the counts differ until the transform runs");
            Assert.AreSame(vertexArray, geometry.verts.buffer, "no list is reallocated");
            Assert.AreSame(uvArray, geometry.uvs.buffer);
            Assert.AreSame(colourArray, geometry.cols.buffer);

            // More vertices than the copy holds, without a clear: not transformed either.
            geometry.ApplyTransform(Matrix4x4.identity);
            FillQuads(geometry, 1);
            Assert.IsFalse(geometry.hasTransformed);
            geometry.ApplyTransform(Matrix4x4.identity);
            Assert.IsTrue(geometry.hasTransformed);
            var buffers = new Buffers();
            buffers.Take(geometry, false);
            Assert.AreEqual(8, buffers.positions.size);
        }
    }
}
